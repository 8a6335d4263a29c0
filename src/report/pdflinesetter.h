#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace cercles::report {

class LineShaper;
class TrueTypeFont;

// Sets lines in a PDF font with WinAnsiEncoding so that every glyph lands where Qt draws it:
// the glyphs advance by the font's widths, and a TJ adjustment takes up the difference from
// Qt's kerned advances whenever it reaches a thousandth of the font size. Only printable
// Latin-1 text can be set (each of those characters has its own code in WinAnsiEncoding), and
// only the lines Qt draws glyph for glyph, without ligatures or fallback fonts.
//
// Lines are learnt first, on one thread; once every line is learnt, appendShowText may run
// on any number of threads at once.
class PdfLineSetter {
public:
    // `shaper` gives Qt's advances in device pixels, `emPixels` being the font size there.
    PdfLineSetter(LineShaper& shaper, const TrueTypeFont& font, double emPixels);

    // Whether `utf8` can be set; asks the shaper for the line's pairs not met before.
    bool learn(std::string_view utf8);

    // The advance of each code's glyph, in thousandths of the font size, as the font's
    // Widths array gives them (zero for codes that are never set).
    const std::array<double, 256>& widths() const { return widths_; }

    // Appends "(…) Tj" or "[(…) n (…)] TJ" and a line feed for a learnt line.
    void appendShowText(std::string& out, std::string_view utf8) const;

private:
    static constexpr double kUnknown = -1e300;

    double& pair(unsigned char a, unsigned char b)
    {
        return pairs_[std::size_t{a} << 8 | b];
    }

    LineShaper& shaper_;
    double thousandthsPerPixel_;
    std::array<double, 256> widths_{};
    std::array<bool, 256> settable_{};
    std::vector<double> pairs_; // Qt's advance from a code's glyph to the next one's
};

} // namespace cercles::report

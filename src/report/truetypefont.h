#pragma once

#include <QRawFont>

#include <array>
#include <cstdint>
#include <string>

namespace cercles::report {

// A TrueType font as a PDF embeds it: the font file rebuilt from the tables of the font Qt
// draws with (so that the PDF shows the very outlines the preview shows), and the metrics a
// PDF font descriptor asks for, in font units.
class TrueTypeFont {
public:
    // Raises Error when the font is not a TrueType font with outlines.
    explicit TrueTypeFont(const QRawFont& font);

    // A font file holding the tables a PDF viewer needs to draw the glyphs.
    const std::string& fileBytes() const { return file_; }
    // Letters and digits only, as a PDF name takes it.
    const std::string& postScriptName() const { return postScriptName_; }
    int unitsPerEm() const { return unitsPerEm_; }
    const std::array<int, 4>& boundingBox() const { return boundingBox_; }
    int ascender() const { return ascender_; }
    int descender() const { return descender_; }
    int capHeight() const { return capHeight_; }
    // The advance width of the glyph the font's character map gives `c`, or -1 when the font
    // has no glyph for it.
    int advanceOf(char16_t c) const;

private:
    QRawFont font_;
    std::string file_;
    std::string hmtx_;
    int metricsCount_ = 0;
    std::string postScriptName_;
    int unitsPerEm_ = 0;
    std::array<int, 4> boundingBox_{};
    int ascender_ = 0;
    int descender_ = 0;
    int capHeight_ = 0;
};

} // namespace cercles::report

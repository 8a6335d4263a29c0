#include "pdflinesetter.h"

#include "lineshaper.h"
#include "pdfsyntax.h"
#include "truetypefont.h"

#include "engine/utf8.h"

#include <cmath>
#include <optional>

namespace cercles::report {

namespace {

// The Latin-1 code of the UTF-8 character at `at`, which it steps past; nothing for anything
// beyond U+00FF or for bytes that are not UTF-8.
std::optional<unsigned char> nextLatin1(std::string_view utf8, std::size_t& at)
{
    const std::optional<char32_t> code = decodeUtf8(utf8, at);
    if (!code || *code > 0xFF)
        return std::nullopt;
    return static_cast<unsigned char>(*code);
}

// Printable ASCII and printable Latin-1 but the soft hyphen, which Qt may hide.
bool isPrintable(unsigned code)
{
    return (code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code != 0xAD);
}

} // namespace

PdfLineSetter::PdfLineSetter(LineShaper& shaper, const TrueTypeFont& font, double emPixels)
    : shaper_(shaper), thousandthsPerPixel_(1000.0 / emPixels), pairs_(256 * 256, kUnknown)
{
    for (unsigned code = 0; code < 256; ++code) {
        const int advance = isPrintable(code) ? font.advanceOf(static_cast<char16_t>(code)) : -1;
        if (advance < 0)
            continue;
        // Rounded as the Widths array writes it, so that the adjustments make up for it.
        widths_[code] = std::round(advance * 1e6 / font.unitsPerEm()) / 1000;
        settable_[code] = true;
    }
}

bool PdfLineSetter::learn(std::string_view utf8)
{
    int previous = -1;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<unsigned char> code = nextLatin1(utf8, at);
        if (!code || !settable_[*code] || !shaper_.drawsAsGlyph(*code))
            return false;
        if (previous >= 0) {
            double& advance = pair(static_cast<unsigned char>(previous), *code);
            if (advance == kUnknown) {
                const std::optional<double> pixels =
                    shaper_.pairAdvance(static_cast<char16_t>(previous), *code);
                if (!pixels)
                    return false;
                advance = *pixels * thousandthsPerPixel_;
            }
        }
        previous = *code;
    }
    return true;
}

void PdfLineSetter::appendShowText(std::string& out, std::string_view utf8) const
{
    const std::size_t start = out.size();
    bool adjusted = false;
    double pen = 0;    // where the viewer puts the next glyph
    double target = 0; // where Qt puts it
    int previous = -1;
    out.push_back('(');
    for (std::size_t at = 0; at < utf8.size();) {
        const unsigned char code = nextLatin1(utf8, at).value_or('?');
        if (previous >= 0) {
            pen += widths_[static_cast<unsigned char>(previous)];
            target += pairs_[std::size_t{static_cast<unsigned char>(previous)} << 8 | code];
            // A positive TJ number moves the next glyph to the left.
            const double adjustment = std::round(pen - target);
            if (adjustment != 0) {
                out += ") ";
                appendPdfNumber(out, adjustment, 0);
                out += " (";
                pen -= adjustment;
                adjusted = true;
            }
        }
        const char byte = static_cast<char>(code);
        appendPdfStringBody(out, std::string_view(&byte, 1));
        previous = code;
    }
    out.push_back(')');
    if (adjusted) {
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(start), '[');
        out += "] TJ\n";
    } else {
        out += " Tj\n";
    }
}

} // namespace cercles::report

// The decimal parser on arbitrary text: it never crashes, and it accepts exactly the texts
// of its grammar, checked here by an independent reading of that grammar.

#include "engine/decimalparser.h"
#include "engine/error.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// spaces, sign, digits with at most one separator (at least one character), [E|e [sign] digits],
// spaces.
bool grammarAccepts(std::string_view text, std::string_view separator)
{
    std::size_t i = 0;
    const auto skipSpaces = [&] {
        while (i < text.size() && text[i] == ' ')
            ++i;
    };
    skipSpaces();
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t mantissa = 0;
    bool separatorSeen = false;
    while (i < text.size()) {
        if (isDigit(text[i])) {
            ++i;
            ++mantissa;
        } else if (!separatorSeen && text.substr(i, separator.size()) == separator) {
            i += separator.size();
            ++mantissa;
            separatorSeen = true;
        } else {
            break;
        }
    }
    if (mantissa == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
    }
    skipSpaces();
    return i == text.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static constexpr std::string_view kSeparators[] = {",", ".", "\u066B", "'"};
    const std::string_view separator = kSeparators[data[0] % 4];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    bool accepted = true;
    try {
        cercles::parseDecimal(text, separator);
    } catch (const cercles::Error& error) {
        // A number beyond even the extended range is read, then cannot be held.
        if (std::string_view(error.what()) == "Débordement en virgule flottante") {
            if (!grammarAccepts(text, separator))
                std::abort();
            return 0;
        }
        accepted = false;
        const std::string expected =
            "'" + text + "' n'est pas une valeur en virgule flottante correcte";
        // what() is a C string: compare up to a NUL the text may hold.
        if (std::string_view(error.what()) != std::string_view(expected).substr(0, expected.find('\0')))
            std::abort();
    }
    if (accepted != grammarAccepts(text, separator))
        std::abort();
    return 0;
}

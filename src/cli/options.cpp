#include "options.h"

#include <cctype>
#include <string_view>

namespace cercles::cli {

const char* const kUsage =
    "Usage : cercles-cli [--forme concentrique|nid|optimise] [--separateur C]\n"
    "                    [--couleur '#RRGGBB']\n"
    "                    [--anneaux FICHIER] [--coordonnees FICHIER] [--trace FICHIER]\n"
    "                    [--dxf FICHIER] [--svg FICHIER] [--csv FICHIER] [--image FICHIER]\n"
    "                    [--unite mm|in] [--rapport FICHIER.pdf|.txt|.csv|.html|.rapport]\n"
    "                    [--duree SECONDES] [--graine N] [--evaluations N]\n"
    "                    [--] DEXT DLED EP\n";

namespace {

std::optional<Colour> parseColour(std::string_view text)
{
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    unsigned value = 0;
    for (const char c : text.substr(1)) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                                       ? c - '0'
                                                       : std::tolower(c) - 'a' + 10);
    }
    return rgb(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
               static_cast<std::uint8_t>(value));
}

// One UTF-8 character.
bool isOneCharacter(std::string_view text)
{
    if (text.empty())
        return false;
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return text.size() == length;
}

} // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& arguments,
                                    std::string& problem)
{
    Options options;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-' || argument[1] != '-') {
            positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = argument;
        std::optional<std::string> value;
        if (const auto equals = argument.find('='); equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        const auto takeValue = [&]() -> std::optional<std::string> {
            if (value)
                return value;
            if (i + 1 < arguments.size())
                return arguments[++i];
            problem = "l'option " + name + " attend une valeur";
            return std::nullopt;
        };
        if (name == "--forme") {
            const auto v = takeValue();
            if (!v)
                return std::nullopt;
            options.search.enabled = false; // the last --forme counts
            if (*v == "concentrique")
                options.arrangement = Arrangement::Concentric;
            else if (*v == "nid")
                options.arrangement = Arrangement::Honeycomb;
            else if (*v == "optimise")
                options.search.enabled = true;
            else {
                problem = "forme inconnue : " + *v;
                return std::nullopt;
            }
        } else if (name == "--separateur") {
            const auto v = takeValue();
            if (!v)
                return std::nullopt;
            if (!isOneCharacter(*v)) {
                problem = "le séparateur décimal doit être un seul caractère";
                return std::nullopt;
            }
            options.decimalSeparator = *v;
        } else if (name == "--couleur") {
            const auto v = takeValue();
            if (!v)
                return std::nullopt;
            const auto colour = parseColour(*v);
            if (!colour) {
                problem = "couleur attendue sous la forme #RRGGBB : " + *v;
                return std::nullopt;
            }
            options.holeColour = *colour;
        } else if (name == "--anneaux" || name == "--coordonnees" || name == "--trace") {
            const auto v = takeValue();
            if (!v)
                return std::nullopt;
            (name == "--anneaux"       ? options.ringsFile
             : name == "--coordonnees" ? options.coordinatesFile
                                       : options.traceFile) = *v;
        } else if (name == "--rapport") {
            const auto v = takeValue();
            if (!v)
                return std::nullopt;
            options.reportFile = *v;
        } else if (isSearchOption(name)) {
            const auto v = takeValue();
            if (!v || !setSearchOption(options.search, name, *v, problem))
                return std::nullopt;
        } else if (isFabricationOption(name)) {
            const auto v = takeValue();
            if (!v || !setFabricationOption(options.fabrication, name, *v, problem))
                return std::nullopt;
        } else {
            problem = "option inconnue : " + name;
            return std::nullopt;
        }
    }
    if (positional.size() != 3) {
        problem = "il faut trois valeurs : DEXT DLED EP";
        return std::nullopt;
    }
    if (!checkSearchOptions(options.search, options.ringsFile, options.reportFile, problem))
        return std::nullopt;
    options.outerDiameter = positional[0];
    options.holeDiameter = positional[1];
    options.gap = positional[2];
    return options;
}

} // namespace cercles::cli

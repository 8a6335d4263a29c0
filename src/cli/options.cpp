#include "options.h"

#include "outputpaths.h"
#include "separatoroption.h"

#include <array>
#include <cctype>
#include <string_view>

namespace cercles::cli {

const char* const kUsage =
    "Usage : cercles-cli [--forme concentrique|nid|optimise] [--separateur C]\n"
    "                    [--couleur '#RRGGBB']\n"
    "                    [--anneaux FICHIER] [--coordonnees FICHIER] [--trace FICHIER]\n"
    "                    [--dxf FICHIER] [--svg FICHIER] [--csv FICHIER] [--image FICHIER]\n"
    "                    [--unite mm|in] [--rapport FICHIER.pdf|.txt|.csv|.html|.rapport]\n"
    "                    [--gabarit FICHIER.pdf] [--papier A4|A3|Letter]\n"
    "                    [--gcode FICHIER.nc] [--profondeur P] [--securite H] [--degagement R]\n"
    "                    [--avance F] [--broche S] [--debourrage Q]\n"
    "                    [--cycle explicite|g81] [--origine centre|coin]\n"
    "                    [--duree SECONDES] [--graine N] [--evaluations N]\n"
    "                    [--marge M] [--ouverture DI] [--fixations n:DF:DP[:A]]\n"
    "                    [--] DEXT DLED EP\n"
    "       cercles-cli --trous N [--marge M] [--duree SECONDES] [--graine N]\n"
    "                   [--evaluations N] [options de fichier] [--] DLED EP\n"
    "       cercles-cli --ouvrir FICHIER.rapport --rapport FICHIER.pdf|.txt|.csv|.html|.rapport\n";

const char* const kHelp =
    "Dispose des trous ronds sur une plaque ronde, comme la fenêtre « Cercles dans un cercle ».\n"
    "\n"
    "  DEXT DLED EP             diamètre extérieur, diamètre d'un trou, espace entre 2 trous,\n"
    "                           tels qu'on les taperait dans la fenêtre ; « -- » devant eux\n"
    "                           quand l'un commence par un signe moins\n"
    "  --forme concentrique|nid|optimise\n"
    "                           la disposition (par défaut concentrique) ; optimise cherche\n"
    "                           le plus de trous qui tiennent sur la plaque\n"
    "  --separateur C           le séparateur décimal (par défaut celui de la langue du système)\n"
    "  --couleur '#RRGGBB'      la couleur des trous (par défaut #FF0000)\n"
    "  --anneaux FICHIER        enregistre le tableau des anneaux comme « Enregistrer »\n"
    "  --coordonnees FICHIER    enregistre le tableau des coordonnées comme « Enregistrer »\n"
    "  --trace FICHIER          écrit les appels de dessin du calcul, un par ligne\n"
    "  --dxf FICHIER            exporte les trous en DXF R12\n"
    "  --svg FICHIER            exporte les trous en SVG\n"
    "  --csv FICHIER            exporte les trous en CSV\n"
    "  --image FICHIER          enregistre le dessin de la plaque en PNG\n"
    "  --unite mm|in            l'unité que déclarent les exports (par défaut mm)\n"
    "  --rapport FICHIER        enregistre le rapport, au format de l'extension\n"
    "  --ouvrir FICHIER.rapport convertit un rapport enregistré, sans calcul, vers --rapport\n"
    "  --gabarit FICHIER.pdf    enregistre le gabarit de perçage à l'échelle 1:1 en PDF\n"
    "  --papier A4|A3|Letter    le papier du gabarit (par défaut A4)\n"
    "  --gcode FICHIER.nc       enregistre le programme de perçage en G-code, les trous\n"
    "                           dans un parcours court depuis le trou le plus proche de\n"
    "                           l'origine ; à essayer d'abord à vide au-dessus de la plaque\n"
    "  --profondeur P           la profondeur de perçage sous le dessus de la plaque (Z = 0)\n"
    "                           (par défaut 3.5 mm ou 0.14 in)\n"
    "  --securite H             la hauteur des déplacements entre les trous (par défaut 5 mm\n"
    "                           ou 0.2 in)\n"
    "  --degagement R           la hauteur d'où part la descente à l'avance, au plus --securite\n"
    "                           (par défaut 1 mm ou 0.04 in)\n"
    "  --avance F               l'avance de perçage par minute (par défaut 100 mm/min ou\n"
    "                           4 in/min)\n"
    "  --broche S               la vitesse de broche en tr/min (par défaut 10000)\n"
    "  --debourrage Q           la profondeur de chaque passe de débourrage, 0 pour aucune\n"
    "                           (par défaut 0)\n"
    "  --cycle explicite|g81    des déplacements explicites que lit toute commande (par\n"
    "                           défaut) ou le cycle G81, G83 avec débourrage\n"
    "  --origine centre|coin    X0 Y0 au centre de la plaque (par défaut) ou au coin\n"
    "                           inférieur gauche de son carré\n"
    "  --duree SECONDES         le temps de la recherche d'optimise (par défaut 3 s)\n"
    "  --graine N               la graine de la recherche (par défaut 1)\n"
    "  --evaluations N          un budget d'évaluations au lieu du temps : même graine,\n"
    "                           même résultat\n"
    "  --marge M                la matière laissée par optimise entre un trou et le bord,\n"
    "                           l'ouverture et chaque fixation (par défaut 0) ; avec --trous,\n"
    "                           le bord libre de trous tout autour de la plaque\n"
    "  --ouverture DI           une ouverture centrale de diamètre DI pour optimise\n"
    "  --fixations n:DF:DP[:A]  n trous de fixation de diamètre DF sur un cercle de\n"
    "                           diamètre DP, le premier à A degrés de +X (par défaut 0)\n"
    "  --trous N                cherche la plus petite plaque qui tient N trous (1 à 20 000)\n"
    "                           de DLED à EP l'un de l'autre ; finit par « N trous, plaque Ø D »\n"
    "  --help                   affiche cette aide\n"
    "  --version                affiche la version\n"
    "\n"
    "Sans option de fichier, affiche le tableau des anneaux, le tableau des coordonnées et le\n"
    "nombre de trous.\n"
    "Code de sortie : 0 quand le calcul va à son terme, 1 quand il s'arrête sur une erreur\n"
    "(le message est sur la sortie d'erreur), 2 pour un mauvais usage.\n";

std::vector<OutputFile> Options::outputFiles() const
{
    std::vector<OutputFile> files;
    const auto add = [&](std::string_view option, const std::string& path) {
        if (!path.empty())
            files.emplace_back(option, path);
    };
    add("--anneaux", ringsFile);
    add("--coordonnees", coordinatesFile);
    add("--trace", traceFile);
    add("--rapport", reportFile);
    add("--dxf", fabrication.dxf);
    add("--svg", fabrication.svg);
    add("--csv", fabrication.csv);
    add("--image", fabrication.image);
    add("--gabarit", drillingTemplate.path);
    add("--gcode", drillProgram.path);
    return files;
}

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

// Applies an option's value to `options`; false, with the reason in `problem`, when the
// value does not fit.
using ApplyOption = bool (*)(Options& options, std::string_view name, const std::string& value,
                             std::string& problem);

struct OptionEntry {
    std::string_view name;
    ApplyOption apply;
};

bool applyForm(Options& options, std::string_view, const std::string& value, std::string& problem)
{
    options.search.enabled = false; // the last --forme counts
    if (value == "concentrique")
        options.arrangement = Arrangement::Concentric;
    else if (value == "nid")
        options.arrangement = Arrangement::Honeycomb;
    else if (value == "optimise")
        options.search.enabled = true;
    else {
        problem = "forme inconnue : " + value;
        return false;
    }
    return true;
}

bool applySeparator(Options& options, std::string_view, const std::string& value,
                    std::string& problem)
{
    if (const auto why = separatorProblem(value)) {
        problem = *why;
        return false;
    }
    options.decimalSeparator = value;
    return true;
}

bool applyColour(Options& options, std::string_view, const std::string& value,
                 std::string& problem)
{
    const auto colour = parseColour(value);
    if (!colour) {
        problem = "couleur attendue sous la forme #RRGGBB : " + value;
        return false;
    }
    options.holeColour = *colour;
    return true;
}

template <std::string Options::*file>
bool applyFile(Options& options, std::string_view name, const std::string& value,
               std::string& problem)
{
    if (value.empty()) {
        problem = "l'option " + std::string(name) + " attend un nom de fichier";
        return false;
    }
    options.*file = value;
    return true;
}

bool applyFabrication(Options& options, std::string_view name, const std::string& value,
                      std::string& problem)
{
    return setFabricationOption(options.fabrication, name, value, problem);
}

bool applyTemplate(Options& options, std::string_view name, const std::string& value,
                   std::string& problem)
{
    return setTemplateOption(options.drillingTemplate, name, value, problem);
}

bool applyGcode(Options& options, std::string_view name, const std::string& value,
                std::string& problem)
{
    return setGcodeOption(options.drillProgram, name, value, problem);
}

bool applySearch(Options& options, std::string_view name, const std::string& value,
                 std::string& problem)
{
    return setSearchOption(options.search, name, value, problem);
}

bool applySmallestPlate(Options& options, std::string_view name, const std::string& value,
                        std::string& problem)
{
    return setSmallestPlateOption(options.search, name, value, problem);
}

// Every option, each taking a value.
constexpr std::array kOptions = {
    OptionEntry{"--forme", applyForm},
    OptionEntry{"--separateur", applySeparator},
    OptionEntry{"--couleur", applyColour},
    OptionEntry{"--anneaux", applyFile<&Options::ringsFile>},
    OptionEntry{"--coordonnees", applyFile<&Options::coordinatesFile>},
    OptionEntry{"--trace", applyFile<&Options::traceFile>},
    OptionEntry{"--rapport", applyFile<&Options::reportFile>},
    OptionEntry{"--ouvrir", applyFile<&Options::openedReport>},
    OptionEntry{"--dxf", applyFabrication},
    OptionEntry{"--svg", applyFabrication},
    OptionEntry{"--csv", applyFabrication},
    OptionEntry{"--image", applyFabrication},
    OptionEntry{"--unite", applyFabrication},
    OptionEntry{"--gabarit", applyTemplate},
    OptionEntry{"--papier", applyTemplate},
    OptionEntry{"--gcode", applyGcode},
    OptionEntry{"--profondeur", applyGcode},
    OptionEntry{"--securite", applyGcode},
    OptionEntry{"--degagement", applyGcode},
    OptionEntry{"--avance", applyGcode},
    OptionEntry{"--broche", applyGcode},
    OptionEntry{"--debourrage", applyGcode},
    OptionEntry{"--cycle", applyGcode},
    OptionEntry{"--origine", applyGcode},
    OptionEntry{"--duree", applySearch},
    OptionEntry{"--graine", applySearch},
    OptionEntry{"--evaluations", applySearch},
    OptionEntry{"--marge", applySearch},
    OptionEntry{"--ouverture", applySearch},
    OptionEntry{"--fixations", applySearch},
    OptionEntry{"--trous", applySmallestPlate},
};

const OptionEntry* findOption(std::string_view name)
{
    for (const OptionEntry& option : kOptions) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

bool looksLikeAnOption(std::string_view argument)
{
    return argument.starts_with("--");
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
        if (optionsEnded || argument.size() < 2 || !looksLikeAnOption(argument)) {
            positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "--version") {
            options.request =
                argument == "--help" ? Options::Request::Help : Options::Request::Version;
            return options;
        }
        std::string name = argument;
        std::optional<std::string> value;
        if (const auto equals = argument.find('='); equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        const OptionEntry* option = findOption(name);
        if (!option) {
            problem = "option inconnue : " + name;
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 == arguments.size()) {
                problem = "l'option " + name + " attend une valeur";
                return std::nullopt;
            }
            // "--anneaux --dxf ..." forgot the file name; it must not become one.
            if (looksLikeAnOption(arguments[i + 1])) {
                problem = "l'option " + name + " attend une valeur, pas " + arguments[i + 1];
                return std::nullopt;
            }
            value = arguments[++i];
        }
        if (!option->apply(options, name, *value, problem))
            return std::nullopt;
    }
    if (!options.openedReport.empty()) {
        // A conversion: the saved report in, one report out, no layout run.
        const std::vector<OutputFile> outputs = options.outputFiles();
        if (options.reportFile.empty() || !positional.empty() || outputs.size() != 1) {
            problem = "--ouvrir ne prend que --rapport SORTIE, sans valeurs ni autre fichier";
            return std::nullopt;
        }
        return options;
    }
    // --trous asks for the plate: its diameter is not given.
    const bool plateAsked = options.search.holes.has_value();
    if (positional.size() != (plateAsked ? 2u : 3u)) {
        problem = plateAsked ? "il faut deux valeurs avec --trous : DLED EP"
                             : "il faut trois valeurs : DEXT DLED EP";
        return std::nullopt;
    }
    if (!checkSearchOptions(options.search, options.ringsFile, options.reportFile, problem) ||
        !checkFixingsSeparator(options.search, options.decimalSeparator, problem))
        return std::nullopt;
    if (!checkGcodeOptions(options.drillProgram, options.fabrication.unit, problem))
        return std::nullopt;
    if (!plateAsked)
        options.outerDiameter = positional[0];
    options.holeDiameter = positional[plateAsked ? 0 : 1];
    options.gap = positional[plateAsked ? 1 : 2];
    if (const auto shared = sharedOutputProblem(options.outputFiles())) {
        problem = *shared;
        return std::nullopt;
    }
    return options;
}

} // namespace cercles::cli

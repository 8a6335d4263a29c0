/*
 * Turns the command line's arguments into an Options, or into the usage problem that refuses them.
 * The arguments are first split into option and value pairs, plate values and a possible help or
 * version request, with no value interpreted. The values are then applied in two passes, since
 * numbers depend on a decimal separator that may be typed after them, and the combinations are
 * checked last, once the options are set. The kOptions table drives the lookup, the reading, the
 * list of output files and the names given back. The first problem met ends the reading, so one
 * message is returned at a time.
 */
#include "options.h"

#include "outputpaths.h"
#include "separatoroption.h"

#include "engine/shownname.h"
#include "engine/windows1252.h"
#include "report/reportoutput.h"

#include <array>
#include <cctype>
#include <string_view>

namespace cercles::cli {

// Printed by itself after a usage problem and ahead of kHelp for --help. The text is written by
// hand and nothing derives it from kOptions, so a new row there needs its mention here and in
// kHelp.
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

// The defaults quoted here are plain text: changing one in the code, such as the Concentric that
// Options::arrangement starts with, leaves this text as it was until it is edited too.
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
    "  --duree SECONDES         le temps de la recherche d'optimise (par défaut 3 s), lu comme\n"
    "                           les longueurs (3,5 ; 1e2)\n"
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
    "Chaque option se donne une seule fois.\n"
    "Code de sortie : 0 quand le calcul va à son terme, 1 quand il s'arrête sur une erreur\n"
    "ou qu'une sortie ne peut pas être écrite (chaque message est sur la sortie d'erreur),\n"
    "2 pour un mauvais usage.\n";


namespace {

// Reads the six hexadecimal digits as one 24-bit number, then cuts it into three bytes: "#FF8000"
// becomes 0xFF8000, then 255, 128 and 0. Upper and lower case digits are both accepted.
std::optional<Colour> parseColour(std::string_view text)
{
    // The length is tested first, so that text[0] is not read from an empty value; it also limits
    // the number below to 24 bits.
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    unsigned value = 0;
    for (const char c : text.substr(1)) {
        // The cast matters for bytes above 127, as in UTF-8 text: where char is signed they are
        // negative, and passing them to isxdigit as they are is undefined.
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        // Each digit shifts the earlier ones up by four bits: for "1a", the '1' gives 1, then 'a'
        // gives 1 * 16 + 10 = 26.
        value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                                       ? c - '0'
                                                       : std::tolower(c) - 'a' + 10);
    }
    // The narrowing casts keep the low eight bits and so drop the higher colours: 0xFF8000 >> 8 is
    // 0xFF80, of which 0x80 remains for the middle byte.
    return rgb(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
               static_cast<std::uint8_t>(value));
}

// What an option's value is read with besides itself.
struct Reading {
    // Lets one function serve several rows: applySearch and applyGcode pass it on to tell which
    // option they were called for.
    std::string_view name;             // the option as typed
    // Refers to a string local to a pass of applyAll, so a reader must not keep this view after it
    // returns. During the first pass it may still be the system's separator, even when
    // --separateur is given.
    std::string_view decimalSeparator; // the run's
};

// Applies an option's value to `options`; why the value does not fit, if it does not.
using ApplyOption = std::optional<std::string> (*)(Options& options, const std::string& value,
                                                   const Reading& reading);
// The member a file option sets.
using FileOf = std::string& (*)(Options& options);

// One row per option: adding an option is one row here, its enumerator in option.h and the
// member it sets. A file option names its member and needs no function of its own; an output
// is written in the order of its row.
struct OptionRow {
    // The kind decides two things in applyAll: Number rows wait for the second pass, and Output
    // rows alone enter the list of files to write.
    enum class Kind : std::uint8_t {
        Value,   // read by `apply`
        Number,  // read by `apply` once the decimal separator is known
        Output,  // a file written by the run
        Input,   // a file read by the run
    };
    Option option;
    std::string_view name;
    Kind kind;
    // Exactly one of `apply` and `file` is set in a row: `apply` for Value and Number, `file` for
    // Output and Input. applyAll calls `apply` without testing it whenever `file` is null, so a
    // row with neither would crash.
    ApplyOption apply = nullptr;
    FileOf file = nullptr;
};

// "optimise" sets no arrangement but switches the search on, and `arrangement` keeps its default;
// the caller therefore has to look at search.enabled before it looks at the arrangement.
std::optional<std::string> applyForm(Options& options, const std::string& value, const Reading&)
{
    if (value == "concentrique")
        options.arrangement = Arrangement::Concentric;
    else if (value == "nid")
        options.arrangement = Arrangement::Honeycomb;
    else if (value == "optimise")
        options.search.enabled = true;
    else
        return "forme inconnue : " + value;
    return std::nullopt;
}

// The separator is stored as soon as it is accepted, which is how the second pass of applyAll
// finds it. The row must stay of kind Value: as a Number it would be applied too late for the
// numbers typed before it.
std::optional<std::string> applySeparator(Options& options, const std::string& value,
                                          const Reading&)
{
    if (auto why = separatorProblem(value))
        return why;
    options.decimalSeparator = value;
    return std::nullopt;
}

std::optional<std::string> applyColour(Options& options, const std::string& value,
                                       const Reading&)
{
    const auto colour = parseColour(value);
    if (!colour)
        return "couleur attendue sous la forme #RRGGBB : " + value;
    options.holeColour = *colour;
    return std::nullopt;
}

// The setter's answer is handed back unchanged, as in applyPaper, applySearch and applyGcode: no
// text means the value was taken, a text is the reason for refusing it.
std::optional<std::string> applyUnit(Options& options, const std::string& value, const Reading&)
{
    return setFabricationUnit(options.fabrication, value);
}

std::optional<std::string> applyPaper(Options& options, const std::string& value,
                                      const Reading&)
{
    return setTemplatePaper(options.drillingTemplate, value);
}

// Shared by the rows of the search and of the plate's features, from --duree to --trous; the name
// in `reading` tells them apart.
std::optional<std::string> applySearch(Options& options, const std::string& value,
                                       const Reading& reading)
{
    return setSearchOption(options.search, reading.name, value, reading.decimalSeparator);
}

// Shared by the drilling program's parameters, from --profondeur to --origine. The file itself,
// --gcode, is an Output row and does not pass here.
std::optional<std::string> applyGcode(Options& options, const std::string& value,
                                      const Reading& reading)
{
    return setGcodeOption(options.drillProgram, reading.name, value, reading.decimalSeparator);
}

using Kind = OptionRow::Kind;

// The order of the Output rows is the order of Options::outputFiles, so moving one changes the
// order of the outputs. The table lives as long as the program, which lets Given keep pointers to
// its rows. "--", "--help" and "--version" have no row, since splitArguments handles them before
// any lookup.
constexpr std::array kOptions = {
    OptionRow{Option::Form, "--forme", Kind::Value, applyForm},
    OptionRow{Option::Separator, "--separateur", Kind::Value, applySeparator},
    OptionRow{Option::Colour, "--couleur", Kind::Value, applyColour},
    OptionRow{Option::Rings, "--anneaux", Kind::Output, nullptr,
              [](Options& o) -> std::string& { return o.ringsFile; }},
    OptionRow{Option::Coordinates, "--coordonnees", Kind::Output, nullptr,
              [](Options& o) -> std::string& { return o.coordinatesFile; }},
    OptionRow{Option::Trace, "--trace", Kind::Output, nullptr,
              [](Options& o) -> std::string& { return o.traceFile; }},
    OptionRow{Option::Report, "--rapport", Kind::Output, nullptr,
              [](Options& o) -> std::string& { return o.reportFile; }},
    OptionRow{Option::Open, "--ouvrir", Kind::Input, nullptr,
              [](Options& o) -> std::string& { return o.openedReport; }},
    OptionRow{Option::Dxf, "--dxf", Kind::Output, nullptr,
              [](Options& o) -> std::string& { return o.fabrication.dxf; }},
    OptionRow{Option::Svg, "--svg", Kind::Output, nullptr,
              [](Options& o) -> std::string& { return o.fabrication.svg; }},
    OptionRow{Option::Csv, "--csv", Kind::Output, nullptr,
              [](Options& o) -> std::string& { return o.fabrication.csv; }},
    OptionRow{Option::Image, "--image", Kind::Output, nullptr,
              [](Options& o) -> std::string& { return o.fabrication.image; }},
    OptionRow{Option::Unit, "--unite", Kind::Value, applyUnit},
    OptionRow{Option::Template, "--gabarit", Kind::Output, nullptr,
              [](Options& o) -> std::string& { return o.drillingTemplate.path; }},
    OptionRow{Option::Paper, "--papier", Kind::Value, applyPaper},
    OptionRow{Option::Gcode, "--gcode", Kind::Output, nullptr,
              [](Options& o) -> std::string& { return o.drillProgram.path; }},
    OptionRow{Option::Depth, "--profondeur", Kind::Number, applyGcode},
    OptionRow{Option::SafeHeight, "--securite", Kind::Number, applyGcode},
    OptionRow{Option::Retract, "--degagement", Kind::Number, applyGcode},
    OptionRow{Option::Feed, "--avance", Kind::Number, applyGcode},
    OptionRow{Option::Spindle, "--broche", Kind::Number, applyGcode},
    OptionRow{Option::Peck, "--debourrage", Kind::Number, applyGcode},
    OptionRow{Option::Cycle, "--cycle", Kind::Value, applyGcode},
    OptionRow{Option::Origin, "--origine", Kind::Value, applyGcode},
    OptionRow{Option::Duration, "--duree", Kind::Number, applySearch},
    OptionRow{Option::Seed, "--graine", Kind::Number, applySearch},
    OptionRow{Option::Evaluations, "--evaluations", Kind::Number, applySearch},
    // Read as lengths once the plate is read, with the run's separator.
    OptionRow{Option::Margin, "--marge", Kind::Value, applySearch},
    OptionRow{Option::Opening, "--ouverture", Kind::Value, applySearch},
    OptionRow{Option::Fixings, "--fixations", Kind::Value, applySearch},
    OptionRow{Option::Holes, "--trous", Kind::Number, applySearch},
};

// Only the full name matches: "--sep" does not stand for "--separateur". The pointer identifies
// the option, and splitArguments compares such pointers to find one given twice.
const OptionRow* findOption(std::string_view name)
{
    for (const OptionRow& row : kOptions) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}

// A single dash is not enough, so "-5" counts as a value and not as an option. The bare "--" does
// pass this test.
bool looksLikeAnOption(std::string_view argument)
{
    return argument.starts_with("--");
}

// An option and its value as given.
struct Given {
    // Points into kOptions and is never null: an unknown name is refused before a Given is made.
    const OptionRow* row;
    // May be empty, after "--dxf=" for instance; applyAll refuses that for a file, and the other
    // options judge it themselves.
    std::string value;
};

// What the arguments name: the options with their values, and the values of the run.
struct Arguments {
    std::vector<Given> options;
    std::vector<std::string> positional;
    // Once set, the rest of this structure is ignored by parseOptions.
    std::optional<Options::Request> request;
};

// Pairs names with values without interpreting them. It accepts "--dxf plan.dxf" and
// "--dxf=plan.dxf" alike, and lets options and plate values be mixed in any order.
std::variant<Arguments, UsageProblem> splitArguments(const std::vector<std::string>& arguments)
{
    Arguments split;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // `optionsEnded` comes first so that after a "--" everything is a value, even a second
        // "--" or "--help".
        if (optionsEnded || argument.size() < 2 || !looksLikeAnOption(argument)) {
            split.positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Returns at once, so nothing after the request is looked at, while a mistake before it
        // has already been told: "--help --inconnu" shows the help, "--inconnu --help" is a usage
        // problem.
        if (argument == "--help" || argument == "--version") {
            split.request =
                argument == "--help" ? Options::Request::Help : Options::Request::Version;
            return split;
        }
        std::string name = argument;
        std::optional<std::string> value;
        // Cuts at the first equals sign only, so "--svg=a=b.svg" names the file "a=b.svg". This
        // form also admits a value that begins with "--", which the separate form refuses.
        if (const auto equals = argument.find('='); equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        const OptionRow* row = findOption(name);
        if (!row)
            return UsageProblem{"option inconnue : " + withVisibleControls(name)};
        for (const Given& earlier : split.options) {
            // The last one would silently win: a script's mistake, told instead.
            if (earlier.row == row)
                return UsageProblem{"l'option " + name + " est donnée deux fois"};
        }
        if (!value) {
            // Tested before arguments[i + 1] is read, which would otherwise run past the end when
            // the option is the last argument.
            if (i + 1 == arguments.size())
                return UsageProblem{"l'option " + name + " attend une valeur"};
            // "--anneaux --dxf ..." forgot the file name; it must not become one.
            if (looksLikeAnOption(arguments[i + 1]))
                return UsageProblem{"l'option " + name + " attend une valeur, pas " +
                                    withVisibleControls(arguments[i + 1])};
            // Advancing `i` consumes the value; without it the next turn would take the file name
            // for one of the plate's values.
            value = arguments[++i];
        }
        split.options.push_back({row, *value});
    }
    return split;
}

// Fills `options` and stops at the first refused value. What was set before then stays set, so the
// caller must drop `options` when a problem comes back.
std::optional<std::string> applyAll(Options& options, const std::vector<Given>& given,
                                    std::string_view systemSeparator)
{
    // The numbers are read once the separator is known, wherever --separateur stands.
    for (const bool numbers : {false, true}) {
        // Worked out anew in each pass: with a system separator of "." and "--profondeur 3,5
        // --separateur ,", the first pass stores the comma and the second reads 3,5 with it.
        const std::string separator = options.decimalSeparator.value_or(std::string(systemSeparator));
        for (const Given& option : given) {
            const OptionRow& row = *option.row;
            if ((row.kind == Kind::Number) != numbers)
                continue;
            if (row.file) {
                // An empty name is how Options says that a file is not asked for, so accepting one
                // would silently drop the output.
                if (option.value.empty())
                    return "l'option " + std::string(row.name) + " attend un nom de fichier";
                row.file(options) = option.value;
            } else if (auto why = row.apply(options, option.value, {row.name, separator})) {
                return why;
            }
        }
    }
    // Walks the table rather than the arguments, so the list follows the rows whatever order was
    // typed. The --ouvrir file is left out because it is read, not written.
    for (const OptionRow& row : kOptions) {
        if (row.kind == Kind::Output && !row.file(options).empty())
            options.outputFiles.push_back({row.option, row.file(options)});
    }
    return std::nullopt;
}

// Checks what no single option can tell by itself. It relies on `outputFiles`, so it must run
// after applyAll.
std::optional<std::string> runProblem(const Options& options)
{
    if (!options.openedReport.empty()) {
        // A conversion: the saved report in, one report out, no layout run.
        if (options.reportFile.empty() || options.outputFiles.size() != 1)
            return "--ouvrir ne prend que --rapport SORTIE, sans valeurs ni autre fichier";
    } else if (auto why = searchOptionsProblem(options.search, options.ringsFile,
                                               options.reportFile)) {
        // The search, fixings and G-code checks belong to a layout run; the chain skips them for a
        // conversion.
        return why;
    } else if (auto colon = fixingsSeparatorProblem(options.search, options.decimalSeparator)) {
        return colon;
    } else if (auto gcode = gcodeOptionsProblem(options.drillProgram, options.fabrication.unit)) {
        return gcode;
    }
    // Judged from the path alone and before any work, so an unknown extension ends as a usage
    // problem instead of failing after the layout. It applies to conversions as well.
    if (!options.reportFile.empty() && !report::formatForPath(options.reportFile))
        return "l'option --rapport attend un fichier .pdf, .txt, .csv, .html ou .rapport : " +
               shownName(options.reportFile);
    // Only a separator typed by the user is a usage problem. The system's own goes through the
    // same test in main.cpp's run(), which answers with another message and status 1.
    if (options.decimalSeparator)
        if (auto why = tableSeparatorProblem(options, *options.decimalSeparator))
            return "l'option --separateur refuse « " + *options.decimalSeparator + " » : " + *why;
    return sharedOutputProblem(options.outputFiles);
}

} // namespace

// The view refers to a literal of the table and stays valid for the whole program. An enumerator
// without a row gives an empty name.
std::string_view optionName(Option option)
{
    for (const OptionRow& row : kOptions) {
        if (row.option == option)
            return row.name;
    }
    return {};
}

// Called from runProblem for a typed separator and from main.cpp for the one finally used, hence
// the separator passed beside the options.
std::optional<std::string> tableSeparatorProblem(const Options& options,
                                                 std::string_view separator)
{
    // Without a table file any separator passes, since the Windows-1252 limit concerns those two
    // files alone.
    if ((options.ringsFile.empty() && options.coordinatesFile.empty()) ||
        holdsInWindows1252(separator))
        return std::nullopt;
    return "les tableaux enregistrés sont en Windows-1252, qui n'a pas ce caractère";
}

// The order is fixed: split, answer a request, apply the values, count the plate's values, check
// the combinations. `systemSeparator` is used during the call only; `decimalSeparator` stays unset
// in the result when --separateur is absent, and the caller then supplies the system's.
std::variant<Options, UsageProblem> parseOptions(const std::vector<std::string>& arguments,
                                                 std::string_view systemSeparator)
{
    auto split = splitArguments(arguments);
    if (auto* problem = std::get_if<UsageProblem>(&split))
        return std::move(*problem);
    Arguments& given = std::get<Arguments>(split);
    Options options;
    // Comes before any value is applied, so "--couleur x --help" shows the help instead of
    // complaining about the colour. The other members keep their defaults.
    if (given.request) {
        options.request = *given.request;
        return options;
    }
    if (auto why = applyAll(options, given.options, systemSeparator))
        return UsageProblem{std::move(*why)};
    if (options.openedReport.empty()) {
        // --trous asks for the plate: its diameter is not given.
        const bool plateAsked = options.search.holes.has_value();
        // With --trous the two values are DLED and EP; otherwise DEXT comes before them. So
        // "--trous 50 5 1" gives a hole of 5 and a gap of 1, as "100 5 1" does on a plate of 100.
        if (given.positional.size() != (plateAsked ? 2u : 3u))
            return UsageProblem{plateAsked ? "il faut deux valeurs avec --trous : DLED EP"
                                           : "il faut trois valeurs : DEXT DLED EP"};
        // Stays empty with --trous. The three lengths are kept as typed: they are not read as
        // numbers here, so a malformed one is not a usage problem.
        if (!plateAsked)
            options.outerDiameter = given.positional[0];
        options.holeDiameter = given.positional[plateAsked ? 0 : 1];
        options.gap = given.positional[plateAsked ? 1 : 2];
    } else if (!given.positional.empty()) {
        // A conversion takes its content from the saved report, so plate values beside it are
        // refused rather than ignored.
        return UsageProblem{"--ouvrir ne prend que --rapport SORTIE, sans valeurs ni autre fichier"};
    }
    if (auto why = runProblem(options))
        return UsageProblem{std::move(*why)};
    return options;
}

} // namespace cercles::cli

/*
 * Checks how a list of arguments becomes options or a usage problem, without starting the tool:
 * parsedOptions calls the parser and hands back either side. Accepted lines are checked field by
 * field, while refused ones are compared with the whole French message, so a changed wording
 * breaks a test. The problem string is written only on a refusal, which makes it the natural text
 * to show when a line expected to pass does not. The last test fixes the order in which the
 * requested files are handed on.
 */
#include "cli/options.h"
#include "parsedoptions.h"

#include <gtest/gtest.h>

namespace {

using namespace cercles;


TEST(CliOptions, DefaultsAndValues)
{
    std::string problem;
    const auto plain = cercles::testing::parsedOptions({"200", "12", "1"}, problem);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->arrangement, Arrangement::Concentric);
    // Empty although parsedOptions passes "." as the system's separator: the field holds an
    // explicit choice only.
    EXPECT_FALSE(plain->decimalSeparator);
    EXPECT_EQ(plain->holeColour, kRed);

    // Covers both spellings, --forme=nid in one argument and --separateur with its value in the
    // next, and hexadecimal digits in both cases.
    const auto full = cercles::testing::parsedOptions({"--forme=nid", "--separateur", ".", "--couleur", "#0080fF",
                                    "--trace", "t.txt", "2", "1", "0"},
                                   problem);
    ASSERT_TRUE(full) << problem;
    EXPECT_EQ(full->arrangement, Arrangement::Honeycomb);
    EXPECT_EQ(full->decimalSeparator, ".");
    // Three different channels, so that a swap of red and blue would show.
    EXPECT_EQ(full->holeColour, rgb(0x00, 0x80, 0xFF));
    EXPECT_EQ(full->traceFile, "t.txt");
    EXPECT_EQ(full->outerDiameter, "2");

    // A multi-byte separator is one character.
    const auto arabic = cercles::testing::parsedOptions({"--separateur", "\u066B", "2", "1", "0"}, problem);
    ASSERT_TRUE(arabic) << problem;
    EXPECT_EQ(arabic->decimalSeparator, "\u066B");
}

} // namespace

namespace {

using cercles::testing::parsedOptions;

// Every option with a value it takes.
const std::pair<const char*, const char*> kEveryOption[] = {
    {"--forme", "nid"},       {"--separateur", "."},    {"--couleur", "#00FF00"},
    {"--anneaux", "a.txt"},   {"--coordonnees", "c.txt"}, {"--trace", "t.txt"},
    {"--rapport", "r.pdf"},   {"--ouvrir", "o.rapport"}, {"--dxf", "h.dxf"},
    {"--svg", "h.svg"},       {"--csv", "h.csv"},       {"--image", "h.png"},
    {"--unite", "in"},        {"--gabarit", "g.pdf"},   {"--papier", "A3"},
    {"--duree", "2"},         {"--graine", "3"},        {"--evaluations", "10"},
};

TEST(CliOptions, AnOptionGivenTwiceIsRefused)
{
    for (const auto& [name, value] : kEveryOption) {
        for (const bool sameValue : {true, false}) {
            std::string problem;
            // The altered value, such as "xnid" or "x10", may be wrong in itself; the duplicate
            // must still be what is reported.
            const std::string other = sameValue ? value : std::string("x") + value;
            // The first use takes two arguments and the second a single one, as in --duree=2,
            // placed between the lengths: both spellings count as the same option. --duree without
            // --forme optimise is an error too, so this also fixes that the duplicate is told
            // first.
            EXPECT_FALSE(parsedOptions({name, value, "200", "12", std::string(name) + "=" + other,
                                        "1"},
                                       problem))
                << name;
            EXPECT_EQ(problem, std::string("l'option ") + name + " est donnée deux fois");
        }
    }
}

TEST(CliOptions, UsageProblemsAreFoundBeforeAnyRun)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string problem;
    };
    // Two outputs with one path are refused, as one would replace the other. A line feed in a name
    // must come back as a backslash and an n, between guillemets.
    const Case cases[] = {
        // A table file is Windows-1252: a separator it cannot hold would come out as "?".
        {{"--separateur", "\u03A9", "--anneaux", "a.txt", "200", "12", "1"},
         "l'option --separateur refuse « \u03A9 » : les tableaux enregistrés sont en "
         "Windows-1252, qui n'a pas ce caractère"},
        {{"--coordonnees", "c.txt", "--separateur", "\u066B", "200", "12", "1"},
         "l'option --separateur refuse « \u066B » : les tableaux enregistrés sont en "
         "Windows-1252, qui n'a pas ce caractère"},
        {{"--rapport", "r.doc", "200", "12", "1"},
         "l'option --rapport attend un fichier .pdf, .txt, .csv, .html ou .rapport : r.doc"},
        {{"--ouvrir", "o.rapport", "--rapport", "r.doc"},
         "l'option --rapport attend un fichier .pdf, .txt, .csv, .html ou .rapport : r.doc"},
        {{"--rapport", "r\n.doc", "200", "12", "1"},
         "l'option --rapport attend un fichier .pdf, .txt, .csv, .html ou .rapport : "
         "« r\\n.doc »"},
        {{"--dxf", "a\nb", "--svg", "a\nb", "200", "12", "1"},
         "les options --dxf et --svg désignent le même fichier : « a\\nb »"},
        {{"--ouvrir", "o.rapport", "--rapport", "r.pdf", "200"},
         "--ouvrir ne prend que --rapport SORTIE, sans valeurs ni autre fichier"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(parsedOptions(c.arguments, problem)) << c.problem;
        EXPECT_EQ(problem, c.problem);
    }
    // Standard output is UTF-8 and takes any separator, as do the Windows-1252 separators.
    std::string problem;
    // The separator refused above passes here because no table file is asked for.
    EXPECT_TRUE(parsedOptions({"--separateur", "\u03A9", "200", "12", "1"}, problem)) << problem;
    EXPECT_TRUE(parsedOptions({"--separateur", "\u00B7", "--anneaux", "a.txt", "200", "12", "1"},
                              problem))
        << problem;
}

TEST(CliOptions, OutputsAreListedInTheOrderTheyAreWritten)
{
    std::string problem;
    // Given as --gabarit, --csv, --anneaux, --rapport and expected back as --anneaux, --rapport,
    // --csv, --gabarit: the writing order does not follow the command line.
    const auto options = parsedOptions({"--gabarit", "g.pdf", "--csv", "h.csv", "--anneaux",
                                        "a.txt", "--rapport", "r.txt", "200", "12", "1"},
                                       problem);
    ASSERT_TRUE(options) << problem;
    std::vector<std::pair<std::string, std::string>> outputs;
    for (const cli::OutputFile& output : options->outputFiles)
        outputs.emplace_back(cli::optionName(output.option), output.path);
    EXPECT_EQ(outputs, (std::vector<std::pair<std::string, std::string>>{
                           {"--anneaux", "a.txt"},
                           {"--rapport", "r.txt"},
                           {"--csv", "h.csv"},
                           {"--gabarit", "g.pdf"}}));
}

} // namespace

/*
 * Runs the command-line tool and checks its exit status and both output streams for the help and
 * version options. Option names are extracted from the usage and help texts by pattern, so a new
 * option is covered without touching the tests.
 */
#include "support/clirunner.h"

#include "cli/options.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

using namespace cercles::testing;

std::set<std::string> optionNames(const std::string& text)
{
    // Only lower-case letters count, so a digit, capital or second hyphen ends the name. The
    // iterators refer to this object, so it must be a named variable.
    const std::regex option("--[a-z]+");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        names.insert(it->str());
    return names;
}

TEST(CliHelp, PrintsTheUsageAndEveryOptionAndSucceeds)
{
    const CliResult r = runCli({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, std::string(cercles::cli::kUsage) + "\n" + cercles::cli::kHelp);
    // An option added to the usage needs its line in the help.
    const std::set<std::string> described = optionNames(cercles::cli::kHelp);
    for (const std::string& name : optionNames(cercles::cli::kUsage))
        EXPECT_TRUE(described.count(name)) << name << " is missing from the help";
    // Checked separately, as the loop covers only names found in the usage.
    EXPECT_TRUE(described.count("--version"));
}

TEST(CliHelp, WinsOverMissingValuesButNotAfterTheEndOfOptions)
{
    // The three lengths are missing, yet help still succeeds.
    EXPECT_EQ(runCli({"--forme", "nid", "--help"}).exitCode, 0);
    // After "--" it is a length, and a bad one.
    const CliResult r = runCli({"--", "--help", "12", "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.find("Usage"), std::string::npos);
}

TEST(CliVersion, NamesTheProjectVersionAndTheLicence)
{
    const CliResult r = runCli({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = splitLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    // Adjacent literals are joined, so the macro must expand to a quoted string.
    EXPECT_EQ(lines[0], "cercles-cli " CERCLES_PROJECT_VERSION);
    EXPECT_EQ(lines[1], "Licence GPL-3.0-or-later : GNU GPL version 3 ou ultérieure.");
}

} // namespace

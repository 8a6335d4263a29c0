#include "report/reportfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class CliReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("cercles-cli-report-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    int run(const std::string& arguments) const
    {
        const std::string command = std::string(CERCLES_CLI) + " " + arguments + " 2>" +
                                    (dir_ / "stderr").string() + " >/dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string read(const std::string& name) const
    {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(CliReport, WritesTheRunsLengthsAndTablesInTheFormatOfTheExtension)
{
    ASSERT_EQ(run("--separateur , --rapport " + path("r.txt") + " 200 12 2,50"), 0);
    const std::string text = read("r.txt");
    EXPECT_EQ(text.rfind("Diam.ext.=200  Diam.trous=12  Espace=2,5\n\n", 0), 0u) << text;
    EXPECT_NE(text.find("Total= "), std::string::npos);

    ASSERT_EQ(run("--forme nid --separateur . --rapport " + path("r.csv") + " 200 12 1"), 0);
    EXPECT_EQ(read("r.csv").rfind("Diam.ext.=200,Diam.trous=12,Espace=1\r\n", 0), 0u);

    ASSERT_EQ(run("--rapport " + path("r.pdf") + " 200 12 1"), 0);
    EXPECT_EQ(read("r.pdf").rfind("%PDF-", 0), 0u);

    ASSERT_EQ(run("--rapport " + path("r.html") + " 200 12 1"), 0);
    EXPECT_NE(read("r.html").find("<span>Diam.ext.=200</span>"), std::string::npos);

    ASSERT_EQ(run("--separateur , --rapport " + path("r.rapport") + " 0,00005 12 1"), 0);
    const auto saved = cercles::report::readReportFile(path("r.rapport"));
    EXPECT_EQ(saved.labels[0], "Diam.ext.=5E-5");
    EXPECT_EQ(saved.coordinates.size(), 1u) << "a plate too small for any hole";
}

TEST_F(CliReport, RunStoppedAtAnInputStillWritesWhatItHadWithZeroLengths)
{
    EXPECT_EQ(run("--rapport " + path("r.txt") + " abc 12 1"), 1);
    EXPECT_EQ(read("r.txt").rfind("Diam.ext.=0  Diam.trous=0  Espace=0\n", 0), 0u);
}

TEST_F(CliReport, UnknownExtensionIsBadUsageAndWritesNothing)
{
    EXPECT_EQ(run("--rapport " + path("r.doc") + " 200 12 1"), 2);
    EXPECT_FALSE(fs::exists(dir_ / "r.doc"));
    EXPECT_NE(read("stderr").find("l'option --rapport attend un fichier .pdf, .txt, .csv, "
                                  ".html ou .rapport : " +
                                  path("r.doc")),
              std::string::npos);
}

} // namespace

// The command-line tool against destinations a script or a shell can hand it: links to
// descriptors, appending redirections, full and closed outputs, a kill half-way, another
// user's file, and option values that must be refused before anything is written.
#include "support/clirunner.h"

#include "support/scratchfolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace cercles::testing;
namespace fs = std::filesystem;

// Runs the tool with the scratch folder as its working directory, so short names such as "out" or
// "a" in the arguments land there. run() starts it on a descriptor the test opened and waits for
// it; errors() and entries() then show what it said and what it left.
class HostileOutput : public cercles::testing::ScratchFolderTest {
protected:
    HostileOutput() : ScratchFolderTest("cercles-hostile-") {}

    std::string errors() const { return readFile(folder / "stderr.txt"); }
    // Sorted because a directory is listed in no fixed order. Links appear under their own names,
    // dangling ones included.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs the tool with its standard output on `output` and standard error in the folder.
    int run(const std::vector<std::string>& arguments, int output)
    {
        return waitForCli(spawnCli(arguments, folder.string(), output, path("stderr.txt")));
    }

    // The tables as the tool saves them into plain files, to compare with.
    std::string savedTable(const char* option, const std::vector<std::string>& lengths)
    {
        // Placed beside the scratch folder, not in it, so that it never shows up in entries().
        const fs::path reference = folder.parent_path() / (folder.filename().string() + ".ref");
        std::vector<std::string> arguments = {option, reference.string()};
        arguments.insert(arguments.end(), lengths.begin(), lengths.end());
        EXPECT_EQ(runCli(arguments).exitCode, 0);
        const std::string bytes = readFile(reference);
        fs::remove(reference);
        return bytes;
    }
};

// Outputs sharing one stream come one whole after the other, in their fixed order, even
// when a table is far larger than the writer's buffer.
TEST_F(HostileOutput, ALinkToADescriptorIsWrittenThroughInOrder)
{
    // The link leads to whatever standard output is in the process that opens it. On Linux,
    // opening it anew on a regular file starts at offset 0, so two outputs opened that way would
    // overwrite each other.
    fs::create_symlink("/proc/self/fd/1", folder / "out");
    for (const std::vector<std::string>& lengths :
         {std::vector<std::string>{"40", "12", "1"}, std::vector<std::string>{"800", "2", "0"}}) {
        SCOPED_TRACE(lengths[0]);
        const std::string rings = savedTable("--anneaux", lengths);
        const std::string coordinates = savedTable("--coordonnees", lengths);
        ASSERT_FALSE(rings.empty());
        const int redirected = ::open(path("f.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(redirected, 0);
        // The options are given in the opposite order to the expected result: the rings come first
        // whatever the command line says.
        std::vector<std::string> arguments = {"--coordonnees", "out", "--anneaux", "out"};
        arguments.insert(arguments.end(), lengths.begin(), lengths.end());
        EXPECT_EQ(run(arguments, redirected), 0) << errors();
        ::close(redirected);
        // Saving by putting a new file in place of the name would have destroyed the link.
        EXPECT_TRUE(fs::is_symlink(folder / "out"));
        // Tested as a plain boolean so that a mismatch does not print both of these long texts.
        EXPECT_TRUE(readFile(folder / "f.txt") == rings + coordinates);
    }
}

// ">>" and "{ echo header; cercles-cli ...; echo footer; } >": the shell's descriptor, at
// its position, keeps what is before and after.
TEST_F(HostileOutput, RedirectedOutputKeepsWhatSurroundsIt)
{
    const std::string rings = savedTable("--anneaux", {"40", "12", "1"});
    fs::create_symlink("/proc/self/fd/1", folder / "stdout");
    struct Case {
        const char* what;
        int flags;
    };
    // The append case keeps the "keep" line. The other truncates it and writes a header first, so
    // the tool starts at offset 7.
    for (const Case c : {Case{">>", O_WRONLY | O_APPEND}, Case{"{ } >", O_WRONLY | O_TRUNC}}) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream(folder / "a.txt") << "keep\n";
        }
        const int shell = ::open(path("a.txt").c_str(), c.flags);
        ASSERT_GE(shell, 0);
        if (!(c.flags & O_APPEND)) {
            ASSERT_EQ(::write(shell, "header\n", 7), 7);
        }
        EXPECT_EQ(run({"--anneaux", "stdout", "40", "12", "1"}, shell), 0) << errors();
        // The child shares this descriptor's offset, so the footer lands right after the table.
        // Had the tool written through an offset of its own, the footer would overwrite the
        // table's start in the second case.
        ASSERT_EQ(::write(shell, "footer\n", 7), 7);
        ::close(shell);
        EXPECT_EQ(readFile(folder / "a.txt"),
                  std::string(c.flags & O_APPEND ? "keep\n" : "header\n") + rings + "footer\n");
    }
    EXPECT_TRUE(fs::is_symlink(folder / "stdout"));
}

TEST_F(HostileOutput, AStandardOutputThatCannotBeWrittenIsAnError)
{
    struct Case {
        const char* what;
        std::string message;
    };
    // On /dev/full the open succeeds and each write fails for lack of space, so the error appears
    // when the output is written out.
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    // The -1 starts the tool with descriptor 1 closed, which gives the invalid descriptor message
    // instead of the full disk one.
    for (const auto& [output, c] :
         {std::pair{full, Case{"/dev/full", "Erreur d'écriture sur la sortie standard : "
                                            "Espace insuffisant sur le disque.\n"}},
          std::pair{-1, Case{"closed", "Erreur d'écriture sur la sortie standard : "
                                       "Descripteur non valide.\n"}}}) {
        EXPECT_EQ(run({"200", "12", "1"}, output), 1) << c.what;
        EXPECT_EQ(errors(), c.message) << c.what;
    }
    ::close(full);
    // A table written to it through a name fails the same way, the file named.
    const int again = ::open("/dev/full", O_WRONLY);
    fs::create_symlink("/proc/self/fd/1", folder / "out");
    EXPECT_EQ(run({"--anneaux", "out", "200", "12", "1"}, again), 1);
    EXPECT_EQ(errors(), "Erreur d'écriture dans le fichier out : Espace insuffisant sur le "
                        "disque.\n");
    ::close(again);
}

// A save killed while it writes leaves the old file as it was, and nothing beside it.
TEST_F(HostileOutput, AKilledSaveLeavesTheOldFile)
{
    {
        std::ofstream(folder / "c.txt") << "old";
    }
    const int null = ::open("/dev/null", O_WRONLY);
    // The plate is large so that the save lasts long enough to be caught. Standard error goes
    // beside the folder, which leaves c.txt as the one entry expected at the end.
    const SpawnedCli cli =
        spawnCli({"--coordonnees", "c.txt", "2006", "2", "0"}, folder.string(), null,
                 (folder.parent_path() / (folder.filename().string() + ".err")).string());
    ::close(null);
    ASSERT_GT(cli.pid, 0);
    // Waits until the tool holds a partly written file of the folder open.
    const fs::path descriptors = "/proc/" + std::to_string(cli.pid) + "/fd";
    bool writing = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls every 2 ms for at most 20 s. The error codes matter: descriptors can close between the
    // listing and the read, and the process itself may end, neither of which should throw.
    while (!writing && std::chrono::steady_clock::now() < deadline) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(descriptors, ec)) {
            std::error_code linkError;
            const fs::path target = fs::read_symlink(entry.path(), linkError);
            // The stat goes through the /proc entry rather than the path it shows, so it also
            // works on an open file that has no name in the folder. A size above 0 means bytes
            // have been written.
            struct stat status {};
            if (!linkError && target.string().starts_with(folder.string()) &&
                ::stat(entry.path().c_str(), &status) == 0 && status.st_size > 0)
                writing = true;
        }
        if (!writing)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(cli.pid, SIGKILL);
    // Also reaps the child. Until then its process id cannot be reused, so the kill above cannot
    // hit another process even if the tool had already ended.
    EXPECT_EQ(waitForCli(cli), 128 + SIGKILL);
    fs::remove(folder.parent_path() / (folder.filename().string() + ".err"));
    // Without this the test could pass on a run that was never interrupted in its writing.
    EXPECT_TRUE(writing) << "the tool finished before it could be killed";
    EXPECT_EQ(entries(), std::vector<std::string>{"c.txt"});
    EXPECT_EQ(readFile(folder / "c.txt"), "old");
}

TEST_F(HostileOutput, RootKeepsTheOwnerOfAReplacedTable)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to someone else";
    {
        std::ofstream(folder / "theirs.txt") << "old";
    }
    // Numeric ids need no matching accounts, and neither is root's 0, so a file simply created
    // anew would show.
    ASSERT_EQ(::chown(path("theirs.txt").c_str(), 12345, 23456), 0);
    // An unusual mode, readable by others but not by the group, which a newly created file is
    // unlikely to have by chance.
    ASSERT_EQ(::chmod(path("theirs.txt").c_str(), 0604), 0);
    EXPECT_EQ(runCli({"--anneaux", path("theirs.txt"), "200", "12", "1"}).exitCode, 0);
    struct stat status {};
    ASSERT_EQ(::stat(path("theirs.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 12345u);
    EXPECT_EQ(status.st_gid, 23456u);
    EXPECT_EQ(status.st_mode & 07777, 0604u);
    // Shows that the table was really replaced; an untouched file would keep its owner too.
    EXPECT_NE(readFile(folder / "theirs.txt"), "old");
}

// Bad usage, refused with a message naming the option before anything is written.
TEST_F(HostileOutput, UnusableValuesAreBadUsage)
{
    {
        std::ofstream(folder / "a") << "a";
    }
    // Gives one file three names, "a", "hard" and "soft", and makes "dangling" lead to "absent",
    // which does not exist. Comparing names alone would miss these clashes.
    fs::create_hard_link(folder / "a", folder / "hard");
    fs::create_symlink("a", folder / "soft");
    fs::create_symlink("absent", folder / "dangling");
    struct Case {
        std::vector<std::string> arguments;
        const char* named; // in the message
    };
    // When two options share a file, the message must name the second. The refused separators are
    // those that could be read as part of a number (a digit, a sign, an exponent letter), blanks,
    // control characters, more than one character, and broken UTF-8 such as a lone C3, the first
    // byte of a two-byte sequence.
    const Case cases[] = {
        {{"--anneaux", ""}, "--anneaux"},
        {{"--anneaux="}, "--anneaux"},
        {{"--trace="}, "--trace"},
        {{"--coordonnees="}, "--coordonnees"},
        {{"--rapport", ""}, "--rapport"},
        {{"--image="}, "--image"},
        {{"--anneaux", "--dxf"}, "--anneaux"},
        {{"--forme", "--anneaux", "x"}, "--forme"},
        {{"--anneaux", "s", "--coordonnees", "s"}, "--coordonnees"},
        {{"--dxf", "x", "--svg", "x"}, "--svg"},
        {{"--anneaux", "a", "--csv", "hard"}, "--csv"},
        {{"--trace", "soft", "--image", "a"}, "--image"},
        {{"--anneaux", "dangling", "--coordonnees", "absent"}, "--coordonnees"},
        {{"--anneaux", "/proc/self/fd/1", "--csv", "a"}, "--csv"}, // standard output is "a"
        {{"--rapport", "out.xyz"}, "--rapport"},
        {{"--separateur", ""}, "--separateur"},
        {{"--separateur", "\x80\x80"}, "--separateur"},
        {{"--separateur", "\xC3"}, "--separateur"},
        {{"--separateur", "\xC0\xAC"}, "--separateur"}, // an overlong ","
        {{"--separateur", ",,"}, "--separateur"},
        {{"--separateur", "5"}, "--separateur"},
        {{"--separateur", "+"}, "--separateur"},
        {{"--separateur=-"}, "--separateur"},
        {{"--separateur", "e"}, "--separateur"},
        {{"--separateur", "E"}, "--separateur"},
        {{"--separateur", " "}, "--separateur"},
        {{"--separateur", "\t"}, "--separateur"},
        {{"--separateur", "\u00A0"}, "--separateur"},
        {{"--separateur", "\n"}, "--separateur"},
        {{"--separateur", "\x7F"}, "--separateur"},
        {{"--separateur", "\u0085"}, "--separateur"},
    };
    // Standard output goes to "a", appending, so that nothing is lost if it is written.
    const int output = ::open(path("a").c_str(), O_WRONLY | O_APPEND);
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        // The lengths are valid in each case, so the refusal can come only from the options.
        for (const char* length : {"200", "12", "1"})
            arguments.push_back(length);
        const std::string shown = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(run(arguments, output), 2) << shown;
        const std::string message = errors();
        EXPECT_TRUE(message.starts_with("cercles-cli : ")) << shown << message;
        EXPECT_NE(message.find(c.named), std::string::npos) << shown << message;
        // No new name may appear: "s", "x", "absent" and "out.xyz" would show here if a file had
        // been opened before the check.
        EXPECT_EQ(entries(), (std::vector<std::string>{"a", "dangling", "hard", "soft",
                                                       "stderr.txt"}))
            << shown;
        EXPECT_EQ(readFile(folder / "a"), "a") << shown;
    }
    ::close(output);
}

TEST_F(HostileOutput, SeparatorsThatCannotBeMisreadAreTaken)
{
    // The Arabic decimal separator and the middle dot take two bytes each in UTF-8, so the tool
    // has to count characters, not bytes.
    for (const char* separator : {",", ".", "'", "\u066B", "\u00B7", ";"}) {
        // The separator is tried both ways: in the diameter, as in 12,5, and in the output, where
        // the 6 holes of ring 1 are 360 / 6 = 60 degrees apart and print as 60,00°.
        const CliResult r = runCli({"--separateur", separator, "--",
                                    std::string("12") + separator + "5", "1", "0"});
        EXPECT_EQ(r.exitCode, 0) << separator << r.err;
        EXPECT_NE(r.out.find(std::string("60") + separator + "00°"), std::string::npos)
            << separator << r.out;
    }
}

} // namespace

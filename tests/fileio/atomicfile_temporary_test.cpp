// Both ways the writer keeps the bytes until commit(): an unnamed file, and the hidden named
// file that file systems without unnamed files get, forced here on any file system.
#include "fileio/atomicfile.h"

#include "filefoldertest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace cercles;
using namespace cercles::testing;
namespace fs = std::filesystem;
using Temporary = AtomicFile::Temporary;

// More than the writer holds in memory, so that the bytes reach the temporary file.
const std::string kLarge(3 << 20, 'x');

class AtomicFileTemporary : public FileFolderTest,
                            public ::testing::WithParamInterface<Temporary> {
protected:
    AtomicFileTemporary() : FileFolderTest("cercles-atomictemporary-") {}

    bool named() const { return GetParam() == Temporary::Named; }

    // The folder's entries but `kept`.
    std::vector<fs::path> othersThan(const fs::path& kept) const
    {
        std::vector<fs::path> others;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path() != kept)
                others.push_back(entry.path());
        return others;
    }

    // The hidden name the README promises: "." and the file's name, then six characters.
    static bool isHiddenTemporaryOf(const fs::path& temporary, const fs::path& file)
    {
        const std::string name = temporary.filename().string();
        const std::string prefix = "." + file.filename().string() + ".";
        return name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0;
    }
};

TEST_P(AtomicFileTemporary, ReplacesOnlyOnCommitKeepingThePermissions)
{
    const fs::path file = folder / "c.txt";
    writeFileReplacing(file.string(), "old");
    fs::permissions(file, fs::perms(0640));
    {
        AtomicFile replacement(file.string(), GetParam());
        replacement.write(kLarge);
        EXPECT_EQ(readFile(file), "old");
        const std::vector<fs::path> others = othersThan(file);
        if (named()) {
            ASSERT_EQ(others.size(), 1u);
            EXPECT_TRUE(isHiddenTemporaryOf(others[0], file)) << others[0];
        } else {
            EXPECT_TRUE(others.empty());
        }
        replacement.write("end");
        replacement.commit();
    }
    EXPECT_EQ(readFile(file), kLarge + "end");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(entries(), 1u);
}

TEST_P(AtomicFileTemporary, CreatesANewFile)
{
    const fs::path file = folder / "new.txt";
    {
        AtomicFile created(file.string(), GetParam());
        created.write("made");
        EXPECT_FALSE(fs::exists(file));
        created.commit();
    }
    EXPECT_EQ(readFile(file), "made");
    EXPECT_EQ(entries(), 1u);
}

TEST_P(AtomicFileTemporary, AnAbandonedWriteLeavesTheOldFileAlone)
{
    const fs::path file = folder / "c.txt";
    writeFileReplacing(file.string(), "old");
    {
        AtomicFile abandoned(file.string(), GetParam());
        abandoned.write(kLarge);
    }
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(entries(), 1u);
}

// A hidden name of the longest file name would be too long: it takes a short one instead.
TEST_P(AtomicFileTemporary, TheLongestNameIsReplaced)
{
    const fs::path file = folder / std::string(255, 'n');
    writeFileReplacing(file.string(), "first");
    {
        AtomicFile replacement(file.string(), GetParam());
        replacement.write("second");
        replacement.commit();
    }
    EXPECT_EQ(readFile(file), "second");
    EXPECT_EQ(entries(), 1u);
}

// A process that dies half-way through a write leaves the old file as it was. The signals it
// can catch take the named temporary with them; SIGKILL leaves it, as the README says, and
// only it: a hidden file of the partial bytes beside the destination.
TEST_P(AtomicFileTemporary, AKilledWriteLeavesTheOldFile)
{
    const fs::path file = folder / "c.txt";
    for (const int signalNumber : {SIGKILL, SIGTERM, SIGHUP, SIGINT}) {
        writeFileReplacing(file.string(), "old");
        const pid_t pid = ::fork();
        if (pid == 0) {
            AtomicFile killed(file.string(), GetParam());
            killed.write(kLarge);
            killed.write(kLarge);
            ::raise(signalNumber);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << signalNumber;
        EXPECT_EQ(WTERMSIG(status), signalNumber);
        EXPECT_EQ(readFile(file), "old") << signalNumber;

        const std::vector<fs::path> left = othersThan(file);
        if (named() && signalNumber == SIGKILL) {
            ASSERT_EQ(left.size(), 1u);
            EXPECT_TRUE(isHiddenTemporaryOf(left[0], file)) << left[0];
            EXPECT_EQ(fs::file_size(left[0]), 2 * kLarge.size());
            fs::remove(left[0]);
        } else {
            EXPECT_TRUE(left.empty()) << signalNumber << ": " << left.size() << " left";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Temporaries, AtomicFileTemporary,
                         ::testing::Values(Temporary::UnnamedWherePossible, Temporary::Named),
                         [](const auto& testInfo) {
                             return testInfo.param == Temporary::Named ? std::string("Named")
                                                                       : std::string("Unnamed");
                         });

} // namespace

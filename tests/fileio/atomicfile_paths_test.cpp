// Destinations that are not plain files: links, open descriptors, long names, hard links,
// another user's file, and the cleanup of named temporaries on a signal (a process killed
// while it writes: atomicfile_temporary_test.cpp).
#include "engine/error.h"
#include "fileio/atomicfile.h"
#include "fileio/temporarycleanup.h"

#include "filefoldertest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace cercles;
using namespace cercles::testing;
namespace fs = std::filesystem;

// Runs `body` in a child process and returns how it ended: its exit code, or 128 + the
// signal that ended it.
int inChild(const std::function<int()>& body)
{
    // The child leaves through `_exit`, so neither the test runner's exit handlers nor its static
    // destructors run a second time. A failed expectation inside `body` would be lost with the
    // child, hence bodies report by the number they return.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by SIGTERM (15) gives 143, well apart from the small codes the bodies return
    // themselves.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class AtomicFilePaths : public cercles::testing::FileFolderTest {
protected:
    AtomicFilePaths() : FileFolderTest("cercles-atomicpaths-") {}
};

TEST_F(AtomicFilePaths, LinksAreFollowedAndNeverReplaced)
{
    // Nothing creates this file beforehand: the first write has to make it through the links.
    const fs::path target = folder / "target.txt";
    const fs::path first = folder / "first";
    const fs::path second = folder / "second";
    // A chain of two links, the last one relative and dangling: the file it names is made.
    fs::create_symlink("second", first);
    // A relative link is resolved from the folder that holds it, so the writer must not look for
    // "target.txt" in the working directory.
    fs::create_symlink("target.txt", second);
    writeFileReplacing(first.string(), "made");
    EXPECT_TRUE(fs::is_symlink(first));
    EXPECT_TRUE(fs::is_symlink(second));
    EXPECT_EQ(readFile(target), "made");
    writeFileReplacing(first.string(), "replaced");
    EXPECT_TRUE(fs::is_symlink(first));
    EXPECT_EQ(readFile(target), "replaced");
    // The target and the two links; a temporary left behind would make four.
    EXPECT_EQ(entries(), 3u);

    // A link that names itself can't be resolved to a destination, so the write has to end in an
    // error and leave the link in place.
    const fs::path loop = folder / "loop";
    fs::create_symlink("loop", loop);
    EXPECT_EQ(errorOf([&] { writeFileReplacing(loop.string(), "x"); }),
              "Impossible de créer le fichier \"" + loop.string() +
                  "\". Trop de liens symboliques");
    EXPECT_TRUE(fs::is_symlink(loop));
}

// A descriptor the test opened itself on a scratch file, named in several ways; the bytes
// must land at the descriptor's position, after what is already there.
TEST_F(AtomicFilePaths, ANamedDescriptorIsWrittenThroughInPlace)
{
    struct Case {
        const char* what;
        int flags;
        // A function rather than a string, because the descriptor's number is known only once the
        // file is open.
        std::function<std::string(int fd)> name;
    };
    const fs::path linkFolder = folder;
    const Case cases[] = {
        {"/proc/self/fd/N, append", O_WRONLY | O_APPEND,
         [](int fd) { return "/proc/self/fd/" + std::to_string(fd); }},
        {"/dev/fd/N, at an offset", O_WRONLY,
         [](int fd) { return "/dev/fd/" + std::to_string(fd); }},
        {"a link to /proc/self/fd/N", O_WRONLY | O_APPEND,
         [&](int fd) {
             // Each case that makes links uses its own prefix: a number closed in one round can
             // come back in the next, and `create_symlink` throws when the name is taken.
             const fs::path link = linkFolder / ("out" + std::to_string(fd));
             fs::create_symlink("/proc/self/fd/" + std::to_string(fd), link);
             return link.string();
         }},
        {"N in a link to the folder /proc/self/fd", O_WRONLY | O_APPEND,
         [&](int fd) {
             const fs::path fds = linkFolder / ("fds" + std::to_string(fd));
             fs::create_symlink("/proc/self/fd", fds);
             return (fds / std::to_string(fd)).string();
         }},
        {"a link to a link to /dev/fd/N", O_WRONLY,
         [&](int fd) {
             const fs::path inner = linkFolder / ("inner" + std::to_string(fd));
             const fs::path outer = linkFolder / ("outer" + std::to_string(fd));
             fs::create_symlink("/dev/fd/" + std::to_string(fd), inner);
             fs::create_symlink(inner, outer);
             return outer.string();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder / "redirected.txt";
        {
            // The stream truncates what the previous case left, and as a temporary it is closed,
            // hence flushed, at the end of the statement, before the file is opened below.
            std::ofstream(file, std::ios::binary) << "keep";
        }
        const int fd = ::open(file.c_str(), c.flags);
        ASSERT_GE(fd, 0);
        if (!(c.flags & O_APPEND)) {
            // Without O_APPEND the position starts at 0. Moving it past the 4 bytes of "keep"
            // shows whether the writer uses this very position: opening the /proc name afresh
            // would start at 0 and overwrite "keep".
            ASSERT_EQ(::lseek(fd, 0, SEEK_END), 4);
        }
        const std::string name = c.name(fd);
        writeFileReplacing(name, "-one");
        AtomicFile second(name);
        second.write("-two");
        second.commit();
        // Where there is no O_APPEND, this lands after "-two" only if both earlier writes advanced
        // the position shared with this descriptor.
        EXPECT_EQ(::write(fd, "-end", 4), 4); // the caller's descriptor stays open
        ::close(fd);
        EXPECT_EQ(readFile(file), "keep-one-two-end");
        // `symlink_status` doesn't follow the last link, so this fails if a link made directly in
        // the folder, such as "out" or "outer" with the number, was swapped for a plain file.
        // Names under another parent pass by the second condition.
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(name)) &&
                     fs::path(name).parent_path() == folder);
    }
}

TEST_F(AtomicFilePaths, ADescriptorThatCannotBeWrittenIsRefused)
{
    const fs::path file = folder / "readonly.txt";
    writeFileReplacing(file.string(), "keep");
    const int fd = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // The name is used twice: while the descriptor is open for reading only, then after the close,
    // when the number no longer refers to this file.
    const std::string name = "/proc/self/fd/" + std::to_string(fd);
    EXPECT_EQ(errorOf([&] { writeFileReplacing(name, "x"); }),
              "Impossible de créer le fichier \"" + name + "\". Descripteur non valide");
    ::close(fd);
    EXPECT_EQ(readFile(file), "keep");
    // A closed one is refused too.
    EXPECT_NE(errorOf([&] { writeFileReplacing(name, "x"); }), "(no error)");
}

TEST_F(AtomicFilePaths, NamesUpToTheLongestAreWritten)
{
    // The hidden temporary's name adds 8 characters: two dots and six more. 200 becomes 208 and
    // fits in the usual limit of 255, while 248 becomes 256, the first length that doesn't, and
    // 255 is the longest name itself.
    for (const std::size_t length : {200u, 248u, 255u}) {
        const fs::path file = folder / std::string(length, 'n');
        writeFileReplacing(file.string(), "first");
        writeFileReplacing(file.string(), "second");
        EXPECT_EQ(readFile(file), "second") << length;
        fs::remove(file);
    }
    EXPECT_EQ(entries(), 0u);
}

TEST_F(AtomicFilePaths, ReplacingBreaksAHardLink)
{
    const fs::path file = folder / "a.txt";
    const fs::path other = folder / "b.txt";
    writeFileReplacing(file.string(), "old");
    // Both names now share one inode. Replacing gives "a.txt" a new one, so "b.txt" keeps the old
    // bytes; writing in place would have changed both.
    fs::create_hard_link(file, other);
    writeFileReplacing(file.string(), "new");
    EXPECT_EQ(readFile(file), "new");
    EXPECT_EQ(readFile(other), "old");
}

TEST_F(AtomicFilePaths, RootKeepsTheOwnerOfTheFileItReplaces)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to someone else";
    const fs::path file = folder / "theirs.txt";
    writeFileReplacing(file.string(), "old");
    // Numeric ids need no matching account. A file newly made by root would belong to root, so
    // these values survive only if the writer copies them to the replacement.
    ASSERT_EQ(::chown(file.c_str(), 12345, 23456), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    writeFileReplacing(file.string(), "new");
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 12345u);
    EXPECT_EQ(status.st_gid, 23456u);
    // The mask drops the file type bits that `st_mode` also holds.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(file), "new");
}

// Root may write anything, so the refusals are checked as an ordinary user.
TEST_F(AtomicFilePaths, AsAnOrdinaryUserReadOnlyRefusesAndReadOnlyFolderWritesInPlace)
{
    const uid_t user = ::geteuid() == 0 ? 65534 : ::geteuid();
    const fs::path file = folder / "writable.txt";
    const fs::path locked = folder / "locked.txt";
    writeFileReplacing(file.string(), "old and longer");
    writeFileReplacing(locked.string(), "keep me");
    for (const fs::path& path : {folder, file, locked})
        ASSERT_EQ(::chown(path.c_str(), user, user), 0);
    ::chmod(locked.c_str(), 0444);
    ::chmod(folder.c_str(), 0555);
    // The identity is dropped in a child because a process that gives up root this way can't take
    // it back. Codes 10 to 13 tell which step failed.
    const int outcome = inChild([&] {
        // The group goes first: after `setuid` the process would no longer have the right to
        // change it.
        if (::geteuid() == 0 && (::setgid(user) != 0 || ::setuid(user) != 0))
            return 10;
        if (errorOf([&] { writeFileReplacing(locked.string(), "lost"); }) !=
            "Impossible de créer le fichier \"" + locked.string() + "\". Accès refusé")
            return 11;
        {
            // With the folder at 0555 no temporary can be made beside the file, yet bytes that are
            // not committed must still not reach it.
            AtomicFile abandoned(file.string());
            abandoned.write("lost");
        }
        if (readFile(file) != "old and longer")
            return 12;
        // Succeeds because the file itself is writable. "new" is shorter than the old text, so a
        // missing truncation would show in the parent's check.
        if (errorOf([&] { writeFileReplacing(file.string(), "new"); }) != "(no error)")
            return 13;
        return 0;
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(readFile(file), "new");
    EXPECT_EQ(readFile(locked), "keep me");
    EXPECT_EQ(entries(), 2u);
}

// Where the file system has no unnamed files, the temporary has a name: the signals that
// can be caught remove it, and the process still ends by the signal.
TEST_F(AtomicFilePaths, ACaughtSignalRemovesTheNamedTemporaries)
{
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        // The names are made up here: `TemporaryCleanup` is given just a path, without any
        // `AtomicFile`.
        const fs::path temporary = folder / ".c.txt.ABCDEF";
        std::ofstream(temporary) << "partial";
        const fs::path other = folder / ".d.txt.ABCDEF";
        std::ofstream(other) << "partial";
        const int outcome = inChild([&] {
            TemporaryCleanup first(temporary.string());
            {
                // Destroyed before the signal, which takes its path off the list without deleting
                // the file.
                TemporaryCleanup done(other.string());
            }
            ::raise(signalNumber);
            return 0;
        });
        // 143 for SIGTERM, 129 for SIGHUP and 130 for SIGINT; a handler that swallowed the signal
        // would let the body return 0.
        EXPECT_EQ(outcome, 128 + signalNumber);
        EXPECT_FALSE(fs::exists(temporary)) << signalNumber;
        EXPECT_TRUE(fs::exists(other)) << signalNumber; // no longer registered
        fs::remove(other);
    }
}

} // namespace

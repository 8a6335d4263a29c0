/*
 * Checks that a file is replaced as a whole or left as it was, with its permissions and links kept
 * and failures told in the expected French text. Most tests call `writeFileReplacing`, which does
 * everything in one step; others drive `AtomicFile` by hand, where `write` gathers bytes, `commit`
 * publishes them and destruction without `commit` drops them. `errorOf` turns a raised `Error`
 * into its message, and `entries()` counts the scratch folder to catch leftover temporaries. Tests
 * that rely on permissions being enforced skip themselves under root.
 */
#include "engine/error.h"
#include "fileio/atomicfile.h"

#include "filefoldertest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace cercles;
using namespace cercles::testing;
namespace fs = std::filesystem;

class AtomicFileTest : public cercles::testing::FileFolderTest {
protected:
    AtomicFileTest() : FileFolderTest("cercles-atomicfile-") {}
};

TEST_F(AtomicFileTest, WritesAndReplaces)
{
    const fs::path file = folder / "anneaux.txt";
    // 16 bytes, then 5: a tail of the longer text would show if the file were not truncated. The
    // line ends must also come back unchanged.
    writeFileReplacing(file.string(), "old and longer\r\n");
    writeFileReplacing(file.string(), "new\r\n");
    EXPECT_EQ(readFile(file), "new\r\n");
    // Empty content still makes a file of 0 bytes; it doesn't delete the file or leave the old
    // one.
    writeFileReplacing(file.string(), "");
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(entries(), 1u); // no temporary file left beside it
}

TEST_F(AtomicFileTest, ANewFileTakesTheProcessUmask)
{
    // The umask belongs to the whole process, so it is put back before anything is checked. 0666
    // without the bits of 027 is 0640, whereas a file from `mkstemp` would stay at 0600.
    const mode_t previous = ::umask(027);
    writeFileReplacing((folder / "new.txt").string(), "x");
    ::umask(previous);
    EXPECT_EQ(fs::status(folder / "new.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(AtomicFileTest, KeepsThePermissionsOfTheFileItReplaces)
{
    const fs::path file = folder / "coord.txt";
    writeFileReplacing(file.string(), "a");
    // 0640 differs from the 0644 that the common umask of 022 would give, so a replacement made
    // with default permissions is noticed.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    writeFileReplacing(file.string(), "b");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(AtomicFileTest, WritesThroughASymbolicLink)
{
    const fs::path target = folder / "target.txt";
    const fs::path link = folder / "link.txt";
    writeFileReplacing(target.string(), "before");
    fs::create_symlink(target, link);
    // Renaming over the link itself would turn it into a plain file and leave "before" in the
    // target.
    writeFileReplacing(link.string(), "after");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(target), "after");
}

TEST_F(AtomicFileTest, MissingFolderCannotBeCreated)
{
    const fs::path file = folder / "absent" / "anneaux.txt";
    EXPECT_EQ(errorOf([&] { writeFileReplacing(file.string(), "x"); }),
              "Impossible de créer le fichier \"" + file.string() +
                  "\". Le chemin d'accès spécifié est introuvable");
}

TEST_F(AtomicFileTest, RelativePathIsReportedAbsolute)
{
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    // `errorOf` catches the `Error`, so the working directory, shared by the whole process, is
    // restored before the message is compared.
    const std::string message = errorOf([] { writeFileReplacing("absent/x.txt", "x"); });
    fs::current_path(previous);
    EXPECT_EQ(message, "Impossible de créer le fichier \"" + (folder / "absent/x.txt").string() +
                           "\". Le chemin d'accès spécifié est introuvable");
}

TEST_F(AtomicFileTest, AFolderIsNotAFile)
{
    EXPECT_EQ(errorOf([&] { writeFileReplacing(folder.string(), "x"); }),
              "Impossible de créer le fichier \"" + folder.string() + "\". Accès refusé");
}

TEST_F(AtomicFileTest, ReadOnlyFileStaysAsItWas)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    const fs::path file = folder / "locked.txt";
    writeFileReplacing(file.string(), "keep me");
    // The folder stays writable, so a rename over the file would succeed. The refusal must
    // therefore come from looking at the file's own permissions.
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_EQ(errorOf([&] { writeFileReplacing(file.string(), "lost"); }),
              "Impossible de créer le fichier \"" + file.string() + "\". Accès refusé");
    EXPECT_EQ(readFile(file), "keep me");
}

TEST_F(AtomicFileTest, ReadOnlyFolderRewritesAWritableFileInPlace)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any folder";
    const fs::path file = folder / "anneaux.txt";
    const fs::path locked = folder / "locked.txt";
    writeFileReplacing(file.string(), "old and longer");
    writeFileReplacing(locked.string(), "keep me");
    fs::permissions(locked, fs::perms::owner_read);
    // Read and search only: entries can be neither added nor renamed, which leaves writing in
    // place as the one way to change the file.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    {
        AtomicFile abandoned(file.string());
        abandoned.write("lost");
    }
    EXPECT_EQ(readFile(file), "old and longer");
    EXPECT_EQ(errorOf([&] { writeFileReplacing(file.string(), "new"); }), "(no error)");
    EXPECT_NE(errorOf([&] { writeFileReplacing(locked.string(), "lost"); }), "(no error)");
    // Write permission is needed again for the folder's entries to be removed afterwards.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(readFile(file), "new");
    EXPECT_EQ(readFile(locked), "keep me");
    EXPECT_EQ(entries(), 2u);
}

TEST_F(AtomicFileTest, WrittenInPiecesAndReplacedOnlyOnCommit)
{
    const fs::path file = folder / "coordonnees.txt";
    writeFileReplacing(file.string(), "old");
    {
        AtomicFile abandoned(file.string());
        // 3 MiB, enough to go beyond the writer's memory, so the old content is checked while
        // bytes are already stored elsewhere.
        abandoned.write(std::string(3 << 20, 'x'));
        EXPECT_EQ(readFile(file), "old");
    }
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(entries(), 1u);

    AtomicFile pieces(file.string());
    std::string expected;
    // Piece lengths run from 1 to 702 bytes, about 1.7 million in all, so pieces end at many
    // different places in any buffer. At multiples of 700 the piece is the number alone.
    for (int i = 0; i < 5000; ++i) {
        const std::string piece = std::to_string(i) + std::string(static_cast<std::size_t>(i % 700), 'y');
        pieces.write(piece);
        expected += piece;
    }
    pieces.commit();
    // `pieces` is still alive here, so `commit` itself, not the destructor, must have put the
    // content in place.
    EXPECT_EQ(readFile(file), expected);
    EXPECT_EQ(entries(), 1u);
}

TEST(AtomicFileDevice, AFailingWriteIsAWriteError)
{
    // The device itself is written to, never replaced.
    ASSERT_TRUE(fs::exists("/dev/full"));
    // /dev/full opens normally but refuses written bytes for lack of space. The message is thus
    // the one for a failed write, not the one for a file that can't be created.
    EXPECT_EQ(errorOf([] { writeFileReplacing("/dev/full", std::string(100, 'x')); }),
              "Erreur d'écriture dans le flux");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_EQ(errorOf([] { writeFileReplacing("/dev/null", "x"); }), "(no error)");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

} // namespace

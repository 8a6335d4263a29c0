#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace cercles {

class TemporaryCleanup;

// A file written whole or not at all. The bytes go to a temporary file in the destination's
// folder, unnamed where the file system allows it, which replaces the destination only on
// commit(), so a failure, an abandoned write or a killed process leaves an existing file as
// it was. Symbolic links are followed to the file they name (a dangling link creates it) and
// never replaced; the replacement keeps the replaced file's permissions and, for root, its
// owner and group. A name standing for an open descriptor (/dev/stdout, /proc/self/fd/N...)
// is written through that descriptor at its current position, and devices and pipes are
// written as they are. A file that may be written in a folder that may not is rewritten in
// place on commit(): the one case that is not whole-or-nothing, since a failure during that
// last write (a full disk) leaves it incomplete; until commit() it is untouched. Errors are raised as Error: "Impossible de créer le fichier ..." when
// the file cannot be created, "Erreur d'écriture dans le flux" when writing fails.
class AtomicFile {
public:
    // Where the bytes wait for commit() when they replace a file: unnamed where the file
    // system allows it, or always under a hidden name beside the destination, as on a file
    // system without unnamed files (the tests take that path on any file system).
    enum class Temporary { UnnamedWherePossible, Named };

    explicit AtomicFile(const std::string& path,
                        Temporary temporary = Temporary::UnnamedWherePossible);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Without commit(), the destination is left untouched.
    ~AtomicFile();

    void write(std::string_view bytes);
    // Makes the bytes written so far the destination's content.
    void commit();

private:
    enum class Mode {
        Unnamed,  // an O_TMPFILE file, linked into place on commit
        Named,    // a hidden temporary file beside the destination, renamed over it
        InPlace,  // the destination itself, rewritten from the buffer on commit
        Through,  // a stream or a descriptor, written as the bytes come
    };

    void openDescriptor(int descriptor);
    void openReplacement(bool replacing, Temporary temporary);
    int openNamedTemporary();
    void publishUnnamed();
    void flushBuffer();

    std::string path_;        // as given, for the messages
    std::string destination_; // where the bytes really go
    std::string temporary_;   // the named temporary file, while there is one
    std::unique_ptr<TemporaryCleanup> cleanup_;
    std::string buffer_;
    int fd_ = -1;
    Mode mode_ = Mode::Through;
    bool replacing_ = false;
    bool committed_ = false;
};

// Writes `bytes` as the whole file at `path` through an AtomicFile.
void writeFileReplacing(const std::string& path, std::string_view bytes);

// The French description of a file-system failure, as the error box shows it.
std::string describeFileError(int errorNumber);

} // namespace cercles

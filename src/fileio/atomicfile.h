#pragma once

#include <string>
#include <string_view>

namespace cercles {

// A file written whole or not at all. The bytes go to a temporary file beside the
// destination, which replaces it only on commit(), so a failure or an abandoned write leaves
// an existing file as it was. Devices and pipes (/dev/stdout, say) are written in place.
// Errors are raised as Error: "Impossible de créer le fichier ..." when the file cannot be
// created, "Erreur d'écriture dans le flux" when writing fails.
class AtomicFile {
public:
    explicit AtomicFile(const std::string& path);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Without commit(), the destination is left untouched.
    ~AtomicFile();

    void write(std::string_view bytes);
    // Makes the bytes written so far the destination's content.
    void commit();

private:
    void flushBuffer();

    std::string path_;        // as given, for the messages
    std::string destination_; // where the bytes really go
    std::string temporary_;   // empty when writing in place
    std::string buffer_;
    int fd_ = -1;
    bool committed_ = false;
};

// Writes `bytes` as the whole file at `path` through an AtomicFile.
void writeFileReplacing(const std::string& path, std::string_view bytes);

// The French description of a file-system failure, as the error box shows it.
std::string describeFileError(int errorNumber);

} // namespace cercles

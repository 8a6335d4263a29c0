#include "tablefile.h"

#include "error.h"
#include "linestore.h"
#include "messages.h"
#include "windows1252.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cercles {

namespace {

template <typename Lines>
std::string encodeLines(const Lines& lines, std::size_t count)
{
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) {
        appendWindows1252(bytes, lines(i));
        bytes += "\r\n";
    }
    return bytes;
}

std::string absolutePath(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

// Where the bytes really go: through a symbolic link to the file it names.
std::filesystem::path destinationOf(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        const auto target = std::filesystem::canonical(path, ec);
        if (!ec)
            return target;
    }
    return path;
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

[[noreturn]] void cannotCreate(const std::string& path, int errorNumber)
{
    throw Error(messages::cannotCreateFile(absolutePath(path), describeFileError(errorNumber)));
}

void writeAll(int fd, std::string_view bytes)
{
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw Error(std::string(messages::kWriteError));
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

void writeInPlace(const std::string& path, const std::filesystem::path& destination,
                  std::string_view bytes)
{
    const int fd = ::open(destination.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        cannotCreate(path, errno);
    try {
        writeAll(fd, bytes);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0)
        throw Error(std::string(messages::kWriteError));
}

class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& destination)
    {
        const std::filesystem::path folder =
            destination.has_parent_path() ? destination.parent_path() : ".";
        name_ = (folder / ("." + destination.filename().string() + ".XXXXXX")).string();
        fd_ = ::mkstemp(name_.data());
        if (fd_ < 0)
            error_ = errno;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!committed_ && error_ == 0)
            ::unlink(name_.c_str());
    }

    int creationError() const { return error_; }
    int fd() const { return fd_; }
    const std::string& name() const { return name_; }

    // Closes the file; false (with errno set) when the last data could not be written.
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    void committed() { committed_ = true; }

private:
    std::string name_;
    int fd_ = -1;
    int error_ = 0;
    bool committed_ = false;
};

} // namespace

std::string tableFileBytes(const LineStore& lines)
{
    return encodeLines([&](std::size_t i) { return lines.line(i); }, lines.size());
}

std::string tableFileBytes(const std::vector<std::string>& lines)
{
    return encodeLines([&](std::size_t i) { return std::string_view(lines[i]); }, lines.size());
}

std::string describeFileError(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
        return "Le chemin d'accès spécifié est introuvable";
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
        return "Accès refusé";
    case ENOSPC:
    case EDQUOT:
        return "Espace insuffisant sur le disque";
    case ENAMETOOLONG:
        return "Le nom de fichier ou l'extension est trop long";
    case EMFILE:
    case ENFILE:
        return "Le système ne peut pas ouvrir le fichier";
    case EINVAL:
        return "La syntaxe du nom de fichier, de répertoire ou de volume est incorrecte";
    default:
        return "Erreur système " + std::to_string(errorNumber);
    }
}

void writeFileReplacing(const std::string& path, std::string_view bytes)
{
    if (path.empty())
        cannotCreate(path, ENOENT);
    const std::filesystem::path destination = destinationOf(path);

    mode_t mode = newFileMode();
    struct stat existing {};
    if (::stat(destination.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            cannotCreate(path, EISDIR);
        // A device or a pipe (/dev/stdout, say) cannot be replaced, only written to.
        if (!S_ISREG(existing.st_mode)) {
            writeInPlace(path, destination, bytes);
            return;
        }
        // Replacing through a rename would get round a file the user made read-only.
        if (::access(destination.c_str(), W_OK) != 0)
            cannotCreate(path, errno);
        mode = existing.st_mode & 07777;
    }

    TemporaryFile file(destination);
    if (file.creationError() != 0)
        cannotCreate(path, file.creationError());
    ::fchmod(file.fd(), mode);

    writeAll(file.fd(), bytes);
    if (::fsync(file.fd()) != 0 && errno != EINVAL && errno != EROFS)
        throw Error(std::string(messages::kWriteError));
    if (!file.close())
        throw Error(std::string(messages::kWriteError));
    if (::rename(file.name().c_str(), destination.c_str()) != 0)
        cannotCreate(path, errno);
    file.committed();
}

} // namespace cercles

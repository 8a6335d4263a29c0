#include "atomicfile.h"

#include "engine/error.h"
#include "engine/messages.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cercles {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;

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

[[noreturn]] void writeFailed()
{
    throw Error(std::string(messages::kWriteError));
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
            writeFailed();
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

} // namespace

AtomicFile::AtomicFile(const std::string& path) : path_(path)
{
    if (path.empty())
        cannotCreate(path, ENOENT);
    const std::filesystem::path destination = destinationOf(path);
    destination_ = destination.string();

    mode_t mode = newFileMode();
    struct stat existing {};
    if (::stat(destination.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            cannotCreate(path, EISDIR);
        // A device or a pipe (/dev/stdout, say) cannot be replaced, only written to.
        if (!S_ISREG(existing.st_mode)) {
            fd_ = ::open(destination.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (fd_ < 0)
                cannotCreate(path, errno);
            return;
        }
        // Replacing through a rename would get round a file the user made read-only.
        if (::access(destination.c_str(), W_OK) != 0)
            cannotCreate(path, errno);
        mode = existing.st_mode & 07777;
    }

    const std::filesystem::path folder =
        destination.has_parent_path() ? destination.parent_path() : ".";
    temporary_ = (folder / ("." + destination.filename().string() + ".XXXXXX")).string();
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0) {
        const int error = errno;
        temporary_.clear();
        cannotCreate(path, error);
    }
    ::fchmod(fd_, mode);
}

AtomicFile::~AtomicFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_ && !temporary_.empty())
        ::unlink(temporary_.c_str());
}

void AtomicFile::write(std::string_view bytes)
{
    if (buffer_.size() + bytes.size() > kBufferSize)
        flushBuffer();
    if (bytes.size() >= kBufferSize)
        writeAll(fd_, bytes);
    else
        buffer_.append(bytes);
}

void AtomicFile::flushBuffer()
{
    writeAll(fd_, buffer_);
    buffer_.clear();
}

void AtomicFile::commit()
{
    flushBuffer();
    if (!temporary_.empty() && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        writeFailed();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        writeFailed();
    if (!temporary_.empty() && ::rename(temporary_.c_str(), destination_.c_str()) != 0)
        cannotCreate(path_, errno);
    committed_ = true;
}

void writeFileReplacing(const std::string& path, std::string_view bytes)
{
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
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

} // namespace cercles

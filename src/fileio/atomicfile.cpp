#include "atomicfile.h"

#include "destination.h"
#include "temporarycleanup.h"
#include "writefailure.h"

#include "engine/error.h"
#include "engine/messages.h"
#include "fileio/filemessages.h"
#include "engine/shownname.h"

#include <cerrno>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cercles {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
// The longest file name most file systems take.
constexpr std::size_t kNameMax = 255;

std::string absolutePath(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

// The process's umask, read where the kernel shows it: setting it to read it back would
// leave it at 0 for a moment, while other threads (a save of the preview's, say) may create
// files.
mode_t newFileMode()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0) {
            const mode_t mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
            return 0666 & ~mask;
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

[[noreturn]] void cannotCreate(const std::string& path, int errorNumber)
{
    throw Error(messages::cannotCreateFile(withVisibleControls(absolutePath(path)),
                                          describeFileError(errorNumber)));
}

// Called right after the failed call, whose errno it keeps.
[[noreturn]] void writeFailed()
{
    throw WriteFailure(errno);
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

void writeAllFromStart(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                         static_cast<off_t>(done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            writeFailed();
        }
        done += static_cast<std::size_t>(written);
    }
}

void syncToDisk(int fd)
{
    // Devices and some file systems cannot be synced; their bytes are written all the same.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        writeFailed();
}

std::string folderOf(const std::string& file)
{
    const std::filesystem::path path(file);
    return path.has_parent_path() ? path.parent_path().string() : std::string(".");
}

// A hidden name beside `file`, its last six characters for the caller to vary. A name too
// long to take the additions gets a short one instead of being refused.
std::string temporaryPattern(const std::string& file)
{
    const std::filesystem::path path(file);
    std::string name = "." + path.filename().string() + ".XXXXXX";
    if (name.size() > kNameMax)
        name = ".cercles.XXXXXX";
    return (std::filesystem::path(folderOf(file)) / name).string();
}

void varyPattern(std::string& pattern)
{
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (std::size_t i = pattern.size() - 6; i < pattern.size(); ++i)
        pattern[i] = kLetters[pick(device)];
}

// Gives the unnamed file `fd` the name `target`; false, with errno set, when it cannot.
bool linkUnnamed(int fd, const std::string& target)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    const int error = errno;
    if (error == EEXIST)
        return false;
    // Without /proc, the descriptor itself can be linked (this needs privileges).
    if (::linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    errno = error;
    return false;
}

} // namespace

AtomicFile::AtomicFile(const std::string& path, Temporary temporary) : path_(path)
{
    if (path.empty())
        cannotCreate(path, ENOENT);
    Destination destination;
    int error = 0;
    if (!resolveDestination(path, destination, error))
        cannotCreate(path, error);
    destination_ = destination.path;
    switch (destination.kind) {
    case Destination::Kind::Folder:
        cannotCreate(path, EISDIR);
    case Destination::Kind::Descriptor:
        openDescriptor(destination.descriptor);
        return;
    case Destination::Kind::Stream:
        fd_ = ::open(destination_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0)
            cannotCreate(path, errno);
        mode_ = Mode::Through;
        return;
    case Destination::Kind::File:
        openReplacement(destination.exists, temporary);
        return;
    }
}

void AtomicFile::openDescriptor(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        cannotCreate(path_, errno);
    if (S_ISDIR(status.st_mode))
        cannotCreate(path_, EISDIR);
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0)
        cannotCreate(path_, errno);
    if ((flags & O_ACCMODE) == O_RDONLY)
        cannotCreate(path_, EBADF);
    // A copy shares the file position (and O_APPEND): the bytes land where the shell's
    // ">>" or "{ ...; } >" left it, and closing the copy leaves the caller's descriptor open.
    fd_ = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (fd_ < 0)
        cannotCreate(path_, errno);
    mode_ = Mode::Through;
}

void AtomicFile::openReplacement(bool replacing, Temporary temporary)
{
    mode_t mode = newFileMode();
    struct stat existing {};
    if (replacing) {
        if (::stat(destination_.c_str(), &existing) != 0)
            cannotCreate(path_, errno);
        // Replacing through a rename would get round a file the user made read-only.
        if (::access(destination_.c_str(), W_OK) != 0)
            cannotCreate(path_, errno);
        mode = existing.st_mode & 07777;
    }

    const std::string folder = folderOf(destination_);
    int error = 0;
    if (temporary == Temporary::Named) {
        error = openNamedTemporary();
    } else {
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            mode_ = Mode::Unnamed;
        } else {
            error = errno;
            // The file system has no unnamed files.
            if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL)
                error = openNamedTemporary();
        }
    }
    if (fd_ < 0) {
        // A folder that may not be written, holding a file that may: rewrite the file itself.
        if (replacing && (error == EACCES || error == EPERM)) {
            fd_ = ::open(destination_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (fd_ < 0)
                cannotCreate(path_, errno);
            mode_ = Mode::InPlace;
            return;
        }
        cannotCreate(path_, error);
    }
    replacing_ = replacing;
    // Root replacing someone else's file gives it back to them. Ownership goes first: a
    // change of owner clears the set-user-ID bits that fchmod then puts back.
    if (replacing && ::geteuid() == 0)
        (void)::fchown(fd_, existing.st_uid, existing.st_gid);
    ::fchmod(fd_, mode);
}

int AtomicFile::openNamedTemporary()
{
    temporary_ = temporaryPattern(destination_);
    const CleanupSignalsBlocked blocked;
    fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        temporary_.clear();
        return error;
    }
    cleanup_ = std::make_unique<TemporaryCleanup>(temporary_);
    mode_ = Mode::Named;
    return 0;
}

AtomicFile::~AtomicFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_ && !temporary_.empty())
        ::unlink(temporary_.c_str());
    cleanup_.reset();
}

void AtomicFile::write(std::string_view bytes)
{
    if (mode_ == Mode::InPlace) {
        buffer_.append(bytes);
        return;
    }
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

void AtomicFile::publishUnnamed()
{
    if (!replacing_) {
        if (linkUnnamed(fd_, destination_))
            return;
        // Created meanwhile: replaced like any other file.
        if (errno != EEXIST)
            cannotCreate(path_, errno);
    }
    // link() cannot replace, so the complete file gets a passing name first.
    std::string pattern = temporaryPattern(destination_);
    for (int attempt = 0;; ++attempt) {
        varyPattern(pattern);
        const CleanupSignalsBlocked blocked;
        if (linkUnnamed(fd_, pattern)) {
            temporary_ = pattern;
            cleanup_ = std::make_unique<TemporaryCleanup>(temporary_);
            break;
        }
        if (errno != EEXIST || attempt == 100)
            cannotCreate(path_, errno);
    }
    if (::rename(temporary_.c_str(), destination_.c_str()) != 0)
        cannotCreate(path_, errno);
    temporary_.clear();
    cleanup_.reset();
}

void AtomicFile::commit()
{
    switch (mode_) {
    case Mode::Through:
        flushBuffer();
        break;
    case Mode::InPlace:
        writeAllFromStart(fd_, buffer_);
        if (::ftruncate(fd_, static_cast<off_t>(buffer_.size())) != 0)
            writeFailed();
        syncToDisk(fd_);
        break;
    case Mode::Unnamed:
        flushBuffer();
        syncToDisk(fd_);
        publishUnnamed();
        break;
    case Mode::Named:
        flushBuffer();
        syncToDisk(fd_);
        break;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        writeFailed();
    if (mode_ == Mode::Named) {
        if (::rename(temporary_.c_str(), destination_.c_str()) != 0)
            cannotCreate(path_, errno);
        temporary_.clear();
        cleanup_.reset();
    }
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
        return std::string(messages::kPathNotFound);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
        return std::string(messages::kAccessDenied);
    case ENOSPC:
    case EDQUOT:
        return std::string(messages::kDiskFull);
    case ENAMETOOLONG:
        return std::string(messages::kNameTooLong);
    case EMFILE:
    case ENFILE:
        return std::string(messages::kTooManyOpenFiles);
    case EINVAL:
        return std::string(messages::kBadNameSyntax);
    case EBADF:
        return std::string(messages::kBadDescriptor);
    case ELOOP:
        return std::string(messages::kTooManyLinks);
    default:
        return messages::systemError(errorNumber);
    }
}

} // namespace cercles

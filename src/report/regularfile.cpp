/*
 * Opens a path, checks with fstat what was opened, then hands out its bytes in pieces. The
 * constructor either ends with a descriptor on a regular file or closes it and throws. After that,
 * readInto appends from the current file position until it returns 0, and the destructor closes
 * the descriptor.
 */
#include "regularfile.h"

#include "engine/error.h"
#include "fileio/atomicfile.h"
#include "report/reportmessages.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cercles::report {

namespace {

[[noreturn]] void cannotOpen(const std::string& path, std::string_view reason)
{
    throw Error(messages::cannotOpenFile(path, reason));
}

std::string_view notRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return messages::kIsAFolder;
    if (S_ISFIFO(mode))
        return messages::kIsAPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return messages::kIsADevice;
    return messages::kNotARegularFile;
}

} // namespace

RegularFileReader::RegularFileReader(const std::string& path) : path_(path)
{
    do {
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
        cannotOpen(path, describeFileError(errno));
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        // close may change errno, so the cause of the fstat failure is kept first.
        const int error = errno;
        ::close(fd_);
        cannotOpen(path, describeFileError(error));
    }
    // The destructor does not run when the constructor throws, so the descriptor is closed here.
    if (!S_ISREG(status.st_mode)) {
        ::close(fd_);
        cannotOpen(path, notRegular(status.st_mode));
    }
    // Non-blocking only mattered for opening: reads of a regular file then behave as usual.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    statedSize_ = status.st_size > 0 ? static_cast<std::uintmax_t>(status.st_size) : 0;
}

RegularFileReader::~RegularFileReader()
{
    ::close(fd_);
}

std::size_t RegularFileReader::readInto(std::string& into, std::size_t count)
{
    const std::size_t before = into.size();
    into.resize(before + count);
    for (;;) {
        const ssize_t got = ::read(fd_, into.data() + before, count);
        if (got >= 0) {
            // A read may give less than asked: with 100 bytes asked and 40 got, the string keeps
            // 40 more.
            into.resize(before + static_cast<std::size_t>(got));
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            // A failed read leaves the string at its former length.
            into.resize(before);
            throw Error(messages::cannotReadFile(path_));
        }
    }
}

} // namespace cercles::report

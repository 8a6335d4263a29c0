/*
 * Follows a path's symbolic links one at a time until it meets a name that stands for an open
 * descriptor, something that is not a link, or nothing at all, and reports which. Each round looks
 * for a descriptor before calling lstat, because an entry such as /proc/self/fd/1 is itself a link
 * and would otherwise be followed past the descriptor. That look is taken twice: at the name as
 * written, then with its folder's links resolved.
 */
#include "destination.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace cercles {

namespace {

// The kernel's own bound on a chain of links.
constexpr int kMaxLinks = 40;

int descriptorNumber(std::string_view digits)
{
    // Ten digits are enough for INT_MAX, 2147483647. A larger ten-digit number such as 9999999999
    // is then refused by from_chars, and "1x" by the check that the whole text was read.
    if (digits.empty() || digits.size() > 10)
        return -1;
    int value = 0;
    const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (problem != std::errc{} || end != digits.data() + digits.size() || value < 0)
        return -1;
    return value;
}

bool readLink(const std::string& path, std::string& target)
{
    target.assign(PATH_MAX, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0)
            return false;
        // readlink cuts a long target short without an error, so a result that fills the buffer
        // may be incomplete. Only a shorter one is accepted; otherwise the buffer doubles and the
        // link is read again.
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return true;
        }
        target.resize(target.size() * 2);
    }
}

// The name as the kernel finds it, its folder's links followed: "fds/1", where "fds" is a link
// to /proc/self/fd, is /proc/1234/fd/1.
std::string comparableName(const std::filesystem::path& path)
{
    std::error_code ec;
    // Only the folder is made canonical: resolving the last name too would follow the descriptor's
    // own link and lose its number.
    const std::filesystem::path folder =
        std::filesystem::canonical(path.has_parent_path() ? path.parent_path() : ".", ec);
    if (ec)
        return path.lexically_normal().string();
    return (folder / path.filename()).string();
}

} // namespace

int descriptorNamed(std::string_view path)
{
    if (path == "/dev/stdin")
        return 0;
    if (path == "/dev/stdout")
        return 1;
    if (path == "/dev/stderr")
        return 2;
    const std::string ownProcess = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string_view folder :
         {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
          std::string_view("/proc/thread-self/fd/"), std::string_view(ownProcess)}) {
        if (path.starts_with(folder))
            return descriptorNumber(path.substr(folder.size()));
    }
    return -1;
}

bool resolveDestination(const std::string& path, Destination& destination, int& error)
{
    std::filesystem::path current = path;
    for (int links = 0;; ++links) {
        int descriptor = descriptorNamed(current.lexically_normal().string());
        if (descriptor < 0)
            descriptor = descriptorNamed(comparableName(current));
        if (descriptor >= 0) {
            destination = {Destination::Kind::Descriptor, current.string(), descriptor, true};
            return true;
        }
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            // ENOENT also covers a missing parent folder, which is therefore reported here as a
            // file to create and fails only when the caller tries to create it.
            if (errno != ENOENT) {
                error = errno;
                return false;
            }
            destination = {Destination::Kind::File, current.string(), -1, false};
            return true;
        }
        if (!S_ISLNK(status.st_mode)) {
            const Destination::Kind kind = S_ISREG(status.st_mode)   ? Destination::Kind::File
                                           : S_ISDIR(status.st_mode) ? Destination::Kind::Folder
                                                                     : Destination::Kind::Stream;
            destination = {kind, current.string(), -1, true};
            return true;
        }
        // `links` counts the links already followed: forty are accepted, and a forty-first ends
        // the walk, which is how a loop is detected.
        if (links == kMaxLinks) {
            error = ELOOP;
            return false;
        }
        std::string target;
        if (!readLink(current.string(), target)) {
            error = errno;
            return false;
        }
        // A relative target is read from the link's own folder.
        current = current.parent_path() / std::filesystem::path(target);
    }
}

} // namespace cercles

/*
 * Detects output options that lead to the same file or stream, working from what the paths reach
 * as well as how they are spelled. Paths go through resolve(), which separates streams from files
 * and records the device and inode of what exists. sharedOutputProblem() compares the outputs two
 * by two and returns a message for the first clash. sharesAStream() starts from one option's
 * stream and looks for another option reaching the same object.
 */
#include "outputpaths.h"

#include "engine/shownname.h"

#include "fileio/destination.h"

#include <sys/stat.h>

namespace cercles::cli {

namespace {

// The device and inode mean something only when `exists` is true; otherwise both stay 0.
struct Resolved {
    bool stream = false;
    std::string path;
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
};

Resolved resolve(const std::string& path)
{
    Resolved resolved;
    Destination destination;
    int error = 0;
    if (!resolveDestination(path, destination, error)) {
        // Left for the writer to report.
        resolved.path = path;
        return resolved;
    }
    resolved.stream = destination.kind == Destination::Kind::Descriptor ||
                      destination.kind == Destination::Kind::Stream;
    resolved.path = destination.path;
    struct stat status {};
    // A failed stat leaves `exists` false, so the pair can then match by path only.
    if (destination.exists && ::stat(destination.path.c_str(), &status) == 0) {
        resolved.exists = true;
        resolved.device = status.st_dev;
        resolved.inode = status.st_ino;
    }
    return resolved;
}

} // namespace

std::optional<std::string> sharedOutputProblem(const std::vector<OutputFile>& outputs)
{
    std::vector<Resolved> resolved;
    for (const OutputFile& output : outputs)
        resolved.push_back(resolve(output.path));
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // Starting at i + 1 takes each pair once and never sets an output against itself: three
        // outputs give 0-1, 0-2 and 1-2. The message names the earlier option first.
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            const Resolved& a = resolved[i];
            const Resolved& b = resolved[j];
            if (a.stream && b.stream)
                continue;
            // Both must exist: two files not yet created each hold device 0 and inode 0 and would
            // otherwise look identical. Two hard links to one file match here although their paths
            // differ.
            const bool sameObject =
                a.exists && b.exists && a.device == b.device && a.inode == b.inode;
            // A file replaced by one output while another writes to it through a descriptor
            // (standard output redirected to it) would lose the latter's bytes.
            const bool same = sameObject || (!a.stream && !b.stream &&
                                             (outputs[i].path == outputs[j].path ||
                                              a.path == b.path));
            if (same)
                return "les options " + std::string(optionName(outputs[i].option)) + " et " +
                       std::string(optionName(outputs[j].option)) +
                       " désignent le même fichier : " + shownName(outputs[j].path);
        }
    }
    return std::nullopt;
}

bool sharesAStream(const std::vector<OutputFile>& outputs, Option option)
{
    // The end of every link, descriptors included: a pipe or a file behind standard output
    // is the same object whichever name reaches it.
    const auto identity = [](const std::string& path, struct stat& status) {
        return ::stat(path.c_str(), &status) == 0;
    };
    for (const OutputFile& output : outputs) {
        if (output.option != option || !resolve(output.path).stream)
            continue;
        struct stat mine {};
        // Without the stream's device and inode there is nothing to compare the others with.
        if (!identity(output.path, mine))
            return false;
        for (const OutputFile& other : outputs) {
            struct stat theirs {};
            // The option test comes first so that the stream is not matched with itself.
            if (other.option != option && identity(other.path, theirs) &&
                theirs.st_dev == mine.st_dev && theirs.st_ino == mine.st_ino)
                return true;
        }
    }
    return false;
}

} // namespace cercles::cli

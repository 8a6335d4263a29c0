/*
 * Turns exceptions into messages, gathers them and ends the run with an exit status. What a write
 * throws goes from attempt() through outputFailure() to add(), and whatever is not a WriteFailure
 * passes through runFailure(), which also notes failed allocations. report() comes last, since its
 * status reflects only the messages added before it.
 */
#include "runfailures.h"

#include "engine/errormessage.h"
#include "engine/shownname.h"
#include "fileio/atomicfile.h"
#include "fileio/writefailure.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <cstdio>

namespace cercles::cli {

std::string outputFailure(const std::string& path, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const WriteFailure& failure) {
        return "Erreur d'écriture dans le fichier " + shownName(path) + " : " +
               describeFileError(failure.errorNumber()) + ".";
    } catch (...) {
        // The exception is still being handled here, so a std::bad_alloc thrown by an output also
        // reaches noteKind().
        return runFailure(std::current_exception());
    }
}

namespace {

// Shared by the whole process and never set back to false.
std::atomic<bool> outOfMemory{false};

// Notes a failed allocation, for memoryRanOut().
void noteKind(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    } catch (...) {
    }
}

} // namespace

bool memoryRanOut()
{
    return outOfMemory;
}

std::string runFailure(std::exception_ptr error)
{
    noteKind(error);
    return userMessage(error);
}

void RunFailures::add(std::string message)
{
    // Compares the whole text: one reason for two different files stays two messages.
    if (std::find(messages_.begin(), messages_.end(), message) == messages_.end())
        messages_.push_back(std::move(message));
}

void RunFailures::attempt(const std::string& path, const std::function<void()>& write)
{
    try {
        write();
    } catch (...) {
        add(outputFailure(path, std::current_exception()));
    }
}

int RunFailures::report() const
{
    for (const std::string& message : messages_) {
        const std::string line = withVisibleControls(message) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    std::fflush(stderr);
    return messages_.empty() ? 0 : 1;
}

} // namespace cercles::cli

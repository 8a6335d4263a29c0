#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace cercles::cli {

// What went wrong in a run, in the order met, each message told once: the run's own error
// and every output's. Both kinds of run end with report().
class RunFailures {
public:
    // A failure already in the user's words.
    void add(std::string message);
    // Writes the output file `path` through `write`: what it throws is that output's failure,
    // and the outputs after it are attempted all the same.
    void attempt(const std::string& path, const std::function<void()>& write);

    bool empty() const { return messages_.empty(); }

    // Prints the failures on standard error, one a line; the exit status: 0 when there was
    // none, 1 otherwise.
    int report() const;

private:
    std::vector<std::string> messages_;
};

// What the user reads of a run's own failure, as the error funnel says it; a failed
// allocation is noted for memoryRanOut().
std::string runFailure(std::exception_ptr error);

// Whether a failure told so far was a failed allocation.
bool memoryRanOut();

// What the user reads of an output's failure: a failed write names the file and the
// system's reason, which the window's own message ("Erreur d'écriture dans le flux") does
// not; anything else as the error funnel says it.
std::string outputFailure(const std::string& path, std::exception_ptr error);

} // namespace cercles::cli

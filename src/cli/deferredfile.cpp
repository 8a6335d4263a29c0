#include "deferredfile.h"

namespace cercles::cli {

DeferredFile::DeferredFile(const std::string& path, bool held) : path_(path), holding_(held)
{
    open();
}

// Whatever stopped the file, a full disk as much as a failed allocation, is its own failure
// and not the run's.
void DeferredFile::failed()
{
    if (!problem_)
        problem_ = std::current_exception();
    file_.reset();
    held_.clear();
    held_.shrink_to_fit();
}

void DeferredFile::open()
{
    try {
        file_ = std::make_unique<AtomicFile>(path_);
    } catch (...) {
        failed();
    }
}

void DeferredFile::write(std::string_view bytes)
{
    if (!file_)
        return;
    try {
        if (holding_)
            held_ += bytes;
        else
            file_->write(bytes);
        written_ = true;
    } catch (...) {
        failed();
    }
}

void DeferredFile::restart()
{
    if (!written_ || !file_)
        return;
    file_.reset();
    held_.clear();
    written_ = false;
    open();
}

void DeferredFile::commit()
{
    if (problem_)
        std::rethrow_exception(problem_);
    if (!file_)
        return;
    file_->write(held_);
    held_.clear();
    file_->commit();
}

} // namespace cercles::cli

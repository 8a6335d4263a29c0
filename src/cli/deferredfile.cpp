#include "deferredfile.h"

#include "engine/error.h"

namespace cercles::cli {

DeferredFile::DeferredFile(const std::string& path, bool held) : path_(path), holding_(held)
{
    open();
}

void DeferredFile::open()
{
    try {
        file_ = std::make_unique<AtomicFile>(path_);
    } catch (const Error& error) {
        problem_ = error.what();
    }
}

void DeferredFile::write(std::string_view bytes)
{
    if (!file_)
        return;
    if (holding_) {
        held_ += bytes;
        written_ = true;
        return;
    }
    try {
        file_->write(bytes);
        written_ = true;
    } catch (const Error& error) {
        problem_ = error.what();
        file_.reset();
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
        throw Error(*problem_);
    if (!file_)
        return;
    file_->write(held_);
    held_.clear();
    file_->commit();
}

} // namespace cercles::cli

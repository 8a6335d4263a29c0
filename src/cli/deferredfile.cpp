#include "deferredfile.h"

#include "engine/error.h"

namespace cercles::cli {

DeferredFile::DeferredFile(const std::string& path) : path_(path)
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
    written_ = false;
    open();
}

void DeferredFile::commit()
{
    if (problem_)
        throw Error(*problem_);
    if (file_)
        file_->commit();
}

} // namespace cercles::cli

/*
 * Turns an exception from the file into the -1 that QIODevice expects of a failed write, and holds
 * it for the caller to raise afterwards.
 */
#include "atomicfiledevice.h"

#include <string_view>

namespace cercles::report {

AtomicFileDevice::AtomicFileDevice(AtomicFile& file) : file_(file)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void AtomicFileDevice::throwIfFailed() const
{
    if (failure_)
        std::rethrow_exception(failure_);
}

qint64 AtomicFileDevice::readData(char*, qint64)
{
    return -1;
}

qint64 AtomicFileDevice::writeData(const char* data, qint64 size)
{
    // Once a write is lost, later bytes would land after a gap.
    if (failure_)
        return -1;
    try {
        file_.write(std::string_view(data, static_cast<std::size_t>(size)));
    } catch (...) {
        failure_ = std::current_exception();
        return -1;
    }
    return size;
}

} // namespace cercles::report

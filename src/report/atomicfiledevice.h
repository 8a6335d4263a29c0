#pragma once

#include "fileio/atomicfile.h"

#include <QIODevice>

#include <exception>

namespace cercles::report {

// A write-only, sequential QIODevice that hands what Qt writes (QPdfWriter's document, say) to
// an AtomicFile as it comes, so that a long file is never held whole in memory. The caller
// commits the file once the writer is done. A failed write is not thrown through Qt's code:
// the device keeps the error, refuses every later write, and throwIfFailed() raises it once
// Qt has returned.
class AtomicFileDevice final : public QIODevice {
public:
    explicit AtomicFileDevice(AtomicFile& file);

    bool isSequential() const override { return true; }
    void throwIfFailed() const;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    AtomicFile& file_;
    std::exception_ptr failure_;
};

} // namespace cercles::report

#pragma once

#include <cstddef>
#include <functional>

namespace cercles::report {

// Told how many of the pages are done, after each one (or of the steps, for a file that is not
// paged); returning false stops the work there. It is called on the thread doing the work,
// which may be a worker thread: what it touches must be safe to touch from there (a
// QMetaObject::invokeMethod or an atomic flag, not a widget).
using ReportProgress = std::function<bool(std::size_t pagesDone, std::size_t pageCount)>;

} // namespace cercles::report

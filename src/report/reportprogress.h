#pragma once

#include <cstddef>
#include <functional>

namespace cercles::report {

// Told how many of the pages are done, after each one; returning false stops the work
// there. It is called on the thread doing the work.
using ReportProgress = std::function<bool(std::size_t pagesDone, std::size_t pageCount)>;

} // namespace cercles::report

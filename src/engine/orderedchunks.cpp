#include "orderedchunks.h"

#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

#include <atomic>
#include <exception>
#include <memory>

namespace cercles {

void runChunksInOrder(std::size_t count, bool parallel, RunOutput& out,
                      const std::function<void(std::size_t part, RunOutput& into)>& makePart)
{
    if (!parallel || count < 2) {
        for (std::size_t part = 0; part < count; ++part)
            makePart(part, out);
        return;
    }

    // No exception crosses the pipeline: a part's error travels in its record, and the first
    // one replayed stops the parts not yet started.
    std::atomic<bool> stopped{false};
    std::exception_ptr failure;
    std::size_t next = 0;
    const bool wantsHoles = out.wantsHoles();
    using Record = std::shared_ptr<RunRecord>;
    const auto tokens = static_cast<std::size_t>(2 * tbb::this_task_arena::max_concurrency());

    tbb::parallel_pipeline(
        tokens,
        tbb::make_filter<void, std::size_t>(tbb::filter_mode::serial_in_order,
                                            [&](tbb::flow_control& control) -> std::size_t {
                                                if (next == count || stopped.load())
                                                    control.stop();
                                                return next++;
                                            }) &
            tbb::make_filter<std::size_t, Record>(
                tbb::filter_mode::parallel,
                [&](std::size_t part) {
                    auto record = std::make_shared<RunRecord>(wantsHoles);
                    if (part < count && !stopped.load()) {
                        try {
                            makePart(part, *record);
                        } catch (...) {
                            record->fail(std::current_exception());
                        }
                    }
                    return record;
                }) &
            tbb::make_filter<Record, void>(tbb::filter_mode::serial_in_order,
                                           [&](const Record& record) {
                                               if (stopped.load())
                                                   return;
                                               try {
                                                   record->replay(out);
                                               } catch (...) {
                                                   failure = std::current_exception();
                                                   stopped.store(true);
                                               }
                                           }));

    if (failure)
        std::rethrow_exception(failure);
}

} // namespace cercles

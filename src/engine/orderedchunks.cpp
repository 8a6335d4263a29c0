#include "orderedchunks.h"

#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace cercles {

namespace {

// A part in flight. Its ticket is 4 × the part's number plus its state, so that a task queued
// for a part the calling thread has since made itself, and whose slot has moved on, can tell.
struct Slot {
    enum State : std::uint64_t { Waiting = 0, Making = 1, Made = 2 };

    std::atomic<std::uint64_t> ticket{0};
    std::unique_ptr<RunRecord> record;
    std::exception_ptr unrecorded;

    static std::uint64_t of(std::size_t part, State state) { return 4 * part + state; }

    // Makes the part unless another thread has claimed it.
    bool make(std::size_t part, bool wantsHoles,
              const std::function<void(std::size_t, RunOutput&)>& makePart)
    {
        std::uint64_t expected = of(part, Waiting);
        if (!ticket.compare_exchange_strong(expected, of(part, Making)))
            return false;
        try {
            record = std::make_unique<RunRecord>(wantsHoles);
        } catch (...) {
            // Without a record the part cannot even say it failed: its slot does.
            unrecorded = std::current_exception();
        }
        if (record) {
            try {
                makePart(part, *record);
            } catch (...) {
                record->fail(std::current_exception());
            }
        }
        ticket.store(of(part, Made));
        ticket.notify_all();
        return true;
    }
};

} // namespace

void runChunksInOrder(std::size_t count, bool parallel, RunOutput& out,
                      const std::function<void(std::size_t part, RunOutput& into)>& makePart)
{
    const auto threads = static_cast<std::size_t>(tbb::this_task_arena::max_concurrency());
    if (!parallel || count < 2 || threads < 2) {
        for (std::size_t part = 0; part < count; ++part)
            makePart(part, out);
        return;
    }

    // Worker threads make the parts ahead into records, at most `window` of them at once; the
    // calling thread replays them in order, so that the sinks (widgets among them) are only
    // ever called from it. A part no worker has started yet it makes itself.
    const std::size_t window = threads + 2;
    std::vector<Slot> slots(window);
    const bool wantsHoles = out.wantsHoles();
    std::atomic<bool> stopped{false};
    tbb::task_group workers;
    const auto launch = [&](std::size_t part) {
        Slot& slot = slots[part % window];
        slot.ticket.store(Slot::of(part, Slot::Waiting));
        workers.run([&slot, part, wantsHoles, &makePart, &stopped] {
            if (!stopped.load())
                slot.make(part, wantsHoles, makePart);
        });
    };

    std::exception_ptr failure;
    try {
        for (std::size_t part = 0; part < count && part < window; ++part)
            launch(part);
        for (std::size_t part = 0; part < count; ++part) {
            Slot& slot = slots[part % window];
            if (!slot.make(part, wantsHoles, makePart)) {
                for (std::uint64_t seen = slot.ticket.load(); seen != Slot::of(part, Slot::Made);
                     seen = slot.ticket.load())
                    slot.ticket.wait(seen);
            }
            if (!slot.record)
                std::rethrow_exception(slot.unrecorded);
            const std::unique_ptr<RunRecord> record = std::move(slot.record);
            record->replay(out);
            if (part + window < count)
                launch(part + window);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    stopped.store(true);
    workers.wait();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace cercles

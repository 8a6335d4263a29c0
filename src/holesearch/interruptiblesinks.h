#pragma once

#include "engine/canvas.h"
#include "engine/layouttargets.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace cercles {

// The sinks of a layout run wanted for its holes only: they discard what they are given and,
// every few thousand calls, look at the stop and the clock, ending the run by throwing
// Interrupted when it is time. The engine's runs have no stop of their own; their sinks are
// the one place where a run of two million holes can be cut short without changing it.
class InterruptibleSinks {
public:
    using Clock = std::chrono::steady_clock;

    // Raised from a sink call; on purpose no std::exception, so that nothing on the way
    // mistakes it for the run's own error.
    struct Interrupted {};

    // Calls between two looks at the stop and the clock: a few microseconds of a run.
    static constexpr std::uint32_t kCallsPerLook = 4096;

    InterruptibleSinks(const std::atomic<bool>* stop, std::optional<Clock::time_point> deadline);
    InterruptibleSinks(const InterruptibleSinks&) = delete;
    InterruptibleSinks& operator=(const InterruptibleSinks&) = delete;

    LayoutTargets targets() { return {canvas_, rings_, coordinates_}; }

    // Every call the sinks took, the interrupting one included.
    std::uint64_t calls() const { return calls_; }

private:
    class Sink final : public Canvas, public TextTable {
    public:
        explicit Sink(InterruptibleSinks& owner) : owner_(owner) {}
        void repaint() override { owner_.call(); }
        void setBrushColour(Colour) override { owner_.call(); }
        void ellipse(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { owner_.call(); }
        void moveTo(std::int32_t, std::int32_t) override { owner_.call(); }
        void lineTo(std::int32_t, std::int32_t) override { owner_.call(); }
        void clear() override { owner_.call(); }
        void appendLine(std::string_view) override { owner_.call(); }

    private:
        InterruptibleSinks& owner_;
    };

    void call();

    const std::atomic<bool>* stop_;
    std::optional<Clock::time_point> deadline_;
    std::uint64_t calls_ = 0;
    Sink canvas_{*this};
    Sink rings_{*this};
    Sink coordinates_{*this};
};

} // namespace cercles

#pragma once

#include "layouttargets.h"
#include "recordingcanvas.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

// Where the part of a layout run that draws holes writes: straight into the run's sinks, or
// into a record that a worker thread fills and the run replays in order.
namespace cercles {

class RunOutput {
public:
    virtual ~RunOutput() = default;
    virtual Canvas& canvas() = 0;
    virtual TextTable& rings() = 0;
    virtual TextTable& coordinates() = 0;
    virtual bool wantsHoles() const = 0;
    virtual void hole(const PlacedHole& hole) = 0;
};

// The run's own sinks and its outcome's hole list.
class DirectOutput final : public RunOutput {
public:
    DirectOutput(const LayoutTargets& targets, LayoutOutcome& outcome, bool wantsHoles)
        : targets_(targets), outcome_(outcome), wantsHoles_(wantsHoles)
    {
    }

    Canvas& canvas() override { return targets_.canvas; }
    TextTable& rings() override { return targets_.rings; }
    TextTable& coordinates() override { return targets_.coordinates; }
    bool wantsHoles() const override { return wantsHoles_; }
    void hole(const PlacedHole& hole) override { outcome_.holes.push_back(hole); }

private:
    LayoutTargets targets_;
    LayoutOutcome& outcome_;
    bool wantsHoles_;
};

// Everything a part of a run made, in the order it made it, and the error that ended it.
class RunRecord final : public RunOutput, private Canvas {
public:
    explicit RunRecord(bool wantsHoles);

    Canvas& canvas() override { return *this; }
    TextTable& rings() override { return rings_; }
    TextTable& coordinates() override { return coordinates_; }
    bool wantsHoles() const override { return wantsHoles_; }
    void hole(const PlacedHole& hole) override;

    // The part stopped at this error.
    void fail(std::exception_ptr error) { error_ = std::move(error); }

    // Makes the same calls on `out` in the same order, then raises the recorded error if
    // there is one.
    void replay(RunOutput& out) const;

private:
    // A table line: the text's place in text_. A hole: its index in holes_.
    enum class Event : std::uint8_t { Call, RingLine, CoordinateLine, Hole };
    struct Entry {
        Event event;
        std::uint32_t index; // into calls_, lineEnds_ or holes_
    };

    class Lines final : public TextTable {
    public:
        Lines(RunRecord& record, Event event) : record_(record), event_(event) {}
        void clear() override;
        void appendLine(std::string_view line) override;

    private:
        RunRecord& record_;
        Event event_;
    };

    void call(const CanvasCall& call);
    void repaint() override { call(CanvasCall::repaint()); }
    void setBrushColour(Colour colour) override { call(CanvasCall::brush(colour)); }
    void ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override
    {
        call(CanvasCall::ellipse(l, t, r, b));
    }
    void moveTo(std::int32_t x, std::int32_t y) override { call(CanvasCall::moveTo(x, y)); }
    void lineTo(std::int32_t x, std::int32_t y) override { call(CanvasCall::lineTo(x, y)); }

    bool wantsHoles_;
    Lines rings_{*this, Event::RingLine};
    Lines coordinates_{*this, Event::CoordinateLine};
    std::vector<Entry> entries_;
    std::vector<CanvasCall> calls_;
    std::string text_;
    std::vector<std::uint32_t> lineEnds_;
    std::vector<PlacedHole> holes_;
    std::exception_ptr error_;
};

} // namespace cercles

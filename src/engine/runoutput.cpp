#include "runoutput.h"

#include <stdexcept>

namespace cercles {

RunRecord::RunRecord(bool wantsHoles) : wantsHoles_(wantsHoles) {}

// Each append stores its data first and its entry last, undoing the data when the entry
// cannot be stored: a failed allocation leaves the record as it was, never an entry that
// points past its data.
void RunRecord::call(const CanvasCall& call)
{
    calls_.push_back(call);
    try {
        entries_.push_back({Event::Call, static_cast<std::uint32_t>(calls_.size() - 1)});
    } catch (...) {
        calls_.pop_back();
        throw;
    }
}

void RunRecord::hole(const PlacedHole& hole)
{
    holes_.push_back(hole);
    try {
        entries_.push_back({Event::Hole, static_cast<std::uint32_t>(holes_.size() - 1)});
    } catch (...) {
        holes_.pop_back();
        throw;
    }
}

void RunRecord::Lines::clear()
{
    // Only the set-up before the first chunk clears a table, and it writes straight into the
    // sinks.
    throw std::logic_error("a chunk of a run cleared a table");
}

void RunRecord::Lines::appendLine(std::string_view line)
{
    std::string& text = record_.text_;
    const std::size_t before = text.size();
    text += line;
    try {
        record_.lineEnds_.push_back(static_cast<std::uint32_t>(text.size()));
        try {
            record_.entries_.push_back(
                {event_, static_cast<std::uint32_t>(record_.lineEnds_.size() - 1)});
        } catch (...) {
            record_.lineEnds_.pop_back();
            throw;
        }
    } catch (...) {
        text.resize(before);
        throw;
    }
}

void RunRecord::replay(RunOutput& out) const
{
    Canvas& canvas = out.canvas();
    for (const Entry& entry : entries_) {
        switch (entry.event) {
        case Event::Call: {
            const CanvasCall& c = calls_[entry.index];
            switch (c.kind) {
            case CanvasCall::Kind::Repaint: canvas.repaint(); break;
            case CanvasCall::Kind::Brush: canvas.setBrushColour(static_cast<Colour>(c.a)); break;
            case CanvasCall::Kind::Ellipse: canvas.ellipse(c.a, c.b, c.c, c.d); break;
            case CanvasCall::Kind::MoveTo: canvas.moveTo(c.a, c.b); break;
            case CanvasCall::Kind::LineTo: canvas.lineTo(c.a, c.b); break;
            }
            break;
        }
        case Event::RingLine:
        case Event::CoordinateLine: {
            const std::uint32_t begin = entry.index == 0 ? 0 : lineEnds_[entry.index - 1];
            const std::string_view line =
                std::string_view(text_).substr(begin, lineEnds_[entry.index] - begin);
            (entry.event == Event::RingLine ? out.rings() : out.coordinates()).appendLine(line);
            break;
        }
        case Event::Hole:
            out.hole(holes_[entry.index]);
            break;
        }
    }
    if (error_)
        std::rethrow_exception(error_);
}

} // namespace cercles

/*
 * Gives a layout run two kinds of canvas: one turns each drawing call into a line of text for a
 * file, the other passes each call on to a list of canvases. Joined together, they let a single
 * run draw and be traced at once. A write error in the trace does not interrupt the drawing, since
 * the file keeps it until commit().
 */
#pragma once

#include "deferredfile.h"

#include "engine/canvas.h"
#include "engine/recordingcanvas.h"

#include <string>
#include <vector>

namespace cercles::cli {

// The trace file: one line per call, written as the run draws (or held until commit(), see
// DeferredFile).
class TraceFileCanvas final : public Canvas {
public:
    TraceFileCanvas(const std::string& path, bool held) : file_(path, held) {}

    void repaint() override { trace(CanvasCall::repaint()); }
    void setBrushColour(Colour colour) override { trace(CanvasCall::brush(colour)); }
    void ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override
    {
        trace(CanvasCall::ellipse(l, t, r, b));
    }
    void moveTo(std::int32_t x, std::int32_t y) override { trace(CanvasCall::moveTo(x, y)); }
    void lineTo(std::int32_t x, std::int32_t y) override { trace(CanvasCall::lineTo(x, y)); }

    const std::string& path() const { return file_.path(); }
    // Must be called once the run is over: it puts the file in place and raises any error kept
    // from opening or writing.
    void commit() { file_.commit(); }

private:
    void trace(const CanvasCall& call)
    {
        line_ = traceLine(call);
        line_ += '\n';
        file_.write(line_);
    }

    DeferredFile file_;
    std::string line_;
};

// Every call to each of the canvases, in order.
class CanvasTee final : public Canvas {
public:
    // Only the address is kept, so the canvas must outlive the tee. Calls reach the canvases in
    // the order they were added, and one added twice gets each call twice.
    void add(Canvas& canvas) { canvases_.push_back(&canvas); }

    void repaint() override
    {
        for (Canvas* canvas : canvases_)
            canvas->repaint();
    }
    void setBrushColour(Colour colour) override
    {
        for (Canvas* canvas : canvases_)
            canvas->setBrushColour(colour);
    }
    void ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override
    {
        for (Canvas* canvas : canvases_)
            canvas->ellipse(l, t, r, b);
    }
    void moveTo(std::int32_t x, std::int32_t y) override
    {
        for (Canvas* canvas : canvases_)
            canvas->moveTo(x, y);
    }
    void lineTo(std::int32_t x, std::int32_t y) override
    {
        for (Canvas* canvas : canvases_)
            canvas->lineTo(x, y);
    }

private:
    std::vector<Canvas*> canvases_;
};

} // namespace cercles::cli

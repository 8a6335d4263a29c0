#pragma once

#include "canvassinks.h"
#include "options.h"
#include "runfailures.h"
#include "tablesinks.h"

#include "drawing/imagecanvas.h"
#include "engine/linestore.h"

#include <QImage>

#include <optional>

namespace cercles::cli {

// Where a run's tables and drawing go, made only as far as the command line asks: the tables
// stream into their files as the run makes them and are kept in memory only for standard
// output and the report, and the canvas calls go only to the trace and the image.
class RunSinks {
public:
    explicit RunSinks(const Options& options);
    RunSinks(const RunSinks&) = delete;
    RunSinks& operator=(const RunSinks&) = delete;

    Canvas& canvas() { return canvas_; }
    TextTable& rings() { return ringsSink_; }
    TextTable& coordinates() { return coordinatesSink_; }

    // The tables as kept in memory: empty unless printed or reported.
    const LineStore& keptRings() const { return rings_; }
    const LineStore& keptCoordinates() const { return coordinates_; }
    // The image as drawn; null when none is asked for.
    const QImage* image() const { return imageCanvas_ ? &image_ : nullptr; }

    // Writes the table files and the trace, in that order, each whatever became of the
    // others; their failures go to `failures`.
    void commitFiles(RunFailures& failures);

private:
    LineStore rings_;
    LineStore coordinates_;
    std::optional<TableFileSink> ringsFile_;
    std::optional<TableFileSink> coordinatesFile_;
    TableTee ringsSink_;
    TableTee coordinatesSink_;
    std::optional<TraceFileCanvas> trace_;
    QImage image_;
    std::optional<ImageCanvas> imageCanvas_;
    CanvasTee canvas_;
};

} // namespace cercles::cli

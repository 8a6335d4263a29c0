/*
 * Wires a run's tables and drawing to the destinations the options ask for. The constructor builds
 * the file sinks, then the tees that pass each table on to memory, a file, both or neither. The
 * canvas tee gets the trace and the image in the same way. commitFiles() is called once the run
 * has filled them.
 */
#include "runsinks.h"

#include <vector>

namespace cercles::cli {

namespace {

std::optional<TableFileSink> tableFile(const std::string& path,
                                       const std::vector<OutputFile>& outputs,
                                       Option option)
{
    std::optional<TableFileSink> file;
    if (!path.empty())
        file.emplace(path, sharesAStream(outputs, option));
    return file;
}

// Printed tables and reported ones are needed whole once the run is over.
bool keepsTables(const Options& options)
{
    // With a rings file alone and no report this is false: rings go only to their file, and the
    // coordinates sink has no target.
    return options.outputFiles.empty() || !options.reportFile.empty();
}

// The pointers lead to the caller's own objects, which must stay in place as long as the tee uses
// them.
std::vector<TextTable*> tableTargets(bool keep, LineStore& memory,
                                     std::optional<TableFileSink>& file)
{
    std::vector<TextTable*> targets;
    if (keep)
        targets.push_back(&memory);
    if (file)
        targets.push_back(&*file);
    return targets;
}

} // namespace

// Members are initialised in the order the class declares them, so the stores and files must stay
// declared before the tees that point to them.
RunSinks::RunSinks(const Options& options)
    : ringsFile_(tableFile(options.ringsFile, options.outputFiles, Option::Rings)),
      coordinatesFile_(
          tableFile(options.coordinatesFile, options.outputFiles, Option::Coordinates)),
      ringsSink_(tableTargets(keepsTables(options), rings_, ringsFile_)),
      coordinatesSink_(tableTargets(keepsTables(options), coordinates_, coordinatesFile_))
{
    if (!options.traceFile.empty())
        trace_.emplace(options.traceFile, sharesAStream(options.outputFiles, Option::Trace));
    if (!options.fabrication.image.empty()) {
        // The image gets its size and white background before the canvas is built on it.
        image_ = QImage(500, 500, QImage::Format_RGB32);
        image_.fill(Qt::white);
        imageCanvas_.emplace(image_);
    }
    if (trace_)
        canvas_.add(*trace_);
    if (imageCanvas_)
        canvas_.add(*imageCanvas_);
}

void RunSinks::commitFiles(RunFailures& failures)
{
    if (ringsFile_)
        failures.attempt(ringsFile_->path(), [&] { ringsFile_->commit(); });
    if (coordinatesFile_)
        failures.attempt(coordinatesFile_->path(), [&] { coordinatesFile_->commit(); });
    if (trace_)
        failures.attempt(trace_->path(), [&] { trace_->commit(); });
}

} // namespace cercles::cli

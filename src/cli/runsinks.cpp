#include "runsinks.h"

#include <vector>

namespace cercles::cli {

namespace {

std::optional<TableFileSink> tableFile(const std::string& path,
                                       const std::vector<OutputFile>& outputs,
                                       std::string_view option)
{
    std::optional<TableFileSink> file;
    if (!path.empty())
        file.emplace(path, sharesAStream(outputs, option));
    return file;
}

// Printed tables and reported ones are needed whole once the run is over.
bool keepsTables(const Options& options)
{
    return options.outputFiles().empty() || !options.reportFile.empty();
}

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

RunSinks::RunSinks(const Options& options)
    : ringsFile_(tableFile(options.ringsFile, options.outputFiles(), "--anneaux")),
      coordinatesFile_(
          tableFile(options.coordinatesFile, options.outputFiles(), "--coordonnees")),
      ringsSink_(tableTargets(keepsTables(options), rings_, ringsFile_)),
      coordinatesSink_(tableTargets(keepsTables(options), coordinates_, coordinatesFile_))
{
    if (!options.traceFile.empty())
        trace_.emplace(options.traceFile, sharesAStream(options.outputFiles(), "--trace"));
    if (!options.fabrication.image.empty()) {
        image_ = QImage(500, 500, QImage::Format_RGB32);
        image_.fill(Qt::white);
        imageCanvas_.emplace(image_);
    }
    if (trace_)
        canvas_.add(*trace_);
    if (imageCanvas_)
        canvas_.add(*imageCanvas_);
}

void RunSinks::commitFiles()
{
    if (ringsFile_)
        ringsFile_->commit();
    if (coordinatesFile_)
        coordinatesFile_->commit();
    if (trace_)
        trace_->commit();
}

} // namespace cercles::cli

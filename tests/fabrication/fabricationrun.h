#pragma once

#include "engine/layout.h"
#include "engine/linestore.h"
#include "engine/recordingcanvas.h"
#include "fabrication/fabrication.h"

#include <sstream>
#include <string>
#include <vector>

// One layout run with sinks of its own, and the fabrication model made from its outcome.
struct FabricationRun {
    cercles::RecordingCanvas canvas;
    cercles::LineStore rings;
    cercles::LineStore coordinates;
    cercles::LayoutOutcome outcome;
    cercles::FabricationModel fabrication;

    // Runs the layout; the error message when it stops at one, empty otherwise.
    std::string run(cercles::Arrangement arrangement, const char* D, const char* d,
                    const char* e)
    {
        cercles::LayoutInput input{D, d, e, ","};
        input.collectHoles = true;
        std::string failure;
        try {
            cercles::runLayout(arrangement, input, {canvas, rings, coordinates}, outcome);
        } catch (const std::exception& error) {
            failure = error.what();
        }
        fabrication = cercles::fabricationModelOf(arrangement, outcome, failure);
        return failure;
    }

    const cercles::FabricationModel& model() const { return fabrication; }

    // The blank-separated fields of a coordinate-table line.
    std::vector<std::string> fields(std::size_t line) const
    {
        std::istringstream in{std::string(coordinates.line(line))};
        std::vector<std::string> out;
        for (std::string field; in >> field;)
            out.push_back(field);
        return out;
    }
};

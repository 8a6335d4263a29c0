#pragma once

#include "engine/layout.h"
#include "engine/linestore.h"
#include "engine/recordingcanvas.h"
#include "fabrication/fabrication.h"

#include <sstream>
#include <string>
#include <vector>

// One layout run with every target of its own and the fabrication collector attached.
struct FabricationRun {
    struct Label final : cercles::CountLabel {
        void setCaption(const std::string& text) override { caption = text; }
        std::string caption;
    };
    struct Parameters final : cercles::ParameterStore {
        void store(const cercles::LayoutParameters&) override {}
    };

    cercles::RecordingCanvas canvas;
    cercles::LineStore rings;
    cercles::LineStore coordinates;
    Label label;
    Parameters parameters;
    cercles::FabricationCollector collector;

    // Runs the layout; the error message when it stops at one, empty otherwise.
    std::string run(cercles::Arrangement arrangement, const char* D, const char* d,
                    const char* e)
    {
        const cercles::LayoutInput input{D, d, e, ","};
        try {
            cercles::runLayoutCollecting(arrangement, input,
                                         {canvas, rings, coordinates, label, parameters},
                                         collector);
        } catch (const std::exception& error) {
            return error.what();
        }
        return {};
    }

    const cercles::FabricationModel& model() const { return collector.model(); }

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

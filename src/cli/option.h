#pragma once

#include <cstdint>
#include <string_view>

namespace cercles::cli {

// Every option of the command line, each named once, in options.cpp's table.
enum class Option : std::uint8_t {
    Form,
    Separator,
    Colour,
    Rings,
    Coordinates,
    Trace,
    Report,
    Open,
    Dxf,
    Svg,
    Csv,
    Image,
    Unit,
    Template,
    Paper,
    Gcode,
    Depth,
    SafeHeight,
    Retract,
    Feed,
    Spindle,
    Peck,
    Cycle,
    Origin,
    Duration,
    Seed,
    Evaluations,
    Margin,
    Opening,
    Fixings,
    Holes,
};

// The option as it is typed: "--anneaux".
std::string_view optionName(Option option);

} // namespace cercles::cli

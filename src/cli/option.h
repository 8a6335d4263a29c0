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
    Duration,
    Seed,
    Evaluations,
};

// The option as it is typed: "--anneaux".
std::string_view optionName(Option option);

} // namespace cercles::cli

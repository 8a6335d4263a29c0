#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cercles::testing {

// A hole as the machine drilled it: where, and how deep (the lowest Z reached).
struct DrilledHole {
    double x = 0;
    double y = 0;
    double bottom = 0;
    int tool = 0; // how many tool-change stops (M0) came before it
};

// What replaying a program on a simple machine model gave: the holes drilled, in order, and
// every rule it broke, each as a line of text naming the block.
struct Replay {
    std::optional<int> unitCode; // 20 or 21, the last G20/G21 before the first move
    bool absolute = false;       // G90 before the first move
    bool plane = false;          // G17 before the first move
    std::vector<DrilledHole> holes;
    std::vector<std::string> faults;
    std::vector<std::string> comments;
    double endX = 0, endY = 0, endZ = 0;
    bool spindleOnAtEnd = true;
    bool ended = false;       // M30 was the last block
    int toolChanges = 0;      // M0 blocks
    double lowestTravelZ = 0; // the lowest Z of any move between holes
};

// Replays `program` from X0 Y0 Z0 with the spindle off: G0 and G1 (X, Y, Z, F), G81 and G83
// (X, Y, Z, R, Q, F) with G98 or G99, G80, M3 with S, M5, M0, M30, comments in
// parentheses. Faults: a block it does not know, a sideways move below Z = 0, a rapid move
// that ends below Z = 0, a move into the plate with the spindle off, a feed move without a
// feed, a cycle whose R is not above the plate, anything after M30.
Replay replayProgram(std::string_view program);

} // namespace cercles::testing

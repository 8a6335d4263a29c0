/*
 * Replays a G-code program on a small model of a drilling machine and reports the holes made and
 * the rules broken. The text is cut into lines, each parsed into a block of words and then applied
 * to the machine's lasting state: position, feed, spindle, motion mode and cycle values. A hole
 * stays open while the drill works at one place, and is stored by the next sideways move or at the
 * end of the program. Faults are collected as text and the replay goes on, so one run can report
 * several.
 */
#include "support/gcodereplay.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace cercles::testing {

namespace {

// The words of one block, letter to value; "G" and "M" may repeat, so they are listed.
struct Block {
    std::vector<int> g;
    std::vector<int> m;
    std::map<char, double> words;
    std::string comment;
    bool valid = true;

    std::optional<double> word(char letter) const
    {
        const auto it = words.find(letter);
        return it == words.end() ? std::nullopt : std::optional<double>(it->second);
    }
};

Block parse(std::string_view line)
{
    Block block;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ') {
            ++i;
            continue;
        }
        if (c == '(') {
            const std::size_t close = line.find(')', i);
            if (close == std::string_view::npos) {
                block.valid = false;
                return block;
            }
            // The comment ends at the first closing parenthesis. A second comment in the same
            // block replaces the first.
            block.comment = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        if (c < 'A' || c > 'Z') {
            block.valid = false;
            return block;
        }
        ++i;
        const std::size_t start = i;
        // Takes the longest run of number characters and leaves it to from_chars to judge.
        // "X1.2.3" gives 1.2 and stops at the second point, short of the run's end, so the block
        // is refused, as is a letter with no number.
        while (i < line.size() && (std::isdigit(static_cast<unsigned char>(line[i])) ||
                                   line[i] == '.' || line[i] == '-'))
            ++i;
        double value = 0;
        const auto [end, error] = std::from_chars(line.data() + start, line.data() + i, value);
        if (error != std::errc{} || end != line.data() + i || start == i) {
            block.valid = false;
            return block;
        }
        // G and M codes may repeat, but another letter given twice, as in "X1 X2", makes the whole
        // block unreadable.
        if (c == 'G')
            block.g.push_back(static_cast<int>(std::lround(value)));
        else if (c == 'M')
            block.m.push_back(static_cast<int>(std::lround(value)));
        else if (block.words.count(c))
            block.valid = false;
        else
            block.words[c] = value;
    }
    return block;
}

class Machine {
public:
    Replay replay;

    void run(std::string_view program)
    {
        std::size_t lineNumber = 0;
        std::size_t start = 0;
        while (start < program.size()) {
            std::size_t end = program.find('\n', start);
            if (end == std::string_view::npos)
                end = program.size();
            ++lineNumber;
            // Set before anything can fault, because fault() quotes this text.
            line_ = std::string(program.substr(start, end - start));
            // A blank line after M30 counts as a block too, but the newline that ends the M30 line
            // does not. The late block is still carried out.
            if (replay.ended)
                fault("a block after M30");
            step(parse(line_));
            start = end + 1;
        }
        replay.endX = x_;
        replay.endY = y_;
        replay.endZ = z_;
        replay.spindleOnAtEnd = spindle_;
        // No sideways move follows the last hole, so it has to be stored here.
        finishHole();
    }

private:
    void fault(const std::string& what) { replay.faults.push_back(what + ": " + line_); }

    void step(const Block& block)
    {
        if (!block.valid) {
            fault("unreadable");
            return;
        }
        if (!block.comment.empty())
            replay.comments.push_back(block.comment);
        // Codes and feed are applied before the coordinates, so "G1 Z-2 F100" moves with the mode
        // and feed it sets itself, and an M3 or M5 in a block already holds for its move.
        for (const int g : block.g) {
            switch (g) {
            case 0:
            case 1:
            case 81:
            case 83:
                motion_ = g;
                break;
            case 20:
            case 21:
                if (!moved_)
                    replay.unitCode = g;
                else
                    fault("unit changed after moving");
                break;
            case 90:
                // Before the first move this sets the flag; afterwards it leaves the flag as it
                // was, without a fault.
                replay.absolute = !moved_ || replay.absolute;
                break;
            case 17:
                replay.plane = !moved_ || replay.plane;
                break;
            case 98:
            case 99:
                returnTo_ = g;
                break;
            case 80:
                // No motion mode is active, as at the start: coordinates are a fault until a new
                // mode is given.
                motion_ = -1;
                break;
            default:
                fault("unknown G code");
            }
        }
        for (const int m : block.m) {
            switch (m) {
            case 3:
                spindle_ = true;
                if (!block.word('S') || !(*block.word('S') > 0))
                    fault("spindle started without a speed");
                break;
            case 5:
                spindle_ = false;
                break;
            case 0:
                ++replay.toolChanges;
                if (spindle_)
                    fault("stop with the spindle running");
                break;
            case 30:
                replay.ended = true;
                break;
            default:
                fault("unknown M code");
            }
        }
        if (const auto f = block.word('F'))
            feed_ = *f;
        const bool hasAxis = block.word('X') || block.word('Y') || block.word('Z');
        if (!hasAxis)
            return;
        moved_ = true;
        // An axis the block leaves out stays where it is.
        const double tx = block.word('X').value_or(x_);
        const double ty = block.word('Y').value_or(y_);
        // In a cycle Z is the depth to drill, not a height to move to, so cycles part from plain
        // moves before Z is read.
        if (motion_ == 81 || motion_ == 83) {
            cycle(block, tx, ty);
            return;
        }
        const double tz = block.word('Z').value_or(z_);
        if (motion_ == 0 || motion_ == 1)
            move(tx, ty, tz, motion_ == 0);
        else
            fault("coordinates without a motion");
    }

    void move(double tx, double ty, double tz, bool rapid)
    {
        const bool sideways = tx != x_ || ty != y_;
        if (sideways && (z_ < 0 || tz < 0))
            fault("sideways move below the top of the plate");
        if (rapid && tz < 0)
            fault("rapid move into the plate");
        if (!rapid && !(feed_ > 0))
            fault("feed move without a feed");
        if (tz < 0 && !spindle_)
            fault("into the plate with the spindle off");
        if (sideways) {
            // Must come before the position changes, since the hole is stored at the current X and
            // Y.
            finishHole();
            // The first sideways move sets the value outright. With travel at 5 and then 2 the
            // result is 2; starting from the default 0 would give 0.
            replay.lowestTravelZ = travelled_ ? std::min(replay.lowestTravelZ, z_) : z_;
            travelled_ = true;
        }
        if (tz < 0)
            reach(tz);
        x_ = tx;
        y_ = ty;
        z_ = tz;
    }

    void cycle(const Block& block, double tx, double ty)
    {
        // Z, R and Q are kept from block to block, so a following block with only X and Y drills
        // the same cycle at a new place.
        if (block.word('Z'))
            cycleDepth_ = *block.word('Z');
        if (block.word('R'))
            retract_ = *block.word('R');
        if (block.word('Q'))
            peck_ = *block.word('Q');
        // Without a depth or a retract height there is nothing to carry out, so the block ends
        // here. The faults below are noted and the cycle goes on.
        if (!cycleDepth_ || !retract_) {
            fault("cycle without Z or R");
            return;
        }
        if (!(*retract_ > 0))
            fault("cycle whose R is not above the plate");
        if (motion_ == 83 && !(peck_ > 0))
            fault("G83 without a peck");
        if (!(feed_ > 0))
            fault("cycle without a feed");
        if (!spindle_)
            fault("cycle with the spindle off");
        if (z_ < *retract_)
            fault("cycle started below R");
        const double initial = z_;
        // Rapid to X Y at the current height and down to R, feed to the depth, back up.
        move(tx, ty, z_, true);
        // With the spindle off the move is made, but no hole is recorded.
        if (!spindle_)
            return;
        reach(*cycleDepth_);
        // Started at 5 with R at 2, the drill ends at 5 under G98 and at 2 under G99.
        z_ = returnTo_ == 98 ? std::max(initial, *retract_) : *retract_;
    }

    // The drill down to `z` where it stands, with the tool of the moment.
    void reach(double z)
    {
        // The tool is noted when the hole is opened, so deeper strokes at the same place do not
        // change it.
        if (!deepest_)
            tool_ = replay.toolChanges;
        // Strokes to -2, -5 and -4 at one place make a single hole with its bottom at -5.
        deepest_ = deepest_ ? std::min(*deepest_, z) : z;
    }

    void finishHole()
    {
        if (deepest_)
            replay.holes.push_back({x_, y_, *deepest_, tool_});
        deepest_.reset();
    }

    std::string line_;
    double x_ = 0, y_ = 0, z_ = 0;
    double feed_ = 0;
    int motion_ = -1;
    int returnTo_ = 98;
    bool spindle_ = false;
    bool moved_ = false;
    bool travelled_ = false;
    std::optional<double> deepest_;
    int tool_ = 0;
    std::optional<double> cycleDepth_;
    std::optional<double> retract_;
    double peck_ = 0;
};

} // namespace

Replay replayProgram(std::string_view program)
{
    Machine machine;
    machine.run(program);
    // A member is not moved implicitly on return, so std::move is what avoids copying the lists.
    return std::move(machine.replay);
}

} // namespace cercles::testing

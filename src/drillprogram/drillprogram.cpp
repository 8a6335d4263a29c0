/*
 * Turns a fabrication model into a G-code drilling program. writeDrillProgram() checks its input,
 * shifts the holes into program coordinates, groups the extra holes by diameter and has
 * setInTour() order each group from where the previous one ended. The ordered sets are used twice:
 * first for the travel and run time quoted in the header, then for the moves that ProgramText
 * writes through the caller's ByteWriter. ProgramText::drill() relies on the tool already being at
 * the safe height. writeDrillProgramFile() sends the same output to an AtomicFile and commits it
 * last.
 */
#include "drillprogram/drillprogram.h"

#include "drillprogram/drilltour.h"
#include "engine/error.h"
#include "engine/numbertext.h"
#include "fileio/atomicfile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace cercles::drill {

namespace {

// A number at the program's fixed decimals, "." as the separator and no "-0".
void appendFixed(std::string& out, double value, int decimals)
{
    // to_chars would write "inf" or "nan" without reporting an error, and that text would land in
    // a coordinate.
    if (!std::isfinite(value))
        throw Error(std::string(messages::kLengthNotWritable));
    // The largest double has 309 digits before the point; a sign, the point and 5 decimals bring
    // that to 316 characters, which fits.
    std::array<char, 340> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, decimals);
    if (error != std::errc{})
        throw Error(std::string(messages::kLengthNotWritable));
    std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    // A tiny negative value rounds to zero but keeps its sign: -0.00001 at 4 decimals gives
    // "-0.0000", which becomes "0.0000" here. "-0.5000" contains a 5, so it keeps its sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string_view::npos)
        text.remove_prefix(1);
    out += text;
}

// A number at most at the program's decimals, without trailing zeros ("100", "3.5").
std::string compactText(double value, int decimals)
{
    std::string text;
    appendFixed(text, value, decimals);
    // "3.5000" becomes "3.5", and "100.0000" becomes "100." and then "100". The test for a point
    // keeps the zeros of a whole number written without decimals.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

// What the program needs of its unit.
struct ProgramUnit {
    LengthUnit unit;
    int decimals;
    double rapid; // per minute, for the estimate
    const char* code;

    static ProgramUnit of(LengthUnit unit)
    {
        return unit == LengthUnit::Inch ? ProgramUnit{unit, 5, kRapidInchesPerMinute, "G20"}
                                        : ProgramUnit{unit, 4, kRapidMillimetresPerMinute, "G21"};
    }
};

// One set of holes drilled with one tool, in program coordinates and tour order.
struct HoleSet {
    std::vector<TourPoint> points; // in tour order
    double diameter = 0;
    double travel = 0; // between its holes
};

// Puts the points in the order drillTour() finds from `from` and measures the path through them.
// The travel covers only the moves between the set's own holes; the caller adds the approach to
// the first one.
HoleSet setInTour(std::vector<TourPoint> points, double diameter, const TourPoint& from)
{
    HoleSet set;
    set.diameter = diameter;
    const std::vector<std::int32_t> order = drillTour(points, from);
    set.points.reserve(points.size());
    for (const std::int32_t i : order)
        set.points.push_back(points[static_cast<std::size_t>(i)]);
    // pathLength() takes an order as well as points. The points are already in tour order here, so
    // the order passed is 0, 1, 2 and so on.
    std::vector<std::int32_t> identity(set.points.size());
    for (std::size_t i = 0; i < identity.size(); ++i)
        identity[i] = static_cast<std::int32_t>(i);
    set.travel = pathLength(set.points, identity);
    return set;
}

// The depths reached one after another: every peck, the last at the full depth.
std::vector<double> peckDepths(const DrillParameters& p)
{
    std::vector<double> depths;
    if (p.peck > 0 && p.peck < p.depth) {
        // A depth of 3.5 with a peck of 1 gives 4 steps: 1, 2, 3, then 3.5. The small subtraction
        // stops a quotient that rounding left just above a whole number from adding a step almost
        // at the full depth. A peck of zero, or one that reaches the depth, leaves a single
        // plunge.
        const auto steps = static_cast<std::size_t>(std::ceil(p.depth / p.peck - 1e-9));
        for (std::size_t k = 1; k < steps; ++k)
            depths.push_back(static_cast<double>(k) * p.peck);
    }
    depths.push_back(p.depth);
    return depths;
}

// Minutes to drill one hole, from the safe height back to it. G83's return into the hole
// counts as the explicit form's, from the retract height: an estimate, a little long.
double minutesPerHole(const DrillParameters& p, double rapid)
{
    double fed = 0;
    // The rapid moves made once per hole: down from the safe height to the retract height, then up
    // from the full depth to the safe height. With the millimetre defaults this is 4 + 3.5 + 5 =
    // 12.5, and the fed distance is 1 + 3.5 = 4.5, so a hole takes 4.5 / 100 + 12.5 / 2500 = 0.05
    // minutes, or 3 seconds.
    double rapidDistance = (p.safeHeight - p.retractHeight) + p.depth + p.safeHeight;
    const std::vector<double> depths = peckDepths(p);
    for (std::size_t k = 0; k < depths.size(); ++k) {
        // Each peck feeds from the retract height again, through the part already drilled, as
        // drill() does in its explicit form. Every peck but the last also adds a rapid lift back
        // to that height.
        fed += p.retractHeight + depths[k];
        if (k + 1 < depths.size())
            rapidDistance += depths[k] + p.retractHeight;
    }
    return fed / p.plungeFeed + rapidDistance / rapid;
}

std::string durationText(double minutes)
{
    const auto seconds = static_cast<std::int64_t>(std::llround(minutes * 60));
    if (seconds < 60)
        return integerText(seconds) + " s";
    if (seconds < 3600)
        return integerText(seconds / 60) + " min " + integerText(seconds % 60) + " s";
    // From one hour up, seconds are rounded to the nearest minute: 3629 s reads "1 h 00 min" and
    // 3630 s reads "1 h 01 min".
    const std::int64_t wholeMinutes = (seconds + 30) / 60;
    std::string text = integerText(wholeMinutes / 60) + " h ";
    if (wholeMinutes % 60 < 10)
        text += '0';
    return text + integerText(wholeMinutes % 60) + " min";
}

// Writes the blocks of the program.
class ProgramText {
public:
    ProgramText(const ByteWriter& writer, const DrillParameters& parameters, ProgramUnit unit)
        : chunks_(writer), out_(chunks_.text()), p_(parameters), unit_(unit)
    {
    }

    std::string& out() { return out_; }
    // Adds one block and then lets the buffer spill. moveZ() and number() only append, so their
    // text waits for the next line(), the end of a hole in drill(), or finish().
    void line(std::string_view text)
    {
        out_ += text;
        out_ += '\n';
        chunks_.spill();
    }
    void number(double value) { appendFixed(out_, value, unit_.decimals); }
    void moveZ(const char* code, double z)
    {
        out_ += code;
        out_ += " Z";
        number(z);
        out_ += '\n';
    }

    // Writes one set's holes in the order given. The tool must be at the safe height on entry: the
    // explicit form makes its first X Y move at the current height, and G98 makes a canned cycle
    // return to the height it started from.
    void drill(const HoleSet& set)
    {
        const bool canned = p_.cycle == DrillCycle::Canned;
        const bool pecking = p_.peck > 0;
        bool first = true;
        for (const TourPoint& hole : set.points) {
            // The cycle is modal: the first hole carries the depth, retract height, peck and feed,
            // and the following blocks need only X and Y to repeat it.
            if (canned && first) {
                out_ += pecking ? "G98 G83 X" : "G98 G81 X";
                number(hole.x);
                out_ += " Y";
                number(hole.y);
                out_ += " Z";
                // Depths are held as positive numbers while Z0 is the top of the plate, so they
                // are negated on output.
                number(-p_.depth);
                out_ += " R";
                number(p_.retractHeight);
                if (pecking) {
                    out_ += " Q";
                    number(p_.peck);
                }
                out_ += " F";
                out_ += feed_;
                out_ += '\n';
            } else if (canned) {
                out_ += 'X';
                number(hole.x);
                out_ += " Y";
                number(hole.y);
                out_ += '\n';
            } else {
                out_ += "G0 X";
                number(hole.x);
                out_ += " Y";
                number(hole.y);
                out_ += '\n';
                moveZ("G0", p_.retractHeight);
                const std::vector<double>& depths = depths_;
                for (std::size_t k = 0; k < depths.size(); ++k) {
                    // Between pecks the tool leaves the hole completely, up to the retract height.
                    // The first plunge needs no such move, since the tool is already there.
                    if (k > 0)
                        moveZ("G0", p_.retractHeight);
                    out_ += "G1 Z";
                    number(-depths[k]);
                    out_ += " F";
                    out_ += feed_;
                    out_ += '\n';
                }
                moveZ("G0", p_.safeHeight);
            }
            first = false;
            chunks_.spill();
        }
        // Ends the modal cycle, since later X Y moves would otherwise drill again. An empty set
        // started no cycle and has nothing to cancel.
        if (canned && !set.points.empty())
            line("G80");
    }

    void spindleOn()
    {
        out_ += "M3 S";
        out_ += compactText(p_.spindleSpeed, unit_.decimals);
        out_ += '\n';
    }
    void finish() { chunks_.finish(); }

private:
    // The declaration order matters: out_ refers to the text inside chunks_, while depths_ and
    // feed_ are computed from p_ and unit_, so each must come after what it uses. p_ is a
    // reference, so the caller's parameters must outlive this object.
    ChunkedText chunks_;
    std::string& out_;
    const DrillParameters& p_;
    ProgramUnit unit_;
    std::vector<double> depths_ = peckDepths(p_);
    std::string feed_ = compactText(p_.plungeFeed, unit_.decimals);
};

std::string lengthWithUnit(double value, LengthUnit unit)
{
    return lengthText(value) + " " + std::string(unitSymbol(unit));
}

} // namespace

std::string arrangementComment(const FabricationModel& model)
{
    if (model.searched)
        return "le plus de trous";
    return model.arrangement == Arrangement::Concentric ? "concentrique" : "nid d'abeilles";
}

std::vector<ExtraHole> fixingHoles(const FabricationModel& model)
{
    std::vector<ExtraHole> holes;
    holes.reserve(model.fixings.size());
    for (const FixingHole& fixing : model.fixings)
        holes.push_back({fixing.x, fixing.y, fixing.diameter});
    return holes;
}

void writeDrillProgram(const FabricationModel& model, std::span<const ExtraHole> extra,
                       const DrillParameters& parameters, LengthUnit unit, const ByteWriter& writer)
{
    requireExportable(model);
    if (const auto problem = parameterProblem(parameters))
        throw Error(*problem);
    // Checked before the first byte, so that a program is never left half written.
    for (const PlacedHole& hole : model.holes) {
        if (!std::isfinite(hole.x) || !std::isfinite(hole.y))
            throw Error(std::string(messages::kLengthNotWritable));
    }
    for (const ExtraHole& hole : extra) {
        // A diameter that is not a number would equal nothing in the grouping below, itself
        // included, and would leave an empty group whose last point is then read.
        if (!std::isfinite(hole.x) || !std::isfinite(hole.y) || !std::isfinite(hole.diameter) ||
            !(hole.diameter > 0))
            throw Error(std::string(messages::kLengthNotWritable));
    }
    const ProgramUnit programUnit = ProgramUnit::of(unit);

    // Program coordinates: from the plate centre, or from the lower left corner of the
    // square that holds the plate, as the other exports draw it.
    const double shift = parameters.origin == ProgramOrigin::Corner ? halfExtent(model) : 0;
    std::vector<TourPoint> layoutPoints;
    layoutPoints.reserve(model.holes.size());
    for (const PlacedHole& hole : model.holes)
        layoutPoints.push_back({hole.x + shift, hole.y + shift});
    const TourPoint origin{0, 0};
    const HoleSet layoutSet = setInTour(std::move(layoutPoints), model.holeDiameter, origin);
    std::vector<HoleSet> extraSets;
    if (!extra.empty()) {
        // Each further tool's holes in a tour from where the previous set ended.
        std::vector<ExtraHole> remaining(extra.begin(), extra.end());
        TourPoint from = layoutSet.points.empty() ? origin : layoutSet.points.back();
        std::vector<double> diameters;
        for (const ExtraHole& hole : extra) {
            // Diameters are matched exactly and kept in order of first appearance, which sets the
            // order of the tool changes: 5, 4, 5 gives one set of 5 and then one of 4.
            if (std::find(diameters.begin(), diameters.end(), hole.diameter) == diameters.end())
                diameters.push_back(hole.diameter);
        }
        for (const double diameter : diameters) {
            std::vector<TourPoint> points;
            for (const ExtraHole& hole : extra) {
                if (hole.diameter == diameter)
                    points.push_back({hole.x + shift, hole.y + shift});
            }
            extraSets.push_back(setInTour(std::move(points), diameter, from));
            // There is a last point to read, because each diameter in the list came from at least
            // one extra hole.
            from = extraSets.back().points.back();
        }
    }

    // The estimate: every move between holes and to and from the origin at the rapid
    // rate, and each hole's own moves.
    std::vector<const HoleSet*> sets{&layoutSet};
    for (const HoleSet& set : extraSets)
        sets.push_back(&set);
    double travel = 0;
    std::size_t holeCount = 0;
    TourPoint at = origin;
    for (const HoleSet* set : sets) {
        if (!set->points.empty()) {
            // The approach from the last position, then the set's own path. Empty sets are
            // skipped, as they have no front or back point.
            travel += distance(at, set->points.front()) + set->travel;
            at = set->points.back();
        }
        holeCount += set->points.size();
    }
    travel += distance(at, origin);
    // Time spent on tool changes and on starting the spindle is not counted.
    const double minutes =
        travel / programUnit.rapid +
        static_cast<double>(holeCount) * minutesPerHole(parameters, programUnit.rapid);

    ProgramText program(writer, parameters, programUnit);
    std::string& out = program.out();
    const std::string symbol(unitSymbol(unit));
    program.line("(Cercles : programme de percage)");
    program.line("(Plaque D = " + lengthWithUnit(model.plateDiameter, unit) +
                 ", trous d = " + lengthWithUnit(model.holeDiameter, unit) +
                 ", espace e = " + lengthWithUnit(model.gap, unit) + ")");
    program.line("(Disposition : " + arrangementComment(model) + ", " +
                 integerText(static_cast<std::int64_t>(layoutSet.points.size())) + " trous)");
    program.line("(Outil : foret de " + lengthWithUnit(model.holeDiameter, unit) + ")");
    for (const HoleSet& set : extraSets)
        program.line("(Puis " + integerText(static_cast<std::int64_t>(set.points.size())) +
                     " trous de fixation, foret de " + lengthWithUnit(set.diameter, unit) + ")");
    program.line("(Unite : " + symbol + ", avances en " + symbol + "/min)");
    program.line(parameters.origin == ProgramOrigin::Corner
                     ? "(Origine X0 Y0 : coin inferieur gauche du carre de la plaque)"
                     : "(Origine X0 Y0 : centre de la plaque)");
    program.line("(Z0 : dessus de la plaque ; X vers la droite, Y vers le haut)");
    const auto text = [&](double value) { return compactText(value, programUnit.decimals); };
    program.line("(Profondeur " + text(parameters.depth) + ", securite " +
                 text(parameters.safeHeight) + ", degagement " + text(parameters.retractHeight) +
                 ", debourrage " + text(parameters.peck) + ")");
    program.line("(Avance " + text(parameters.plungeFeed) + " " + symbol + "/min, broche " +
                 text(parameters.spindleSpeed) + " tr/min)");
    program.line(parameters.cycle == DrillCycle::Explicit ? "(Cycle : deplacements explicites)"
                 : parameters.peck > 0                    ? "(Cycle : G83 avec debourrage)"
                                                          : "(Cycle : G81)");
    program.line("(Deplacements, depuis et vers l'origine : " + compactText(travel, 1) + " " +
                 symbol + ")");
    program.line("(Duree estimee : " + durationText(minutes) + ", rapides comptes a " +
                 text(programUnit.rapid) + " " + symbol + "/min)");
    program.line("(Essayer d'abord a vide, au-dessus de la plaque)");
    // The unit and absolute positioning (G90) must be set before the first move, since the Z and X
    // Y values that follow depend on both.
    program.line(programUnit.code);
    program.line("G90");
    program.line("G17");
    // Up before the spindle starts, so that it never starts against the work.
    program.moveZ("G0", parameters.safeHeight);
    program.spindleOn();
    program.line("(Trous de " + lengthWithUnit(model.holeDiameter, unit) + ")");
    program.drill(layoutSet);
    for (const HoleSet& set : extraSets) {
        // The tool is clear of the plate before the spindle stops, and M0 then holds the program
        // for the change. The safe height is commanded again before the restart, because drill()
        // needs it as its starting level.
        program.moveZ("G0", parameters.safeHeight);
        program.line("M5");
        program.line("(Changement d'outil : foret de " + lengthWithUnit(set.diameter, unit) +
                     " pour " + integerText(static_cast<std::int64_t>(set.points.size())) +
                     " trous de fixation)");
        program.line("M0");
        program.moveZ("G0", parameters.safeHeight);
        program.spindleOn();
        program.drill(set);
    }
    program.line("M5");
    // The lift comes before the X Y move, so the return to the origin crosses the plate at the
    // safe height.
    program.moveZ("G0", parameters.safeHeight);
    out += "G0 X";
    program.number(0);
    out += " Y";
    program.number(0);
    out += '\n';
    program.line("M30");
    // Must come after the last block, to hand over the text still in the buffer.
    program.finish();
}

void writeDrillProgramFile(const std::string& path, const FabricationModel& model,
                           std::span<const ExtraHole> extra, const DrillParameters& parameters,
                           LengthUnit unit)
{
    // The same checks run again in writeDrillProgram(). Made here first, they refuse bad input
    // before the AtomicFile is created.
    requireExportable(model);
    if (const auto problem = parameterProblem(parameters))
        throw Error(*problem);
    AtomicFile file(path);
    writeDrillProgram(model, extra, parameters, unit,
                      [&](std::string_view bytes) { file.write(bytes); });
    // Reached only if the whole program was written: an exception from the writer leaves the
    // function before the commit.
    file.commit();
}

} // namespace cercles::drill

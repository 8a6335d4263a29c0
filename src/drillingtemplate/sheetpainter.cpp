/*
 * Paints one planned sheet: the part of the plate in its window first, then the strip under it.
 * Both go through one Pen, which turns paper millimetres into device pixels, while plate
 * coordinates first pass through SheetPlan::toPaper. The painter's current pen, brush and font are
 * shared by all the drawing functions, so strokes that follow a text need a new call to use().
 */
#include "sheetpainter.h"

#include "holemarks.h"
#include "templateplan.h"

#include <algorithm>
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <optional>
#include <vector>

namespace cercles::drilling {

namespace {

const QColor kInk(0, 0, 0);
const QColor kMarkInk(0, 80, 200); // registration marks, not to be taken for holes
const QColor kFrameInk(150, 150, 150);

// Line widths in millimetres.
constexpr double kPlateLineMm = 0.3;
constexpr double kHoleLineMm = 0.15;
constexpr double kCrossLineMm = 0.1;
constexpr double kAxisLineMm = 0.15;
constexpr double kMarkLineMm = 0.15;
constexpr double kThinLineMm = 0.1;

} // namespace

QFont templateFont(bool bold)
{
    QFont font;
    // Qt tries the families in this order and falls back on the style hint when neither is
    // installed.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    // Hinting would fit the glyphs to the pixel grid and make text widths depend on the
    // resolution, while the layout is reckoned in millimetres.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

namespace {

// Millimetres on paper to device pixels, and the pens and texts drawn in them.
class Pen {
public:
    Pen(QPainter& painter, double dotsPerMm) : painter_(painter), dotsPerMm_(dotsPerMm) {}

    QPointF at(Point paper) const { return {paper.x * dotsPerMm_, paper.y * dotsPerMm_}; }
    QPointF at(double x, double y) const { return at(Point{x, y}); }
    double length(double mm) const { return mm * dotsPerMm_; }
    QRectF rect(const PaperRect& r) const
    {
        return {r.left * dotsPerMm_, r.top * dotsPerMm_, r.width * dotsPerMm_,
                r.height * dotsPerMm_};
    }

    void use(const QColor& colour, double widthMm, Qt::PenStyle style = Qt::SolidLine)
    {
        // Flat caps end a stroke exactly at its end points. Square ones would lengthen each line
        // by its own width, which would show on the scale bar.
        QPen pen(colour, length(widthMm), style, Qt::FlatCap, Qt::MiterJoin);
        painter_.setPen(pen);
        // Without a brush, circles and rectangles stay outlines and cannot cover what was drawn
        // before them.
        painter_.setBrush(Qt::NoBrush);
    }

    void line(Point from, Point to) { painter_.drawLine(at(from), at(to)); }
    void circle(Point centre, double radiusMm)
    {
        painter_.drawEllipse(at(centre), length(radiusMm), length(radiusMm));
    }

    // A font whose em is `emMm` on paper.
    QFont font(double emMm, bool bold = false) const
    {
        QFont f = templateFont(bold);
        // Pixels to points at the device's own resolution. At 600 dpi, a 3 mm em is about 70.9
        // pixels, and 70.9 * 72 / 600 gives 8.5 points.
        f.setPointSizeF(emMm * dotsPerMm_ * 72 / painter_.device()->logicalDpiY());
        return f;
    }

    double widthMm(const QFont& f, const QString& text) const
    {
        // Measured for the painter's own device, whose pixels are then divided back into
        // millimetres.
        return QFontMetricsF(f, painter_.device()).horizontalAdvance(text) / dotsPerMm_;
    }

    // The text with its baseline at `y`, starting at `x` or centred on it; shrunk to
    // `maxWidthMm` when wider.
    void text(const QString& text, double x, double y, double emMm, bool centred = false,
              bool bold = false, double maxWidthMm = 0)
    {
        QFont f = font(emMm, bold);
        double width = widthMm(f, text);
        // Zero means no limit. A text 200 mm wide at an em of 3, held to 190 mm, is set at 3 * 190
        // / 200 = 2.85; it is measured again because centring needs the real width of the new
        // font.
        if (maxWidthMm > 0 && width > maxWidthMm) {
            f = font(emMm * maxWidthMm / width, bold);
            width = widthMm(f, text);
        }
        painter_.setFont(f);
        // This replaces the pen set by use(), so a caller that goes on drawing lines must call
        // use() again.
        painter_.setPen(kInk);
        painter_.drawText(at(centred ? x - width / 2 : x, y), text);
    }

    // Gives the digits' proportions per em, measured on a font with an em of 100 mm so that
    // rounding to pixels hardly counts. The width comes from "0" alone, the height from all ten
    // digits. The rectangle's top is negative above the baseline, hence the minus sign.
    DigitShape digitShape() const
    {
        const QFont f = font(100);
        const QFontMetricsF metrics(f, painter_.device());
        const QRectF digit = metrics.tightBoundingRect(QStringLiteral("0123456789"));
        return {metrics.horizontalAdvance(QStringLiteral("0")) / length(100),
                -digit.top() / length(100)};
    }

private:
    QPainter& painter_;
    double dotsPerMm_;
};

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// Each fixing hole: its outline, a diagonal cross unlike the LED holes' upright one, and
// its label F1, F2... beside it.
template <typename ToPaper>
void paintFixings(Pen& pen, const TemplatePlan& plan, const ToPaper& paper)
{
    // Unlike the LED holes, fixings are not sorted by sheet: each one is drawn on every sheet, and
    // the clip set by paintPlatePart drops those that lie elsewhere.
    const std::vector<FixingHole>& fixings = plan.model->fixings;
    for (std::size_t k = 0; k < fixings.size(); ++k) {
        const double radius = fixings[k].diameter / 2 * plan.mmPerUnit;
        const Point at = paper(fixings[k].x * plan.mmPerUnit, fixings[k].y * plan.mmPerUnit);
        // Small holes get the cross of a 2 mm radius so that it stays visible. With a radius of 4
        // mm the arm is 3 mm each way, so its tip is 4.24 mm from the centre, just past the
        // outline.
        const double arm = std::max(radius, 2.0) * 0.75;
        pen.use(kInk, kPlateLineMm);
        pen.circle(at, radius);
        pen.use(kInk, kCrossLineMm);
        pen.line({at.x - arm, at.y - arm}, {at.x + arm, at.y + arm});
        pen.line({at.x - arm, at.y + arm}, {at.x + arm, at.y - arm});
        // The label starts 1 mm beyond the hole, or beyond the 2 mm minimum: with a radius of 1
        // mm, that is 3 mm right of the centre. Its baseline is 1 mm above the centre, as paper Y
        // grows downward.
        pen.text(QStringLiteral("F%1").arg(k + 1), at.x + std::max(radius, 2.0) + 1,
                 at.y - 1, 3);
    }
}

// Draws in plate coordinates under a clip to the sheet's window, so shapes centred on another
// sheet can be drawn whole and only their visible part remains. The save and restore pair confines
// the clip to this function.
void paintPlatePart(QPainter& painter, Pen& pen, const TemplatePlan& plan, std::size_t sheet)
{
    const SheetPlan& sheets = plan.sheets;
    const auto paper = [&](double x, double y) { return sheets.toPaper(sheet, {x, y}); };
    painter.save();
    painter.setClipRect(pen.rect(sheets.window));

    pen.use(kInk, kPlateLineMm);
    pen.circle(paper(0, 0), plan.plateRadiusMm);
    // A plate without an opening leaves this optional empty, and no inner circle is drawn.
    if (plan.model->openingDiameter)
        pen.circle(paper(0, 0), *plan.model->openingDiameter / 2 * plan.mmPerUnit);
    paintFixings(pen, plan, paper);

    const double reach = plan.axisHalfLengthMm;
    pen.use(kInk, kAxisLineMm, Qt::DashDotLine);
    pen.line(paper(-reach, 0), paper(reach, 0));
    pen.line(paper(0, -reach), paper(0, reach));
    const Point xEnd = paper(reach, 0);
    const Point yEnd = paper(0, reach);
    // Both letters are set back from the tips of the axes, because the sheets are only sure to
    // cover the plate as far as those tips. Y moves down the paper by adding to y.
    pen.text(QStringLiteral("X"), xEnd.x - 3, xEnd.y - 1.2, 3);
    pen.text(QStringLiteral("Y"), yEnd.x + 1.2, yEnd.y + 3, 3);

    // One em serves all the holes, chosen for the longest number. When it comes back empty, no
    // number is drawn on the sheet.
    const DigitShape digits = pen.digitShape();
    const std::optional<double> numberEm =
        holeNumberEmMm(2 * plan.holeRadiusMm, plan.crossHalfMm, plan.numberDigits, digits);
    // The numbers' baseline under the cross.
    const double numberDrop =
        numberEm ? plan.crossHalfMm + kNumberClearanceMm + *numberEm * digits.heightPerEm : 0;
    // One pen at a time over all the holes: far fewer state changes in the PDF.
    const std::vector<std::uint32_t>& holes = plan.holesBySheet[sheet];
    // Runs parallel to holes: centres[i] is the place on paper of the hole at model index
    // holes[i], which the loop over the numbers relies on.
    std::vector<Point> centres;
    centres.reserve(holes.size());
    for (const std::uint32_t index : holes) {
        const Point centre = plan.holeCentre(index);
        centres.push_back(paper(centre.x, centre.y));
    }
    pen.use(kInk, kHoleLineMm);
    for (const Point at : centres)
        pen.circle(at, plan.holeRadiusMm);
    const double cross = plan.crossHalfMm;
    // These lines go straight to the painter in a single call, so their ends are converted to
    // device pixels here.
    std::vector<QLineF> arms;
    arms.reserve(2 * centres.size());
    for (const Point at : centres) {
        arms.emplace_back(pen.at(at.x - cross, at.y), pen.at(at.x + cross, at.y));
        arms.emplace_back(pen.at(at.x, at.y - cross), pen.at(at.x, at.y + cross));
    }
    pen.use(kInk, kCrossLineMm);
    painter.drawLines(arms.data(), static_cast<int>(arms.size()));
    if (numberEm) {
        // Font and pen are set once for all the numbers; pen.text would measure and set them again
        // for each hole.
        painter.setFont(pen.font(*numberEm));
        painter.setPen(kInk);
        const QFontMetricsF metrics(painter.font(), painter.device());
        for (std::size_t i = 0; i < holes.size(); ++i) {
            const QString number = QString::number(plan.model->holes[holes[i]].number);
            const QPointF at = pen.at(centres[i].x, centres[i].y + numberDrop);
            // The advance is already in device pixels, so half of it is taken off after the
            // conversion by pen.at.
            painter.drawText(QPointF(at.x() - metrics.horizontalAdvance(number) / 2, at.y()),
                             number);
        }
    }

    // A single sheet has no neighbour to line up with, so it gets no marks.
    if (sheets.sheetCount() > 1) {
        pen.use(kMarkInk, kMarkLineMm);
        for (const Point mark : sheets.registrationMarks(sheet)) {
            const Point at = paper(mark.x, mark.y);
            pen.circle(at, 2);
            pen.circle(at, 4);
            // Marks lie half an overlap, 7.5 mm, inside the window, so these 6 mm arms are not cut
            // by the clip.
            pen.line({at.x - 6, at.y}, {at.x + 6, at.y});
            pen.line({at.x, at.y - 6}, {at.x, at.y + 6});
        }
    }
    painter.restore();

    // Drawn once the clip is gone, which would otherwise cut off the outer half of the frame's
    // line.
    pen.use(kFrameInk, kThinLineMm);
    painter.drawRect(pen.rect(sheets.window));
}

void paintAssemblyMap(QPainter& painter, Pen& pen, const TemplatePlan& plan,
                      std::size_t sheet, const PaperRect& box)
{
    const AssemblyMap map = assemblyMap(plan.sheets, box, plan.plateRadiusMm);
    // The caption stands above the first cell. It changes the pen, so the cells' pen is set after
    // it.
    pen.text(QStringLiteral("Assemblage"), map.cells.front().left, map.cells.front().top - 1.5,
             2.5);
    pen.use(kInk, kThinLineMm);
    for (std::size_t cell = 0; cell < map.cells.size(); ++cell) {
        const PaperRect& r = map.cells[cell];
        // The fill comes before the cell's outline, as it would otherwise cover the inner half of
        // that line. Cells are in sheet order, so the index alone finds the current sheet.
        if (cell == sheet)
            painter.fillRect(pen.rect(r), QColor(225, 225, 225));
        painter.drawRect(pen.rect(r));
    }
    pen.use(kInk, kHoleLineMm);
    pen.circle(map.plateCentre, map.plateRadius);
    // Every cell carries its number, as large as the cells allow and never larger than the
    // title's, beside the outline where the cell has room for it.
    const QString widest = QString::number(map.cells.size());
    // The first cell is a corner, which trimming shortens least, so no cell is larger than this
    // one.
    const PaperRect& first = map.cells.front();
    const double atOneMm = pen.widthMm(pen.font(1.0), widest);
    // For a cell 3 mm wide and 4 mm high and a number 1.1 mm wide at an em of 1 mm, the bounds are
    // 2.5, 2.2 and 1.91, and the em is 1.91.
    const double em = std::min({2.5, first.height * 0.55, first.width * 0.7 / atOneMm});
    for (std::size_t cell = 0; cell < map.cells.size(); ++cell) {
        const QString number = QString::number(cell + 1);
        const LabelPlace place = placeLabel(map.cells[cell], pen.widthMm(pen.font(1.0), number),
                                            0.75, em, map.plateCentre, map.plateRadius);
        // The place is a centre but text is set by its baseline: a drop of 0.36 em centres digits
        // about 0.72 em tall.
        pen.text(number, place.centre.x, place.centre.y + place.em * 0.36, place.em, true);
    }
}

void paintStrip(QPainter& painter, Pen& pen, const TemplatePlan& plan, std::size_t sheet)
{
    const PaperRect& strip = plan.sheets.strip;
    const double left = strip.left;
    const double top = strip.top;
    const bool withMap = sheet == 0 && plan.sheets.sheetCount() > 1;
    constexpr double kMapWidthMm = 45;
    // Texts level with the map stop 5 mm short of it: a strip of 190 mm leaves them 140 mm.
    const double blockWidth = withMap ? strip.width - kMapWidthMm - 5 : strip.width;

    // The title may use the full width because the map and its caption start lower down.
    pen.text(qs(plan.title), left, top + 5, 3.0, false, false, strip.width);
    pen.text(qs(plan.sheets.sheetName(sheet)), left, top + 11, 3.5, false, true, blockWidth);

    const ScaleBar& bar = plan.bar;
    const double barY = top + 20.5;
    // The label is not held to a width, and the bar below it is drawn at its exact length on
    // paper, since it serves to check the print's scale.
    pen.text(qs(bar.label), left + bar.lengthMm / 2, top + 17, 3.0, true, true);
    pen.use(kInk, 0.2);
    pen.line({left, barY}, {left + bar.lengthMm, barY});
    pen.line({left, barY - 2.5}, {left, barY + 2.5});
    pen.line({left + bar.lengthMm, barY - 2.5}, {left + bar.lengthMm, barY + 2.5});
    pen.use(kInk, kThinLineMm);
    // Only the inner divisions, as both ends have their taller strokes: 100 mm in 10 divisions
    // gives ticks from 10 to 90 mm.
    for (int tick = 1; tick < bar.divisions; ++tick) {
        const double x = left + bar.lengthMm * tick / bar.divisions;
        pen.line({x, barY}, {x, barY + 1.5});
    }
    pen.text(qs(bar.check), left, top + 28, 2.6, false, false, blockWidth);

    if (withMap) {
        // In a strip 34 mm high this box runs from 13 to 33 mm, leaving 1 mm at the bottom.
        const PaperRect box{strip.left + strip.width - kMapWidthMm, top + 13, kMapWidthMm,
                            strip.height - 14};
        paintAssemblyMap(painter, pen, plan, sheet, box);
    }
}

} // namespace

// The outer save and restore give the caller back its own hints, pen and font. The sheet is
// counted from 0 and must be below sheetCount(), as it indexes holesBySheet unchecked.
void paintSheet(QPainter& painter, const TemplatePlan& plan, std::size_t sheet,
                double dotsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    Pen pen(painter, dotsPerMm);
    paintPlatePart(painter, pen, plan, sheet);
    paintStrip(painter, pen, plan, sheet);
    painter.restore();
}

} // namespace cercles::drilling

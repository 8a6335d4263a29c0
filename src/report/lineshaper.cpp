/*
 * Draws a line as a single glyph run whose positions are added up from cached pair steps, or hands
 * it to drawText when a character or pair does not shape plainly. Characters and ordered pairs are
 * shaped by QTextLayout on first use, then answered from tables. The check of a pair reads both
 * characters' glyph entries, so these must be resolved first.
 */
#include "lineshaper.h"

#include "qtsupport/qtext.h"

#include <QPainter>
#include <QString>
#include <QTextLayout>

#include <cmath>

namespace cercles::report {

namespace {

// Printable ASCII, then printable Latin-1 without the soft hyphen, which Qt may hide.
constexpr int kAsciiSlots = 0x7F - 0x20;
// 95 ASCII slots and 96 Latin-1 ones make 191; the soft hyphen's stays unused, so that an index is
// a plain subtraction (0xFF gives 190).
constexpr int kSlotCount = kAsciiSlots + (0x100 - 0xA0);

// Qt places glyphs in 1/64 of a device pixel; an advance that is not such a step did not
// come from the shaper the way drawText would add it up.
bool isFixedStep(double value)
{
    // Scaling by 64 is exact in binary, so no tolerance is needed: 7.25 passes as 464, 7.3 fails
    // near 467.2.
    return std::floor(value * 64) == value * 64;
}

} // namespace

LineShaper::LineShaper(const QFont& font, QPaintDevice* device)
    : font_(font), device_(device), glyphs_(kSlotCount),
      pairs_(std::size_t{kSlotCount} * kSlotCount)
{
}

int LineShaper::slotOf(char16_t c)
{
    if (c >= 0x20 && c < 0x7F)
        return c - 0x20;
    if (c >= 0xA0 && c <= 0xFF && c != 0xAD)
        return kAsciiSlots + (c - 0xA0);
    return -1;
}

QList<QGlyphRun> LineShaper::shaped(const QString& text) const
{
    QTextLayout layout(text, font_, device_);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

bool LineShaper::shapedAlike(const QGlyphRun& run) const
{
    // drawLine sets only font, indexes and positions on its run, so decorations or right-to-left
    // order would be lost.
    return run.rawFont() == rawFont_ && !run.overline() && !run.underline() &&
           !run.strikeOut() && !run.isRightToLeft();
}

const LineShaper::Glyph& LineShaper::glyph(int slot, char16_t c)
{
    Glyph& glyph = glyphs_[static_cast<std::size_t>(slot)];
    if (glyph.shape != Shape::Unknown)
        return glyph;
    // Set before the tests, so that an early return leaves the refusal cached.
    glyph.shape = Shape::Complex;
    const QList<QGlyphRun> runs = shaped(QString(QChar(c)));
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1 || runs[0].positions()[0].x() != 0)
        return glyph;
    // The first character shaped to one glyph fixes the raw font; one that Qt takes from another
    // font then fails shapedAlike, since a glyph run has a single font.
    if (!rawFont_.isValid())
        rawFont_ = runs[0].rawFont();
    if (!shapedAlike(runs[0]))
        return glyph;
    glyph.index = runs[0].glyphIndexes()[0];
    glyph.shape = Shape::Plain;
    return glyph;
}

const LineShaper::Pair& LineShaper::pair(int first, char16_t a, int second, char16_t b)
{
    Pair& pair = pairs_[static_cast<std::size_t>(first) * kSlotCount + second];
    if (pair.shape != Shape::Unknown)
        return pair;
    pair.shape = Shape::Complex;
    const QChar both[] = {QChar(a), QChar(b)};
    const QString text(both, 2);
    const QList<QGlyphRun> runs = shaped(text);
    if (runs.size() != 1 || !shapedAlike(runs[0]))
        return pair;
    const QList<quint32> indexes = runs[0].glyphIndexes();
    const QList<QPointF> positions = runs[0].positions();
    // A ligature leaves one glyph and a contextual form another index: neither can be rebuilt from
    // the single glyphs.
    if (indexes.size() != 2 || indexes[0] != glyphs_[first].index ||
        indexes[1] != glyphs_[second].index || positions[0].x() != 0 ||
        positions[0].y() != positions[1].y() || !isFixedStep(positions[1].x()))
        return pair;
    // Where the second glyph starts: the first's advance with any kerning between them.
    pair.advance = positions[1].x();
    pair.shape = Shape::Plain;
    return pair;
}

bool LineShaper::laidOut(const QString& text, QList<quint32>& indexes, QList<QPointF>& positions)
{
    indexes.reserve(text.size());
    positions.reserve(text.size());
    double x = 0;
    int previousSlot = -1;
    char16_t previous = 0;
    for (const QChar character : text) {
        const char16_t c = character.unicode();
        const int slot = slotOf(c);
        if (slot < 0 || glyph(slot, c).shape != Shape::Plain)
            return false;
        if (previousSlot >= 0) {
            const Pair& step = pair(previousSlot, previous, slot, c);
            if (step.shape != Shape::Plain)
                return false;
            // Steps of 8.5 and 8.25 put three glyphs at 0, 8.5 and 16.75.
            x += step.advance;
        }
        indexes.append(glyphs_[static_cast<std::size_t>(slot)].index);
        positions.append(QPointF(x, 0));
        previousSlot = slot;
        previous = c;
    }
    return true;
}

bool LineShaper::drawsAsGlyphRun(std::string_view utf8)
{
    QList<quint32> indexes;
    QList<QPointF> positions;
    return laidOut(toQString(utf8), indexes, positions);
}

bool LineShaper::drawsAsGlyph(char16_t c)
{
    const int slot = slotOf(c);
    return slot >= 0 && glyph(slot, c).shape == Shape::Plain;
}

std::optional<double> LineShaper::pairAdvance(char16_t a, char16_t b)
{
    // Resolves both glyphs for pair() and keeps out slot -1, which would be used as an index.
    if (!drawsAsGlyph(a) || !drawsAsGlyph(b))
        return std::nullopt;
    const Pair& step = pair(slotOf(a), a, slotOf(b), b);
    if (step.shape != Shape::Plain)
        return std::nullopt;
    return step.advance;
}

void LineShaper::drawLine(QPainter& painter, QPointF baseline, std::string_view utf8)
{
    if (utf8.empty())
        return;
    const QString text = toQString(utf8);
    QList<quint32> indexes;
    QList<QPointF> positions;
    // The lists may be partly filled on refusal, so the whole text is drawn afresh.
    if (!laidOut(text, indexes, positions)) {
        painter.drawText(baseline, text);
        return;
    }
    run_.setRawFont(rawFont_);
    run_.setGlyphIndexes(indexes);
    run_.setPositions(positions);
    painter.drawGlyphRun(baseline, run_);
}

} // namespace cercles::report

#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class QPainter;
class QPaintDevice;

namespace cercles::report {

// Draws lines of text where QPainter::drawText would put every glyph, without shaping each
// line anew. Qt's shaper is asked once for each character and each pair of neighbouring
// characters met; a line of printable Latin-1 characters is then drawn as one glyph run whose
// positions add up those kerned advances. A line holding anything else, or a pair the shaper
// does not give back as its two characters' own glyphs on one baseline (a ligature, a
// fallback font), is drawn by drawText.
//
// One shaper belongs to one painting job (one painter, one device); it is not shared between
// threads, and holds no pixmap, so a job may run on a worker thread.
class LineShaper {
public:
    // `font` is the painter's font, already sized for `device`.
    LineShaper(const QFont& font, QPaintDevice* device);

    // Draws `utf8` with its baseline starting at `baseline`, in the painter's font.
    void drawLine(QPainter& painter, QPointF baseline, std::string_view utf8);

    // Whether drawLine draws `utf8` as a glyph run rather than through drawText.
    bool drawsAsGlyphRun(std::string_view utf8);

    // Whether `c` is drawn as a glyph of its own in a glyph run.
    bool drawsAsGlyph(char16_t c);
    // In a glyph run, the advance from `a`'s origin to `b`'s (device pixels), or nothing when
    // a line holding the pair is drawn through drawText.
    std::optional<double> pairAdvance(char16_t a, char16_t b);
    // The font of the glyph runs, valid once a character has been asked for.
    const QRawFont& rawFont() const { return rawFont_; }

private:
    enum class Shape : std::uint8_t { Unknown, Plain, Complex };
    struct Glyph {
        Shape shape = Shape::Unknown;
        quint32 index = 0;
    };
    struct Pair {
        Shape shape = Shape::Unknown;
        double advance = 0; // from the first glyph's origin to the second's
    };

    static int slotOf(char16_t c);
    const Glyph& glyph(int slot, char16_t c);
    const Pair& pair(int first, char16_t a, int second, char16_t b);
    QList<QGlyphRun> shaped(const QString& text) const;
    bool laidOut(const QString& text, QList<quint32>& indexes, QList<QPointF>& positions);
    bool shapedAlike(const QGlyphRun& run) const;

    QFont font_;
    QPaintDevice* device_;
    QRawFont rawFont_;
    std::vector<Glyph> glyphs_;
    std::vector<Pair> pairs_;
    QGlyphRun run_;
};

} // namespace cercles::report

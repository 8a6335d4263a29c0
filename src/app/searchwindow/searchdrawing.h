#pragma once

#include "engine/canvas.h"
#include "holesearch/searchedlayout.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace cercles {

// The searched layout drawn to fit `area` whatever the plate's size: the plate outline as large
// as the area allows below a caption line, every hole's disc in `holeColour` with its cross
// (when the holes are large enough to show one), and the caption ("Ø 200 — trous Ø 12 —
// écart 1") along the bottom.
void paintSearchedLayout(QPainter& painter, const QRect& area, const SearchedLayout& layout,
                         Colour holeColour, const QString& caption);

// The drawing as a picture of `size` pixels on white, for the PNG export and the tests.
QImage searchedLayoutPicture(const SearchedLayout& layout, QSize size, Colour holeColour,
                             const QString& caption);

// "Ø 200 — trous Ø 12 — écart 1", the lengths with the decimal separator they were typed with.
QString layoutCaption(const SearchedLayout& layout, const QString& decimalSeparator);

// The window's drawing pane: the last layout, grown and shrunk with the pane.
class SearchDrawing final : public QWidget {
    Q_OBJECT

public:
    // The size of the exported picture.
    static constexpr int kPictureSize = 1000;

    explicit SearchDrawing(QWidget* parent = nullptr);

    void showLayout(const SearchedLayout& layout, Colour holeColour, const QString& caption);
    void clear();
    bool empty() const { return !layout_; }

    QImage picture() const;

    QSize sizeHint() const override { return {520, 520}; }
    QSize minimumSizeHint() const override { return {160, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<SearchedLayout> layout_;
    Colour holeColour_ = kRed;
    QString caption_;
    // The drawing at the pane's size, made again only when the layout or the size changes:
    // a large plate has hundreds of thousands of holes.
    QImage cached_;
};

} // namespace cercles

#pragma once

#include "engine/linestore.h"

#include <QAbstractScrollArea>
#include <QTimer>

#include <cstddef>
#include <string_view>

class QTextLayout;

namespace cercles {

// A read-only table pane: the lines a layout run writes, shown over the packed line storage
// itself so that a table of a million lines costs no more to show than a screenful. Long lines
// wrap at the pane's width; the scroll bar moves by whole lines. Text can be selected with the
// mouse or with the caret keys and Shift, and copied.
class TablePane final : public QAbstractScrollArea, public TextTable {
    Q_OBJECT

public:
    explicit TablePane(QWidget* parent = nullptr);

    void clear() override;
    void appendLine(std::string_view line) override;

    const LineStore& lines() const { return lines_; }
    std::size_t lineCount() const { return lines_.size(); }
    QString lineText(std::size_t index) const;

    bool hasSelection() const;
    QString selectedText() const;
    void selectAll();
    void copy() const;

    // The line shown at the top of the pane.
    std::size_t firstVisibleLine() const;
    void scrollToLine(std::size_t index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Position {
        std::size_t line = 0;
        int column = 0;
        auto operator<=>(const Position&) const = default;
    };

    int rowHeight() const;
    int wrapWidth() const;
    int layOut(QTextLayout& layout, std::size_t index) const;
    int rowsOf(std::size_t index) const;
    Position positionAt(QPoint point) const;
    Position endOf(std::size_t index) const;
    void extendSelectionTo(QPoint point);
    void moveCursor(Position to, bool extend);
    void ensureVisible(std::size_t line);
    void settle();
    void changed();

    LineStore lines_;
    Position anchor_;
    Position cursor_;
    bool selecting_ = false;
    bool settlePending_ = false;
    QPoint dragPoint_;
    QTimer autoScroll_;
    QTimer settleTimer_;
};

} // namespace cercles

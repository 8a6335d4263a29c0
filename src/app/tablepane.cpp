/*
 * Shows stored lines as wrapped text with a caret and a selection. The scroll bar's value is the
 * index of the top line; painting and mouse hits both lay lines out from there, so they agree on
 * places. Adding or clearing lines sets settlePending_ and starts a zero timer, after which settle
 * works out the scroll range; painting and scrolling to a line settle first if the timer has not
 * fired yet. The selection runs between anchor_ and cursor_, in either order, and is empty when
 * they are equal.
 */
#include "tablepane.h"

#include "qtsupport/qtext.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <climits>

namespace cercles {

namespace {

// Pixels left free beside and above the text. paintEvent and positionAt have to use the same
// value, or a click would miss the character drawn under it.
constexpr int kMargin = 2;

bool isWordCharacter(QChar c)
{
    return !c.isSpace();
}

} // namespace

TablePane::TablePane(QWidget* parent) : QAbstractScrollArea(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    verticalScrollBar()->setSingleStep(1);

    autoScroll_.setInterval(50);
    // A pointer held still outside the pane sends no move events, so the timer keeps the drag
    // going: one line every 50 ms, about 20 a second.
    connect(&autoScroll_, &QTimer::timeout, this, [this] {
        QScrollBar* bar = verticalScrollBar();
        if (dragPoint_.y() < 0)
            bar->setValue(bar->value() - 1);
        else if (dragPoint_.y() >= viewport()->height())
            bar->setValue(bar->value() + 1);
        // Comes after the scroll, as positionAt counts from the line now at the top.
        extendSelectionTo(dragPoint_);
    });
    settleTimer_.setSingleShot(true);
    settleTimer_.setInterval(0);
    connect(&settleTimer_, &QTimer::timeout, this, &TablePane::settle);
    settle();
}

void TablePane::clear()
{
    lines_.clear();
    anchor_ = cursor_ = Position{};
    changed();
}

void TablePane::appendLine(std::string_view line)
{
    lines_.appendLine(line);
    if (!settlePending_)
        changed();
}

// Growing and clearing only mark the pane; the scroll range is worked out once the run is
// over, so that a run of a million lines does a million cheap appends and nothing more.
void TablePane::changed()
{
    settlePending_ = true;
    settleTimer_.start();
    viewport()->update();
}

QString TablePane::lineText(std::size_t index) const
{
    return toQString(lines_.line(index));
}

int TablePane::rowHeight() const
{
    return std::max(1, fontMetrics().lineSpacing());
}

int TablePane::wrapWidth() const
{
    return std::max(1, viewport()->width() - 2 * kMargin);
}

// Wraps one line to the pane's width and returns its row count, at least 1, so that an empty line
// still takes up height. Rows are stacked at whole multiples of rowHeight, which lets callers get
// a line's height as rows times rowHeight.
int TablePane::layOut(QTextLayout& layout, std::size_t index) const
{
    layout.setText(lineText(index));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const int height = rowHeight();
    const int width = wrapWidth();
    int rows = 0;
    layout.beginLayout();
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(width);
        row.setPosition(QPointF(0, rows * height));
        ++rows;
    }
    layout.endLayout();
    return std::max(rows, 1);
}

int TablePane::rowsOf(std::size_t index) const
{
    QTextLayout layout;
    return layOut(layout, index);
}

void TablePane::settle()
{
    settlePending_ = false;
    settleTimer_.stop();
    QScrollBar* bar = verticalScrollBar();
    const int height = rowHeight();
    const int visible = std::max(1, (viewport()->height() - kMargin) / height);

    // The last scroll position shows the end of the table at the bottom of the pane.
    std::size_t last = lines_.size();
    int room = viewport()->height() - kMargin;
    while (last > 0) {
        room -= rowsOf(last - 1) * height;
        if (room < 0)
            break;
        --last;
    }
    const int maximum = static_cast<int>(std::min<std::size_t>(last, INT_MAX));
    // Read before setRange, which changes the maximum and may move the value. A pane that was at
    // its end stays there as lines come in; a maximum of 0 does not count, so a first fill stays
    // at the top.
    const bool atEnd = bar->value() >= bar->maximum() && bar->maximum() > 0;
    bar->setRange(0, maximum);
    bar->setPageStep(visible);
    if (atEnd)
        bar->setValue(maximum);
    // On an empty table size() - 1 would wrap round to a huge index, hence the 0.
    cursor_.line = std::min(cursor_.line, lines_.empty() ? 0 : lines_.size() - 1);
    viewport()->update();
}

std::size_t TablePane::firstVisibleLine() const
{
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

void TablePane::scrollToLine(std::size_t index)
{
    // setValue cuts the target to the current range, which is out of date while a settle is
    // pending.
    if (settlePending_)
        settle();
    verticalScrollBar()->setValue(static_cast<int>(std::min<std::size_t>(index, INT_MAX)));
}

bool TablePane::hasSelection() const
{
    return anchor_ != cursor_;
}

QString TablePane::selectedText() const
{
    if (!hasSelection() || lines_.empty())
        return {};
    // Positions compare by line, then by column, so a selection dragged upwards gives the same
    // text as one dragged downwards.
    const Position from = std::min(anchor_, cursor_);
    const Position to = std::max(anchor_, cursor_);
    QString text;
    for (std::size_t i = from.line; i <= to.line && i < lines_.size(); ++i) {
        const QString line = lineText(i);
        const int start = i == from.line ? from.column : 0;
        const int end = i == to.line ? to.column : static_cast<int>(line.size());
        if (i != from.line)
            text += QLatin1Char('\n');
        text += line.mid(start, std::max(0, end - start));
    }
    return text;
}

void TablePane::selectAll()
{
    if (lines_.empty())
        return;
    anchor_ = Position{};
    cursor_ = endOf(lines_.size() - 1);
    viewport()->update();
}

void TablePane::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

TablePane::Position TablePane::endOf(std::size_t index) const
{
    return {index, static_cast<int>(lineText(index).size())};
}

void TablePane::paintEvent(QPaintEvent*)
{
    if (settlePending_)
        settle();
    QPainter painter(viewport());
    const QPalette& colours = palette();
    painter.fillRect(viewport()->rect(), colours.brush(QPalette::Base));
    painter.setPen(colours.color(QPalette::Text));

    const Position from = std::min(anchor_, cursor_);
    const Position to = std::max(anchor_, cursor_);
    const bool selection = hasSelection();
    QTextCharFormat selected;
    selected.setBackground(colours.brush(QPalette::Highlight));
    selected.setForeground(colours.brush(QPalette::HighlightedText));

    int y = kMargin;
    for (std::size_t i = firstVisibleLine(); i < lines_.size() && y < viewport()->height(); ++i) {
        QTextLayout layout;
        const int rows = layOut(layout, i);
        QList<QTextLayout::FormatRange> ranges;
        if (selection && i >= from.line && i <= to.line) {
            const int start = i == from.line ? from.column : 0;
            const int end = i == to.line ? to.column : static_cast<int>(layout.text().size());
            if (end > start)
                ranges.append({start, end - start, selected});
        }
        layout.draw(&painter, QPointF(kMargin, y), ranges);
        // The caret shows with the focus alone, which is why the focus handlers ask for a repaint.
        if (hasFocus() && i == cursor_.line)
            layout.drawCursor(&painter, QPointF(kMargin, y), cursor_.column);
        y += rows * rowHeight();
    }
}

TablePane::Position TablePane::positionAt(QPoint point) const
{
    if (lines_.empty())
        return {};
    const int height = rowHeight();
    std::size_t i = firstVisibleLine();
    if (point.y() < kMargin)
        return {i, 0};
    int y = kMargin;
    for (; i < lines_.size(); ++i) {
        QTextLayout layout;
        const int rows = layOut(layout, i);
        if (point.y() < y + rows * height) {
            if (layout.lineCount() == 0)
                return {i, 0};
            // With rows 20 high and a line starting at y = 2, a point at 47 gives (47 - 2) / 20 =
            // 2, the third row.
            const int row = std::min((point.y() - y) / height, layout.lineCount() - 1);
            return {i, layout.lineAt(row).xToCursor(point.x() - kMargin)};
        }
        y += rows * height;
    }
    return endOf(std::min(i, lines_.size() - 1));
}

void TablePane::extendSelectionTo(QPoint point)
{
    cursor_ = positionAt(point);
    viewport()->update();
}

void TablePane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const Position at = positionAt(event->position().toPoint());
    cursor_ = at;
    if (!(event->modifiers() & Qt::ShiftModifier))
        anchor_ = at;
    selecting_ = true;
    viewport()->update();
}

void TablePane::mouseMoveEvent(QMouseEvent* event)
{
    if (!selecting_)
        return;
    dragPoint_ = event->position().toPoint();
    extendSelectionTo(dragPoint_);
    const bool outside = dragPoint_.y() < 0 || dragPoint_.y() >= viewport()->height();
    // Starting a running timer again would reset its interval, and steady mouse movement could
    // hold off the scroll.
    if (outside && !autoScroll_.isActive())
        autoScroll_.start();
    else if (!outside)
        autoScroll_.stop();
}

void TablePane::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        selecting_ = false;
        autoScroll_.stop();
        // Fills the separate mouse selection clipboard where the platform has one, as X11 does;
        // the ordinary clipboard waits for copy.
        if (hasSelection() && QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
    }
}

void TablePane::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || lines_.empty())
        return;
    const Position at = positionAt(event->position().toPoint());
    const QString line = lineText(at.line);
    // Grows both ways from the hit until white space. In "10 25,5 3", a hit at column 4 gives
    // columns 3 to 7, the number 25,5 whole.
    int start = std::min(at.column, static_cast<int>(line.size()));
    int end = start;
    while (start > 0 && isWordCharacter(line[start - 1]))
        --start;
    while (end < line.size() && isWordCharacter(line[end]))
        ++end;
    anchor_ = {at.line, start};
    cursor_ = {at.line, end};
    viewport()->update();
}

void TablePane::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    if (lines_.empty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // The caret moves as in a read-only edit; with Shift it drags the selection along.
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool toEnds = event->modifiers() & Qt::ControlModifier;
    const std::size_t lastLine = lines_.size() - 1;
    const std::size_t page = static_cast<std::size_t>(std::max(1, verticalScrollBar()->pageStep()));
    // The column is cut to the new line's length and the former one is not remembered: going from
    // column 30 to a line of 10 characters leaves 10.
    const auto onLine = [&](std::size_t line) {
        return Position{line, std::min(cursor_.column, endOf(line).column)};
    };
    Position to = cursor_;
    switch (event->key()) {
    case Qt::Key_Left:
        if (to.column > 0)
            --to.column;
        else if (to.line > 0)
            to = endOf(to.line - 1);
        break;
    case Qt::Key_Right:
        if (to.column < endOf(to.line).column)
            ++to.column;
        else if (to.line < lastLine)
            to = {to.line + 1, 0};
        break;
    case Qt::Key_Up:
        to = onLine(to.line > 0 ? to.line - 1 : 0);
        break;
    case Qt::Key_Down:
        to = onLine(std::min(to.line + 1, lastLine));
        break;
    case Qt::Key_PageUp:
        to = onLine(to.line > page ? to.line - page : 0);
        break;
    case Qt::Key_PageDown:
        to = onLine(std::min(to.line + page, lastLine));
        break;
    case Qt::Key_Home:
        to = toEnds ? Position{} : Position{to.line, 0};
        break;
    case Qt::Key_End:
        to = endOf(toEnds ? lastLine : to.line);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    moveCursor(to, extend);
}

void TablePane::moveCursor(Position to, bool extend)
{
    cursor_ = to;
    if (!extend)
        anchor_ = to;
    ensureVisible(to.line);
    viewport()->update();
}

void TablePane::ensureVisible(std::size_t line)
{
    if (settlePending_)
        settle();
    if (line < firstVisibleLine()) {
        scrollToLine(line);
        return;
    }
    // The first line from which `line` still ends inside the pane.
    int room = viewport()->height() - kMargin;
    std::size_t first = line + 1;
    while (first > 0) {
        room -= rowsOf(first - 1) * rowHeight();
        if (room < 0)
            break;
        --first;
    }
    // If `line` alone is taller than the pane, the walk stops at line + 1; this brings it back to
    // the line itself.
    first = std::min(first, line);
    if (firstVisibleLine() < first)
        scrollToLine(first);
}

void TablePane::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copyAction = menu.addAction(tr("Copier"), this, &TablePane::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
    QAction* allAction = menu.addAction(tr("Tout sélectionner"), this, &TablePane::selectAll);
    allAction->setShortcut(QKeySequence::SelectAll);
    allAction->setEnabled(!lines_.empty());
    menu.exec(event->globalPos());
}

void TablePane::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width changes how lines wrap, and with it how many of them fit at the end.
    settle();
}

void TablePane::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        settle();
}

void TablePane::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TablePane::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace cercles

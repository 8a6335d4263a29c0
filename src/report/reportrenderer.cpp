#include "reportrenderer.h"

#include "qtsupport/qtext.h"

#include "fontmeasure.h"
#include "reportgeometry.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QString>

namespace cercles::report {


void renderPage(QPainter& painter, const ReportContent& content, const ReportLayout& layout,
                std::size_t pageIndex, double dotsPerMm, bool fillPaper)
{
    if (pageIndex >= layout.pages.size())
        return;
    const PageLayout& page = layout.pages[pageIndex];

    painter.save();
    if (fillPaper)
        painter.fillRect(QRectF(0, 0, kPaperWidthMm * dotsPerMm, kPaperHeightMm * dotsPerMm),
                         Qt::white);

    // The font is sized for the scale asked for, whatever resolution the device reports.
    QFont font = reportFont();
    const int deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    font.setPointSizeF(kFontPointSize * dotsPerMm * 25.4 / deviceDpi);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    const double ascent = QFontMetricsF(painter.font(), painter.device()).ascent();

    const auto draw = [&](double leftMm, double topMm, std::string_view text) {
        if (!text.empty())
            painter.drawText(QPointF(leftMm * dotsPerMm, topMm * dotsPerMm + ascent),
                             toQString(text));
    };

    const double labelTop = page.headerTopMm + (layout.labelTopMm - kContentTopMm);
    for (std::size_t i = 0; i < content.labels.size(); ++i)
        draw(layout.labelLeftMm[i], labelTop, content.labels[i]);

    for (const TableSlice& slice : page.slices) {
        const LineStore& lines = content.table(slice.table);
        for (std::size_t i = 0; i < slice.lineCount; ++i)
            draw(layout.memoLeftMm, layout.lineTopMm(slice, i), lines.line(slice.firstLine + i));
    }
    painter.restore();
}

} // namespace cercles::report

#include "report/fontmeasure.h"
#include "report/reportlayout.h"
#include "report/reportrenderer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace cercles;
using namespace cercles::report;

constexpr double kDotsPerMm = 10; // 254 dpi

struct Ink {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
    bool any() const { return right >= 0; }
};

// The dark pixels' bounds inside a rectangle given in millimetres.
Ink inkIn(const QImage& image, double leftMm, double topMm, double rightMm, double bottomMm)
{
    Ink ink;
    for (int y = int(topMm * kDotsPerMm); y < int(bottomMm * kDotsPerMm); ++y)
        for (int x = int(leftMm * kDotsPerMm); x < int(rightMm * kDotsPerMm); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

QImage rendered(const ReportContent& content, const ReportLayout& layout, std::size_t page)
{
    QImage image(int(210 * kDotsPerMm), int(297 * kDotsPerMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(kDotsPerMm * 1000));
    image.setDotsPerMeterY(int(kDotsPerMm * 1000));
    image.fill(Qt::black);
    QPainter painter(&image);
    renderPage(painter, content, layout, page, kDotsPerMm, true);
    return image;
}

TEST(ReportRenderer, PutsTheTextsAtTheirPlacesInsideTheMargins)
{
    ReportContent content;
    content.labels = {"Diam.ext.=200", "Diam.trous=12", "Espace=1"};
    content.rings.appendLine("Total= 173");
    for (int i = 0; i < 100; ++i)
        content.coordinates.appendLine("1     1     13,00      0,00");
    const FontMeasure measure(254);
    const ReportLayout layout = layOutReport(content, measure);
    const QImage page = rendered(content, layout, 0);
    const double line = measure.lineHeightMm();

    // Nothing in the margins; the paper is white.
    EXPECT_FALSE(inkIn(page, 0, 0, 210, 10).any());
    EXPECT_FALSE(inkIn(page, 0, 0, 10, 297).any());
    EXPECT_FALSE(inkIn(page, 0, 287, 210, 297).any());
    EXPECT_FALSE(inkIn(page, 200, 0, 210, 297).any());

    // Each label starts at its left edge, within its line below the band's top.
    for (const double left : {12.12, 39.63, 69.27}) {
        const Ink label = inkIn(page, left - 1, 10, left + 8, 17.14);
        ASSERT_TRUE(label.any()) << left;
        EXPECT_NEAR(label.left / kDotsPerMm, left, 0.4) << left;
        EXPECT_GE(label.top / kDotsPerMm, 12.12);
        EXPECT_LE(label.bottom / kDotsPerMm, 12.12 + line);
    }
    // Nothing in the detail strip; the ring table's line starts 4.23 mm in.
    EXPECT_FALSE(inkIn(page, 10, 17.14, 200, 19.26 + 2.12).any());
    const Ink ring = inkIn(page, 10, 21.38, 100, 21.38 + line);
    ASSERT_TRUE(ring.any());
    EXPECT_NEAR(ring.left / kDotsPerMm, 14.23, 0.4);

    // The second page repeats the header and goes on with the table.
    const QImage second = rendered(content, layout, 1);
    EXPECT_TRUE(inkIn(second, 12, 12.12, 30, 12.12 + line).any());
    EXPECT_TRUE(inkIn(second, 14, 19.26, 60, 19.26 + line).any());
}

} // namespace

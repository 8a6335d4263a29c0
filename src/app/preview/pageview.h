#pragma once

#include "report/reportcontent.h"
#include "report/reportlayout.h"

#include <QWidget>

#include <cstddef>

namespace cercles {

// One page of a laid-out report, drawn to scale on a grey surround. Owns nothing: the
// preview keeps the content and layout alive while the view shows them.
class PageView : public QWidget {
    Q_OBJECT

public:
    explicit PageView(QWidget* parent = nullptr);

    void show(const report::ReportContent* content, const report::ReportLayout* layout,
              std::size_t page);
    // 1 is the paper's own size on the screen.
    void setZoom(double zoom);
    double zoom() const { return zoom_; }

    // The room the page takes at a zoom, surround included.
    static QSize pixelSize(double zoom, double dotsPerInch);
    static constexpr int kSurroundPixels = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const report::ReportContent* content_ = nullptr;
    const report::ReportLayout* layout_ = nullptr;
    std::size_t page_ = 0;
    double zoom_ = 1.0;
};

} // namespace cercles

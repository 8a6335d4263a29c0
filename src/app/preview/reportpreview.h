#pragma once

#include "exportfilter.h"
#include "pageview.h"

#include "report/reportcontent.h"
#include "report/reportlayout.h"

#include <QMainWindow>

#include <cstddef>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QScrollArea;

namespace cercles {

// The format a path from the save dialog asks for: a known extension decides; otherwise the
// filter chosen in the dialog does, and its extension is added to `path`. Nothing when
// neither says.
std::optional<report::ReportFormat> resolveSavePath(QString& path, const QString& selectedFilter,
                                                    const std::vector<ExportFilter>& filters);

// The print preview: the report's pages one at a time, with page navigation, zoom, printing,
// saving, opening a saved report and the exports. It works on a copy of the report, so the
// report can be refilled or another one opened without touching the window that asked.
class ReportPreview : public QMainWindow {
    Q_OBJECT

public:
    enum class ZoomMode { Factor, PageWidth, WholePage };

    // `filters`: the formats offered by "Enregistrer…", the saved report's first.
    explicit ReportPreview(std::vector<ExportFilter> filters, QWidget* parent = nullptr);

    void setContent(report::ReportContent content);
    const report::ReportContent& content() const { return content_; }
    const report::ReportLayout& layout() const { return layout_; }

    std::size_t pageCount() const { return layout_.pages.size(); }
    std::size_t currentPage() const { return page_; } // 0-based
    QString pageText() const;
    double zoom() const { return pageView_->zoom(); }
    ZoomMode zoomMode() const { return zoomMode_; }

    // Without dialogs, for the actions and the tests. Each returns false with the French
    // message in `error` when it fails; a failed open leaves the report shown as it was.
    bool saveTo(const QString& path, report::ReportFormat format, QString* error);
    bool openFrom(const QString& path, QString* error);

    // The title of its error boxes, the application's own.
    void setErrorTitle(const QString& title) { errorTitle_ = title; }

public slots:
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void goToPage(std::size_t page);
    void zoomIn();
    void zoomOut();
    void fitPageWidth();
    void fitWholePage();
    void print();
    void save();
    void open();
    void closePreview();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addAction(QToolBar* bar, const QString& text, const QString& tip,
                       const QKeySequence& key, void (ReportPreview::*slot)());
    void saveAs(const ExportFilter* preferred);
    void showError(const QString& message);
    void applyZoom();
    void setFactor(double zoom);
    void refresh();

    std::vector<ExportFilter> filters_;
    QString errorTitle_;
    report::ReportContent content_;
    report::ReportLayout layout_;
    std::size_t page_ = 0;
    ZoomMode zoomMode_ = ZoomMode::PageWidth;
    double factor_ = 1.0;

    QScrollArea* scroll_ = nullptr;
    PageView* pageView_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QAction* first_ = nullptr;
    QAction* previous_ = nullptr;
    QAction* next_ = nullptr;
    QAction* last_ = nullptr;
    QAction* zoomIn_ = nullptr;
    QAction* zoomOut_ = nullptr;
};

} // namespace cercles

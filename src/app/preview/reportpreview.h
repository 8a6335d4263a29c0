#pragma once

#include "backgroundjob.h"
#include "exportfilter.h"
#include "pageview.h"
#include "recentfile.h"

#include "report/reportcontent.h"
#include "report/reportlayout.h"

#include <QMainWindow>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;

namespace cercles {

class Dialogs;

// The format a path from the save dialog asks for: a known extension decides; otherwise the
// filter chosen in the dialog does, and its extension is added to `path`. Nothing when
// neither says.
std::optional<report::ReportFormat> resolveSavePath(QString& path, const QString& selectedFilter,
                                                    const std::vector<ExportFilter>& filters);

// The print preview: the report's pages one at a time, with page navigation, zoom, printing,
// saving, opening a saved report and the exports. It works on a copy of the report, so the
// report can be refilled or another one opened without touching the window that asked. Saves
// and prints run on a worker thread, on a copy of their own, behind a progress window that
// can cancel them; one at a time.
class ReportPreview : public QMainWindow {
    Q_OBJECT

public:
    enum class ZoomMode { Factor, PageWidth, WholePage };

    // `filters`: the formats offered by "Enregistrer…", the saved report's first. Its dialogs
    // and error boxes go through `dialogs`, which must outlive it.
    ReportPreview(std::vector<ExportFilter> filters, Dialogs& dialogs, QWidget* parent = nullptr);
    ~ReportPreview() override;

    void setContent(report::ReportContent content);
    const report::ReportContent& content() const { return content_; }
    const report::ReportLayout& layout() const { return layout_; }

    std::size_t pageCount() const { return layout_.pages.size(); }
    std::size_t currentPage() const { return page_; } // 0-based
    QString pageText() const;
    double zoom() const { return pageView_->zoom(); }
    ZoomMode zoomMode() const { return zoomMode_; }

    // Without dialogs and on this thread, for scripts and tests. Each returns false with the
    // French message in `error` when it fails; a failed open leaves the report shown as it was.
    bool saveTo(const QString& path, report::ReportFormat format, QString* error);
    bool openFrom(const QString& path, QString* error);

    // Saves on the worker thread behind the progress window, as "Enregistrer…" does once a
    // file is chosen. False when another save or print is running.
    bool startSave(const QString& path, report::ReportFormat format);
    // A save or a print is running.
    bool busy() const { return job_.running(); }

    // Where the file dialogs start; shared by the previews of one report form.
    void setRecentFile(RecentFile* recent) { recent_ = recent ? recent : &ownRecent_; }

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
    // A save or print started from here is over, whatever its outcome.
    void jobFinished(cercles::BackgroundJob::Outcome outcome);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tool bar's three parts: turning pages, zooming, and the files.
    void addPageActions(QToolBar* bar);
    void addZoomActions(QToolBar* bar);
    void addFileActions(QToolBar* bar);
    QAction* addAction(QToolBar* bar, const QString& text, const QString& tip,
                       const QList<QKeySequence>& keys, void (ReportPreview::*slot)());
    // The edge of every handler: an error ends it and is shown in the error box.
    void guarded(const std::function<void()>& body);
    void saveAs(const ExportFilter* preferred);
    void printWithDialog();
    void startJob(BackgroundJob::PagedWork work, const QString& title, const QString& label);
    void jobDone(BackgroundJob::Outcome outcome, const QString& error);
    void reportJobOutcome(BackgroundJob::Outcome outcome, const QString& error);
    void rememberFile(const QString& path);
    bool turnPageByWheel(int delta);
    void fitToScreen();
    void applyZoom();
    void setFactor(double zoom);
    void refresh();

    std::vector<ExportFilter> filters_;
    Dialogs& dialogs_;
    RecentFile ownRecent_;
    RecentFile* recent_ = &ownRecent_;
    report::ReportContent content_;
    report::ReportLayout layout_;
    std::size_t page_ = 0;
    ZoomMode zoomMode_ = ZoomMode::PageWidth;
    double factor_ = 1.0;
    int wheelAtEdge_ = 0;

    std::unique_ptr<QPrinter> printer_; // while a print runs; outlives the job, which uses it
    BackgroundJob job_;
    QString jobDoneMessage_;
    QString jobCancelledMessage_;
    bool closeWhenJobEnds_ = false;

    QScrollArea* scroll_ = nullptr;
    PageView* pageView_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QSpinBox* pageField_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QAction* first_ = nullptr;
    QAction* previous_ = nullptr;
    QAction* next_ = nullptr;
    QAction* last_ = nullptr;
    QAction* zoomIn_ = nullptr;
    QAction* zoomOut_ = nullptr;
    QList<QAction*> jobActions_; // those that start a save or print
    QWidget* exportButton_ = nullptr;
};

} // namespace cercles

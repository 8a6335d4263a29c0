#include "reportpreview.h"

#include "report/fontmeasure.h"
#include "report/reportfile.h"
#include "report/reportgeometry.h"
#include "report/reportprinting.h"

#include "engine/error.h"
#include "qtsupport/qtext.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace cercles {

namespace {

constexpr std::array<double, 11> kZoomSteps{0.25, 0.33, 0.5, 0.67, 0.75, 1.0,
                                            1.25, 1.5,  2.0, 3.0,  4.0};

} // namespace

std::optional<report::ReportFormat> resolveSavePath(QString& path, const QString& selectedFilter,
                                                    const std::vector<ExportFilter>& filters)
{
    if (const auto byExtension = report::formatForPath(path.toStdString()))
        return byExtension;
    const auto chosen = std::find_if(filters.begin(), filters.end(), [&](const ExportFilter& f) {
        return f.dialogFilter() == selectedFilter;
    });
    if (chosen == filters.end())
        return std::nullopt;
    path += '.' + chosen->extension;
    return chosen->format;
}

ReportPreview::ReportPreview(std::vector<ExportFilter> filters, QWidget* parent)
    : QMainWindow(parent), filters_(std::move(filters))
{
    setWindowTitle(QStringLiteral("Aperçu avant impression"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the main window ends the program even while a preview is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    QToolBar* bar = addToolBar(QStringLiteral("Aperçu"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    first_ = addAction(bar, QStringLiteral("Première page"),
                       QStringLiteral("Aller à la première page"),
                       QKeySequence(Qt::CTRL | Qt::Key_Home), &ReportPreview::firstPage);
    previous_ = addAction(bar, QStringLiteral("Page précédente"),
                          QStringLiteral("Aller à la page précédente"),
                          QKeySequence(Qt::Key_PageUp), &ReportPreview::previousPage);
    pageLabel_ = new QLabel(bar);
    pageLabel_->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(pageLabel_);
    next_ = addAction(bar, QStringLiteral("Page suivante"),
                      QStringLiteral("Aller à la page suivante"), QKeySequence(Qt::Key_PageDown),
                      &ReportPreview::nextPage);
    last_ = addAction(bar, QStringLiteral("Dernière page"),
                      QStringLiteral("Aller à la dernière page"),
                      QKeySequence(Qt::CTRL | Qt::Key_End), &ReportPreview::lastPage);
    // The navigation buttons show arrows only, so that the whole bar fits a narrow window; their
    // names are in the tooltips.
    const std::pair<QAction*, QStyle::StandardPixmap> arrows[] = {
        {first_, QStyle::SP_MediaSkipBackward},
        {previous_, QStyle::SP_ArrowBack},
        {next_, QStyle::SP_ArrowForward},
        {last_, QStyle::SP_MediaSkipForward}};
    for (const auto& [action, pixmap] : arrows) {
        action->setIcon(style()->standardIcon(pixmap));
        action->setToolTip(action->text() + QStringLiteral(" (") +
                           action->shortcut().toString(QKeySequence::NativeText) + ')');
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    bar->addSeparator();
    zoomOut_ = addAction(bar, QStringLiteral("Zoom arrière"), QStringLiteral("Réduire la page"),
                         QKeySequence::ZoomOut, &ReportPreview::zoomOut);
    zoomLabel_ = new QLabel(bar);
    zoomLabel_->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(zoomLabel_);
    zoomIn_ = addAction(bar, QStringLiteral("Zoom avant"), QStringLiteral("Agrandir la page"),
                        QKeySequence::ZoomIn, &ReportPreview::zoomIn);
    addAction(bar, QStringLiteral("Largeur de page"),
              QStringLiteral("Ajuster la page à la largeur de la fenêtre"), QKeySequence(),
              &ReportPreview::fitPageWidth);
    addAction(bar, QStringLiteral("Page entière"), QStringLiteral("Montrer la page entière"),
              QKeySequence(), &ReportPreview::fitWholePage);
    bar->addSeparator();
    addAction(bar, QStringLiteral("Imprimer…"), QStringLiteral("Imprimer le rapport"),
              QKeySequence::Print, &ReportPreview::print);
    addAction(bar, QStringLiteral("Enregistrer…"),
              QStringLiteral("Enregistrer le rapport ou l'exporter"), QKeySequence::Save,
              &ReportPreview::save);
    addAction(bar, QStringLiteral("Ouvrir…"), QStringLiteral("Ouvrir un rapport enregistré"),
              QKeySequence::Open, &ReportPreview::open);

    auto* exportMenu = new QMenu(QStringLiteral("Exporter"), this);
    for (const ExportFilter& filter : filters_) {
        if (filter.format == report::ReportFormat::Saved)
            continue;
        const ExportFilter* chosen = &filter;
        exportMenu->addAction(filter.description + QStringLiteral("…"), this,
                              [this, chosen] { saveAs(chosen); });
    }
    auto* exportButton = new QToolButton(bar);
    exportButton->setText(QStringLiteral("Exporter"));
    exportButton->setToolTip(QStringLiteral("Exporter le rapport en texte, CSV, HTML ou PDF"));
    exportButton->setMenu(exportMenu);
    exportButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(exportButton);
    bar->addSeparator();
    addAction(bar, QStringLiteral("Fermer"), QStringLiteral("Fermer l'aperçu"),
              QKeySequence(Qt::Key_Escape), &ReportPreview::closePreview);

    scroll_ = new QScrollArea(this);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pageView_ = new PageView(scroll_);
    scroll_->setWidget(pageView_);
    scroll_->viewport()->installEventFilter(this);
    setCentralWidget(scroll_);
    statusBar();

    resize(900, 1000);
    refresh();
}

QAction* ReportPreview::addAction(QToolBar* bar, const QString& text, const QString& tip,
                                  const QKeySequence& key, void (ReportPreview::*slot)())
{
    auto* action = new QAction(text, this);
    action->setToolTip(key.isEmpty() ? tip
                                     : tip + QStringLiteral(" (") +
                                           key.toString(QKeySequence::NativeText) + ')');
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    connect(action, &QAction::triggered, this, slot);
    bar->addAction(action);
    return action;
}

void ReportPreview::setContent(report::ReportContent content)
{
    report::ReportLayout layout = report::layOutReport(content, report::FontMeasure());
    content_ = std::move(content);
    layout_ = std::move(layout);
    page_ = 0;
    refresh();
}

QString ReportPreview::pageText() const
{
    return QStringLiteral("Page %1 / %2").arg(pageCount() == 0 ? 0 : page_ + 1).arg(pageCount());
}

void ReportPreview::goToPage(std::size_t page)
{
    if (pageCount() == 0)
        return;
    page_ = std::min(page, pageCount() - 1);
    refresh();
    scroll_->verticalScrollBar()->setValue(0);
}

void ReportPreview::firstPage() { goToPage(0); }
void ReportPreview::previousPage() { goToPage(page_ == 0 ? 0 : page_ - 1); }
void ReportPreview::nextPage() { goToPage(page_ + 1); }
void ReportPreview::lastPage() { goToPage(pageCount() == 0 ? 0 : pageCount() - 1); }

void ReportPreview::refresh()
{
    pageView_->show(&content_, &layout_, page_);
    pageLabel_->setText(pageText());
    const bool hasPages = pageCount() > 0;
    first_->setEnabled(hasPages && page_ > 0);
    previous_->setEnabled(hasPages && page_ > 0);
    next_->setEnabled(hasPages && page_ + 1 < pageCount());
    last_->setEnabled(hasPages && page_ + 1 < pageCount());
    applyZoom();
}

void ReportPreview::setFactor(double zoom)
{
    zoomMode_ = ZoomMode::Factor;
    factor_ = std::clamp(zoom, kZoomSteps.front(), kZoomSteps.back());
    applyZoom();
}

void ReportPreview::zoomIn()
{
    const double now = zoom();
    const auto step = std::find_if(kZoomSteps.begin(), kZoomSteps.end(),
                                   [now](double z) { return z > now + 1e-6; });
    setFactor(step == kZoomSteps.end() ? kZoomSteps.back() : *step);
}

void ReportPreview::zoomOut()
{
    const double now = zoom();
    const auto step = std::find_if(kZoomSteps.rbegin(), kZoomSteps.rend(),
                                   [now](double z) { return z < now - 1e-6; });
    setFactor(step == kZoomSteps.rend() ? kZoomSteps.front() : *step);
}

void ReportPreview::fitPageWidth()
{
    zoomMode_ = ZoomMode::PageWidth;
    applyZoom();
}

void ReportPreview::fitWholePage()
{
    zoomMode_ = ZoomMode::WholePage;
    applyZoom();
}

void ReportPreview::applyZoom()
{
    double zoom = factor_;
    if (zoomMode_ != ZoomMode::Factor) {
        const QSize atOne = PageView::pixelSize(1.0, pageView_->logicalDpiX());
        const int surround = 2 * PageView::kSurroundPixels;
        // Leave room for a scroll bar so that fitting does not make one appear and reflow.
        const int bar = scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QSize room = scroll_->viewport()->size();
        const double byWidth =
            double(room.width() - surround - bar) / double(atOne.width() - surround);
        const double byHeight =
            double(room.height() - surround) / double(atOne.height() - surround);
        zoom = zoomMode_ == ZoomMode::PageWidth ? byWidth : std::min(byWidth, byHeight);
        zoom = std::clamp(zoom, 0.1, kZoomSteps.back());
    }
    pageView_->setZoom(zoom);
    zoomLabel_->setText(QStringLiteral("%1 %").arg(qRound(zoom * 100)));
    zoomIn_->setEnabled(zoom < kZoomSteps.back() - 1e-6);
    zoomOut_->setEnabled(zoom > kZoomSteps.front() + 1e-6);
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    applyZoom();
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize &&
        zoomMode_ != ZoomMode::Factor)
        applyZoom();
    return QMainWindow::eventFilter(watched, event);
}

void ReportPreview::closePreview()
{
    close();
}

void ReportPreview::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

void ReportPreview::showError(const QString& message)
{
    QMessageBox::critical(
        this, errorTitle_.isEmpty() ? QApplication::applicationDisplayName() : errorTitle_,
        message);
}

bool ReportPreview::saveTo(const QString& path, report::ReportFormat format, QString* error)
{
    try {
        report::writeReport(path.toStdString(), content_, format);
    } catch (const Error& failure) {
        if (error)
            *error = toQString(withClosingPeriod(failure.what()));
        return false;
    }
    statusBar()->showMessage(
        QStringLiteral("Rapport enregistré dans %1").arg(QDir::toNativeSeparators(path)), 5000);
    return true;
}

bool ReportPreview::openFrom(const QString& path, QString* error)
{
    try {
        setContent(report::readReportFile(path.toStdString()));
    } catch (const Error& failure) {
        if (error)
            *error = toQString(withClosingPeriod(failure.what()));
        return false;
    }
    statusBar()->showMessage(
        QStringLiteral("Rapport ouvert : %1").arg(QDir::toNativeSeparators(path)), 5000);
    return true;
}

void ReportPreview::save() { saveAs(nullptr); }

void ReportPreview::saveAs(const ExportFilter* preferred)
{
    QStringList filterTexts;
    for (const ExportFilter& filter : filters_)
        filterTexts << filter.dialogFilter();
    QString selected = preferred ? preferred->dialogFilter()
                                 : (filterTexts.isEmpty() ? QString() : filterTexts.front());
    const QString extension = preferred ? preferred->extension
                                        : (filters_.empty() ? QStringLiteral("rapport")
                                                            : filters_.front().extension);
    const QString title = preferred ? QStringLiteral("Exporter le rapport")
                                    : QStringLiteral("Enregistrer le rapport");
    QString path = QFileDialog::getSaveFileName(
        this, title, QDir::home().filePath(QStringLiteral("rapport.") + extension),
        filterTexts.join(QStringLiteral(";;")), &selected);
    if (path.isEmpty())
        return;

    const QString typed = path;
    const std::optional<report::ReportFormat> format =
        resolveSavePath(path, selected, filters_);
    if (!format)
        return;
    // The dialog asked about the name as typed; an extension added since names another file.
    if (path != typed && QFileInfo::exists(path) &&
        QMessageBox::question(this, title,
                              QStringLiteral("Le fichier « %1 » existe déjà.\nVoulez-vous le remplacer ?")
                                  .arg(QFileInfo(path).fileName())) != QMessageBox::Yes)
        return;
    QString error;
    if (!saveTo(path, *format, &error))
        showError(error);
}

void ReportPreview::open()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Ouvrir un rapport"), QDir::homePath(),
        QStringLiteral("Rapport Cercles (*.") +
            toQString(report::kReportFileExtension) +
            QStringLiteral(");;Tous les fichiers (*)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!openFrom(path, &error))
        showError(error);
}

void ReportPreview::print()
{
    if (pageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Cercles"));
    printer.setFullPage(true);
    printer.setCopyCount(1);
    printer.setDuplex(QPrinter::DuplexNone);
    printer.setPaperSource(QPrinter::Auto);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setFromTo(1, static_cast<int>(pageCount()));

    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimer le rapport"));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCurrentPage |
                      QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintCollateCopies);
    dialog.setMinMax(1, static_cast<int>(pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return;

    std::size_t first = 0;
    std::size_t last = pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = static_cast<std::size_t>(printer.fromPage() - 1);
        last = static_cast<std::size_t>(std::max(printer.fromPage(), printer.toPage()) - 1);
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        first = last = page_;
    }
    // Where the printing system cannot make the copies itself, they are printed here.
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    try {
        report::paintReport(printer, content_, layout_, first, last, copies);
    } catch (const Error& failure) {
        showError(toQString(withClosingPeriod(failure.what())));
        return;
    }
    statusBar()->showMessage(QStringLiteral("Rapport envoyé à l'impression"), 5000);
}

} // namespace cercles

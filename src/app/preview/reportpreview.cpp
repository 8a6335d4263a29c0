/*
 * Shows a report page by page, with actions to turn pages, zoom, print, save, export and open.
 * refresh() brings the page view, the labels, the page field and the buttons in line with page_,
 * the layout and the state of the job, and ends in applyZoom(), which works out the zoom from the
 * current mode. Saves and prints from the toolbar go through startJob() to a background job that
 * reads its own copy of the content, and come back through jobDone(). Toolbar actions run inside
 * guarded().
 */
#include "reportpreview.h"

#include "app/dialogs.h"
#include "app/replacequestion.h"

#include "report/fontmeasure.h"
#include "report/reportfile.h"
#include "report/reportgeometry.h"
#include "report/reportprinting.h"

#include "engine/error.h"
#include "engine/errormessage.h"
#include "engine/messages.h"
#include "engine/numbertext.h"
#include "qtsupport/qtext.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>

namespace cercles {

namespace {

// Must stay in ascending order: zoomIn() and zoomOut() search it for the next step, and its ends
// are the limits of setFactor().
constexpr std::array<double, 11> kZoomSteps{0.25, 0.33, 0.5, 0.67, 0.75, 1.0,
                                            1.25, 1.5,  2.0, 3.0,  4.0};
// One notch of a mouse wheel; a touchpad sends smaller steps.
constexpr int kWheelNotch = 120;

const QString kTitle = QStringLiteral("Aperçu avant impression");

// What an exception says, as the error box shows it.
QString messageOf(const std::function<void()>& body)
{
    try {
        body();
        // An empty text means that the body ran without throwing; saveTo() and openFrom() take it
        // as success.
        return {};
    } catch (...) {
        return QString::fromStdString(userMessage(std::current_exception()));
    }
}

// The status bar's word once a report is saved.
QString savedIn(const QString& path)
{
    return QStringLiteral("Rapport enregistré dans %1").arg(QDir::toNativeSeparators(path));
}

// The label as wide as it is with its widest text, so that what follows it on the bar stays in
// place whatever it shows.
void fixWidthFor(QLabel* label, const QString& widest)
{
    // The label measures the widest text itself, so that its font and margins count; the text it
    // showed is put back afterwards.
    const QString shown = label->text();
    label->setText(widest);
    label->setFixedWidth(label->sizeHint().width());
    label->setText(shown);
}

// Gives a background job its own content, so that opening another report meanwhile cannot change
// what is being written. It copies member by member: a member added to ReportContent must be added
// here too, or saves and prints would go without it.
report::ReportContent copyOf(const report::ReportContent& content)
{
    report::ReportContent copy;
    copy.labels = content.labels;
    report::copyLines(copy.rings, content.rings);
    report::copyLines(copy.coordinates, content.coordinates);
    return copy;
}

} // namespace

// A known extension in the path wins over the filter selected, and the path stays as typed.
// Otherwise the filter decides and its extension is appended: "rapport" with a "csv" filter
// becomes "rapport.csv". When neither gives a format the result is empty and the path is
// unchanged.
std::optional<report::ReportFormat> resolveSavePath(QString& path, const QString& selectedFilter,
                                                    const std::vector<ExportFilter>& filters)
{
    if (const auto byExtension = report::formatForPath(path.toStdString()))
        return byExtension;
    const auto chosen = std::find_if(filters.begin(), filters.end(), [&](const ExportFilter& f) {
        // The filter is recognised by its full text, so the dialog must be given the same
        // dialogFilter() strings, as saveAs() does.
        return f.dialogFilter() == selectedFilter;
    });
    if (chosen == filters.end())
        return std::nullopt;
    path += '.' + chosen->extension;
    return chosen->format;
}

ReportPreview::ReportPreview(std::vector<ExportFilter> filters, Dialogs& dialogs,
                             QWidget* parent)
    : QMainWindow(parent), filters_(std::move(filters)), dialogs_(dialogs)
{
    setWindowTitle(kTitle);
    // The window is deleted once closed, so it must be created with new, and its owner must drop
    // its pointer by then.
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the main window ends the program even while a preview is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    QToolBar* bar = addToolBar(QStringLiteral("Aperçu"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The three calls fix the order on the bar, and come before refresh(), which uses the labels,
    // the field and the actions they create.
    addPageActions(bar);
    addZoomActions(bar);
    addFileActions(bar);

    scroll_ = new QScrollArea(this);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pageView_ = new PageView(scroll_);
    scroll_->setWidget(pageView_);
    // The viewport receives the wheel and resize events; the filter sees them before the scroll
    // area does, so that it can turn pages or zoom instead of scrolling.
    scroll_->viewport()->installEventFilter(this);
    setCentralWidget(scroll_);
    scroll_->setFocus();
    statusBar();

    connect(&job_, &BackgroundJob::finished, this, &ReportPreview::jobDone);

    // The size wished for; fitToScreen() then cuts it down to what the screen offers.
    resize(900, 1000);
    fitToScreen();
    refresh();
}

void ReportPreview::addPageActions(QToolBar* bar)
{
    first_ = addAction(bar, QStringLiteral("Première page"),
                       QStringLiteral("Aller à la première page"),
                       {QKeySequence(Qt::CTRL | Qt::Key_Home), QKeySequence(Qt::Key_Home)},
                       &ReportPreview::firstPage);
    previous_ = addAction(bar, QStringLiteral("Page précédente"),
                          QStringLiteral("Aller à la page précédente"),
                          {QKeySequence(Qt::Key_PageUp)}, &ReportPreview::previousPage);
    pageLabel_ = new QLabel(bar);
    pageLabel_->setContentsMargins(8, 0, 4, 0);
    pageLabel_->setAlignment(Qt::AlignCenter);
    bar->addWidget(pageLabel_);
    pageField_ = new QSpinBox(bar);
    pageField_->setObjectName(QStringLiteral("pageField"));
    pageField_->setToolTip(QStringLiteral("Aller à la page (numéro puis Entrée)"));
    pageField_->setAccessibleName(QStringLiteral("Aller à la page"));
    pageField_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The value changes only once the number is complete: typing 12 does not pass through page 1.
    pageField_->setKeyboardTracking(false);
    pageField_->setAlignment(Qt::AlignRight);
    // Reached by a click only, and left once the number is entered, so that Home, End and the
    // page keys keep turning pages.
    pageField_->setFocusPolicy(Qt::ClickFocus);
    connect(pageField_, &QSpinBox::valueChanged, this, [this](int value) {
        // The field counts from 1 and page_ from 0, so entering 5 asks for goToPage(4). The value
        // 0, shown when there are no pages, and the page already on show are ignored.
        if (value >= 1 && static_cast<std::size_t>(value) != page_ + 1)
            guarded([&] { goToPage(static_cast<std::size_t>(value - 1)); });
    });
    bar->addWidget(pageField_);
    connect(pageField_, &QSpinBox::editingFinished, this, [this] {
        // The signal also comes when the field loses the focus; whatever has taken it by then must
        // keep it.
        if (pageField_->hasFocus())
            scroll_->setFocus();
    });
    next_ = addAction(bar, QStringLiteral("Page suivante"),
                      QStringLiteral("Aller à la page suivante"), {QKeySequence(Qt::Key_PageDown)},
                      &ReportPreview::nextPage);
    last_ = addAction(bar, QStringLiteral("Dernière page"),
                      QStringLiteral("Aller à la dernière page"),
                      {QKeySequence(Qt::CTRL | Qt::Key_End), QKeySequence(Qt::Key_End)},
                      &ReportPreview::lastPage);
    // The navigation buttons show arrows only, so that the whole bar fits a narrow window; their
    // names are in the tooltips.
    const std::pair<QAction*, QStyle::StandardPixmap> arrows[] = {
        {first_, QStyle::SP_MediaSkipBackward},
        {previous_, QStyle::SP_ArrowBack},
        {next_, QStyle::SP_ArrowForward},
        {last_, QStyle::SP_MediaSkipForward}};
    for (const auto& [action, pixmap] : arrows) {
        action->setIcon(style()->standardIcon(pixmap));
        // Replaces the tooltip that addAction() made, so that an arrow without text still tells
        // its name and its first shortcut.
        action->setToolTip(action->text() + QStringLiteral(" (") +
                           action->shortcut().toString(QKeySequence::NativeText) + ')');
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

void ReportPreview::addZoomActions(QToolBar* bar)
{
    bar->addSeparator();
    zoomOut_ = addAction(bar, QStringLiteral("Zoom arrière"), QStringLiteral("Réduire la page"),
                         {QKeySequence(QKeySequence::ZoomOut)}, &ReportPreview::zoomOut);
    zoomLabel_ = new QLabel(bar);
    zoomLabel_->setContentsMargins(8, 0, 8, 0);
    zoomLabel_->setAlignment(Qt::AlignCenter);
    // Fixed at the width of the largest zoom, 400 %, so that the button after it does not move
    // while zooming.
    fixWidthFor(zoomLabel_, QStringLiteral("%1 %").arg(qRound(kZoomSteps.back() * 100)));
    bar->addWidget(zoomLabel_);
    zoomIn_ = addAction(bar, QStringLiteral("Zoom avant"), QStringLiteral("Agrandir la page"),
                        {QKeySequence(QKeySequence::ZoomIn)}, &ReportPreview::zoomIn);
    addAction(bar, QStringLiteral("Largeur de page"),
              QStringLiteral("Ajuster la page à la largeur de la fenêtre"), {},
              &ReportPreview::fitPageWidth);
    addAction(bar, QStringLiteral("Page entière"), QStringLiteral("Montrer la page entière"), {},
              &ReportPreview::fitWholePage);
}

void ReportPreview::addFileActions(QToolBar* bar)
{
    bar->addSeparator();
    // The actions in jobActions_ and the export button are disabled by refresh() while a job runs.
    // Opening stays possible, since the job works on its own copy.
    jobActions_ << addAction(bar, QStringLiteral("Imprimer…"),
                             QStringLiteral("Imprimer le rapport"),
                             {QKeySequence(QKeySequence::Print)}, &ReportPreview::print);
    jobActions_ << addAction(bar, QStringLiteral("Enregistrer…"),
                             QStringLiteral("Enregistrer le rapport ou l'exporter"),
                             {QKeySequence(QKeySequence::Save)}, &ReportPreview::save);
    addAction(bar, QStringLiteral("Ouvrir…"), QStringLiteral("Ouvrir un rapport enregistré"),
              {QKeySequence(QKeySequence::Open)}, &ReportPreview::open);

    auto* exportMenu = new QMenu(QStringLiteral("Exporter"), this);
    for (const ExportFilter& filter : filters_) {
        // The program's own format is not an export; the save action offers it.
        if (filter.format == report::ReportFormat::Saved)
            continue;
        // Points into filters_, which therefore must not be changed once the menu is built.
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
    exportButton_ = exportButton;
    bar->addSeparator();
    addAction(bar, QStringLiteral("Fermer"), QStringLiteral("Fermer l'aperçu"),
              {QKeySequence(Qt::Key_Escape)}, &ReportPreview::closePreview);

}

ReportPreview::~ReportPreview() = default;

// Creates an action that runs its slot inside guarded(). Every key in the list works anywhere in
// the window, but the tooltip names only the first; without keys it is the tip alone.
QAction* ReportPreview::addAction(QToolBar* bar, const QString& text, const QString& tip,
                                  const QList<QKeySequence>& keys, void (ReportPreview::*slot)())
{
    auto* action = new QAction(text, this);
    action->setToolTip(keys.isEmpty() ? tip
                                      : tip + QStringLiteral(" (") +
                                            keys.front().toString(QKeySequence::NativeText) +
                                            ')');
    if (!keys.isEmpty()) {
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    connect(action, &QAction::triggered, this, [this, slot] { guarded([&] { (this->*slot)(); }); });
    bar->addAction(action);
    return action;
}

void ReportPreview::guarded(const std::function<void()>& body)
{
    showingErrors(dialogs_, this, body);
}

void ReportPreview::fitToScreen()
{
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    // Room for the title bar and the frame, which the window system adds around the size.
    const QRect room = screen->availableGeometry().adjusted(0, 0, -16, -48);
    // On a free area of 1366 × 768 the room is 1350 × 720: a window of 900 × 1000 keeps its width
    // and is cut to a height of 720.
    const QSize size = this->size().boundedTo(room.size());
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, room));
}

void ReportPreview::setContent(report::ReportContent content)
{
    // Laid out before the members are touched, so that an error here leaves the report on show as
    // it was. Content and layout are then replaced together, as the page view draws from both.
    report::ReportLayout layout = report::layOutReport(content, report::FontMeasure());
    content_ = std::move(content);
    layout_ = std::move(layout);
    page_ = 0;
    // Drops the name of a file opened earlier; openFrom() sets the new one after this call.
    setWindowTitle(kTitle);
    refresh();
}

QString ReportPreview::pageText() const
{
    const auto grouped = [](std::size_t n) {
        return toQString(groupedIntegerText(static_cast<std::int64_t>(n)));
    };
    // The first of 12 pages reads "Page 1 / 12", and a report without pages "Page 0 / 0".
    return QStringLiteral("Page %1 / %2")
        .arg(grouped(pageCount() == 0 ? 0 : page_ + 1), grouped(pageCount()));
}

void ReportPreview::goToPage(std::size_t page)
{
    if (pageCount() == 0)
        return;
    // A page past the end becomes the last one, so nextPage() needs no test of its own: on the
    // last of 12 pages it asks for 12 and gets 11.
    page_ = std::min(page, pageCount() - 1);
    // A wheel movement begun on the old page must not count towards leaving the new one.
    wheelAtEdge_ = 0;
    refresh();
    scroll_->verticalScrollBar()->setValue(0);
}

void ReportPreview::firstPage() { goToPage(0); }
// Page numbers are unsigned: 0 - 1 would wrap to a huge number, which goToPage() would turn into
// the last page.
void ReportPreview::previousPage() { goToPage(page_ == 0 ? 0 : page_ - 1); }
void ReportPreview::nextPage() { goToPage(page_ + 1); }
void ReportPreview::lastPage() { goToPage(pageCount() == 0 ? 0 : pageCount() - 1); }

void ReportPreview::refresh()
{
    pageView_->show(&content_, &layout_, page_);
    pageLabel_->setText(pageText());
    const QString widest = toQString(groupedIntegerText(static_cast<std::int64_t>(pageCount())));
    // Room for the last page's number in both places, the widest this report can show; arg()
    // replaces both markers.
    fixWidthFor(pageLabel_, QStringLiteral("Page %1 / %1").arg(widest));
    const bool hasPages = pageCount() > 0;
    {
        // Setting the range and the value would otherwise emit valueChanged and lead back through
        // goToPage() into this method.
        const QSignalBlocker quiet(pageField_);
        // The field holds an int, so the count is capped at a value that fits one.
        const int count = static_cast<int>(std::min<std::size_t>(pageCount(), 1'000'000'000));
        pageField_->setRange(hasPages ? 1 : 0, count);
        pageField_->setValue(hasPages ? static_cast<int>(page_ + 1) : 0);
        pageField_->setEnabled(pageCount() > 1);
        // Room for the largest number, one more digit and 12 pixels: 250 pages are measured as
        // "2500".
        pageField_->setFixedWidth(pageField_->fontMetrics().horizontalAdvance(
                                      QString::number(count) + QStringLiteral("0")) +
                                  12);
    }
    first_->setEnabled(hasPages && page_ > 0);
    previous_->setEnabled(hasPages && page_ > 0);
    next_->setEnabled(hasPages && page_ + 1 < pageCount());
    last_->setEnabled(hasPages && page_ + 1 < pageCount());
    for (QAction* action : jobActions_)
        action->setEnabled(!busy());
    exportButton_->setEnabled(!busy());
    applyZoom();
}

void ReportPreview::setFactor(double zoom)
{
    // Choosing a factor leaves the fitted modes, so resizing the window no longer changes the
    // zoom.
    zoomMode_ = ZoomMode::Factor;
    factor_ = std::clamp(zoom, kZoomSteps.front(), kZoomSteps.back());
    applyZoom();
}

void ReportPreview::zoomIn()
{
    const double now = zoom();
    // Finds the first step above the current zoom: a fitted 0.82 goes to 1.0, and 1.0 to 1.25. The
    // small margin keeps a zoom that already stands on a step from finding that same step again.
    const auto step = std::find_if(kZoomSteps.begin(), kZoomSteps.end(),
                                   [now](double z) { return z > now + 1e-6; });
    setFactor(step == kZoomSteps.end() ? kZoomSteps.back() : *step);
}

void ReportPreview::zoomOut()
{
    const double now = zoom();
    // The same search from the largest step down: 0.82 goes to 0.75.
    const auto step = std::find_if(kZoomSteps.rbegin(), kZoomSteps.rend(),
                                   [now](double z) { return z < now - 1e-6; });
    setFactor(step == kZoomSteps.rend() ? kZoomSteps.front() : *step);
}

void ReportPreview::fitPageWidth()
{
    // The mode is kept rather than a number, so that applyZoom() works out the fit again each time
    // the window changes size.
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
        // The surround keeps its size at every zoom, so it is taken off both the room and the page
        // before they are divided. With a page 818 pixels wide at zoom 1, a viewport of 900 and a
        // scroll bar of 16, the width gives 860 / 794, shown as 108 %.
        const QSize atOne = PageView::pixelSize(1.0, pageView_->logicalDpiX());
        const int surround = 2 * PageView::kSurroundPixels;
        // Leave room for a scroll bar so that fitting does not make one appear and reflow.
        const int bar = scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QSize room = scroll_->viewport()->size();
        const double byWidth =
            double(room.width() - surround - bar) / double(atOne.width() - surround);
        const double byHeight =
            double(room.height() - surround) / double(atOne.height() - surround);
        // A whole page must fit both ways, so the smaller ratio decides.
        zoom = zoomMode_ == ZoomMode::PageWidth ? byWidth : std::min(byWidth, byHeight);
        // A fit may go below the smallest step, down to 0.1; the bound also keeps the zoom
        // positive when the viewport is smaller than the surround.
        zoom = std::clamp(zoom, 0.1, kZoomSteps.back());
    }
    pageView_->setZoom(zoom);
    zoomLabel_->setText(QStringLiteral("%1 %").arg(qRound(zoom * 100)));
    // The same margin as in the step searches, so that a button is off once no further step lies
    // in its direction.
    zoomIn_->setEnabled(zoom < kZoomSteps.back() - 1e-6);
    zoomOut_->setEnabled(zoom > kZoomSteps.front() + 1e-6);
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    applyZoom();
}

// Scrolling on past the bottom of a page turns to the next one, and back past its top to the
// previous one; a whole notch of the wheel is needed at the edge, so that a touchpad's glide
// does not run through the pages.
bool ReportPreview::turnPageByWheel(int delta)
{
    QScrollBar* bar = scroll_->verticalScrollBar();
    const bool down = delta < 0;
    // When the page fits the viewport the bar's minimum and maximum are equal, so both edges hold
    // at once and the wheel turns pages either way.
    const bool atEdge = down ? bar->value() >= bar->maximum() : bar->value() <= bar->minimum();
    const bool canTurn = down ? page_ + 1 < pageCount() : page_ > 0;
    if (!atEdge || !canTurn) {
        // Scrolling inside the page, or having no page to turn to, discards what was gathered at
        // the edge. Returning false lets the scroll area handle the event.
        wheelAtEdge_ = 0;
        return false;
    }
    // Small steps add up: three touchpad moves of -40 make -120 and turn to the next page. The
    // first two are reported as handled although nothing moves yet.
    wheelAtEdge_ += delta;
    if (std::abs(wheelAtEdge_) < kWheelNotch)
        return true;
    if (down) {
        nextPage();
    } else {
        previousPage();
        // goToPage() has put the view at the top; going backwards, reading carries on from the
        // bottom of the previous page.
        bar->setValue(bar->maximum());
    }
    return true;
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scroll_->viewport()) {
        // Catches changes of the viewport alone, which resizeEvent() does not see, such as a
        // scroll bar appearing.
        if (event->type() == QEvent::Resize && zoomMode_ != ZoomMode::Factor)
            applyZoom();
        if (event->type() == QEvent::Wheel) {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            const int delta = wheel->angleDelta().y();
            if (wheel->modifiers() & Qt::ControlModifier) {
                if (delta != 0)
                    guarded([&] { delta > 0 ? zoomIn() : zoomOut(); });
                // Taken even when the vertical movement is zero, so that the page never scrolls
                // while Ctrl is held.
                return true;
            }
            // Stays false when turning the page fails, and the event then goes on to the scroll
            // area.
            bool turned = false;
            if (delta != 0)
                guarded([&] { turned = turnPageByWheel(delta); });
            if (turned)
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void ReportPreview::closePreview()
{
    // Goes through closeEvent(), which may put the closing off. The wrapper is needed because
    // addAction() takes slots that return nothing, while close() returns a bool.
    close();
}

void ReportPreview::closeEvent(QCloseEvent* event)
{
    // A running save or print is cancelled first; the window closes once it has stopped, so
    // that no half-written file replaces the old one.
    if (job_.running()) {
        job_.stop();
        // jobDone() reads this flag and calls close() again; by then the job is no longer running
        // and the closing goes through.
        closeWhenJobEnds_ = true;
        statusBar()->showMessage(QStringLiteral("Annulation…"));
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // closed() is emitted only for a closing that really happens, not for one put off above.
    if (event->isAccepted())
        emit closed();
}

void ReportPreview::rememberFile(const QString& path)
{
    const QFileInfo file(path);
    recent_->folder = file.absolutePath();
    // Cuts only the last extension: "essai.v2.csv" is remembered as "essai.v2", to which the next
    // dialog adds its own.
    recent_->baseName = file.completeBaseName();
}

// Writes on the calling thread, straight from content_, and returns only once the file is done or
// has failed; startSave() is the way that keeps the window responsive. No box is shown: a failure
// comes back as false, with its message in `error` unless that is null. On success `error` is
// emptied.
bool ReportPreview::saveTo(const QString& path, report::ReportFormat format, QString* error)
{
    const QString failure = messageOf([&] {
        report::writeReport(path.toStdString(), content_, format);
        statusBar()->showMessage(
            savedIn(path),
            5000);
    });
    if (error)
        *error = failure;
    return failure.isEmpty();
}

bool ReportPreview::openFrom(const QString& path, QString* error)
{
    const QString failure = messageOf([&] {
        // The file is read before setContent() is entered, so one that cannot be read leaves the
        // current report, title and remembered file alone. The title is set afterwards because
        // setContent() resets it.
        setContent(report::readReportFile(path.toStdString()));
        setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" – ") + kTitle);
        rememberFile(path);
        statusBar()->showMessage(
            QStringLiteral("Rapport ouvert : %1").arg(QDir::toNativeSeparators(path)), 5000);
    });
    if (error)
        *error = failure;
    return failure.isEmpty();
}

void ReportPreview::save() { saveAs(nullptr); }

void ReportPreview::saveAs(const ExportFilter* preferred)
{
    guarded([&] {
        if (busy() || filters_.empty())
            return;
        // A null `preferred` means the plain save, which proposes the first filter. An export
        // proposes its own, but the dialog still offers all of them.
        const ExportFilter& proposed = preferred ? *preferred : filters_.front();
        FileQuestion question;
        question.title = preferred ? QStringLiteral("Exporter le rapport")
                                   : QStringLiteral("Enregistrer le rapport");
        question.folder = recent_->folder.isEmpty() ? QDir::homePath() : recent_->folder;
        question.name = (recent_->baseName.isEmpty() ? QStringLiteral("rapport")
                                                     : recent_->baseName) +
                        '.' + proposed.extension;
        for (const ExportFilter& filter : filters_)
            question.filters << filter.dialogFilter();
        question.selectedFilter = proposed.dialogFilter();

        // Goes round again only after a refusal to replace a file; every other case returns.
        for (;;) {
            const std::optional<FileChoice> choice = dialogs_.askSaveFile(this, question);
            if (!choice || choice->path.isEmpty())
                return;
            // A copy, since resolveSavePath() may append an extension. After a refusal the dialog
            // starts again from choice->path, the name as it was first given.
            QString path = choice->path;
            const std::optional<report::ReportFormat> format =
                resolveSavePath(path, choice->filter, filters_);
            if (!format)
                return;
            // Asked once the extension is known, as every save asks. "Non" goes back to the
            // dialog.
            if (!mayReplace(dialogs_, this, question.title, path)) {
                question.folder = QFileInfo(choice->path).absolutePath();
                question.name = QFileInfo(choice->path).fileName();
                question.selectedFilter = choice->filter;
                continue;
            }
            // Remembered before the work starts, so that a save cancelled or failed later still
            // proposes this name next time.
            rememberFile(path);
            startSave(path, *format);
            return;
        }
    });
}

void ReportPreview::open()
{
    guarded([&] {
        const QString extension = toQString(report::kReportFileExtension);
        FileQuestion question;
        question.title = QStringLiteral("Ouvrir un rapport");
        question.folder = recent_->folder.isEmpty() ? QDir::homePath() : recent_->folder;
        if (!recent_->baseName.isEmpty())
            question.name = recent_->baseName + '.' + extension;
        question.filters << QStringLiteral("Rapport Cercles (*.") + extension + ')'
                         << QStringLiteral("Tous les fichiers (*)");
        question.selectedFilter = question.filters.front();
        const std::optional<FileChoice> choice = dialogs_.askOpenFile(this, question);
        if (!choice || choice->path.isEmpty())
            return;
        QString error;
        // openFrom() hands its error back as text instead of throwing, so guarded() would not see
        // it and the box is shown here.
        if (!openFrom(choice->path, &error))
            dialogs_.showError(this, QString::fromUtf8(kApplicationTitle), error);
    });
}

// Returns false when a job is already running. True only means that the save has begun; how it
// ended is told by jobFinished().
bool ReportPreview::startSave(const QString& path, report::ReportFormat format)
{
    if (busy())
        return false;
    // std::function may copy the work it holds; the shared pointer makes those copies share one
    // content instead of repeating it.
    const auto copy = std::make_shared<const report::ReportContent>(copyOf(content_));
    const std::string target = path.toStdString();
    // Both messages are prepared now, while the file name is at hand; reportJobOutcome() shows the
    // one that fits.
    jobDoneMessage_ =
        savedIn(path);
    jobCancelledMessage_ = QStringLiteral("Enregistrement annulé : « %1 » n'a pas été modifié")
                               .arg(QFileInfo(path).fileName());
    startJob(
        [copy, target, format](const report::ReportProgress& progress) {
            return report::writeReport(target, *copy, format, progress);
        },
        QStringLiteral("Enregistrement du rapport"),
        QStringLiteral("Enregistrement de « %1 »…").arg(QFileInfo(path).fileName()));
    return true;
}

void ReportPreview::startJob(BackgroundJob::PagedWork work, const QString& title,
                             const QString& label)
{
    // A wish to close belongs to the job during which it was made, so it must not carry over to a
    // new one.
    closeWhenJobEnds_ = false;
    job_.start(std::move(work), dialogs_.showProgress(this, title, label));
    // Comes after the start, so that the buttons are updated with the job already running.
    refresh();
}

void ReportPreview::jobDone(BackgroundJob::Outcome outcome, const QString& error)
{
    // The worker painted on this printer through a bare pointer, so it may be destroyed only now
    // that the work is over.
    printer_.reset();
    guarded([&] { reportJobOutcome(outcome, error); });
    emit jobFinished(outcome);
    // Comes last: closing deletes this window, so the outcome must have been shown and signalled
    // before.
    if (closeWhenJobEnds_)
        close();
}

void ReportPreview::reportJobOutcome(BackgroundJob::Outcome outcome, const QString& error)
{
    // Brings back the buttons that were disabled for the job.
    refresh();
    switch (outcome) {
    case BackgroundJob::Outcome::Completed:
        statusBar()->showMessage(jobDoneMessage_, 5000);
        break;
    case BackgroundJob::Outcome::Cancelled:
        statusBar()->showMessage(jobCancelledMessage_, 5000);
        break;
    case BackgroundJob::Outcome::Failed:
        statusBar()->clearMessage();
        // No box when the window is about to close, as it would hold the closing up.
        if (!closeWhenJobEnds_)
            dialogs_.showError(this, QString::fromUtf8(kApplicationTitle), error);
        break;
    }
}

void ReportPreview::print()
{
    guarded([&] { printWithDialog(); });
    // No job was started, because the dialog was cancelled or an error came up, so jobDone() will
    // not release the printer. While a job runs it must stay.
    if (!busy())
        printer_.reset();
}

void ReportPreview::printWithDialog()
{
    if (pageCount() == 0 || busy())
        return;
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *printer_;
    printer.setDocName(QStringLiteral("Cercles"));
    // With the full page and no margins, positions are measured from the sheet's own corner, not
    // from the printable area.
    printer.setFullPage(true);
    printer.setCopyCount(1);
    printer.setDuplex(QPrinter::DuplexNone);
    printer.setPaperSource(QPrinter::Auto);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setFromTo(1, static_cast<int>(pageCount()));
    if (!dialogs_.askPrintSettings(this, printer, static_cast<int>(pageCount())))
        return;

    std::size_t first = 0;
    std::size_t last = pageCount() - 1;
    // The printer counts pages from 1 and the report from 0: 3 to 5 becomes 2 to 4. An end before
    // the start prints the start page alone, so 4 to 2 gives 3 to 3. A start of 0 means that no
    // range is set and keeps all pages.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = static_cast<std::size_t>(printer.fromPage() - 1);
        last = static_cast<std::size_t>(std::max(printer.fromPage(), printer.toPage()) - 1);
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        first = last = page_;
    }
    // Where the printing system cannot make the copies itself, they are printed here.
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    const auto content = std::make_shared<const report::ReportContent>(copyOf(content_));
    // Copied along with the content, since opening another report replaces both while the print is
    // running.
    const auto layout = std::make_shared<const report::ReportLayout>(layout_);
    // The work does not own the printer; print() and jobDone() keep printer_ in place until it has
    // ended.
    QPrinter* device = printer_.get();
    jobDoneMessage_ = QStringLiteral("Rapport envoyé à l'impression");
    jobCancelledMessage_ = QStringLiteral("Impression annulée");
    startJob(
        [device, content, layout, first, last, copies](const report::ReportProgress& progress) {
            return report::paintReport(*device, *content, *layout, first, last, copies,
                                       progress);
        },
        QStringLiteral("Impression du rapport"), QStringLiteral("Impression…"));
}

} // namespace cercles

/*
 * Searches for the layout with the most holes on a plate, then shows it and offers it for export.
 * startSearch reads and locks the fields and hands the search to a background job; a timer polls
 * the progress both sides share, and searchDone collects the layout and passes it to showLayout.
 * Editing the plate afterwards marks the result stale, which blocks the exports until a new search
 * or an adopted smallest plate. The flags searching_ and stale_, together with result_, decide
 * what may be drawn, edited or exported.
 */
#include "mostholeswindow.h"

#include "coordinatemodel.h"
#include "lengthcheck.h"
#include "platefeaturesfields.h"
#include "searchdrawing.h"
#include "smallestplatepanel.h"

#include "app/dialogs.h"
#include "app/exportchoices.h"
#include "app/statusnote.h"

#include "engine/error.h"
#include "engine/linestore.h"
#include "engine/messages.h"
#include "engine/numbertext.h"
#include "engine/tablefile.h"
#include "qtsupport/qtext.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>

namespace cercles {

namespace {

// The bar counts in thousandths. While a search runs tick stops at 999, so that 1000 is reached
// only when searchDone has a layout.
constexpr int kProgressSteps = 1000;
// The status line and the bar move at least this often while a search runs, even while the
// search itself has nothing new to say.
constexpr int kTickMs = 100;

const QString kGeometryKey = QStringLiteral("searchWindow/geometry");
const QString kSecondsKey = QStringLiteral("searchWindow/seconds");

const QString kNothingFits = QStringLiteral("Aucun trou ne tient sur cette plaque");

} // namespace

// What the search's thread and the window share: the search's latest progress, and its layout
// once it is over. The window may be gone before the search ends; this is not.
struct MostHolesWindow::SharedRun {
    // Guards both fields below: the search's thread writes them, tick copies the progress and
    // searchDone moves the layout out.
    std::mutex mutex;
    std::optional<packing::SearchProgress> latest;
    std::optional<SearchedLayout> layout;
};

// The order of the steps counts. createLengthFields must come first, since the connections below
// and createSmallestPlatePanel use the fields and the duration box it makes; createExports must
// precede connectChoices and updateExports; and restoreSettings needs the duration box to exist.
MostHolesWindow::MostHolesWindow(Dialogs& dialogs, ExportChoices& choices,
                                 QString decimalSeparator, std::function<Colour()> holeColour,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), choices_(choices),
      decimalSeparator_(std::move(decimalSeparator)), holeColour_(std::move(holeColour)),
      search_([](const SearchTexts& texts, const packing::SearchLimits& limits,
                 const Progress& progress, const std::atomic<bool>* stop) {
          // Held in search_ as a callable that startSearch copies into the job, so that the
          // search's thread needs nothing from the window to run it.
          return searchMostHoles(texts, limits, progress, stop);
      }),
      fileExports_(dialogs, choices)
{
    setObjectName(QStringLiteral("mostHolesWindow"));
    setWindowTitle(QStringLiteral("Le plus de trous"));
    // Closing the main window still ends the program with this one open.
    setAttribute(Qt::WA_QuitOnClose, false);
    model_.problem = messages::kNoRunYet;

    auto* column = new QWidget(this);
    column->setMinimumWidth(300);
    column->setMaximumWidth(420);
    auto* left = new QVBoxLayout(column);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(createLengthFields());
    fieldGroups_ = new QVBoxLayout;
    left->addLayout(fieldGroups_);
    features_ = new PlateFeaturesFields(column);
    addFieldGroup(features_);
    // Qt calls slots in the order they were connected, and this order is needed: markStale must
    // run before showPlate, which returns at once while a result is still fresh. The other way
    // round, the first edit after a search would leave the old layout drawn.
    connect(features_, &PlateFeaturesFields::changed, this, &MostHolesWindow::markStale);
    connect(features_, &PlateFeaturesFields::changed, this, &MostHolesWindow::showPlate);
    // The same order holds for the lengths: createLengthFields has already connected their
    // textEdited to markStale, so showPlate comes second here too.
    for (QLineEdit* edit : {outer_, hole_, gap_})
        connect(edit, &QLineEdit::textEdited, this, &MostHolesWindow::showPlate);
    left->addWidget(createSearchControls());
    // Above the exports, which serve its plate too once put into D.
    left->addWidget(createSmallestPlatePanel());
    left->addWidget(createExports());
    left->addStretch();

    QSplitter* panes = createPanes();

    note_ = new StatusNote(this);
    // Scrolled rather than squashed when the window is made short, so that every control keeps
    // its size whatever notice the column shows.
    auto* columnArea = new QScrollArea(this);
    columnArea->setWidget(column);
    columnArea->setWidgetResizable(true);
    columnArea->setFrameShape(QFrame::NoFrame);
    columnArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both limits grow by the width of a scroll bar, so that the column keeps its own 300 to 420
    // pixels when the vertical bar appears; with horizontal scrolling off, whatever did not fit
    // would be out of reach.
    columnArea->setMinimumWidth(column->minimumWidth() +
                                columnArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    columnArea->setMaximumWidth(column->maximumWidth() +
                                columnArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    auto* top = new QHBoxLayout;
    top->addWidget(columnArea);
    top->addWidget(panes, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(note_);

    // Escape closes the window, as it closes the preview.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    connect(&job_, &BackgroundJob::finished, this, &MostHolesWindow::searchDone);
    ticker_.setInterval(kTickMs);
    connect(&ticker_, &QTimer::timeout, this, &MostHolesWindow::tick);
    connectChoices();
    restoreSettings();
    updateExports();
}

// Child widgets are deleted by the QWidget base, after this body, so saveSettings can still read
// the duration box here.
MostHolesWindow::~MostHolesWindow()
{
    // The job lets a running search finish on its own thread; it has been told to stop.
    job_.stop();
    // Also when the program ends with the window open, which closes no window.
    saveSettings();
}

QSplitter* MostHolesWindow::createPanes()
{
    coordinateModel_ = new CoordinateModel(this);
    coordinates_ = new QTableView(this);
    coordinates_->setObjectName(QStringLiteral("coordinates"));
    coordinates_->setModel(coordinateModel_);
    coordinates_->verticalHeader()->hide();
    coordinates_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    coordinates_->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    coordinates_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    coordinates_->setSelectionBehavior(QAbstractItemView::SelectRows);
    coordinates_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    coordinates_->setMinimumWidth(220);
    coordinates_->setStyleSheet(QStringLiteral("QTableView::item { padding: 0 8px; }"
                                               "QHeaderView::section { padding: 0 8px; }"));

    drawing_ = new SearchDrawing(this);
    drawing_->setObjectName(QStringLiteral("drawing"));

    auto* panes = new QSplitter(Qt::Horizontal, this);
    panes->addWidget(coordinates_);
    panes->addWidget(drawing_);
    // Spare width is shared one part to the table and two to the drawing, and neither pane can be
    // dragged down to nothing.
    panes->setStretchFactor(0, 1);
    panes->setStretchFactor(1, 2);
    panes->setChildrenCollapsible(false);
    return panes;
}

// The question the other way round, its diameter put into the D field on request.
QWidget* MostHolesWindow::createSmallestPlatePanel()
{
    // The panel gets the texts through a callback rather than a copy, so each call reads the
    // fields as they stand then.
    auto* panel = new SmallestPlatePanel([this] { return smallestPlateTexts(); }, this);
    // Passed once by hand because valueChanged reports only later changes; the saved duration,
    // restored after this, reaches the panel through that signal.
    panel->setSeconds(seconds_->value());
    connect(seconds_, &QDoubleSpinBox::valueChanged, panel, &SmallestPlatePanel::setSeconds);
    connect(panel, &SmallestPlatePanel::diameterChosen, this, [this, panel](const QString& diameter) {
        // setText emits textChanged but not textEdited, so neither markStale nor showPlate runs
        // from this line. adoptSmallestPlate decides instead whether the layout found becomes the
        // result or the old one goes stale.
        outer_->setText(diameter);
        adoptSmallestPlate(panel->found());
    });
    return panel;
}

// Reads the fields for the opposite question, which takes a plain plate only: an opening or
// fixings make it throw, and adoptSmallestPlate catches that as "does not match". The outer
// diameter is left out, being what is searched for.
SmallestPlateTexts MostHolesWindow::smallestPlateTexts() const
{
    SearchTexts typed;
    features_->fillTexts(typed);
    if (!typed.opening.empty() || !typed.fixings.empty())
        throw Error(std::string(kSmallestPlateIsPlain));
    SmallestPlateTexts texts;
    texts.holeDiameter = hole_->text().toStdString();
    texts.gap = gap_->text().toStdString();
    // An empty margin is written as "0", so that leaving the field empty and typing 0 compare
    // equal in adoptSmallestPlate.
    texts.margin = typed.margin.empty() ? "0" : typed.margin;
    texts.decimalSeparator = decimalSeparator_.toStdString();
    return texts;
}

void MostHolesWindow::adoptSmallestPlate(const std::optional<SmallestPlatePanel::Found>& found)
{
    // The layout found is the window's result, ready to export, as long as the fields still
    // say what it was searched with: a search on the plate found need not find it again.
    bool current = false;
    // A layout is not adopted during a search, whose own result would come to replace it.
    if (found && !searching_) {
        try {
            const SmallestPlateTexts now = smallestPlateTexts();
            // The comparison is between texts, not values: "1,5" retyped as "1,50" counts as
            // changed, and the window then falls back to drawing the bare plate.
            current = now.holeDiameter == found->texts.holeDiameter &&
                      now.gap == found->texts.gap && now.margin == found->texts.margin &&
                      now.decimalSeparator == found->texts.decimalSeparator;
        } catch (const Error&) {
            // An opening or fixings typed since: the layout is not for this plate.
        }
    }
    if (!current) {
        // Marked stale first, or showPlate would keep the former result on screen beside the new
        // diameter.
        markStale();
        showPlate();
        return;
    }
    // Needed before showLayout, which writes a notice only when there is one and never touches the
    // stale note: texts of the former result would otherwise stay.
    clearResult();
    handle([&] { showLayout(found->layout); });
    // Comes after showLayout, whose own comparison line it replaces.
    comparison_->setText(toQString(smallestPlateLine(found->layout, decimalSeparator_.toStdString())));
    // Cleared before updateExports, which keeps the exports disabled as long as the result is
    // stale.
    stale_ = false;
    showStatus(QStringLiteral("Plus petite plaque pour %1, mise dans D")
                   .arg(toQString(groupedCountCaption(
                       static_cast<std::int64_t>(found->layout.holes.size())))));
    updateExports();
}

QWidget* MostHolesWindow::createLengthFields()
{
    auto* group = new QGroupBox(QStringLiteral("Plaque"), this);
    auto* lengths = new QFormLayout(group);
    const auto field = [&](const char* name, const QString& label) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString::fromLatin1(name));
        lengths->addRow(label, edit);
        // textEdited is emitted for the user's typing only, so setting the lengths from code does
        // not make a result stale.
        connect(edit, &QLineEdit::textEdited, this, &MostHolesWindow::markStale);
        connect(edit, &QLineEdit::returnPressed, this, &MostHolesWindow::startSearch);
        return edit;
    };
    outer_ = field("outerDiameter", QStringLiteral("Diamètre extérieur"));
    hole_ = field("holeDiameter", QStringLiteral("Diamètre trou"));
    gap_ = field("gap", QStringLiteral("Espace entre 2 trous"));
    seconds_ = new QDoubleSpinBox(group);
    seconds_->setObjectName(QStringLiteral("seconds"));
    // The spin box takes its decimal separator from a locale: "." selects English, and any other
    // separator selects French, which writes 3,00.
    seconds_->setLocale(QLocale(decimalSeparator_ == QStringLiteral(".") ? QLocale::English
                                                                           : QLocale::French));
    seconds_->setDecimals(2);
    seconds_->setRange(kMinSeconds, kMaxSeconds);
    seconds_->setValue(3); // as cercles-cli's --duree
    seconds_->setSuffix(QStringLiteral(" s"));
    seconds_->setGroupSeparatorShown(false);
    lengths->addRow(QStringLiteral("Durée"), seconds_);
    // The duration box belongs to this group and is locked with it, so the time shown cannot drift
    // from the budget of the running search.
    lockedGroups_ << group;
    return group;
}

QWidget* MostHolesWindow::createSearchControls()
{
    auto* controls = new QWidget(this);
    auto* layout = new QVBoxLayout(controls);
    layout->setContentsMargins(0, 0, 0, 0);

    searchButton_ = new QPushButton(QStringLiteral("Chercher"), controls);
    searchButton_->setObjectName(QStringLiteral("searchButton"));
    stopButton_ = new QPushButton(QStringLiteral("Arrêter"), controls);
    stopButton_->setObjectName(QStringLiteral("stopButton"));
    // Enabled only by startSearch, and disabled again as soon as a stop is asked for or the search
    // ends.
    stopButton_->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(searchButton_);
    buttons->addWidget(stopButton_);
    layout->addLayout(buttons);
    connect(searchButton_, &QPushButton::clicked, this, &MostHolesWindow::startSearch);
    connect(stopButton_, &QPushButton::clicked, this, &MostHolesWindow::stopSearch);

    progress_ = new QProgressBar(controls);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setRange(0, kProgressSteps);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    layout->addWidget(progress_);

    const auto label = [&](const char* name) {
        auto* shown = new QLabel(controls);
        shown->setObjectName(QString::fromLatin1(name));
        shown->setWordWrap(true);
        // Qt would otherwise guess the format, and a text that looks like markup would be rendered
        // as such.
        shown->setTextFormat(Qt::PlainText);
        layout->addWidget(shown);
        return shown;
    };
    status_ = label("status");
    bestCount_ = label("bestCount");
    QFont countFont = bestCount_->font();
    countFont.setPointSizeF(countFont.pointSizeF() * 1.4);
    countFont.setBold(true);
    bestCount_->setFont(countFont);
    QPalette countColours = bestCount_->palette();
    countColours.setColor(QPalette::WindowText, QColor(0, 0, 255));
    bestCount_->setPalette(countColours);
    comparison_ = label("comparison");
    notice_ = label("notice");
    staleNote_ = label("staleNote");
    QPalette staleColours = staleNote_->palette();
    staleColours.setColor(QPalette::WindowText, QColor(176, 0, 0));
    staleNote_->setPalette(staleColours);
    return controls;
}

QGroupBox* MostHolesWindow::createExports()
{
    exports_ = new QGroupBox(QStringLiteral("Exporter"), this);
    exports_->setObjectName(QStringLiteral("exports"));
    auto* layout = new QVBoxLayout(exports_);
    unit_ = new QComboBox(exports_);
    unit_->setObjectName(QStringLiteral("unit"));
    // Each item carries its enum value as data, so that connectChoices finds rows by value and the
    // order of the list can change freely.
    for (const LengthUnit unit : {LengthUnit::Millimetre, LengthUnit::Inch})
        unit_->addItem(unitLabel(unit), static_cast<int>(unit));
    paper_ = new QComboBox(exports_);
    paper_->setObjectName(QStringLiteral("paper"));
    for (const drilling::Paper paper : kPapers)
        paper_->addItem(paperLabel(paper), static_cast<int>(paper));
    auto* choices = new QFormLayout;
    choices->addRow(QStringLiteral("Unité des exports"), unit_);
    choices->addRow(QStringLiteral("Papier du gabarit"), paper_);
    layout->addLayout(choices);

    exportButtons_ = new QVBoxLayout;
    layout->addLayout(exportButtons_);
    // Each entry pairs a caption with the method its button calls, and the buttons appear in this
    // order. Those added later by addExportAction go below them in the same layout.
    const std::pair<QString, void (MostHolesWindow::*)()> entries[] = {
        {QStringLiteral("Exporter en DXF\u2026"), &MostHolesWindow::exportDxf},
        {QStringLiteral("Exporter en SVG\u2026"), &MostHolesWindow::exportSvg},
        {QStringLiteral("Exporter en CSV\u2026"), &MostHolesWindow::exportCsv},
        {QStringLiteral("Gabarit de perçage (PDF)\u2026"),
         &MostHolesWindow::exportDrillingTemplate},
        {QStringLiteral("Programme de perçage (G-code)…"),
         &MostHolesWindow::exportDrillProgram},
        {QStringLiteral("Enregistrer l'image\u2026"), &MostHolesWindow::savePicture},
        {QStringLiteral("Enregistrer le tableau\u2026"), &MostHolesWindow::saveTable},
    };
    for (const auto& [text, run] : entries) {
        auto* button = new QPushButton(text, exports_);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, run);
        exportButtons_->addWidget(button);
    }
    return exports_;
}

void MostHolesWindow::connectChoices()
{
    // Brings both lists in line with the shared choices. findData gives -1 for a value that is not
    // listed, which leaves the list with nothing selected.
    const auto show = [this] {
        unit_->setCurrentIndex(unit_->findData(static_cast<int>(choices_.unit())));
        paper_->setCurrentIndex(paper_->findData(static_cast<int>(choices_.paper())));
    };
    // Called once directly, since the signal connected next reports only changes to come.
    show();
    connect(&choices_, &ExportChoices::changed, this, show);
    // activated is emitted for the user's choice only, not for setCurrentIndex, so following a
    // change of the shared choices does not write it back and start a loop.
    connect(unit_, &QComboBox::activated, this, [this] {
        choices_.setUnit(static_cast<LengthUnit>(unit_->currentData().toInt()));
    });
    connect(paper_, &QComboBox::activated, this, [this] {
        choices_.setPaper(static_cast<drilling::Paper>(paper_->currentData().toInt()));
    });
}

void MostHolesWindow::restoreSettings()
{
    const QSettings settings;
    // restoreGeometry returns false when nothing usable was saved, as on a first run; showEvent
    // then chooses the place itself.
    placed_ = restoreGeometry(settings.value(kGeometryKey).toByteArray());
    bool read = false;
    const double saved = settings.value(kSecondsKey).toDouble(&read);
    // A missing, unreadable or out-of-range duration leaves the box at its starting 3 s, where
    // setValue alone would pull it to the nearest limit.
    if (read && saved >= kMinSeconds && saved <= kMaxSeconds)
        seconds_->setValue(saved);
}

void MostHolesWindow::saveSettings() const
{
    QSettings settings;
    settings.setValue(kGeometryKey, saveGeometry());
    settings.setValue(kSecondsKey, seconds_->value());
}

void MostHolesWindow::showEvent(QShowEvent* event)
{
    // Placed only before the first showing and only without a restored geometry; later showings
    // keep the window where the user put it.
    if (!placed_) {
        placed_ = true;
        placeBesideParent();
    }
    QWidget::showEvent(event);
}

void MostHolesWindow::placeBesideParent()
{
    // Without a parent the window's own screen serves for the size, and the position is left to
    // the system.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* screen = owner ? owner->screen() : this->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // The window manager adds a frame around the size; leave it room.
    const QSize size = sizeHint().expandedTo(QSize(1000, 880)).boundedTo(room.size() - QSize(16, 48));
    // The size is at least 1000 by 880, or the size hint where larger, but no more than the screen
    // less 16 by 48. A free area of 1366 by 728 gives 1000 by 680 when the hint is smaller.
    resize(size);
    if (!owner)
        return;
    // Beside the main window where the screen has room, on the side with more of it; else
    // against the screen's edge, its top below the main window's title bar so that the latter
    // stays in reach.
    const QRect frame = owner->frameGeometry();
    // Before the window manager has framed the main window its frame is unknown: a title
    // bar's height is assumed.
    const int titleBar = std::max(owner->geometry().top() - frame.top(), 32);
    const int rightRoom = room.right() - frame.right();
    const int leftRoom = frame.left() - room.left();
    int x = 0;
    int y = frame.top();
    // Take a screen 1920 wide from 0, so room.right() is 1919, and a window 1000 wide. A main
    // window ending at 699 leaves 1220, enough for 1016, and x is 707. One spanning 0 to 1299
    // leaves 620 and 0: neither side fits, and x becomes 1919 - 1000 - 16 = 903, overlapping it.
    if (rightRoom >= size.width() + 16) {
        x = frame.right() + 8;
    } else if (leftRoom >= size.width() + 16) {
        x = frame.left() - size.width() - 16;
    } else {
        x = rightRoom >= leftRoom ? room.right() - size.width() - 16 : room.left();
        y = frame.top() + titleBar + 8;
    }
    // Shortened rather than moved up over the title bar when the screen is low.
    const int height = std::max(std::min(size.height(), room.bottom() - y - 48),
                                minimumSizeHint().height());
    // std::clamp requires its lower limit not to exceed the upper one. When the minimum height is
    // more than the screen offers, the inner max raises the upper limit to room.top() and the
    // window starts at the top.
    y = std::clamp(y, room.top(), std::max(room.top(), room.bottom() - height - 48));
    resize(size.width(), height);
    move(x, y);
}

void MostHolesWindow::setLengths(const TypedLengths& lengths)
{
    outer_->setText(lengths.outer);
    hole_->setText(lengths.hole);
    gap_->setText(lengths.gap);
    // Called once after all three texts are in, since setText does not emit the signal that
    // redraws the plate.
    showPlate();
}

void MostHolesWindow::addFieldGroup(QWidget* group)
{
    group->setParent(this);
    fieldGroups_->addWidget(group);
    lockedGroups_ << group;
    // A group added during a search starts locked, and setLocked releases it with the others when
    // the search ends.
    group->setEnabled(!searching_);
}

QPushButton* MostHolesWindow::addExportAction(const QString& text, std::function<void()> run)
{
    auto* button = new QPushButton(text, exports_);
    button->setAutoDefault(false);
    // The action is moved into the connection, which keeps it for as long as the button exists,
    // and runs through handle, so it may throw like the built-in exports.
    connect(button, &QPushButton::clicked, this,
            [this, run = std::move(run)] { handle(run); });
    exportButtons_->addWidget(button);
    return button;
}

// Every body that may throw from a slot goes through here, because exceptions must not travel
// through Qt's event loop. With noexcept, one that showingErrors let out would end the program.
void MostHolesWindow::handle(const std::function<void()>& body) noexcept
{
    showingErrors(dialogs_, this, body);
}

// Checks the lengths in the order shown and stops at the first bad one, with the field focused and
// its text selected for retyping. Empty means the user has already been told why.
std::optional<SearchTexts> MostHolesWindow::readFields()
{
    const std::string separator = decimalSeparator_.toStdString();
    const std::pair<QLineEdit*, const char*> fields[] = {
        {outer_, "Diamètre extérieur"}, {hole_, "Diamètre trou"}, {gap_, "Espace entre 2 trous"}};
    for (const auto& [field, label] : fields) {
        const std::string text = field->text().toStdString();
        if (const auto problem = lengthProblem(label, text, separator)) {
            dialogs_.showError(this, QString::fromUtf8(kApplicationTitle),
                               toQString(withClosingPeriod(*problem)));
            field->setFocus();
            field->selectAll();
            return std::nullopt;
        }
    }
    SearchTexts texts{outer_->text().toStdString(), hole_->text().toStdString(),
                      gap_->text().toStdString(), separator};
    features_->fillTexts(texts);
    // Features the plate cannot have are said under their fields, before any search.
    if (features_->showRefusal(texts))
        return std::nullopt;
    return texts;
}

void MostHolesWindow::showPlate()
{
    // The drawing belongs to the search while one runs and to its result while that is fresh; a
    // stale result may be drawn over.
    if (searching_ || (result_ && !stale_))
        return;
    SearchTexts texts{outer_->text().toStdString(), hole_->text().toStdString(),
                      gap_->text().toStdString(), decimalSeparator_.toStdString()};
    features_->fillTexts(texts);
    if (features_->showRefusal(texts))
        return;
    try {
        // Only the plate is filled in, so the layout has no holes and the bare plate is drawn.
        SearchedLayout plate;
        plate.plate = parsePlate(texts);
        drawing_->showLayout(plate, holeColour_ ? holeColour_() : kRed,
                             layoutCaption(plate, decimalSeparator_));
    } catch (const std::exception&) {
        // Lengths still being typed: the last plate drawn stays.
    }
}

// Sets the flags, clears the old result and locks the fields before the job starts, so that
// nothing can change under it. From then on only searchDone brings the window back, whether the
// search completes, fails or never starts.
void MostHolesWindow::startSearch()
{
    if (searching_)
        return;
    const std::optional<SearchTexts> texts = readFields();
    if (!texts)
        return;
    packing::SearchLimits limits;
    limits.seconds = seconds_->value();
    // Kept for tick, which measures the elapsed time against it.
    budget_ = limits.seconds;

    searching_ = true;
    stale_ = false;
    // Left set from an earlier search, it would freeze the bar in tick and make searchDone report
    // a stop.
    stoppedAt_.reset();
    clearResult();
    setLocked(true);
    searchButton_->setEnabled(false);
    stopButton_->setEnabled(true);
    updateExports();

    // Each search gets a new shared state, so late progress from an earlier one cannot show up in
    // this one.
    run_ = std::make_shared<SharedRun>();
    const std::shared_ptr<SharedRun> run = run_;
    handle([&] {
        // Everything the thread uses is captured by value, with run as a shared pointer: it never
        // touches a widget, and the state lives until the last holder lets go.
        job_.start([search = search_, texts = *texts, limits, run](const std::atomic<bool>& stop) {
            const Progress progress = [run](const packing::SearchProgress& p) {
                const std::lock_guard lock(run->mutex);
                run->latest = p;
            };
            SearchedLayout layout = search(texts, limits, progress, &stop);
            // Locked only once the search has returned. Held during the search, the mutex would
            // block the progress callback, which locks the same one.
            const std::lock_guard lock(run->mutex);
            run->layout = std::move(layout);
            return true;
        });
    });
    if (!job_.running()) {
        // When start has thrown inside handle, no finished signal will come. searchDone is called
        // by hand to unlock the window, with an empty error text so that it opens no message of
        // its own.
        searchDone(BackgroundJob::Outcome::Failed, {});
        return;
    }
    clock_.start();
    ticker_.start();
    // Fills the status line at once instead of after the first 100 ms.
    tick();
}

// Only asks for the stop: searching_ stays true and the fields stay locked until the job reports
// its end. The time is noted now because the search may take a while longer to return, and the
// status reports the moment of the click.
void MostHolesWindow::stopSearch()
{
    if (!searching_)
        return;
    stoppedAt_ = elapsedSeconds();
    job_.stop();
    stopButton_->setEnabled(false);
    showStatus(QStringLiteral("Arrêt de la recherche…"));
}

void MostHolesWindow::setLocked(bool locked)
{
    for (QWidget* group : std::as_const(lockedGroups_))
        group->setEnabled(!locked);
}

// Empties the result and all that shows it, but leaves stale_ and the export buttons alone:
// callers reset the flag themselves and call updateExports afterwards.
void MostHolesWindow::clearResult()
{
    result_.reset();
    model_ = FabricationModel{};
    model_.problem = messages::kNoRunYet;
    drawing_->clear();
    coordinateModel_->clear();
    comparison_->clear();
    notice_->clear();
    staleNote_->clear();
    bestCount_->clear();
    progress_->setValue(0);
}

double MostHolesWindow::elapsedSeconds() const
{
    return static_cast<double>(clock_.elapsed()) / 1000.0;
}

QString MostHolesWindow::seconds(double value) const
{
    return QString::number(value, 'f', 1).replace(QLatin1Char('.'), decimalSeparator_);
}

void MostHolesWindow::tick()
{
    if (!searching_)
        return;
    // Copied under the lock and used after it, so that updating the widgets does not hold up the
    // search's thread.
    std::optional<packing::SearchProgress> latest;
    {
        const std::lock_guard lock(run_->mutex);
        latest = run_->latest;
    }
    // With a budget of 3 s, 1.5 s elapsed and a reported 0.2, the larger fraction is 0.5 and the
    // bar stands at 500. At 3.3 s the fraction is 1.1, and the bar is held at 999.
    const double elapsed = elapsedSeconds();
    // The clock moves the bar even while the search's first phase says nothing; the search's
    // own figure takes over when it is further. The end is for the result.
    const double fraction =
        std::max(latest ? latest->fractionDone : 0.0, budget_ > 0 ? elapsed / budget_ : 0.0);
    // Once stopped, the bar stays where the user stopped it.
    if (!stoppedAt_)
        progress_->setValue(
            std::min(static_cast<int>(fraction * kProgressSteps), kProgressSteps - 1));
    // Until the first report the count stays blank; after a stop it still follows what the search
    // finds while ending.
    if (latest)
        bestCount_->setText(
            toQString(groupedCountCaption(static_cast<std::int64_t>(latest->bestCount))));
    if (!stoppedAt_)
        showStatus(QStringLiteral("Recherche en cours : %1 s sur %2 s")
                       .arg(seconds(elapsed), seconds(budget_)));
}

void MostHolesWindow::searchDone(BackgroundJob::Outcome outcome, const QString& error)
{
    // Ignores an end for which no search is under way, so that the closing steps run once per
    // search.
    if (!searching_)
        return;
    // Must be false before updateExports below, which otherwise keeps the exports disabled.
    searching_ = false;
    ticker_.stop();
    // The clock has not started if the very first job failed to start, and an invalid
    // QElapsedTimer must not be asked for its time.
    const double elapsed = clock_.isValid() ? elapsedSeconds() : 0.0;
    setLocked(false);
    searchButton_->setEnabled(true);
    stopButton_->setEnabled(false);
    std::optional<SearchedLayout> layout;
    if (run_) {
        const std::lock_guard lock(run_->mutex);
        layout = std::move(run_->layout);
    }
    // A stopped search that still hands over a layout counts as completed: its best result is
    // shown and can be exported, and only the status text differs.
    if (outcome == BackgroundJob::Outcome::Completed && layout) {
        progress_->setValue(kProgressSteps);
        handle([&] { showLayout(*layout); });
        const QString found =
            layout->holes.empty()
                ? kNothingFits
                : QStringLiteral("meilleure disposition trouvée : %1")
                      .arg(toQString(
                          groupedCountCaption(static_cast<std::int64_t>(layout->holes.size()))));
        showStatus(stoppedAt_ ? QStringLiteral("Arrêtée à %1 s — %2").arg(seconds(*stoppedAt_), found)
                              : QStringLiteral("Terminée en %1 s — %2").arg(seconds(elapsed), found));
    } else {
        progress_->setValue(0);
        showStatus(QStringLiteral("Recherche interrompue par une erreur"));
        if (!error.isEmpty())
            dialogs_.showError(this, QString::fromUtf8(kApplicationTitle), error);
    }
    // Comes after showLayout has set result_, on which the buttons depend.
    updateExports();
    // Emitted last, when fields, result and exports have all settled, so that a listener sees the
    // final state.
    emit searchEnded();
}

// Sets the two forms of the result side by side: result_, which saveTable and updateExports read,
// and model_, which goes to the exports. They must change together, or a file could describe
// another layout than the one on screen.
void MostHolesWindow::showLayout(const SearchedLayout& layout)
{
    result_ = layout;
    model_ = searchedFabrication(layout);
    // The colour is asked for at each drawing, with red when no callback was given.
    drawing_->showLayout(layout, holeColour_ ? holeColour_() : kRed,
                         layoutCaption(layout, decimalSeparator_));
    coordinateModel_->setHoles(layout.holes, decimalSeparator_.toStdString());
    if (layout.holes.empty()) {
        // "0 trou" beside the arrangements' counts would read as a fault of the search.
        bestCount_->setText(kNothingFits);
        comparison_->clear();
    } else {
        bestCount_->setText(
            toQString(groupedCountCaption(static_cast<std::int64_t>(layout.holes.size()))));
        comparison_->setText(toQString(comparisonLine(layout)));
    }
    if (const std::optional<std::string_view> notice = searchNotice(layout))
        notice_->setText(toQString(withClosingPeriod(*notice)));
}

void MostHolesWindow::showStatus(const QString& text)
{
    status_->setText(text);
}

void MostHolesWindow::markStale()
{
    // With no result there is nothing to go stale, and after the first edit the later ones change
    // nothing. Typing the old length back does not undo the mark.
    if (!result_ || searching_ || stale_)
        return;
    stale_ = true;
    staleNote_->setText(QStringLiteral("Les longueurs ont changé depuis ce résultat : relancez la "
                                       "recherche pour exporter."));
    updateExports();
}

void MostHolesWindow::updateExports()
{
    // A layout without holes is a valid result but has nothing to export. Nothing calls this by
    // itself: whoever changes one of these conditions must call it afterwards.
    exports_->setEnabled(!searching_ && !stale_ && result_ && !result_->holes.empty());
}

void MostHolesWindow::closeEvent(QCloseEvent* event)
{
    // Told to stop and left to end on its own: the window closes at once.
    job_.stop();
    saveSettings();
    // The panel's search is separate from job_ and has to be stopped as well.
    if (auto* smallestPlate = findChild<SmallestPlatePanel*>())
        smallestPlate->stopSearch();
    event->accept();
}

// Common path of the exports that need only the model: run names the method to call, and handle
// catches what it throws.
void MostHolesWindow::exporting(
    std::optional<QString> (FabricationExports::*run)(QWidget*, const FabricationModel&))
{
    handle([&] { noteSaved((fileExports_.*run)(this, model_)); });
}

void MostHolesWindow::noteSaved(const std::optional<QString>& path)
{
    // Without a path the note already shown is left as it is.
    if (path)
        note_->showNote(savedNote(*path));
}

void MostHolesWindow::exportDxf() { exporting(&FabricationExports::exportDxf); }
void MostHolesWindow::exportSvg() { exporting(&FabricationExports::exportSvg); }
void MostHolesWindow::exportCsv() { exporting(&FabricationExports::exportCsv); }

void MostHolesWindow::exportDrillProgram() { exporting(&FabricationExports::exportDrillProgram); }

void MostHolesWindow::exportDrillingTemplate()
{
    exporting(&FabricationExports::exportDrillingTemplate);
}

void MostHolesWindow::savePicture()
{
    // Cannot go through exporting, as the picture has to be passed too. The model is checked
    // before the picture is made.
    handle([this] {
        requireExportable(model_);
        noteSaved(fileExports_.savePicture(this, drawing_->picture(), model_));
    });
}

void MostHolesWindow::saveTable()
{
    handle([this] {
        requireExportable(model_);
        // The table is written to memory first and handed over as finished bytes. It is built from
        // *result_, which needs a result: the buttons are disabled without one.
        LineStore table;
        writeCoordinateTable(*result_, decimalSeparator_.toStdString(), table);
        noteSaved(fileExports_.saveTable(this, tableFileBytes(table), model_));
    });
}

} // namespace cercles

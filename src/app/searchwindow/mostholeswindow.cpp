#include "mostholeswindow.h"
#include "smallestplatepanel.h"

#include "app/dialogs.h"
#include "app/platecanvas.h"
#include "app/tablepane.h"

#include "drillingtemplate/paper.h"
#include "engine/error.h"
#include "engine/messages.h"
#include "engine/numbertext.h"
#include "engine/tablefile.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <new>

namespace cercles {

namespace {

constexpr int kProgressSteps = 1000;

QString text(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string utf8(const QLineEdit* field)
{
    return field->text().toStdString();
}

} // namespace

MostHolesWindow::MostHolesWindow(Dialogs& dialogs, QString decimalSeparator,
                                 std::function<Colour()> holeColour, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs),
      decimalSeparator_(std::move(decimalSeparator)), holeColour_(std::move(holeColour)),
      search_([](const SearchTexts& texts, const packing::SearchLimits& limits,
                 const Progress& progress, const std::atomic<bool>* stop) {
          return searchMostHoles(texts, limits, progress, stop);
      })
{
    setObjectName(QStringLiteral("mostHolesWindow"));
    setWindowTitle(QStringLiteral("Le plus de trous"));
    // Closing the main window still ends the program with this one open.
    setAttribute(Qt::WA_QuitOnClose, false);
    model_.problem = messages::kNoRunYet;
    createControls();
    connect(&watcher_, &QFutureWatcher<Outcome>::finished, this, &MostHolesWindow::searchFinished);
}

MostHolesWindow::~MostHolesWindow()
{
    waitForSearch();
}

void MostHolesWindow::createControls()
{
    auto* lengths = new QFormLayout;
    const auto field = [&](const char* name, const QString& label) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        lengths->addRow(label, edit);
        return edit;
    };
    outer_ = field("outerDiameter", QStringLiteral("Diamètre extérieur"));
    hole_ = field("holeDiameter", QStringLiteral("Diamètre trou"));
    gap_ = field("gap", QStringLiteral("Espace entre 2 trous"));
    seconds_ = new QSpinBox(this);
    seconds_->setObjectName(QStringLiteral("seconds"));
    seconds_->setRange(1, 600);
    seconds_->setValue(3); // as cercles-cli's --duree
    seconds_->setSuffix(QStringLiteral(" s"));
    lengths->addRow(QStringLiteral("Durée"), seconds_);

    searchButton_ = new QPushButton(QStringLiteral("Chercher"), this);
    searchButton_->setObjectName(QStringLiteral("searchButton"));
    stopButton_ = new QPushButton(QStringLiteral("Arrêter"), this);
    stopButton_->setObjectName(QStringLiteral("stopButton"));
    stopButton_->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(searchButton_);
    buttons->addWidget(stopButton_);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setRange(0, kProgressSteps);
    progress_->setValue(0);

    bestCount_ = new QLabel(this);
    bestCount_->setObjectName(QStringLiteral("bestCount"));
    QFont countFont(QStringLiteral("Arial"));
    countFont.setPixelSize(16);
    countFont.setBold(true);
    bestCount_->setFont(countFont);
    QPalette countColours = bestCount_->palette();
    countColours.setColor(QPalette::WindowText, QColor(0, 0, 255));
    bestCount_->setPalette(countColours);

    comparison_ = new QLabel(this);
    comparison_->setObjectName(QStringLiteral("comparison"));
    comparison_->setWordWrap(true);
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("notice"));
    notice_->setWordWrap(true);

    coordinates_ = new TablePane(this);
    coordinates_->setObjectName(QStringLiteral("coordinates"));
    coordinates_->setMinimumWidth(260);

    // The exports, one button each.
    exports_ = new QGroupBox(QStringLiteral("Exporter"), this);
    exports_->setObjectName(QStringLiteral("exports"));
    auto* exportLayout = new QVBoxLayout(exports_);
    unit_ = new QComboBox(exports_);
    unit_->setObjectName(QStringLiteral("unit"));
    unit_->addItem(QStringLiteral("Millimètres (mm)"));
    unit_->addItem(QStringLiteral("Pouces (in)"));
    paper_ = new QComboBox(exports_);
    paper_->setObjectName(QStringLiteral("paper"));
    for (const drilling::Paper paper :
         {drilling::Paper::A4, drilling::Paper::A3, drilling::Paper::Letter})
        paper_->addItem(QString::fromUtf8(drilling::paperName(paper).data()),
                        static_cast<int>(paper));
    auto* choices = new QFormLayout;
    choices->addRow(QStringLiteral("Unité des exports"), unit_);
    choices->addRow(QStringLiteral("Papier du gabarit"), paper_);
    exportLayout->addLayout(choices);
    const Export exportList[] = {
        {QStringLiteral("Exporter en DXF\u2026"), &MostHolesWindow::exportDxf},
        {QStringLiteral("Exporter en SVG\u2026"), &MostHolesWindow::exportSvg},
        {QStringLiteral("Exporter en CSV\u2026"), &MostHolesWindow::exportCsv},
        {QStringLiteral("Gabarit de perçage (PDF)\u2026"),
         &MostHolesWindow::exportDrillingTemplate},
        {QStringLiteral("Enregistrer l'image\u2026"), &MostHolesWindow::savePicture},
        {QStringLiteral("Enregistrer le tableau\u2026"), &MostHolesWindow::saveTable},
    };
    for (const Export& entry : exportList) {
        auto* button = new QPushButton(entry.text, exports_);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, entry.run);
        exportLayout->addWidget(button);
    }

    // Of a fixed width, so that the window keeps its shape while the texts come and go.
    auto* column = new QWidget(this);
    column->setFixedWidth(400);
    auto* left = new QVBoxLayout(column);
    left->setContentsMargins(0, 0, 0, 0);
    left->addLayout(lengths);
    left->addLayout(buttons);
    left->addWidget(progress_);
    left->addWidget(bestCount_);
    left->addWidget(comparison_);
    left->addWidget(notice_);
    left->addWidget(exports_);
    // The question the other way round, its diameter put into the D field on request.
    auto* smallestPlate = new SmallestPlatePanel(
        [this] {
            SmallestPlateTexts texts;
            texts.holeDiameter = utf8(hole_);
            texts.gap = utf8(gap_);
            texts.decimalSeparator = decimalSeparator_.toStdString();
            return texts;
        },
        this);
    connect(seconds_, &QSpinBox::valueChanged, smallestPlate, &SmallestPlatePanel::setSeconds);
    connect(smallestPlate, &SmallestPlatePanel::diameterChosen, outer_, &QLineEdit::setText);
    left->addWidget(smallestPlate);
    left->addStretch();

    drawing_ = new PlateCanvas(this);
    drawing_->setObjectName(QStringLiteral("drawing"));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(column);
    layout->addWidget(coordinates_, 1);
    layout->addWidget(drawing_, 0, Qt::AlignTop);

    connect(searchButton_, &QPushButton::clicked, this, &MostHolesWindow::startSearch);
    connect(stopButton_, &QPushButton::clicked, this, &MostHolesWindow::stopSearch);
}

void MostHolesWindow::setLengths(const QString& outer, const QString& hole, const QString& gap)
{
    outer_->setText(outer);
    hole_->setText(hole);
    gap_->setText(gap);
}

void MostHolesWindow::handle(const std::function<void()>& body) noexcept
{
    showingErrors(dialogs_, this, body);
}

void MostHolesWindow::startSearch()
{
    if (searching_)
        return;
    const SearchTexts texts{utf8(outer_), utf8(hole_), utf8(gap_), decimalSeparator_.toStdString()};
    packing::SearchLimits limits;
    limits.seconds = seconds_->value();

    searching_ = true;
    stop_ = false;
    const unsigned generation = ++generation_;
    result_.reset();
    model_ = FabricationModel{};
    model_.problem = messages::kNoRunYet;
    drawing_->canvas().repaint();
    coordinates_->clear();
    comparison_->clear();
    notice_->clear();
    bestCount_->clear();
    progress_->setValue(0);
    searchButton_->setEnabled(false);
    stopButton_->setEnabled(true);
    exports_->setEnabled(false);

    // The progress reaches the window through its event queue; once the window is gone,
    // Qt drops what is still queued for it.
    const Progress progress = [this, generation](const packing::SearchProgress& p) {
        QMetaObject::invokeMethod(
            this, [this, generation, p] { showProgress(generation, p); }, Qt::QueuedConnection);
    };
    future_ = QtConcurrent::run([search = search_, texts, limits, progress, stop = &stop_] {
        Outcome outcome;
        try {
            outcome.layout = search(texts, limits, progress, stop);
        } catch (const std::bad_alloc&) {
            outcome.error = std::string(messages::kOutOfMemory);
        } catch (const std::exception& error) {
            outcome.error = error.what();
        } catch (...) {
            outcome.error = std::string(messages::kUnexpectedError);
        }
        return outcome;
    });
    watcher_.setFuture(future_);
}

void MostHolesWindow::stopSearch()
{
    stop_ = true;
    stopButton_->setEnabled(false);
}

void MostHolesWindow::waitForSearch()
{
    stop_ = true;
    if (future_.isValid())
        future_.waitForFinished();
}

void MostHolesWindow::showProgress(unsigned generation, const packing::SearchProgress& progress)
{
    if (generation != generation_ || !searching_)
        return;
    progress_->setValue(static_cast<int>(progress.fractionDone * kProgressSteps));
    bestCount_->setText(text(countCaption(static_cast<std::int64_t>(progress.bestCount))));
}

void MostHolesWindow::searchFinished()
{
    if (!searching_)
        return;
    searching_ = false;
    searchButton_->setEnabled(true);
    stopButton_->setEnabled(false);
    exports_->setEnabled(true);
    Outcome outcome = future_.result();
    if (outcome.layout) {
        progress_->setValue(kProgressSteps);
        handle([&] { showLayout(*outcome.layout); });
    } else {
        progress_->setValue(0);
        handle([&] { throw Error(outcome.error); });
    }
    emit searchEnded();
}

void MostHolesWindow::showLayout(const SearchedLayout& layout)
{
    result_ = layout;
    model_ = searchedFabrication(layout);
    drawSearchedLayout(drawing_->canvas(), layout, holeColour_ ? holeColour_() : kRed);
    writeCoordinateTable(layout, decimalSeparator_.toStdString(), *coordinates_);
    bestCount_->setText(text(countCaption(static_cast<std::int64_t>(layout.holes.size()))));
    comparison_->setText(text(comparisonLine(layout)));
    if (layout.latticeOnly)
        notice_->setText(text(withClosingPeriod(kLatticeOnlyNotice)));
}

void MostHolesWindow::closeEvent(QCloseEvent* event)
{
    waitForSearch();
    if (auto* smallestPlate = findChild<SmallestPlatePanel*>())
        smallestPlate->stopAndWait();
    event->accept();
}

LengthUnit MostHolesWindow::unit() const
{
    return unit_->currentIndex() == 1 ? LengthUnit::Inch : LengthUnit::Millimetre;
}

void MostHolesWindow::exportDxf()
{
    handle([this] { fileExports_.exportDxf(this, model_, unit()); });
}

void MostHolesWindow::exportSvg()
{
    handle([this] { fileExports_.exportSvg(this, model_, unit()); });
}

void MostHolesWindow::exportCsv()
{
    handle([this] { fileExports_.exportCsv(this, model_, unit()); });
}

void MostHolesWindow::exportDrillingTemplate()
{
    handle([this] {
        const auto paper = static_cast<drilling::Paper>(paper_->currentData().toInt());
        fileExports_.exportDrillingTemplate(this, model_, unit(), paper);
    });
}

void MostHolesWindow::savePicture()
{
    handle([this] { fileExports_.savePicture(this, drawing_->picture()); });
}

void MostHolesWindow::saveTable()
{
    handle([this] {
        if (!result_)
            throw Error(std::string(messages::kNoRunYet));
        if (table_.execute(dialogs_, this))
            table_.save(tableFileBytes(coordinates_->lines()));
    });
}

} // namespace cercles

/*
 * Searches for the smallest plate that takes a chosen number of holes, on a background thread, and
 * offers the diameter found to the window. startSearch reads the inputs on the user-interface
 * thread and hands the job copies of them with a shared record. The job writes its progress and
 * final layout there under a mutex; a timer reads the progress, and searchDone collects the
 * layout. The searching_ flag, touched only by the panel, decides what the button does and which
 * callbacks still count.
 */
#include "smallestplatepanel.h"

#include "engine/error.h"
#include "engine/errormessage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <mutex>

namespace cercles {

// What the search's thread and the panel share: the search may outlive the panel.
struct SmallestPlatePanel::SharedRun {
    // Guards both values below, which the search's thread writes and the panel reads.
    std::mutex mutex;
    std::optional<double> latest;
    // Filled once, when the search returns, then moved out by searchDone.
    std::optional<SearchedLayout> layout;
};

SmallestPlatePanel::SmallestPlatePanel(std::function<SmallestPlateTexts()> texts, QWidget* parent)
    : QGroupBox(QStringLiteral("Plus petite plaque pour N trous"), parent), texts_(std::move(texts))
{
    setObjectName(QStringLiteral("smallestPlate"));
    count_ = new QSpinBox(this);
    count_->setObjectName(QStringLiteral("holeCount"));
    count_->setRange(1, static_cast<int>(packing::kMaxSmallestPlateHoles));
    count_->setValue(100);
    count_->setSuffix(QStringLiteral(" trous"));
    searchButton_ = new QPushButton(QStringLiteral("Chercher la plaque"), this);
    searchButton_->setObjectName(QStringLiteral("plateSearchButton"));
    searchButton_->setAutoDefault(false);
    // Wide enough for either of its texts, so that the row does not shift when it turns into
    // "Arrêter".
    searchButton_->setMinimumWidth(searchButton_->sizeHint().width());
    useButton_ = new QPushButton(QStringLiteral("Mettre dans D"), this);
    useButton_->setObjectName(QStringLiteral("useDiameterButton"));
    useButton_->setAutoDefault(false);
    // Enabled only by a completed search, so a provisional diameter cannot be sent to the window.
    useButton_->setEnabled(false);
    foundLabel_ = new QLabel(this);
    foundLabel_->setObjectName(QStringLiteral("plateFound"));
    foundLabel_->setWordWrap(true);

    auto* row = new QHBoxLayout;
    row->addWidget(count_);
    row->addWidget(searchButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(foundLabel_);
    layout->addWidget(useButton_);

    // The one button starts the search and, while it runs, stops it with its best plate.
    connect(searchButton_, &QPushButton::clicked, this, [this] {
        if (searching_)
            stopSearch();
        else
            startSearch();
    });
    connect(useButton_, &QPushButton::clicked, this, [this] {
        if (diameter_)
            emit diameterChosen(*diameter_);
    });
    connect(&job_, &BackgroundJob::finished, this, &SmallestPlatePanel::searchDone);
    // The diameter found so far, read a few times a second: the search only stores it.
    ticker_ = new QTimer(this);
    // Only the interval is set here; the timer runs from startSearch to searchDone.
    ticker_->setInterval(100);
    connect(ticker_, &QTimer::timeout, this, &SmallestPlatePanel::showLatest);
}

SmallestPlatePanel::~SmallestPlatePanel()
{
    // The job lets the search end on its own thread once told to stop.
    job_.stop();
}

void SmallestPlatePanel::startSearch()
{
    if (searching_ || job_.running())
        return;
    SmallestPlateTexts texts;
    try {
        // Raises when the window's fields cannot serve this search. The message then takes the
        // result's place, the earlier result is dropped and no job starts.
        texts = texts_();
    } catch (...) {
        diameter_.reset();
        found_.reset();
        useButton_->setEnabled(false);
        foundLabel_->setText(QString::fromStdString(userMessage(std::current_exception())));
        return;
    }
    // The number of holes comes from this panel, whatever the callback put there.
    texts.holes = static_cast<std::size_t>(count_->value());
    // Kept because the fields may change during the search: the result is paired with the texts it
    // was searched on, and written with their separator.
    searchedTexts_ = texts;
    separator_ = texts.decimalSeparator;
    packing::SearchLimits limits;
    limits.seconds = seconds_;
    searching_ = true;
    diameter_.reset();
    found_.reset();
    foundLabel_->setText(QStringLiteral("Recherche\u2026"));
    searchButton_->setText(QStringLiteral("Arr\u00eater"));
    useButton_->setEnabled(false);

    // A new record for each search. The job holds its own reference, so the record outlives the
    // panel if need be.
    run_ = std::make_shared<SharedRun>();
    // The captures are copies, and the panel itself is not among them: the thread may still be
    // running after the panel is destroyed.
    job_.start([texts, limits, run = run_](const std::atomic<bool>& stop) {
        const auto progress = [&run](const packing::SmallestPlateProgress& p) {
            const std::lock_guard lock(run->mutex);
            run->latest = p.plateDiameter;
        };
        SearchedLayout layout = searchSmallestPlate(texts, limits, progress, &stop);
        // Locked only to store the result. Holding the mutex during the search would block the
        // timer's reads on the user-interface thread.
        const std::lock_guard lock(run->mutex);
        run->layout = std::move(layout);
        return true;
    });
    ticker_->start();
}

void SmallestPlatePanel::stopSearch()
{
    if (!searching_)
        return;
    // This only asks for the stop: searching_ stays true until searchDone, which also gives the
    // button back.
    job_.stop();
    // Pressed once: the search ends with its best plate in a moment.
    searchButton_->setEnabled(false);
}

void SmallestPlatePanel::showLatest()
{
    if (!searching_ || !run_)
        return;
    std::optional<double> latest;
    {
        // The value is copied under the lock and formatted outside it, so that the search's thread
        // waits as little as possible.
        const std::lock_guard lock(run_->mutex);
        latest = run_->latest;
    }
    // Before the first progress report there is no diameter, and the label keeps "Recherche…".
    if (!latest || !(*latest > 0))
        return;
    diameter_ = QString::fromStdString(plateDiameterText(*latest, separator_));
    foundLabel_->setText(QStringLiteral("Plaque \u00d8 ") + *diameter_);
}

void SmallestPlatePanel::searchDone(BackgroundJob::Outcome outcome, const QString& error)
{
    if (!searching_)
        return;
    searching_ = false;
    ticker_->stop();
    searchButton_->setText(QStringLiteral("Chercher la plaque"));
    searchButton_->setEnabled(true);
    std::optional<SearchedLayout> layout;
    if (run_) {
        const std::lock_guard lock(run_->mutex);
        layout = std::move(run_->layout);
    }
    // Both are required: without a layout there is no diameter to show, even for a completed job.
    if (outcome == BackgroundJob::Outcome::Completed && layout) {
        diameter_ = QString::fromStdString(
            plateDiameterText(layout->plate.plateDiameter, separator_));
        foundLabel_->setText(QString::fromStdString(smallestPlateLine(*layout, separator_)));
        // The layout is moved last, after the lines above have read it. The texts are there
        // because startSearch stores them before the job starts.
        found_ = Found{*searchedTexts_, std::move(*layout)};
        useButton_->setEnabled(true);
    } else {
        // Also forgets the provisional diameter that showLatest may have stored.
        diameter_.reset();
        found_.reset();
        foundLabel_->setText(error);
    }
    // Emitted last, after success and failure alike, so that listeners find the buttons and the
    // result settled.
    emit searchEnded();
}

} // namespace cercles

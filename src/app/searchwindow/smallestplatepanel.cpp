#include "smallestplatepanel.h"

#include "engine/error.h"
#include "engine/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <new>

namespace cercles {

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
    useButton_ = new QPushButton(QStringLiteral("Mettre dans D"), this);
    useButton_->setObjectName(QStringLiteral("useDiameterButton"));
    useButton_->setAutoDefault(false);
    useButton_->setEnabled(false);
    found_ = new QLabel(this);
    found_->setObjectName(QStringLiteral("plateFound"));
    found_->setWordWrap(true);

    auto* row = new QHBoxLayout;
    row->addWidget(count_);
    row->addWidget(searchButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(found_);
    layout->addWidget(useButton_);

    connect(searchButton_, &QPushButton::clicked, this, &SmallestPlatePanel::startSearch);
    connect(useButton_, &QPushButton::clicked, this, [this] {
        if (diameter_)
            emit diameterChosen(*diameter_);
    });
    connect(&watcher_, &QFutureWatcher<Outcome>::finished, this, &SmallestPlatePanel::searchFinished);
}

SmallestPlatePanel::~SmallestPlatePanel()
{
    stopAndWait();
}

void SmallestPlatePanel::stopAndWait()
{
    stop_ = true;
    future_.waitForFinished();
}

void SmallestPlatePanel::startSearch()
{
    if (searching_)
        return;
    SmallestPlateTexts texts = texts_();
    texts.holes = static_cast<std::size_t>(count_->value());
    separator_ = texts.decimalSeparator;
    packing::SearchLimits limits;
    limits.seconds = seconds_;
    searching_ = true;
    stop_ = false;
    const unsigned generation = ++generation_;
    diameter_.reset();
    found_->setText(QStringLiteral("Recherche\u2026"));
    searchButton_->setEnabled(false);
    useButton_->setEnabled(false);

    // The diameter reaches the panel through its event queue; once the panel is gone, Qt drops
    // what is still queued for it.
    const auto progress = [this, generation](const packing::SmallestPlateProgress& p) {
        QMetaObject::invokeMethod(
            this, [this, generation, d = p.plateDiameter] { showDiameter(generation, d); },
            Qt::QueuedConnection);
    };
    future_ = QtConcurrent::run([texts, limits, progress, stop = &stop_] {
        Outcome outcome;
        try {
            outcome.layout = searchSmallestPlate(texts, limits, progress, stop);
        } catch (const std::bad_alloc&) {
            outcome.error = messages::kOutOfMemory;
        } catch (const std::exception& error) {
            outcome.error = error.what();
        }
        return outcome;
    });
    watcher_.setFuture(future_);
}

void SmallestPlatePanel::stopSearch()
{
    stop_ = true;
}

void SmallestPlatePanel::showDiameter(unsigned generation, double diameter)
{
    if (generation != generation_ || !searching_ || !(diameter > 0))
        return;
    diameter_ = QString::fromStdString(plateDiameterText(diameter, separator_));
    found_->setText(QStringLiteral("Plaque \u00d8 ") + *diameter_);
}

void SmallestPlatePanel::searchFinished()
{
    searching_ = false;
    searchButton_->setEnabled(true);
    const Outcome outcome = future_.result();
    if (outcome.layout) {
        diameter_ = QString::fromStdString(plateDiameterText(outcome.layout->plate.plateDiameter, separator_));
        found_->setText(QString::fromStdString(smallestPlateLine(*outcome.layout, separator_)));
        useButton_->setEnabled(true);
    } else {
        diameter_.reset();
        found_->setText(QString::fromStdString(withClosingPeriod(outcome.error)));
    }
    emit searchEnded();
}

} // namespace cercles

#pragma once

#include "holesearch/smallestplatesearch.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QGroupBox>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QSpinBox;

namespace cercles {

// "Plus petite plaque pour N trous": the count, a search for the smallest plate holding that
// many holes of the window's d and e, the diameter shown as it shrinks, and a button that
// hands it to the window's D field.
class SmallestPlatePanel final : public QGroupBox {
    Q_OBJECT

public:
    // `texts` gives the hole diameter, the gap and the separator when a search starts.
    SmallestPlatePanel(std::function<SmallestPlateTexts()> texts, QWidget* parent = nullptr);
    // Stops a search still running and waits for it.
    ~SmallestPlatePanel() override;

    void setSeconds(int seconds) { seconds_ = seconds; }
    void startSearch();
    void stopSearch();
    // Ends a search still running with its best plate so far and waits for it.
    void stopAndWait();
    bool searching() const { return searching_; }
    // The smallest diameter found so far, as shown.
    const std::optional<QString>& diameter() const { return diameter_; }

signals:
    // "Mettre dans D": the diameter found, in the window's decimal separator.
    void diameterChosen(const QString& diameter);
    void searchEnded();

private:
    struct Outcome {
        std::optional<SearchedLayout> layout;
        std::string error;
    };

    void showDiameter(unsigned generation, double diameter);
    void searchFinished();

    std::function<SmallestPlateTexts()> texts_;
    int seconds_ = 3;
    std::atomic<bool> stop_{false};
    bool searching_ = false;
    unsigned generation_ = 0;
    std::string separator_;
    QFuture<Outcome> future_;
    QFutureWatcher<Outcome> watcher_;
    std::optional<QString> diameter_;

    QSpinBox* count_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* useButton_ = nullptr;
    QLabel* found_ = nullptr;
};

} // namespace cercles

#pragma once

#include "app/preview/backgroundjob.h"

#include "holesearch/smallestplatesearch.h"

#include <QGroupBox>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace cercles {

// "Plus petite plaque pour N trous": the count, a search for the smallest plate holding that
// many holes of the window's d, e and margin, the diameter shown as it shrinks, a stop, and a
// button that hands the plate and its layout to the window. Like the window's own search, it
// runs off the user-interface thread and is only told to stop: it ends on its own.
class SmallestPlatePanel final : public QGroupBox {
    Q_OBJECT

public:
    // `texts` gives the hole diameter, the gap, the margin and the separator when a search
    // starts, or raises Error with the reason there can be no search.
    SmallestPlatePanel(std::function<SmallestPlateTexts()> texts, QWidget* parent = nullptr);
    ~SmallestPlatePanel() override;

    void setSeconds(double seconds) { seconds_ = seconds; }
    void startSearch();
    // Ends a search still running with its best plate so far.
    void stopSearch();
    bool searching() const { return searching_; }
    // The smallest diameter found so far, as shown.
    const std::optional<QString>& diameter() const { return diameter_; }
    // The last search's plate and holes, and the texts it was run with.
    struct Found {
        SmallestPlateTexts texts;
        SearchedLayout layout;
    };
    const std::optional<Found>& found() const { return found_; }

signals:
    // "Mettre dans D": the diameter found, in the window's decimal separator; found() holds
    // its layout.
    void diameterChosen(const QString& diameter);
    void searchEnded();

private:
    struct SharedRun;

    void showLatest();
    void searchDone(BackgroundJob::Outcome outcome, const QString& error);

    std::function<SmallestPlateTexts()> texts_;
    double seconds_ = 3;
    bool searching_ = false;
    std::string separator_;
    BackgroundJob job_{BackgroundJob::AtDestruction::LetItFinish};
    std::shared_ptr<SharedRun> run_;
    std::optional<QString> diameter_;
    std::optional<SmallestPlateTexts> searchedTexts_;
    std::optional<Found> found_;

    QTimer* ticker_ = nullptr;
    QSpinBox* count_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* useButton_ = nullptr;
    QLabel* foundLabel_ = nullptr;
};

} // namespace cercles

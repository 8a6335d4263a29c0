#pragma once

#include "app/fabricationexports.h"
#include "app/savedialog.h"
#include "app/searchwindow/platefeaturesfields.h"

#include "engine/canvas.h"
#include "fabrication/fabrication.h"
#include "holesearch/searchedlayout.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QWidget>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace cercles {

class Dialogs;
class PlateCanvas;
class TablePane;

// The window "Le plus de trous": the three lengths, a search for the most holes that fit,
// run off the user-interface thread within a time budget, its layout drawn as the plate
// canvas draws, compared with the two arrangements and the lattice, listed and exported. It
// reads the main window's lengths and hole colour when it is opened and changes nothing of it.
class MostHolesWindow final : public QWidget {
    Q_OBJECT

public:
    using Progress = std::function<void(const packing::SearchProgress&)>;
    // The search itself; called on a worker thread.
    using Search = std::function<SearchedLayout(const SearchTexts&, const packing::SearchLimits&,
                                                const Progress&, const std::atomic<bool>*)>;

    // `dialogs` must outlive the window; `holeColour` gives the colour to draw the holes in.
    MostHolesWindow(Dialogs& dialogs, QString decimalSeparator,
                    std::function<Colour()> holeColour, QWidget* parent = nullptr);
    // Stops a search still running and waits for it.
    ~MostHolesWindow() override;

    void setLengths(const QString& outer, const QString& hole, const QString& gap);
    // Replaces the search, for tests: searchMostHoles by default.
    void setSearch(Search search) { search_ = std::move(search); }

    // "Chercher" and "Arrêter".
    void startSearch();
    void stopSearch();
    bool searching() const { return searching_; }
    // The last search's layout, once one has completed.
    const std::optional<SearchedLayout>& result() const { return result_; }

    void exportDxf();
    void exportSvg();
    void exportCsv();
    void exportDrillingTemplate();
    void savePicture();
    void saveTable();

signals:
    void searchEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // What the worker hands back: the layout, or the message of the error that stopped it.
    struct Outcome {
        std::optional<SearchedLayout> layout;
        std::string error;
    };
    // One entry of the exports list; another export is one more entry.
    struct Export {
        QString text;
        void (MostHolesWindow::*run)();
    };

    void createControls();
    SearchTexts typedTexts() const;
    void showPlate();
    void showProgress(unsigned generation, const packing::SearchProgress& progress);
    void searchFinished();
    void showLayout(const SearchedLayout& layout);
    void waitForSearch();
    void handle(const std::function<void()>& body) noexcept;
    LengthUnit unit() const;

    Dialogs& dialogs_;
    QString decimalSeparator_;
    std::function<Colour()> holeColour_;
    Search search_;
    std::atomic<bool> stop_{false};
    bool searching_ = false;
    unsigned generation_ = 0;
    QFuture<Outcome> future_;
    QFutureWatcher<Outcome> watcher_;
    std::optional<SearchedLayout> result_;
    FabricationModel model_;

    FabricationExports fileExports_{dialogs_};
    SaveDialog table_{QStringLiteral("txt"), QStringLiteral("Texte (*.txt)"),
                      SaveDialog::Overwrite::AfterAsking};

    QLineEdit* outer_ = nullptr;
    QLineEdit* hole_ = nullptr;
    QLineEdit* gap_ = nullptr;
    QSpinBox* seconds_ = nullptr;
    PlateFeaturesFields* features_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* bestCount_ = nullptr;
    QLabel* comparison_ = nullptr;
    QLabel* notice_ = nullptr;
    TablePane* coordinates_ = nullptr;
    PlateCanvas* drawing_ = nullptr;
    QGroupBox* exports_ = nullptr;
    QComboBox* unit_ = nullptr;
    QComboBox* paper_ = nullptr;
};

} // namespace cercles

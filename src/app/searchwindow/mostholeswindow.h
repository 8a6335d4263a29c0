#pragma once

#include "lengthsource.h"
#include "smallestplatepanel.h"

#include "app/fabricationexports.h"
#include "app/preview/backgroundjob.h"

#include "engine/canvas.h"
#include "fabrication/fabrication.h"
#include "holesearch/searchedlayout.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTableView;
class QVBoxLayout;

namespace cercles {

class CoordinateModel;
class Dialogs;
class ExportChoices;
class PlateFeaturesFields;
class SearchDrawing;
class StatusNote;

// The window "Le plus de trous": the three lengths, a search for the most holes that fit,
// run off the user-interface thread within a time budget, its layout drawn to fit its pane,
// compared with the two arrangements and the regular lattice, listed and exported. It reads
// the lengths and hole colour of the window it was opened from and changes nothing of it.
//
// While a search runs the lengths and the budget are locked; a length changed after a result
// marks the result stale and disables the exports until the next search. Closing the window
// tells a running search to stop and never waits for it: the search ends on its own thread
// and touches nothing of the window. Its size, position and budget are kept in the user's
// settings; its unit, paper and export folder are the ones of the plate canvas's menu.
class MostHolesWindow final : public QWidget {
    Q_OBJECT

public:
    using Progress = std::function<void(const packing::SearchProgress&)>;
    // The search itself; called on a worker thread.
    using Search = std::function<SearchedLayout(const SearchTexts&, const packing::SearchLimits&,
                                                const Progress&, const std::atomic<bool>*)>;

    // The budget's bounds, as cercles-cli's --duree.
    static constexpr double kMinSeconds = 0.01;
    static constexpr double kMaxSeconds = 3600;

    // `dialogs` and `choices` must outlive the window; `holeColour` gives the colour to draw
    // the holes in.
    MostHolesWindow(Dialogs& dialogs, ExportChoices& choices, QString decimalSeparator,
                    std::function<Colour()> holeColour, QWidget* parent = nullptr);
    // Tells a search still running to stop, without waiting for it.
    ~MostHolesWindow() override;

    void setLengths(const TypedLengths& lengths);
    void setLengths(const QString& outer, const QString& hole, const QString& gap)
    {
        setLengths(TypedLengths{outer, hole, gap});
    }
    // Replaces the search, for tests: searchMostHoles by default.
    void setSearch(Search search) { search_ = std::move(search); }

    // Where other groups of fields go, below the lengths; they are locked with the lengths
    // while a search runs. A change in them should call markStale().
    void addFieldGroup(QWidget* group);
    // One more export button, enabled with the others (only with a fresh result that has
    // holes); `run` is called at the edge that shows its error.
    QPushButton* addExportAction(const QString& text, std::function<void()> run);
    // The result no longer matches the fields.
    void markStale();

    // "Chercher" (or Enter in a field) and "Arrêter".
    void startSearch();
    void stopSearch();
    bool searching() const { return searching_; }
    // The last search's layout, once one has completed.
    const std::optional<SearchedLayout>& result() const { return result_; }
    bool stale() const { return stale_; }

    void exportDxf();
    void exportSvg();
    void exportCsv();
    void exportDrillingTemplate();
    void exportDrillProgram();
    void savePicture();
    void saveTable();

signals:
    void searchEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct SharedRun;

    QWidget* createLengthFields();
    QWidget* createSearchControls();
    QGroupBox* createExports();
    QWidget* createSmallestPlatePanel();
    // The panel's d, e and margin, from the window's fields; raises Error when the plate has
    // an opening or fixing holes.
    SmallestPlateTexts smallestPlateTexts() const;
    // "Mettre dans D": the panel's layout shown as the window's result.
    void adoptSmallestPlate(const std::optional<SmallestPlatePanel::Found>& found);
    // The coordinate table and the drawing, side by side.
    QSplitter* createPanes();
    void connectChoices();
    void restoreSettings();
    void saveSettings() const;
    void placeBesideParent();

    std::optional<SearchTexts> readFields();
    // The plate as it will be cut, drawn as soon as its fields make one, before any search.
    void showPlate();
    void setLocked(bool locked);
    void clearResult();
    void tick();
    void searchDone(BackgroundJob::Outcome outcome, const QString& error);
    void showLayout(const SearchedLayout& layout);
    void showStatus(const QString& text);
    void updateExports();
    void handle(const std::function<void()>& body) noexcept;
    void exporting(std::optional<QString> (FabricationExports::*run)(QWidget*,
                                                                     const FabricationModel&));
    void noteSaved(const std::optional<QString>& path);
    QString seconds(double value) const;
    double elapsedSeconds() const;

    Dialogs& dialogs_;
    ExportChoices& choices_;
    QString decimalSeparator_;
    std::function<Colour()> holeColour_;
    Search search_;
    BackgroundJob job_{BackgroundJob::AtDestruction::LetItFinish};
    std::shared_ptr<SharedRun> run_;
    QTimer ticker_;
    QElapsedTimer clock_;
    double budget_ = 0;
    std::optional<double> stoppedAt_;
    bool searching_ = false;
    bool stale_ = false;
    bool placed_ = false;
    std::optional<SearchedLayout> result_;
    FabricationModel model_;
    FabricationExports fileExports_;

    QLineEdit* outer_ = nullptr;
    QLineEdit* hole_ = nullptr;
    QLineEdit* gap_ = nullptr;
    QDoubleSpinBox* seconds_ = nullptr;
    QVBoxLayout* fieldGroups_ = nullptr;
    QList<QWidget*> lockedGroups_;
    PlateFeaturesFields* features_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* bestCount_ = nullptr;
    QLabel* comparison_ = nullptr;
    QLabel* notice_ = nullptr;
    QLabel* staleNote_ = nullptr;
    CoordinateModel* coordinateModel_ = nullptr;
    QTableView* coordinates_ = nullptr;
    SearchDrawing* drawing_ = nullptr;
    QGroupBox* exports_ = nullptr;
    QVBoxLayout* exportButtons_ = nullptr;
    QComboBox* unit_ = nullptr;
    QComboBox* paper_ = nullptr;
    StatusNote* note_ = nullptr;
};

} // namespace cercles

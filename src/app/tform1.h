#pragma once

#include "engine/canvas.h"
#include "engine/layout.h"
#include "engine/layouttargets.h"
#include "fabrication/fabrication.h"
#include "searchwindow/lengthsource.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cercles {

class ActivationRule;
class ColourSwatch;
class Dialogs;
class HoleCountLabel;
class LineStore;
class PlateCanvas;
class RadioGroup;
class SaveDialog;
class TablePane;
class UpDown;

// The colour dialog: it starts from its own colour, black at first, then the colour last
// confirmed in it.
struct ColourDialog {
    QColor colour = Qt::black;
};

// The main window "Cercles dans un cercle": the three lengths with their spinners, the
// arrangement, the buttons, the two tables, the hole count and the plate canvas.
class TForm1 final : public QWidget, public LengthSource {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 910;
    static constexpr int kClientHeight = 507;

    // `dialogs` must outlive the window.
    explicit TForm1(Dialogs& dialogs, QString decimalSeparator, QWidget* parent = nullptr);
    ~TForm1() override;

    // The handlers.
    void FormActivate();
    void Button2Click();
    void UpDown1Click();
    void UpDown2Click();
    void UpDown3Click();
    void Rg1Click();
    void Button5Click();
    void Button1Click();
    void Button4Click();
    void Button3Click();

    // The two layout runs.
    void Calc();
    void Calc2();

    // What the report needs: the lengths of the last run that parsed them, both tables and
    // the decimal separator of the numbers.
    double Dext() const { return last_.outerDiameter; }
    double Dled() const { return last_.holeDiameter; }
    double Ep() const { return last_.gap; }
    const LineStore& ringLines() const;
    const LineStore& coordinateLines() const;
    const QString& decimalSeparator() const { return decimalSeparator_; }

    // The last run's holes for the canvas's export menu.
    const FabricationModel& fabricationModel() const { return fabrication_; }

    Colour CouleurTrou() const { return couleurTrou_; }
    ActivationRule& activationRule() { return *activation_; }

    // What the window "Le plus de trous" starts from.
    TypedLengths typedLengths() const override;
    QString typedDecimalSeparator() const override { return decimalSeparator_; }
    Colour drawnHoleColour() const override { return couleurTrou_; }

private:
    void createControls();
    void arrangeTabOrder();
    void runSelectedLayout();
    void runLayoutOf(Arrangement arrangement);
    void repaintWindow();
    void save(SaveDialog& dialog, TablePane& pane);
    // Runs a handler's steps at the edge that shows its error.
    void handle(const std::function<void()>& body) noexcept;

    Dialogs& dialogs_;
    QString decimalSeparator_;
    Colour couleurTrou_ = kBlack;
    bool activatedBefore_ = false;
    LayoutParameters last_;
    FabricationModel fabrication_;
    ColourDialog ColDg;
    std::unique_ptr<SaveDialog> Sd1;
    std::unique_ptr<SaveDialog> Sd2;
    ActivationRule* activation_ = nullptr;

    PlateCanvas* Pb1 = nullptr;
    HoleCountLabel* A_NbTrou = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QPushButton* Button4 = nullptr;
    TablePane* M2 = nullptr;
    QPushButton* Button1 = nullptr;
    TablePane* M1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    ColourSwatch* Shape1 = nullptr;
    QLineEdit* S_Dled = nullptr;
    QLineEdit* S_Dext = nullptr;
    QLineEdit* S_Ep = nullptr;
    QPushButton* Button2 = nullptr;
    UpDown* UpDown1 = nullptr;
    UpDown* UpDown2 = nullptr;
    UpDown* UpDown3 = nullptr;
    RadioGroup* Rg1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button5 = nullptr;
};

} // namespace cercles

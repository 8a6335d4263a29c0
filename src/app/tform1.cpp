/*
 * Builds the main window at fixed pixel positions and runs the layout again when something
 * changes. Activation, a new shape or colour, the up-downs and Button2 lead to runSelectedLayout,
 * which picks the arrangement for runLayoutOf. That reads the three fields, lets runLayout write
 * to the canvas and both panes, and keeps the outcome for the count label and the export menu.
 * Slot work goes through handle to showingErrors. The controls have to exist before the tab order
 * and the activation rule are set up.
 */
#include "tform1.h"

#include "activationrule.h"
#include "canvasexportmenu.h"
#include "canvasmenuroute.h"
#include "colourswatch.h"
#include "dialogs.h"
#include "holecountlabel.h"
#include "platecanvas.h"
#include "radiogroup.h"
#include "savedialog.h"
#include "tablepane.h"
#include "updown.h"

#include "engine/errormessage.h"
#include "engine/numbertext.h"
#include "engine/tablefile.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace cercles {

namespace {

// Sized in pixels, not points, because the controls have fixed pixel places; a point size would
// grow with the screen's resolution setting and could overrun them.
QFont windowFont(int pixels)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixels);
    return font;
}

template <typename Widget>
Widget* placed(Widget* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int left, int top,
                    int width, int height, const QString& hint = {})
{
    auto* result = placed(new QPushButton(text, parent), name, left, top, width, height);
    result->setToolTip(hint);
    result->setAutoDefault(false);
    return result;
}

QLineEdit* edit(QWidget* parent, const char* name, const QString& text, int left, int top,
                const QString& hint)
{
    // 89 wide from left 16 ends at 105, where createControls puts the matching up-down.
    auto* result = placed(new QLineEdit(text, parent), name, left, top, 89, 21);
    result->setToolTip(hint);
    return result;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* result = new QLabel(text, parent);
    result->setObjectName(QString::fromLatin1(name));
    result->move(left, top);
    result->adjustSize();
    return result;
}

TablePane* pane(QWidget* parent, const char* name, int left, int top, const QString& hint)
{
    auto* result = placed(new TablePane(parent), name, left, top, 249, 209);
    result->setToolTip(hint);
    result->setFont(windowFont(16));
    QPalette colours = result->palette();
    // TablePane paints with Base and Text, so changing these two roles is enough to give it a
    // tooltip's background.
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Text, colours.color(QPalette::WindowText));
    result->setPalette(colours);
    return result;
}

// Points into the bytes without copying them, so the array has to outlive the view and stay
// unchanged.
std::string_view view(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

TForm1::TForm1(Dialogs& dialogs, QString decimalSeparator, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), decimalSeparator_(std::move(decimalSeparator)),
      Sd1(std::make_unique<SaveDialog>(QStringLiteral("txt"))),
      Sd2(std::make_unique<SaveDialog>(QStringLiteral("txt")))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    resize(kClientWidth, kClientHeight);
    // Smaller would cut controls off, which keep their places; larger stays allowed.
    setMinimumSize(kClientWidth, kClientHeight);
    setFont(windowFont(11));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);

    createControls();
    arrangeTabOrder();
    Button4->setFocus();

    // Comes last because its callback, FormActivate, uses the swatch, the fields and the panes.
    activation_ = new ActivationRule(*this, [this] { FormActivate(); });
}

// The rule goes first, so that no focus change while the controls are torn down can call a
// handler.
TForm1::~TForm1()
{
    delete activation_;
}

void TForm1::createControls()
{
    Pb1 = placed(new PlateCanvas(this), "Pb1", 405, 5, 500, 500);
    new CanvasExportMenu(*Pb1, fabrication_, dialogs_, *this);

    A_NbTrou = new HoleCountLabel(this);
    A_NbTrou->setObjectName(QStringLiteral("A_NbTrou"));
    QFont countFont(QStringLiteral("Arial"));
    countFont.setPixelSize(16);
    countFont.setBold(true);
    A_NbTrou->setFont(countFont);
    QPalette countColours = A_NbTrou->palette();
    countColours.setColor(QPalette::Window, countColours.color(QPalette::ToolTipBase));
    countColours.setColor(QPalette::WindowText, QColor(0, 0, 255));
    A_NbTrou->setPalette(countColours);
    A_NbTrou->move(416, 16);
    new CanvasMenuRoute(*Pb1, *A_NbTrou);

    GroupBox2 = placed(new QGroupBox(this), "GroupBox2", 0, 0, 401, 505);
    QPalette grey = GroupBox2->palette();
    grey.setColor(QPalette::Window, grey.color(QPalette::Button));
    GroupBox2->setPalette(grey);
    // A group box does not fill its own background by default, so the window's white would show
    // through.
    GroupBox2->setAutoFillBackground(true);

    const QString saveHint = QStringLiteral("Enregistre le tableau");
    Button4 = button(GroupBox2, "Button4", QStringLiteral("Enregistrer"), 144, 472, 249, 25, saveHint);
    M2 = pane(GroupBox2, "M2", 144, 264, QStringLiteral("Affiche les coordonnées"));
    Button1 = button(GroupBox2, "Button1", QStringLiteral("Enregistrer"), 144, 224, 249, 25, saveHint);
    M1 = pane(GroupBox2, "M1", 144, 8, QString());

    // A child of GroupBox2, so places inside add up: S_Dext at 16, 112 in this box is at 24, 120
    // in the window.
    GroupBox1 = placed(new QGroupBox(GroupBox2), "GroupBox1", 8, 8, 129, 345);
    Label1 = label(GroupBox1, "Label1", QStringLiteral("Diamètre extérieur"), 16, 96);
    Label2 = label(GroupBox1, "Label2", QStringLiteral("Diamètre trou"), 16, 144);
    Label3 = label(GroupBox1, "Label3", QStringLiteral("Espace entre 2 trous"), 10, 192);
    Shape1 = placed(new ColourSwatch(GroupBox1), "Shape1", 104, 272, 17, 25);
    Shape1->setColour(kRed);
    S_Dled = edit(GroupBox1, "S_Dled", QStringLiteral("12"), 16, 160,
                  QStringLiteral("Saisir le diamètre de la Led"));
    S_Dext = edit(GroupBox1, "S_Dext", QStringLiteral("200"), 16, 112,
                  QStringLiteral("Saisir le diamètre exterieur"));
    S_Ep = edit(GroupBox1, "S_Ep", QStringLiteral("1"), 16, 208,
                QStringLiteral("Saisir l'espace entre 2 trous"));
    Label1->setBuddy(S_Dext);
    Label2->setBuddy(S_Dled);
    Label3->setBuddy(S_Ep);
    Button2 = button(GroupBox1, "Button2", QStringLiteral("Calcul"), 16, 240, 89, 25,
                     QStringLiteral("Lancer le calcul"));
    // The last number of each up-down matches the text its field starts with, 200, 12 and 1;
    // change them together.
    UpDown1 = placed(new UpDown(*S_Dext, 1, 250, 5, 200, GroupBox1), "UpDown1", 105, 112, 16, 21);
    UpDown2 = placed(new UpDown(*S_Dled, 2, 25, 1, 12, GroupBox1), "UpDown2", 105, 160, 16, 21);
    UpDown3 = placed(new UpDown(*S_Ep, 0, 20, 1, 1, GroupBox1), "UpDown3", 105, 208, 16, 21);
    Rg1 = placed(new RadioGroup(QStringLiteral("Forme"),
                                {QStringLiteral("Concentrique"), QStringLiteral("Nid d'abeilles")},
                                GroupBox1),
                 "Rg1", 8, 16, 113, 65);
    Rg1->setToolTip(QStringLiteral("Choisir une forme"));
    Rg1->setItemIndex(0);
    Button3 = button(GroupBox1, "Button3", QStringLiteral("Imprime"), 16, 304, 89, 25);
    Button5 = button(GroupBox2, "Button5", QStringLiteral("Couleur"), 24, 280, 89, 25);

    // Controls without a text of their own go by their names in the accessibility tree.
    for (QWidget* widget : std::initializer_list<QWidget*>{Pb1, M1, M2, UpDown1, UpDown2, UpDown3,
                                                          Shape1, GroupBox1, GroupBox2})
        widget->setAccessibleName(widget->objectName());

    // Connected after the starting values are set, so that setting them cannot run a layout on a
    // half-built window.
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(UpDown1, &UpDown::clicked, this, &TForm1::UpDown1Click);
    connect(UpDown2, &UpDown::clicked, this, &TForm1::UpDown2Click);
    connect(UpDown3, &UpDown::clicked, this, &TForm1::UpDown3Click);
    connect(Rg1, &RadioGroup::clicked, this, &TForm1::Rg1Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
}

void TForm1::arrangeTabOrder()
{
    QWidget* const order[] = {Button4, M2,      Button1,      M1,           S_Dled,  S_Dext,
                              S_Ep,    Button2, Rg1->item(0), Rg1->item(1), Button3, Button5};
    // Links neighbours, so 12 entries take 11 calls. The list decides the order, not the screen:
    // S_Dled comes before S_Dext although it stands lower.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

// An exception must not travel up through Qt's event loop. One that still got out of showingErrors
// would end the program here, because of noexcept.
void TForm1::handle(const std::function<void()>& body) noexcept
{
    showingErrors(dialogs_, this, body);
}

void TForm1::FormActivate()
{
    handle([this] {
        // The first activation makes the holes red; later ones keep the colour chosen since.
        if (!activatedBefore_) {
            // Set before the run, so that a first layout that raises does not make a later
            // activation count as the first.
            activatedBefore_ = true;
            couleurTrou_ = kRed;
        }
        Shape1->setColour(couleurTrou_);
        runSelectedLayout();
    });
}

void TForm1::Button2Click()
{
    handle([this] {
        repaintWindow();
        runSelectedLayout();
    });
}

void TForm1::UpDown1Click()
{
    handle([this] {
        repaintWindow();
        // Goes through the button, so Button2Click does the run inside its own handle; a disabled
        // button would do nothing.
        Button2->click();
    });
}

void TForm1::UpDown2Click()
{
    // One handler serves the three up-downs, since a run reads all three fields again.
    UpDown1Click();
}

void TForm1::UpDown3Click()
{
    UpDown1Click();
}

void TForm1::Rg1Click()
{
    handle([this] { runSelectedLayout(); });
}

void TForm1::Button5Click()
{
    handle([this] {
        // With no colour chosen, couleurTrou_ stays as it was, but the layout still runs again. A
        // chosen one is also kept in ColDg for the next time the dialog opens.
        if (const std::optional<QColor> chosen = dialogs_.askColour(this, ColDg.colour)) {
            ColDg.colour = *chosen;
            couleurTrou_ = rgb(static_cast<std::uint8_t>(chosen->red()),
                               static_cast<std::uint8_t>(chosen->green()),
                               static_cast<std::uint8_t>(chosen->blue()));
        }
        Shape1->setColour(couleurTrou_);
        repaintWindow();
        runSelectedLayout();
    });
}

void TForm1::Button1Click()
{
    handle([this] { save(*Sd1, *M1); });
}

void TForm1::Button4Click()
{
    handle([this] { save(*Sd2, *M2); });
}

TypedLengths TForm1::typedLengths() const
{
    return {S_Dext->text(), S_Dled->text(), S_Ep->text()};
}

void TForm1::save(SaveDialog& dialog, TablePane& table)
{
    if (dialog.execute(dialogs_, this)) {
        // The bytes are made from the lines on show, before the click below runs the layout again.
        // That click follows a cancelled dialog too, but is skipped if saving raises.
        dialog.save(tableFileBytes(table.lines()));
    }
    Button2->click();
}

void TForm1::Calc()
{
    runLayoutOf(Arrangement::Concentric);
}

void TForm1::Calc2()
{
    runLayoutOf(Arrangement::Honeycomb);
}

void TForm1::runSelectedLayout()
{
    // Index 0 is the first text given to Rg1, "Concentrique"; other indices go to the honeycomb,
    // so the order in createControls matters.
    if (Rg1->itemIndex() == 0)
        Calc();
    else
        Calc2();
}

void TForm1::runLayoutOf(Arrangement arrangement)
{
    // The four arrays are named locals because input holds views into them, which runLayout reads.
    const QByteArray outer = S_Dext->text().toUtf8();
    const QByteArray hole = S_Dled->text().toUtf8();
    const QByteArray gap = S_Ep->text().toUtf8();
    const QByteArray separator = decimalSeparator_.toUtf8();
    LayoutInput input{view(outer), view(hole), view(gap), view(separator), couleurTrou_};
    input.collectHoles = true;
    // Declared outside the try, so that what runLayout filled in before raising is still there for
    // keep.
    LayoutOutcome outcome;
    // What the run knew when it ended stays, whether it completed or not: the lengths once
    // parsed, the count once complete, the holes for the export menu or why there are none.
    const auto keep = [&](std::string_view failure) {
        // A missing value leaves the earlier one: a run stopped before the count keeps the old
        // caption.
        if (outcome.parameters)
            last_ = *outcome.parameters;
        if (outcome.count)
            A_NbTrou->setCaption(countCaption(*outcome.count));
        // Moves outcome away, so it has to come after the two reads above.
        fabrication_ = fabricationModelOf(arrangement, std::move(outcome), failure);
    };
    try {
        runLayout(arrangement, input, {Pb1->canvas(), *M1, *M2}, outcome);
    } catch (...) {
        keep(stoppedRunText(std::current_exception()));
        // Raised again so that handle can deal with the error, once the partial results are
        // stored.
        throw;
    }
    keep({});
}

// Clears the plate canvas and redraws the count label; the panes keep their lines.
void TForm1::repaintWindow()
{
    Pb1->canvas().repaint();
    A_NbTrou->update();
}

// A reference to the pane's own lines, not a copy: the next run changes what the caller sees.
const LineStore& TForm1::ringLines() const
{
    return M1->lines();
}

const LineStore& TForm1::coordinateLines() const
{
    return M2->lines();
}

} // namespace cercles

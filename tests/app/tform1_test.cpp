/*
 * Drives the window through its widgets and checks the texts, tables, caption and picture that
 * come out. Layout tests put text into the edits, start a run by button, spinner or radio item,
 * and compare the window with a separate run of the layout engine on the same texts. Setting an
 * edit's text starts no run by itself, so a test can leave an unreadable value in a field to prove
 * that a later action ran nothing. Error messages collect in the fake dialogs, which the tests
 * read afterwards.
 */
#include "windowfixture.h"

#include "app/colourswatch.h"
#include "app/radiogroup.h"
#include "app/startup.h"

#include <QDialog>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>

namespace cercles::testing {
namespace {

// Picture pixels carry an opaque alpha byte and qRgb() sets it too, so the two compare directly.
// The window's own colours are encoded differently, with red in the low byte: its default red
// reads as plain 255.
constexpr QRgb kWhitePixel = qRgb(255, 255, 255);
constexpr QRgb kBlackPixel = qRgb(0, 0, 0);
constexpr QRgb kRedPixel = qRgb(255, 0, 0);

using StartUp = WindowTest;

TEST_F(StartUp, ShowsTheDefaultConcentricLayoutInRed)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Cercles dans un cercle"));
    EXPECT_EQ(caption(), QStringLiteral("173 trous"));
    const std::vector<std::string> rings = paneLines("M1");
    // Ten lines are a heading, rings 0 to 7 and the total. The fatal check keeps the indexing
    // below from running past a shorter vector.
    ASSERT_EQ(rings.size(), 10U);
    EXPECT_EQ(rings[0], "           C      Diam.   Nbr   Angle");
    EXPECT_EQ(rings[1], "Cercle 0         0       1      0 ");
    // The first ring lies one hole plus one gap from the centre, so its diameter is 2 × (12 + 1) =
    // 26, and its 6 holes stand 360 / 6 = 60 degrees apart.
    EXPECT_EQ(rings[2], "Cercle 1   26,00   6   60,00\u00B0");
    EXPECT_EQ(rings[9], "Total= 173");
    EXPECT_EQ(pane("M2")->lineCount(), 173U);
    expectShows(Arrangement::Concentric, "200", "12", "1", kRed);

    // The first ring hole: its disc, red inside a black border, and its cross.
    const QImage& image = picture();
    // The plate's centre is at (250, 250) and this layout is drawn at 2 pixels per unit. The hole
    // is centred 13 × 2 = 26 pixels to the right, at x 276, and its radius of 6 units puts its
    // left edge at 276 - 12 = 264. So 263 is just outside, 266 is within the border and 276 falls
    // on the cross.
    EXPECT_EQ(image.pixel(264, 249), kBlackPixel);
    EXPECT_EQ(image.pixel(266, 250), kRedPixel);
    EXPECT_EQ(image.pixel(263, 250), kWhitePixel);
    EXPECT_EQ(image.pixel(276, 250), kBlackPixel);
    // Plate outline, and white outside it.
    EXPECT_EQ(image.pixel(50, 250), kBlackPixel);
    EXPECT_EQ(image.pixel(10, 10), kWhitePixel);

    EXPECT_EQ(form->CouleurTrou(), 255U);
    EXPECT_EQ(find<ColourSwatch>("Shape1")->colour(), kRed);
    EXPECT_EQ(form->Dext(), 200.0);
    EXPECT_EQ(form->Dled(), 12.0);
    EXPECT_EQ(form->Ep(), 1.0);
    // The tab-order test relies on this as its starting point.
    EXPECT_EQ(QApplication::focusWidget(), pushButton("Button4"));
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(StartUp, ControlsSitAtTheirPlaces)
{
    EXPECT_EQ(form->size(), QSize(910, 507));
    struct Place {
        const char* name;
        const char* parent;
        QRect geometry;
    };
    // Geometry is relative to the parent, so each row needs both. A spinner stands against the
    // right edge of its edit: S_Dext starts at x 16 and is 89 wide, so UpDown1 starts at 105 with
    // the same y and height. Moving one means changing both rows.
    const Place places[] = {
        {"Pb1", "Form1", {405, 5, 500, 500}},          {"GroupBox2", "Form1", {0, 0, 401, 505}},
        {"Button4", "GroupBox2", {144, 472, 249, 25}}, {"M2", "GroupBox2", {144, 264, 249, 209}},
        {"Button1", "GroupBox2", {144, 224, 249, 25}}, {"M1", "GroupBox2", {144, 8, 249, 209}},
        {"GroupBox1", "GroupBox2", {8, 8, 129, 345}},  {"Shape1", "GroupBox1", {104, 272, 17, 25}},
        {"S_Dled", "GroupBox1", {16, 160, 89, 21}},    {"S_Dext", "GroupBox1", {16, 112, 89, 21}},
        {"S_Ep", "GroupBox1", {16, 208, 89, 21}},      {"Button2", "GroupBox1", {16, 240, 89, 25}},
        {"UpDown1", "GroupBox1", {105, 112, 16, 21}},  {"UpDown2", "GroupBox1", {105, 160, 16, 21}},
        {"UpDown3", "GroupBox1", {105, 208, 16, 21}},  {"Rg1", "GroupBox1", {8, 16, 113, 65}},
        {"Button3", "GroupBox1", {16, 304, 89, 25}},   {"Button5", "GroupBox2", {24, 280, 89, 25}},
    };
    for (const Place& place : places) {
        const QWidget* widget = find<QWidget>(place.name);
        // find() reports a missing child but lets the test run on; this check stops it before the
        // pointer is used.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), place.geometry) << place.name;
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(place.parent))
            << place.name;
    }
    // The count lies over the canvas's corner, the "Couleur" button over the input column.
    const QWidget* count = find<QWidget>("A_NbTrou");
    EXPECT_EQ(count->pos(), QPoint(416, 16));
    const QObjectList& top = form->children();
    // Qt stacks siblings in child order, later ones on top, so the higher index is what keeps the
    // count visible.
    EXPECT_GT(top.indexOf(count), top.indexOf(find<QWidget>("Pb1")));
    const QObjectList& inner = find<QWidget>("GroupBox2")->children();
    // Both are children of GroupBox2, and Button5 at (24, 280) falls inside GroupBox1, which
    // reaches down to y 352. Created the other way round, the button would be covered.
    EXPECT_GT(inner.indexOf(find<QWidget>("Button5")), inner.indexOf(find<QWidget>("GroupBox1")));
}

TEST_F(StartUp, TextsAndHints)
{
    struct Texts {
        const char* name;
        const char* text;
        const char* hint;
    };
    const Texts texts[] = {
        {"Button4", "Enregistrer", "Enregistre le tableau"},
        {"Button1", "Enregistrer", "Enregistre le tableau"},
        {"Button2", "Calcul", "Lancer le calcul"},
        {"Button3", "Imprime", ""},
        {"Button5", "Couleur", ""},
        {"S_Dled", "12", "Saisir le diamètre de la Led"},
        {"S_Dext", "200", "Saisir le diamètre exterieur"},
        {"S_Ep", "1", "Saisir l'espace entre 2 trous"},
        {"Label1", "Diamètre extérieur", ""},
        {"Label2", "Diamètre trou", ""},
        {"Label3", "Espace entre 2 trous", ""},
    };
    for (const Texts& t : texts) {
        const QWidget* widget = find<QWidget>(t.name);
        ASSERT_NE(widget, nullptr);
        QString text;
        // A widget of none of these three classes leaves the text empty, which then fails against
        // any row that expects some.
        if (const auto* b = qobject_cast<const QAbstractButton*>(widget))
            text = b->text();
        else if (const auto* e = qobject_cast<const QLineEdit*>(widget))
            text = e->text();
        else if (const auto* l = qobject_cast<const QLabel*>(widget))
            text = l->text();
        // The literals hold accented letters in UTF-8; read as Latin-1, each of them would become
        // two characters.
        EXPECT_EQ(text, QString::fromUtf8(t.text)) << t.name;
        EXPECT_EQ(widget->toolTip(), QString::fromUtf8(t.hint)) << t.name;
    }
    EXPECT_EQ(pane("M2")->toolTip(), QStringLiteral("Affiche les coordonnées"));
    auto* group = find<RadioGroup>("Rg1");
    EXPECT_EQ(group->title(), QStringLiteral("Forme"));
    EXPECT_EQ(group->toolTip(), QStringLiteral("Choisir une forme"));
    EXPECT_EQ(group->item(0)->text(), QStringLiteral("Concentrique"));
    EXPECT_EQ(group->item(1)->text(), QStringLiteral("Nid d'abeilles"));
}

// Focus starts on Button4 and the last of the eleven Tabs comes back to it, so the list also
// proves that the cycle closes.
TEST_F(StartUp, TabVisitsTheControlsInOrder)
{
    const char* expected[] = {"M2",      "Button1", "M1",      "S_Dled",  "S_Dext",  "S_Ep",
                              "Button2", "item0",   "Button3", "Button5", "Button4"};
    const QWidget* firstItem = find<RadioGroup>("Rg1")->item(0);
    for (const char* name : expected) {
        // The key goes to whatever has the focus now, so each step starts where the previous one
        // landed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // "item0" is a marker in the list, not an object name: the radio item is compared by
        // address.
        if (std::string(name) == "item0")
            EXPECT_EQ(focused, firstItem);
        else
            EXPECT_EQ(focused->objectName(), QString::fromLatin1(name));
    }
}

// The separator the window is given is the one its runs read and write.
TEST(DecimalSeparator, PointReadsAndWritesPoints)
{
    // The fixture's window uses a comma, so this test builds its own. The dialogs are declared
    // first and therefore outlive the window that was given them.
    FakeDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("."));
    form.show();
    // The default layout is looked for only once the window has been activated, so the table is
    // read after this wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.activationRule().activatedOnce(); }));
    const auto* rings = form.findChild<TablePane*>("M1");
    ASSERT_GE(rings->lineCount(), 3U);
    EXPECT_EQ(rings->lineText(2), QStringLiteral("Cercle 1   26.00   6   60.00\u00B0"));

    form.findChild<QLineEdit*>("S_Dled")->setText("12.5");
    form.findChild<QPushButton*>("Button2")->click();
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(form.Dled(), 12.5);
    // The same number with a comma must now fail, and the message quotes the field's text
    // unchanged.
    form.findChild<QLineEdit*>("S_Dled")->setText("12,5");
    form.findChild<QPushButton*>("Button2")->click();
    ASSERT_EQ(dialogs.errors.size(), 1U);
    EXPECT_EQ(dialogs.errors[0],
              QStringLiteral("'12,5' n'est pas une valeur en virgule flottante correcte."));
}

TEST(Fonts, MissingWindowsFacesGetCloseOnes)
{
    cercles::installFontSubstitutes();
    for (const char* family : {"MS Sans Serif", "Arial"}) {
        // QFont keeps the family that was asked for; QFontInfo reports the one that was matched,
        // which is what has to be checked.
        const QFontInfo resolved{QFont(QString::fromLatin1(family))};
        if (resolved.family() == QString::fromLatin1(family))
            continue; // the face itself is installed
        EXPECT_EQ(resolved.family(), QStringLiteral("Liberation Sans")) << family;
    }
}

TEST_F(StartUp, CanvasKeepsItsPictureWhenRepainted)
{
    auto* canvas = find<PlateCanvas>("Pb1");
    // Held by value, because the canvas hands out a reference to its own image, and comparing that
    // with itself would prove nothing.
    const QImage before = canvas->picture();
    canvas->repaint();
    form->repaint();
    EXPECT_EQ(canvas->picture(), before);
    // Images in different formats do not compare equal, so the grabbed one is first brought to the
    // picture's format.
    EXPECT_EQ(canvas->grab().toImage().convertToFormat(QImage::Format_RGB32), before);
}

using Calcul = WindowTest;

TEST_F(Calcul, RunsAgainFromTheFieldsAsTyped)
{
    const QImage before = picture();
    const std::vector<std::string> rings = paneLines("M1");
    // A run must replace the earlier result: if it added to the tables, M1 would now have 20 lines
    // instead of 10.
    click("Button2");
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(paneLines("M1"), rings);

    field("S_Dext")->setText("150,5");
    // A leading blank is accepted. The comparison run gets the same raw text, so both sides have
    // to parse it.
    field("S_Dled")->setText(" 10");
    click("Button2");
    expectShows(Arrangement::Concentric, "150,5", " 10", "1", kRed);
    EXPECT_EQ(form->Dext(), 150.5);
}

// A run that breaks on its texts or its arithmetic stops where it stood; the window shows
// what it had written and the error box says why.
struct Failure {
    // Becomes part of the test's name, so it must be unique in the suite and contain no spaces or
    // punctuation.
    const char* name;
    const char* outer;
    const char* hole;
    const char* gap;
    // Index of the radio item to select: 0 is concentric, 1 is honeycomb.
    int arrangement;
    const char* message;
    // Lines left in M1 when the run stops: 2 in the concentric cases, 0 in the honeycomb ones.
    std::size_t ringLines;
    std::size_t coordinateLines;
    // False when a text cannot be read, which stops the run before it draws; true when the three
    // numbers are read but hole plus gap is zero.
    bool plateDrawn;
};

class Errors : public WindowTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(Errors, StopTheRunAndShowTheMessage)
{
    const Failure f = GetParam();
    const LayoutParameters before{form->Dext(), form->Dled(), form->Ep()};
    // Selecting the honeycomb runs the layout at once, on the default fields; item 0 is already
    // selected, so clicking it runs nothing. The errors are cleared and the caption is read after
    // this step so that the checks below concern the failing run alone.
    find<RadioGroup>("Rg1")->item(f.arrangement)->click();
    dialogs.errors.clear();
    const QString previousCaption = caption();
    field("S_Dext")->setText(QString::fromUtf8(f.outer));
    field("S_Dled")->setText(QString::fromUtf8(f.hole));
    field("S_Ep")->setText(QString::fromUtf8(f.gap));
    click("Button2");

    ASSERT_EQ(dialogs.errors.size(), 1U);
    EXPECT_EQ(dialogs.errors[0], QString::fromUtf8(f.message));
    EXPECT_EQ(dialogs.errorTitles[0], QStringLiteral("Cercles dans un cercle"));
    EXPECT_EQ(pane("M1")->lineCount(), f.ringLines);
    EXPECT_EQ(pane("M2")->lineCount(), f.coordinateLines);
    EXPECT_EQ(caption(), previousCaption);
    // With an outer diameter of 200 the outline passes through x 50. Comparing two booleans checks
    // its presence in some cases and its absence in the others.
    EXPECT_EQ(picture().pixel(250 - 200, 250) == kBlackPixel, f.plateDrawn);
    if (!f.plateDrawn) {
        // A text failure leaves a blank canvas, not the picture of the previous run.
        QImage white(picture().size(), QImage::Format_RGB32);
        white.fill(kWhitePixel);
        EXPECT_EQ(picture(), white);
        EXPECT_EQ(form->Dext(), before.outerDiameter);
        EXPECT_EQ(form->Ep(), before.gap);
    }
    // A later good run shows everything again.
    field("S_Dext")->setText("200");
    field("S_Dled")->setText("12");
    field("S_Ep")->setText("1");
    click("Button2");
    EXPECT_EQ(dialogs.errors.size(), 1U);
    // For the honeycomb, the caption to return to is the one from the run that the radio click
    // started, made with the same 200, 12 and 1.
    EXPECT_EQ(caption(), f.arrangement == 0 ? QStringLiteral("173 trous") : previousCaption);
}

// A pitch of 5 + (-5) = 0 stops both arrangements after the plate is drawn, but with different
// messages: the concentric run names the two fields, the honeycomb reports a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Runs, Errors,
    ::testing::Values(
        Failure{"NotANumber", "200", "abc", "1", 0,
                "'abc' n'est pas une valeur en virgule flottante correcte.", 2, 1, false},
        Failure{"PointUnderComma", "200.5", "12", "1", 0,
                "'200.5' n'est pas une valeur en virgule flottante correcte.", 2, 1, false},
        Failure{"EmptyField", "200", "12", "", 0,
                "'' n'est pas une valeur en virgule flottante correcte.", 2, 1, false},
        Failure{"ZeroPitch", "200", "5", "-5", 0,
                "Le diamètre du trou plus l'espace entre 2 trous doit être supérieur à 0.", 2, 1, true},
        Failure{"HoneycombText", "x", "12", "1", 1,
                "'x' n'est pas une valeur en virgule flottante correcte.", 0, 1, false},
        Failure{"HoneycombZeroPitch", "200", "5", "-5", 1,
                "Division par zéro en virgule flottante.", 0, 1, true}),
    [](const ::testing::TestParamInfo<Failure>& failure) { return failure.param.name; });

TEST_F(Calcul, ArithmeticFaultKeepsTheParametersItStored)
{
    field("S_Dled")->setText("5");
    field("S_Ep")->setText("-5");
    click("Button2");
    ASSERT_EQ(dialogs.errors.size(), 1U);
    // All three texts could be read, so they replaced the stored parameters before the zero pitch
    // stopped the run. This differs from a text failure, which leaves the outer diameter and gap
    // as they were.
    EXPECT_EQ(form->Dext(), 200.0);
    EXPECT_EQ(form->Dled(), 5.0);
    EXPECT_EQ(form->Ep(), -5.0);
    // Only the plate was drawn: no hole disc.
    EXPECT_EQ(picture().pixel(266, 250), kWhitePixel);
}

// Steps of the three spinners: the new whole number goes into the edit and the layout runs
// again with every field as it stands.
struct Step {
    const char* spinner;
    const char* edit;
    const char* before;
    int direction;
    const char* after;
};

class Spinners : public WindowTest, public ::testing::WithParamInterface<Step> {};

TEST_P(Spinners, StepAndRecompute)
{
    const Step s = GetParam();
    field(s.edit)->setText(QString::fromUtf8(s.before));
    // Another field changed without "Calcul": the step's run picks it up.
    QLineEdit* other = field(std::string(s.edit) == "S_Ep" ? "S_Dled" : "S_Ep");
    // Both values differ from the defaults, 2 against 1 and 10 against 12, so a run on stale
    // values would not match.
    other->setText(other == field("S_Ep") ? "2" : "10");
    find<UpDown>(s.spinner)->step(s.direction);
    EXPECT_EQ(field(s.edit)->text(), QString::fromUtf8(s.after));
    EXPECT_TRUE(dialogs.errors.empty());
    // constData() points into these arrays, so they have to live until expectShows() returns.
    const QByteArray dext = field("S_Dext")->text().toUtf8();
    const QByteArray dled = field("S_Dled")->text().toUtf8();
    const QByteArray ep = field("S_Ep")->text().toUtf8();
    expectShows(Arrangement::Concentric, dext.constData(), dled.constData(), ep.constData(), kRed);
}

// UpDown1 moves by 5 and the others by 1, held within the range: 248 + 5 gives 250. A whole number
// in the edit is the starting point, so 7 gives 8. A fraction is not: from "180,5" the step starts
// at the spinner's earlier position, 200, and gives 205.
INSTANTIATE_TEST_SUITE_P(Steps, Spinners,
                         ::testing::Values(Step{"UpDown1", "S_Dext", "200", 1, "205"},
                                           Step{"UpDown1", "S_Dext", "200", -1, "195"},
                                           Step{"UpDown1", "S_Dext", "248", 1, "250"},
                                           Step{"UpDown1", "S_Dext", "180,5", 1, "205"},
                                           Step{"UpDown2", "S_Dled", "12", 1, "13"},
                                           Step{"UpDown2", "S_Dled", "12,5", -1, "11"},
                                           Step{"UpDown3", "S_Ep", "1", -1, "0"},
                                           Step{"UpDown3", "S_Ep", "7", 1, "8"}));

struct RangeEnd {
    const char* spinner;
    const char* edit;
    int direction;
    const char* end;
};

class SpinnerEnds : public WindowTest, public ::testing::WithParamInterface<RangeEnd> {};

TEST_P(SpinnerEnds, StepAtTheEndRaisesNothing)
{
    const RangeEnd r = GetParam();
    auto* spinner = find<UpDown>(r.spinner);
    // Sixty steps cover the longest way, which is 200 down by fives: 39 steps reach 5 and the 40th
    // is held at 1. The remaining steps push against the end.
    for (int i = 0; i < 60; ++i)
        spinner->step(r.direction);
    // Fatal, because the rest proves nothing unless the spinner really stands at its end.
    ASSERT_EQ(field(r.edit)->text(), QString::fromUtf8(r.end));
    ASSERT_TRUE(dialogs.errors.empty());
    // A run now would fail on this field; the step must not start one.
    QLineEdit* broken = field(std::string(r.edit) == "S_Dext" ? "S_Dled" : "S_Dext");
    broken->setText("?");
    const std::vector<std::string> rings = paneLines("M1");
    spinner->step(r.direction);
    EXPECT_EQ(field(r.edit)->text(), QString::fromUtf8(r.end));
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(paneLines("M1"), rings);
}

INSTANTIATE_TEST_SUITE_P(Ends, SpinnerEnds,
                         ::testing::Values(RangeEnd{"UpDown1", "S_Dext", 1, "250"},
                                           RangeEnd{"UpDown1", "S_Dext", -1, "1"},
                                           RangeEnd{"UpDown2", "S_Dled", 1, "25"},
                                           RangeEnd{"UpDown2", "S_Dled", -1, "2"},
                                           RangeEnd{"UpDown3", "S_Ep", 1, "20"},
                                           RangeEnd{"UpDown3", "S_Ep", -1, "0"}));

TEST_F(Spinners, ArrowsAndKeysStep)
{
    auto* spinner = find<UpDown>("UpDown1");
    // One click up and two down take 200 through 205 and 200 to 195.
    QTest::mouseClick(spinner->upButton(), Qt::LeftButton);
    EXPECT_EQ(field("S_Dext")->text(), QStringLiteral("205"));
    QTest::mouseClick(spinner->downButton(), Qt::LeftButton);
    QTest::mouseClick(spinner->downButton(), Qt::LeftButton);
    EXPECT_EQ(field("S_Dext")->text(), QStringLiteral("195"));
    // The keys go to the edit, not to the spinner, and still step the value by the spinner's
    // increment.
    QTest::keyClick(field("S_Dled"), Qt::Key_Up);
    EXPECT_EQ(field("S_Dled")->text(), QStringLiteral("13"));
    QTest::keyClick(field("S_Ep"), Qt::Key_Down);
    EXPECT_EQ(field("S_Ep")->text(), QStringLiteral("0"));
    expectShows(Arrangement::Concentric, "195", "13", "0", kRed);
}

TEST_F(Spinners, HeldArrowStopsUnderAModalBox)
{
    auto* spinner = find<UpDown>("UpDown1");
    QDialog box(form.get());
    box.setModal(true);
    // show() returns at once, unlike exec(), so the test can go on stepping while the box is
    // modal.
    box.show();
    // Puts the button in the state of a held arrow. The step below must leave the value alone and
    // also release the button.
    spinner->upButton()->setDown(true);
    spinner->step(1);
    EXPECT_EQ(field("S_Dext")->text(), QStringLiteral("200"));
    EXPECT_FALSE(spinner->upButton()->isDown());
    box.hide();
    // The refused step left no trace: counting resumes from 200.
    spinner->step(1);
    EXPECT_EQ(field("S_Dext")->text(), QStringLiteral("205"));
}

TEST_F(Spinners, EditsAcceptAnyText)
{
    QLineEdit* edit = field("S_Dext");
    edit->clear();
    // Typed as key events, so anything that filtered keystrokes would show up here. Text is judged
    // only when a run reads it.
    QTest::keyClicks(edit, "1e3 abc");
    EXPECT_EQ(edit->text(), QStringLiteral("1e3 abc"));
}

using RadioChoice = WindowTest;

TEST_F(RadioChoice, RunsTheNewlySelectedArrangementOnly)
{
    auto* group = find<RadioGroup>("Rg1");
    QTest::mouseClick(group->item(1), Qt::LeftButton);
    EXPECT_EQ(group->itemIndex(), 1);
    expectShows(Arrangement::Honeycomb, "200", "12", "1", kRed);

    // Clicking the selected item again runs nothing.
    field("S_Dext")->setText("?");
    // A run would fail on the "?" and record an error, so an empty error list proves that none was
    // started.
    QTest::mouseClick(group->item(1), Qt::LeftButton);
    EXPECT_TRUE(dialogs.errors.empty());

    // The field must be readable again first, since selecting the other item starts a run.
    field("S_Dext")->setText("100");
    QTest::mouseClick(group->item(0), Qt::LeftButton);
    expectShows(Arrangement::Concentric, "100", "12", "1", kRed);
    click("Button2");
    expectShows(Arrangement::Concentric, "100", "12", "1", kRed);
}

TEST_F(RadioChoice, ArrowKeysChangeTheArrangement)
{
    auto* group = find<RadioGroup>("Rg1");
    group->item(0)->setFocus();
    // Qt's arrow keys move the focus within an exclusive group and check the button they reach, so
    // the keyboard has to start a run just as a click does.
    QTest::keyClick(group->item(0), Qt::Key_Down);
    EXPECT_EQ(group->itemIndex(), 1);
    expectShows(Arrangement::Honeycomb, "200", "12", "1", kRed);
}

using HoleColour = WindowTest;

TEST_F(HoleColour, ConfirmedColourFillsTheHolesAndTheSwatch)
{
    const QColor green(0, 200, 0);
    // One answer is used per dialog and an empty optional means cancel. The fixture fails on
    // leftovers, so both clicks must really ask.
    dialogs.colourAnswers = {green, std::nullopt};
    click("Button5");
    ASSERT_EQ(dialogs.colourAsked.size(), 1U);
    // Black although the holes are red: the dialog's starting colour is kept apart from the hole
    // colour until one is confirmed.
    EXPECT_EQ(dialogs.colourAsked[0], QColor(Qt::black));
    EXPECT_EQ(form->CouleurTrou(), rgb(0, 200, 0));
    EXPECT_EQ(find<ColourSwatch>("Shape1")->colour(), rgb(0, 200, 0));
    expectShows(Arrangement::Concentric, "200", "12", "1", rgb(0, 200, 0));

    // Cancelled: the colour stays, the dialog started from the last confirmed one, and the
    // window still runs the layout again.
    field("S_Dext")->setText("120");
    click("Button5");
    ASSERT_EQ(dialogs.colourAsked.size(), 2U);
    EXPECT_EQ(dialogs.colourAsked[1], green);
    EXPECT_EQ(form->CouleurTrou(), rgb(0, 200, 0));
    expectShows(Arrangement::Concentric, "120", "12", "1", rgb(0, 200, 0));
}

TEST_F(HoleColour, FirstCancelKeepsRed)
{
    dialogs.colourAnswers = {std::nullopt};
    click("Button5");
    // With nothing confirmed yet, cancelling must not let the dialog's black reach the holes.
    EXPECT_EQ(form->CouleurTrou(), kRed);
    EXPECT_EQ(find<ColourSwatch>("Shape1")->colour(), kRed);
    expectShows(Arrangement::Concentric, "200", "12", "1", kRed);
}

} // namespace
} // namespace cercles::testing

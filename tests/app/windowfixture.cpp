/*
 * Builds the window for each test and supplies the expected result by running the layout engine
 * directly on an image and two line stores. SetUp() leaves the window shown, activated and
 * focused. expectShows() then compares tables, caption and picture with a fresh engine run on the
 * same raw texts.
 */
#include "windowfixture.h"

#include "drawing/imagecanvas.h"
#include "engine/numbertext.h"

namespace cercles::testing {

std::unique_ptr<EngineRun> engineRun(Arrangement arrangement, const char* outer, const char* hole,
                                     const char* gap, Colour colour)
{
    auto run = std::make_unique<EngineRun>();
    ImageCanvas canvas(run->picture);
    // A new QImage has uninitialised pixels, so this must come before the layout draws if pictures
    // are to compare equal.
    canvas.repaint();
    LayoutOutcome outcome;
    // The comma matches the one SetUp() gives the window.
    runLayout(arrangement, {outer, hole, gap, ",", colour}, {canvas, run->rings, run->coordinates},
              outcome);
    // A run that stops early gives no count and leaves the caption empty.
    if (outcome.count)
        run->caption = countCaption(*outcome.count);
    return run;
}

std::vector<std::string> linesOf(const LineStore& store)
{
    return store.lines();
}

void WindowTest::SetUp()
{
    form = std::make_unique<TForm1>(dialogs, QStringLiteral(","));
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->activationRule().activatedOnce(); }));
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QCoreApplication::processEvents();
}

void WindowTest::TearDown()
{
    form.reset();
    // A leftover answer means a dialog the test expected was not opened.
    EXPECT_TRUE(dialogs.colourAnswers.empty());
    EXPECT_TRUE(dialogs.pathAnswers.empty());
}

std::vector<std::string> WindowTest::paneLines(const char* name) const
{
    return linesOf(pane(name)->lines());
}

void WindowTest::expectShows(Arrangement arrangement, const char* outer, const char* hole,
                             const char* gap, Colour colour)
{
    const auto expected = engineRun(arrangement, outer, hole, gap, colour);
    EXPECT_EQ(paneLines("M1"), linesOf(expected->rings));
    EXPECT_EQ(paneLines("M2"), linesOf(expected->coordinates));
    EXPECT_EQ(caption().toStdString(), expected->caption);
    EXPECT_TRUE(picture() == expected->picture) << "the canvas differs from the engine's picture";
}

} // namespace cercles::testing

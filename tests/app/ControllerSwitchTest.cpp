/*
 * Follows the controller out of one screen and into another, by switch_module, the module box, the
 * close button, the window's close and the program's deactivation. A typical case puts a screen up
 * with show(), which clears the recorded steps, acts on it, lets pending work finish with settle()
 * and compares the steps in order with the state left behind. For the close button, checks stand
 * on both sides of settle(), because the end has to wait for the write.
 */
#include "ControllerTest.h"

#include "app/HomeView.h"
#include "app/ModuleBar.h"
#include "harmonica/CircleViews.h"
#include "harmonica/HarmonicaViews.h"
#include "metronome/MetronomeViews.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/PictureButton.h"
#include "platform/stage/View.h"
#include "composer/ComposerViews.h"
#include "tuner/TunerViews.h"

#include <QComboBox>

namespace {

// A screen's view, whatever the type its field has.
template <auto field>
platform::View* viewOf(const Quavorel& q)
{
    // Converts on return: fields of different view types become functions of one signature, which
    // a table can hold as plain pointers.
    return q.*field;
}

} // namespace

// Leaving stops the shown screen, then the preferences are written, then
// the chosen screen is entered; the shown one chosen again is entered afresh.
TEST_F(ControllerTest, SwitchStopsThenWritesThenEnters)
{
    struct Case
    {
        int from;
        int to;
        QStringList steps;
    };
    // Rows differ where the screens do: home is entered by init_home without init_module, About by
    // aideLangue and init_help, and 3 to 3 still stops and writes before entering again.
    const Case cases[] = {
        {0, 1, list({"switch_module 1", "stop_vesquel", "write_config", "init_tuner", "init_module"})},
        {1, 3, list({"switch_module 3", "stop_tuner", "write_config", "init_metronom", "init_module"})},
        {3, 3, list({"switch_module 3", "stop_metronom", "write_config", "init_metronom", "init_module"})},
        {4, 5, list({"switch_module 5", "stop_harmonica", "write_config", "init_cercle", "init_module"})},
        {5, 2, list({"switch_module 2", "stop_cercle", "write_config", "init_generator", "init_module"})},
        {0, 6, list({"switch_module 6", "stop_vesquel", "write_config", "aideLangue globzVesquel",
                     "init_help globzVesquel", "init_module"})},
        {6, 1, list({"switch_module 1", "stop_help globzVesquel", "write_config", "init_tuner", "init_module"})},
        {2, 0, list({"switch_module 0", "stop_generator", "write_config", "init_home"})},
    };
    start();
    for (const Case& c : cases) {
        // The trace number reads as from and to: 45 is harmonica to circle, 6 is home to About.
        SCOPED_TRACE(c.from * 10 + c.to);
        show(c.from);
        q->switch_module(c.to);
        settle();
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(runtime.exits, 0);
    }
}

// What each screen shows, and its frame rate, entered through the module
// box as a user chooses a row.
TEST_F(ControllerTest, ModuleBoxShowsEachScreenWithItsFrameRate)
{
    struct Case
    {
        int row;
        const char* id;
        // Null for home, whose visibility is checked through accueilC; the loop must not call it
        // on that row.
        platform::View* (*view)(const Quavorel&);
        int frameRate;
    };
    // The order makes the rate check bite: if a screen left the rate as it was, the composer would
    // still have the tuner's 25 and the harmonica the metronome's 30.
    const Case cases[] = {
        {1, "tuner", &viewOf<&Quavorel::tunerSmall>, 25},
        {2, "generator", &viewOf<&Quavorel::geneSmall>, 30},
        {3, "metronom", &viewOf<&Quavorel::metroSmall>, 30},
        {4, "harmonica", &viewOf<&Quavorel::harmoSmall>, 25},
        {5, "cercle", &viewOf<&Quavorel::circleSmall>, 25},
        {6, "helpVesquel", &viewOf<&Quavorel::globzVesquel>, 25},
        {0, "vesquel", nullptr, 25},
    };
    start();
    show(1);
    QComboBox* box = q->moduleBar->module->comboBox();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        box->setCurrentIndex(c.row);
        // QComboBox emits activated for a user's choice, not for setCurrentIndex, so the signal is
        // sent by hand.
        Q_EMIT box->activated(c.row);
        settle();
        EXPECT_EQ(q->currentModule, QString::fromLatin1(c.id));
        EXPECT_EQ(q->moduleIndex, c.row);
        EXPECT_EQ(runtime.frameRate(), c.frameRate);
        const bool home = c.row == 0;
        EXPECT_EQ(q->accueilC->isVisible(), home);
        EXPECT_EQ(q->moduleBar->titreC->isVisible(), !home);
        EXPECT_EQ(q->moduleBar->module->isVisible(), !home);
        if (!home) {
            EXPECT_TRUE(c.view(*q)->isVisible());
            EXPECT_EQ(q->moduleBar->module->selectedIndex(), c.row);
            EXPECT_EQ(q->moduleBar->module->rowCount(), 7);
        }
    }
}

TEST_F(ControllerTest, CloseButtonWritesThenEnds)
{
    start();
    click(q->accueilC->b_close->sceneBoundingRect().center());
    EXPECT_TRUE(q->quit);
    EXPECT_EQ(steps, list({"write_config"}));
    // The end follows the write's completion notice, not the write itself.
    EXPECT_EQ(runtime.exits, 0);
    settle();
    EXPECT_EQ(steps, list({"write_config", "quitter"}));
    EXPECT_EQ(runtime.exits, 1);
}

// Closing the terms unanswered declines them: the end, nothing written.
TEST_F(ControllerTest, WindowCloseOnTheTermsWritesNothing)
{
    // Must come before start(), which would otherwise copy the accepted preferences into the
    // documents folder.
    acceptedUserCopy = false;
    start();
    ASSERT_EQ(q->currentModule, QStringLiteral("helpLicense"));
    stage.close();
    settle();
    EXPECT_FALSE(steps.contains(QStringLiteral("write_config")));
    // Looks on the disk as well, so a write that recorded no step would show.
    EXPECT_FALSE(QFile::exists(documents.filePath(QStringLiteral("config/Quavorel.xml"))));
    EXPECT_EQ(runtime.exits, 1);
}

// Closing the window keeps a module's work: its stop first, then the
// write, then the end.
TEST_F(ControllerTest, WindowCloseStopsTheScreenWritesThenEnds)
{
    start();
    show(2);
    stage.close();
    // The close request alone does not shut the window; the stop and the write come first.
    EXPECT_TRUE(stage.isVisible());
    settle();
    EXPECT_EQ(steps, list({"window close", "stop_generator", "write_config", "quitter"}));
    EXPECT_EQ(runtime.exits, 1);
}

// The metronome's part is the wiring to penduleStop only.
TEST_F(ControllerTest, DeactivationWiresMetronomeToPenduleStopAndSilencesHarmonica)
{
    struct Case
    {
        int screen;
        QStringList steps;
        int frameRateAfter;
        bool synthStopped;
    };
    const Case cases[] = {
        {3, list({"onDeactivate", "penduleStop"}), 12, false},
        {4, list({"onDeactivate"}), 25, true},
        {1, list({"onDeactivate"}), 12, false},
        {0, list({"onDeactivate"}), 12, false},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        show(c.screen);
        // 12 differs from the rates these screens run at, so 12 afterwards means deactivation left
        // the rate alone, while the harmonica's 25 means it was set anew.
        runtime.setFrameRate(12);
        synth.calls.clear();
        // Activation follows at once; as the lists hold no step for it, it must add none.
        Q_EMIT runtime.appDeactivated();
        Q_EMIT runtime.appActivated();
        settle();
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(runtime.frameRate(), c.frameRateAfter);
        EXPECT_EQ(synth.calls.contains(QStringLiteral("stopOutput")), c.synthStopped);
        EXPECT_EQ(runtime.exits, 0);
    }
}

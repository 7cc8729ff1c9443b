/*
 * Presses BACK, Menu and Search on the window and compares the controller's recorded steps, and
 * where it matters its exits and current module, with what the shown screen should give. The first
 * test runs a table of screens, each entered by a function whose own steps are discarded. The
 * later ones vary the focus, since that decides who hears a key. Step lists are compared whole, so
 * a doubled, missing or extra step fails.
 */
#include "ControllerTest.h"

#include "app/HomeView.h"
#include "app/ModuleBar.h"
#include "harmonica/CircleViews.h"
#include "harmonica/HarmonicaViews.h"
#include "metronome/MetronomeViews.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/View.h"
#include "composer/ComposerViews.h"
#include "tuner/TunerViews.h"

#include <functional>

namespace {

// One screen and what BACK does on it: the steps after the key, the number of exits, the module id
// left current, and the view shown then, or null when BACK ends the program.
struct BackCase
{
    const char* name;
    std::function<void(Quavorel&)> reach;
    QStringList stepsAfterBack;
    int exits;
    QString moduleAfter;
    std::function<platform::View*(Quavorel&)> shownAfter;
};

std::function<void(Quavorel&)> module(int index)
{
    return [index](Quavorel& q) { q.switch_module(index); };
}

// Opens a page without switch_module, so the id has to be set by hand first. The view is a member
// pointer, which lets the page be taken from the controller of the running case.
std::function<void(Quavorel&)> page(const char* id, platform::View* Quavorel::*view)
{
    return [id, view](Quavorel& q) {
        q.currentModule = QString::fromLatin1(id);
        q.aideLangue(q.builtPage(view));
        q.init_help(q.builtPage(view));
    };
}

} // namespace

// Every screen's BACK, through the window's key handler: the way out or
// back, and that no way out by BACK writes the preferences.
TEST_F(ControllerTest, BackAnswersByTheShownScreen)
{
    const auto none = [](Quavorel&) -> platform::View* { return nullptr; };
    // Screens that BACK ends give their stop, if they have one, then quitter and one exit. About
    // and the help pages give their stop, enter home or their module again and do not exit. No row
    // holds write_config, so a write would fail the comparison.
    const BackCase cases[] = {
        {"home", module(0), list({"quitter"}), 1, "vesquel", none},
        {"tuner", module(1), list({"stop_tuner", "quitter"}), 1, "tuner", none},
        {"composer", module(2), list({"stop_generator", "quitter"}), 1, "generator", none},
        {"metronome", module(3), list({"stop_metronom", "quitter"}), 1, "metronom", none},
        {"harmonica", module(4), list({"stop_harmonica", "quitter"}), 1, "harmonica", none},
        {"circle, not stopped", module(5), list({"quitter"}), 1, "cercle", none},
        {"About", module(6), list({"stop_help globzVesquel", "init_home"}), 0, "vesquel",
         [](Quavorel& q) -> platform::View* { return q.accueilC; }},
        {"tuner help", page("helpTuner", &Quavorel::globzTuner),
         list({"stop_help globzTuner", "init_tuner", "init_module"}), 0, "tuner",
         [](Quavorel& q) { return q.tunerSmall; }},
        {"composer help", page("helpGenerator", &Quavorel::globzGene),
         list({"stop_help globzGene", "init_generator", "init_module"}), 0, "generator",
         [](Quavorel& q) { return q.geneSmall; }},
        {"metronome help", page("helpMetronom", &Quavorel::globzMetro),
         list({"stop_help globzMetro", "init_metronom", "init_module"}), 0, "metronom",
         [](Quavorel& q) { return q.metroSmall; }},
        {"harmonica help", page("helpHarmonica", &Quavorel::globzHarmo),
         list({"stop_help globzHarmo", "init_harmo", "init_module", "update_harmo_layout", "update_groove"}), 0, "harmonica",
         [](Quavorel& q) { return q.harmoSmall; }},
        {"terms", page("helpLicense", &Quavorel::globz), list({"quitter"}), 1, "helpLicense", none},
        {"unknown id", [](Quavorel& q) { q.currentModule = QStringLiteral("elsewhere"); }, list({"quitter"}), 1,
         "elsewhere", none},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        c.reach(*q);
        settle();
        // Entering the screen records steps of its own; dropping them leaves those of BACK.
        steps.clear();

        press(Qt::Key_Escape);
        settle();
        EXPECT_EQ(steps, c.stepsAfterBack);
        EXPECT_EQ(runtime.exits, c.exits);
        EXPECT_EQ(q->currentModule, c.moduleAfter);
        if (c.exits > 0) {
            EXPECT_FALSE(runtime.awakeAtExit);
        }
        if (platform::View* shown = c.shownAfter(*q)) {
            EXPECT_TRUE(shown->isVisible());
        }
        // Each row expects a count from zero: About, for example, expects 0 right after the
        // circle's 1.
        runtime.exits = 0;
    }
}

TEST_F(ControllerTest, MenuAndSearchLeaveTheScreenAsItIs)
{
    start();
    press(Qt::Key_Menu);
    press(Qt::Key_Search);
    settle();
    // Two keys but one step: the other key must add none.
    EXPECT_EQ(steps, list({"open inputListMenu"}));
    EXPECT_EQ(runtime.exits, 0);
    EXPECT_EQ(q->currentModule, QStringLiteral("vesquel"));
}

// The module box forwards its keys and the window listens too: one BACK is
// one stop and one exit.
TEST_F(ControllerTest, BackOnTheFocusedModuleBoxIsHandledOnce)
{
    start();
    show(1);
    q->moduleBar->module->setFocus();
    press(Qt::Key_Escape);
    settle();
    EXPECT_EQ(steps, list({"stop_tuner", "quitter"}));
    EXPECT_EQ(runtime.exits, 1);
}

// After a focus-out that no focus-in follows, BACK comes back with the
// next module bar.
// Focus leaving a control for nothing returns to the window, so the keys
// keep working after a tap beside the control.
TEST_F(ControllerTest, FocusLeavingAControlKeepsTheWindowKeys)
{
    start();
    show(1);
    q->moduleBar->module->setFocus();
    q->moduleBar->module->clearFocus();
    press(Qt::Key_Escape);
    settle();
    EXPECT_EQ(steps, list({"stop_tuner", "quitter"}));
}

TEST_F(ControllerTest, FocusOutDetachesTheWindowKeysUntilTheNextScreen)
{
    start();
    show(1);
    // Sent by hand, this focus-out has no focus-in after it, unlike clearFocus in the test above,
    // so the window's keys stay detached.
    Q_EMIT stage.focusOut();
    press(Qt::Key_Escape);
    settle();
    EXPECT_TRUE(steps.isEmpty());

    // show() clears the steps, so the tuner's stop on this switch is not in the list below.
    show(3);
    press(Qt::Key_Escape);
    settle();
    EXPECT_EQ(steps, list({"stop_metronom", "quitter"}));
}

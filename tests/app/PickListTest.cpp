/*
 * Drives a Quavorel controller through its pick lists and checks what opens, what a choice changes
 * and which calls it leaves in the recorded steps. The fixture's start() supplies the buttons and
 * rows the openers work with; a button release or MENU then opens a list, and a tap or a direct
 * handler call chooses a row. The lists are found again through the list kit by their ids, while
 * their containers are asked of the controller. Tests clear the steps just before the action under
 * test, so that calls made by the start or an opening don't count.
 */
#include "ControllerTest.h"

#include "app/ModuleBar.h"
#include "platform/listkit/ListKit.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/Handlers.h"
#include "platform/stage/PictureButton.h"
#include "platform/stage/TextField.h"
#include "platform/stage/View.h"

#include <memory>
#include <vector>

namespace {

// Wraps a row's text in font markup. barRows() also stores the plain text as the row's texte,
// which is what captions and titles are compared with, so markup leaking into either would fail a
// test.
QString sized(const QString& text)
{
    return QStringLiteral("<font size=\"16\">") + text + QStringLiteral("</font>");
}

// 24 bar rows, row 11 "4:4 (C)" of 4 beats and row 14 "6:8" of 2.
platform::PickRows barRows()
{
    platform::PickRows rows;
    for (int row = 0; row < 24; ++row) {
        const QString texte = row == 11 ? QStringLiteral("4:4 (C)")
                              : row == 14 ? QStringLiteral("6:8")
                                          : QStringLiteral("bar %1").arg(row);
        rows.append({sized(texte), row == 14 ? QStringLiteral("2") : QStringLiteral("4"), texte});
    }
    return rows;
}

// Rows are numbered from 0, so a row's text carries its own index: names("scale", 24) runs from
// "scale 0" to "scale 23", and tapping row 3 must caption the button "scale 3". The prefix must
// hold no place marker such as %1, or the second arg() would fill that one too.
QStringList names(const char* prefix, int count)
{
    QStringList out;
    for (int row = 0; row < count; ++row)
        out << QStringLiteral("%1 %2").arg(QString::fromLatin1(prefix)).arg(row);
    return out;
}

// Returns the text of the first child that is a TextField. Children that are not graphics objects
// give a null pointer, which qobject_cast passes on as null, so they are skipped. A button without
// a field gives an empty string; the button itself must not be null.
QString captionOf(const platform::PictureButton* button)
{
    for (QGraphicsItem* child : button->childItems())
        if (auto* field = qobject_cast<platform::TextField*>(child->toGraphicsObject()))
            return field->text();
    return {};
}

// Keeps the order and the repeats of the steps, so comparing the result checks sequence and count
// while ignoring unrelated calls. A name listed in kept but absent from the expected list
// therefore asserts that the call did not happen.
QStringList only(const QStringList& steps, const QStringList& kept)
{
    QStringList out;
    for (const QString& step : steps)
        if (kept.contains(step))
            out << step;
    return out;
}

} // namespace

// The lists over a controller whose module screens made their list buttons
// and connected them to the openers, as each module's entry does.
class PickListTest : public ControllerTest
{
protected:
    void start()
    {
        // The base start comes first because everything after it works on q. The row counts set
        // below, 24 bars, 24 scales and 15 grooves, are the ones the opening test expects.
        ControllerTest::start();
        q->b_mesureC = button("b_mesureC", &Quavorel::b_list_mesureC_UP);
        q->b_intrumentCategoryC = button("b_intrumentCategoryC", &Quavorel::b_intrumentCategoryC_UP);
        q->b_intrumentC = button("b_intrumentC", &Quavorel::b_intrument_UP);
        q->b_list_scale = button("b_list_scale", &Quavorel::b_list_scale_UP);
        q->b_list_groove = button("b_list_groove", &Quavorel::b_list_groove_UP);
        q->mesureC_constantes = barRows();
        q->ScaleC_constantes = names("scale", 24);
        q->GrooveC_constantes = names("groove", 15);
        q->populateCategories();
        q->populateVoices();
    }

    void TearDown() override
    {
        // The buttons go last: q's button members point at objects this fixture owns, so they must
        // outlive the base teardown.
        ControllerTest::TearDown();
        buttons.clear();
    }

    // Makes a button with one text field for its caption and connects its release to the given
    // opener of q. The fixture keeps ownership and the caller gets a plain pointer, valid until
    // TearDown().
    platform::PictureButton* button(const char* name, void (Quavorel::*opener)())
    {
        auto made = std::make_unique<platform::PictureButton>(QStringLiteral("none"), QSizeF(200, 50));
        made->setObjectName(QString::fromLatin1(name));
        // The field is handed the button as its parent and is deleted with it, hence no owner of
        // its own here. It is also the child captionOf() finds.
        auto* texte = new platform::TextField(QSizeF(200, 50), platform::textFormat(18, Qt::white), made.get());
        texte->setObjectName(QStringLiteral("texte"));
        platform::attach(made.get(), &platform::PictureButton::released, q.get(), opener);
        buttons.push_back(std::move(made));
        return buttons.back().get();
    }

    // Emits the signal directly, since button() puts its buttons in no scene where a click could
    // reach them.
    static void release(platform::PictureButton* button) { Q_EMIT button->released(button); }

    // As the user opens each list: a release on its button, or MENU.
    void open(PickListId list)
    {
        // There is no default case, so a compiler can warn when a new PickListId is not handled
        // here.
        switch (list) {
        case PickListId::Bar:
            return release(q->b_mesureC);
        case PickListId::Category:
            return release(q->b_intrumentCategoryC);
        case PickListId::Voice:
            return release(q->b_intrumentC);
        case PickListId::Scale:
            return release(q->b_list_scale);
        case PickListId::Groove:
            return release(q->b_list_groove);
        case PickListId::Module:
            return press(Qt::Key_Menu);
        }
    }

    bool isOpen(PickListId list) const
    {
        // The container is null until its list is first opened, so a list never opened counts as
        // closed.
        const platform::View* container = q->listContainer(list);
        return container && container->isVisible();
    }

    void tapRow(QStringView listId, int row)
    {
        // The id names a view, not a particular list: five of the lists share "const", so the tap
        // lands on whichever of them is on screen. A failed ASSERT leaves just this helper, and
        // the calling test goes on.
        platform::ListView* view = q->listKit().lookupList(listId);
        ASSERT_TRUE(view);
        click(view->rowRect(row).center());
    }

    // Holding pointers keeps the button addresses stable when the vector grows, which q's members
    // depend on.
    std::vector<std::unique_ptr<platform::PictureButton>> buttons;
};

// Each list opens in its container at its place and size, titled, with its
// close button or none, its rows and its first scroll offset.
TEST_F(PickListTest, EachListOpensAtItsPlaceWithItsFirstOffset)
{
    struct Case
    {
        const char* name;
        PickListId list;
        const char* container;
        QPointF at;
        QSizeF size;
        // The navigation and view fields are ids for the list kit lookups, whereas container is
        // compared with an object name.
        const char* navigation;
        const char* view;
        const char* title;
        bool close;
        int rows;
        int offset;
    };
    // The cases share one controller and run in order. The module list, which has no close button,
    // stands last, so no later opening depends on it having been closed.
    const Case cases[] = {
        {"bar", PickListId::Bar, "mesureCwide", {0, 65}, {250, 450}, "navi_MesureC", "const", "Bar selector",
         true, 24, 303},
        {"category", PickListId::Category, "InstrumentCategoryC", {7, 286}, {305, 400}, "NAVI_InstrumentCategoryC",
         "const", "Category selector", true, 4, 0},
        {"voice", PickListId::Voice, "InstrumentC", {7, 340}, {305, 400}, "NAVI_InstrumentC", "const",
         "Instrument selector", true, 128, 2487},
        {"scale", PickListId::Scale, "listScaleC", {10, 147}, {460, 445}, "NAVI_ScaleC", "const", "Scale selector",
         true, 24, 0},
        {"groove", PickListId::Groove, "listGrooveC", {10, 147}, {460, 445}, "NAVI_GrooveC", "const",
         "Groove selector", true, 15, 0},
        {"module", PickListId::Module, "inputListMenu", {0, 0}, {200, 330}, "navi_menu", "menu", "Select module",
         false, 6, 0},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.list);
        settle();
        const platform::View* container = q->listContainer(c.list);
        ASSERT_TRUE(container);
        EXPECT_EQ(container->objectName(), QString::fromLatin1(c.container));
        EXPECT_EQ(container->pos(), c.at);
        EXPECT_TRUE(container->isVisible());
        EXPECT_GT(container->zValue(), q->moduleBar->module->zValue());
        // Exactly one child means nothing of an earlier screen remains, and makes front() on the
        // next line valid.
        ASSERT_EQ(container->childItems().size(), 1);
        EXPECT_EQ(container->childItems().front()->boundingRect().size(), c.size);

        platform::NavigationView* navigation = q->listKit().lookupNavigation(QString::fromLatin1(c.navigation));
        ASSERT_TRUE(navigation);
        EXPECT_EQ(navigation->title(), QString::fromLatin1(c.title));
        EXPECT_EQ(navigation->closeButtonVisible(), c.close);
        if (c.close) {
            EXPECT_EQ(navigation->closeCaption(), QStringLiteral("X"));
        }
        platform::ListView* view = q->listKit().lookupList(QString::fromLatin1(c.view));
        ASSERT_TRUE(view);
        EXPECT_EQ(view->rowCount(), c.rows);
        EXPECT_EQ(view->scrollOffset(), c.offset);

        // The close button hides the list and lets its buttons answer again.
        if (c.close)
            Q_EMIT navigation->closeClicked();
    }
}

// One list screen at a time: opening a list, MENU included, replaces the
// one shown before.
TEST_F(PickListTest, ASecondOpeningReplacesTheFirst)
{
    start();
    release(q->b_mesureC);
    // The bar button still answers while its list is open. The second release must replace the
    // screen, so the container ends with one child rather than two.
    release(q->b_mesureC);
    settle();
    EXPECT_EQ(q->listContainer(PickListId::Bar)->childItems().size(), 1);
    EXPECT_TRUE(isOpen(PickListId::Bar));

    press(Qt::Key_Menu);
    press(Qt::Key_Menu);
    settle();
    EXPECT_FALSE(isOpen(PickListId::Bar));
    // The replaced list's container stays in existence, hidden and emptied; its views are gone,
    // which is why the lookup of "const" below finds nothing.
    EXPECT_TRUE(q->listContainer(PickListId::Bar)->childItems().isEmpty());
    EXPECT_EQ(q->listContainer(PickListId::Module)->childItems().size(), 1);
    EXPECT_FALSE(q->listKit().lookupList(u"const"));
    EXPECT_TRUE(q->listKit().lookupList(u"menu"));
}

// A row of the module list leads to module row + 1 through switch_module,
// which writes; the list goes.
TEST_F(PickListTest, ModuleRowSwitchesToRowPlusOne)
{
    // Listed in module order from module 1: row 3 is "harmonica", so tapping it must give
    // moduleIndex 4 and the step "switch_module 4".
    const char* const modules[] = {"tuner", "generator", "metronom", "harmonica", "cercle", "helpVesquel"};
    start();
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        show(0);
        press(Qt::Key_Menu);
        tapRow(u"menu", row);
        settle();
        EXPECT_EQ(q->currentModule, QString::fromLatin1(modules[row]));
        EXPECT_EQ(q->moduleIndex, row + 1);
        EXPECT_FALSE(isOpen(PickListId::Module));
        EXPECT_TRUE(steps.contains(QStringLiteral("switch_module %1").arg(row + 1)));
        EXPECT_TRUE(steps.contains(QStringLiteral("write_config")));
    }
}

// On the first-start terms page the module list would lead past the terms.
TEST_F(PickListTest, MenuOnTheTermsPageBuildsNothing)
{
    acceptedUserCopy = false;
    // Calls the base start to bypass the fixture's, since MENU needs no list button. The flag must
    // be set before it to bring up the terms page.
    ControllerTest::start();
    ASSERT_EQ(q->currentModule, QStringLiteral("helpLicense"));
    press(Qt::Key_Menu);
    settle();
    EXPECT_FALSE(q->listKit().hasScreen());
    // A null container shows that MENU did not even begin a list, which is stronger than finding
    // it hidden.
    EXPECT_FALSE(q->listContainer(PickListId::Module));
    EXPECT_EQ(q->currentModule, QStringLiteral("helpLicense"));
    EXPECT_TRUE(q->globz->isVisible());
}

// A bar choice captions the button in the UI language, calls penduleStop,
// writes and calls penduleStart; the list stays, titled by the bar. Only
// the wiring: what the pendulum does is the metronome's to test.
TEST_F(PickListTest, BarChoiceWiresToPenduleStopAndStartAndKeepsTheList)
{
    struct Case
    {
        const char* language;
        int row;
        const char* caption;
        double mesure;
    };
    // The unknown language "xx" falls back to the English word. For row 14 the beats text "2"
    // becomes mesure 2, and the caption joins the translated word with the plain "6:8".
    const Case cases[] = {
        {"de", 11, "Taktart: 4:4 (C)", 4},
        {"fr", 14, "Mesure: 6:8", 2},
        {"en", 14, "Bar: 6:8", 2},
        {"xx", 11, "Bar: 4:4 (C)", 4},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        q->language = QString::fromLatin1(c.language);
        // No case expects 3, so a value left over from before the tap cannot pass.
        q->mesure = 3;
        release(q->b_mesureC);
        steps.clear();
        tapRow(u"const", c.row);
        EXPECT_EQ(q->mesureIndex, c.row);
        EXPECT_EQ(q->mesure, c.mesure);
        EXPECT_EQ(captionOf(q->b_mesureC), QString::fromUtf8(c.caption));
        EXPECT_EQ(only(steps, {"penduleStop", "write_config", "penduleStart"}),
                  QStringList({"penduleStop", "write_config", "penduleStart"}));
        EXPECT_TRUE(isOpen(PickListId::Bar));
        EXPECT_EQ(q->listKit().lookupNavigation(u"navi_MesureC")->title(), q->mesureC_constantes.at(c.row).texte);
        settle();
    }
}

// Category and voice choices keep the voice row when the category has it,
// give the MIDI program only in "midi", write once and close the list.
TEST_F(PickListTest, CategoryAndVoiceChoices)
{
    start();
    const auto& bank = q->presets.categories();
    // These sizes and keys are what the table below rests on: category 3 must have 24 voices for
    // row 30 to be missing from it and row 2 to be present.
    ASSERT_EQ(bank.size(), 4u);
    ASSERT_EQ(bank[0].key, platform::VoiceBank::kMidi);
    ASSERT_EQ(bank[3].key, platform::VoiceBank::kBass);
    ASSERT_EQ(bank[3].voices.size(), 24u);
    const auto voiceName = [&](int category, int voice) {
        return bank[static_cast<std::size_t>(category)].voices[static_cast<std::size_t>(voice)].name;
    };

    struct Case
    {
        const char* name;
        int group, voice;     // before
        bool chooseCategory;  // else a voice
        int row;
        int expectGroup, expectVoice, expectMidi;
    };
    // Voice 30 does not exist among the 24 of category 3, so the choice falls to voice 0, while
    // voice 2 is kept. Returning to category 0 with voice 2 gives program 2; outside it the
    // program is 0, even for voice 5.
    const Case cases[] = {
        {"too few voices: first voice", 0, 30, true, 3, 3, 0, 0},
        {"enough voices: row kept", 0, 2, true, 3, 3, 2, 0},
        {"back to midi: program", 3, 2, true, 0, 0, 2, 2},
        {"midi voice", 0, 0, false, 40, 0, 40, 40},
        {"other category's voice", 3, 0, false, 5, 3, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        q->MIDIgroupCIndex = c.group;
        q->MIDInameCIndex = c.voice;
        // Both lists are refilled after the indexes change, so that they match the state the case
        // starts from.
        q->populateCategories();
        q->populateVoices();
        release(c.chooseCategory ? q->b_intrumentCategoryC : q->b_intrumentC);
        const PickListId list = c.chooseCategory ? PickListId::Category : PickListId::Voice;
        ASSERT_TRUE(isOpen(list));
        steps.clear();
        if (c.chooseCategory)
            q->inputListInstrumentCategoryC_click(c.row);
        else
            q->inputListInstrumentC_click(c.row);
        EXPECT_EQ(q->MIDIgroupCIndex, c.expectGroup);
        EXPECT_EQ(q->MIDInameCIndex, c.expectVoice);
        EXPECT_EQ(q->InstrumentMIDI, c.expectMidi);
        EXPECT_EQ(captionOf(q->b_intrumentC), voiceName(c.expectGroup, c.expectVoice));
        if (c.chooseCategory) {
            EXPECT_EQ(captionOf(q->b_intrumentCategoryC), bank[static_cast<std::size_t>(c.row)].key);
            EXPECT_EQ(q->InstrumentC_constantes.size(),
                      static_cast<qsizetype>(bank[static_cast<std::size_t>(c.row)].voices.size()));
        }
        EXPECT_EQ(steps.count(QStringLiteral("write_config")), 1);
        EXPECT_FALSE(isOpen(list));
        settle();
    }
}

// While a composer or harmonica list is open, both list buttons of its
// screen open nothing; a choice or the close button lets them answer. The
// harmonica's openers call harmoScaleStop first (its wiring only).
TEST_F(PickListTest, AnOpenListLocksItsScreensButtons)
{
    start();
    release(q->b_intrumentCategoryC);
    release(q->b_intrumentC);
    // The voice list has not been opened before in this test, so a null container proves that the
    // release did nothing.
    EXPECT_FALSE(q->listContainer(PickListId::Voice));
    Q_EMIT q->listKit().lookupNavigation(u"NAVI_InstrumentCategoryC")->closeClicked();
    EXPECT_FALSE(isOpen(PickListId::Category));
    release(q->b_intrumentC);
    EXPECT_TRUE(isOpen(PickListId::Voice));

    steps.clear();
    // The voice list is still open here, yet the scale button answers: the lock covers the buttons
    // of one screen, not those of the other.
    release(q->b_list_scale);
    EXPECT_EQ(only(steps, {"harmoScaleStop", "open listScaleC"}), QStringList({"harmoScaleStop", "open listScaleC"}));
    release(q->b_list_groove);
    EXPECT_FALSE(q->listContainer(PickListId::Groove));

    steps.clear();
    tapRow(u"const", 3);
    EXPECT_EQ(q->scaleS, 3);
    EXPECT_EQ(captionOf(q->b_list_scale), QStringLiteral("scale 3"));
    // harmoScaleStop is in the filter but not in the expected list, so this also checks that
    // choosing a scale does not call it; opening the list does.
    EXPECT_EQ(only(steps, {"update_harmo_layout", "update_groove", "write_config", "harmoScaleStop"}),
              QStringList({"update_harmo_layout", "update_groove", "write_config"}));
    EXPECT_FALSE(isOpen(PickListId::Scale));
    settle();

    steps.clear();
    // The groove button, refused while the scale list was open, answers now because the choice
    // closed that list.
    release(q->b_list_groove);
    EXPECT_EQ(only(steps, {"harmoScaleStop", "open listGrooveC"}), QStringList({"harmoScaleStop", "open listGrooveC"}));
    tapRow(u"const", 5);
    EXPECT_EQ(q->rythmeS, 5);
    EXPECT_EQ(captionOf(q->b_list_groove), QStringLiteral("groove 5"));
    EXPECT_FALSE(isOpen(PickListId::Groove));
}

/*
 * Checks the home screen from its first state to the choices made on it: the desktop test by
 * version text, relabelling by language, single answers after the screen is shown again, and a
 * click in a scaled window. Languages are chosen through the list box and icons by clicks at their
 * scene position, so the wiring is tested along with the result. Steps are cleared before they are
 * counted, because choosing a language records a write of its own.
 */
#include "ControllerTest.h"

#include "app/HomeView.h"
#include "app/ModuleBar.h"
#include "harmonica/CircleViews.h"
#include "harmonica/HarmonicaViews.h"
#include "metronome/MetronomeViews.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/PictureButton.h"
#include "platform/stage/TextField.h"

#include <QComboBox>

#include <array>

namespace {

// Acts as a user's choice would: setCurrentIndex moves the row, and activated, which QComboBox
// does not emit for changes made in code, reports it.
void chooseLanguage(Quavorel& q, int row)
{
    QComboBox* box = q.accueilC->languageC->comboBox();
    box->setCurrentIndex(row);
    Q_EMIT box->activated(row);
}

} // namespace

TEST_F(ControllerTest, StartsOnTheHomeScreenWithTheTiltedFork)
{
    start();
    EXPECT_EQ(q->currentModule, QStringLiteral("vesquel"));
    EXPECT_TRUE(q->accueilC->isVisible());
    EXPECT_FALSE(q->moduleBar->titreC->isVisible());
    EXPECT_FALSE(q->moduleBar->logoSmallC->isVisible());
    EXPECT_TRUE(runtime.keepAwake());
    EXPECT_EQ(q->accueilC->version->text(), QStringLiteral("Sorvane version 1.2.4"));
    EXPECT_EQ(q->accueilC->version2->text(), QStringLiteral("Sorvane"));
    EXPECT_EQ(q->accueilC->version2->format().color, QColor(0x33, 0x99, 0xFF));
    EXPECT_EQ(q->accueilC->versionOS->text(), QStringLiteral("LNX 6.4.2"));
    EXPECT_EQ(q->notes.size(), 88u);
    // Index 48 is the 49th of 88 keys, the A at 440 Hz on a piano.
    EXPECT_DOUBLE_EQ(q->notes[48].frequency, 440.0);

    EXPECT_DOUBLE_EQ(stage.projection().fieldOfView, 50.865837);
    EXPECT_EQ(stage.projection().centre, QPointF(275, 200));
    // Only the fork's picture is drawn through the projection.
    EXPECT_FALSE(q->accueilC->icon1->pictureTransform().isAffine());
    EXPECT_TRUE(q->accueilC->icon2->pictureTransform().isIdentity());
}

TEST_F(ControllerTest, DesktopTestReadsTheVersionText)
{
    struct Case
    {
        const char* os;
        bool desktop;
        int penduleDelay;
        int metronomeRate;
    };
    // Texts beginning WIN, MAC and LNX count as desktop; LN is cut short and must not pass as LNX.
    const Case cases[] = {
        {"WIN 10,0", true, 30, 30}, {"MAC 14,1", true, 30, 30}, {"LNX 6.4.2", true, 30, 30},
        {"AND 13", false, 1000, 1}, {"IOS 17", false, 1000, 1}, {"LN", false, 1000, 1},
        {"", false, 1000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.os);
        // start() sets the version before launching, so each row's controller meets its own text.
        start(QString::fromLatin1(c.os));
        EXPECT_EQ(q->OS, QString::fromLatin1(c.os));
        EXPECT_EQ(q->ordinateur, c.desktop);
        EXPECT_EQ(q->timerPendule.delay(), c.penduleDelay);
        show(3);
        EXPECT_EQ(runtime.frameRate(), c.metronomeRate);
    }
}

TEST_F(ControllerTest, LanguageChoiceRelabelsEverything)
{
    struct Case
    {
        int row;
        const char* language;
        const char* international;
        // Entry 0 is home; entries 1 to 6 match the icon numbers and the rows of the module box.
        std::array<const char*, 7> captions;
        const char* noteRow1;
    };
    const Case cases[] = {
        {2, "de", "german",
         {"Start", "Abstimmer", "Komponist", "Metronom", "Mundharmonika", "Quintenzirkel", "Impressum"}, "Ais"},
        {1, "fr", "french",
         {"Accueil", "Accordeur", "Compositeur", "Métronome", "Harmonica", "Cercle des quintes", "A propos"}, "La"},
        {0, "en", "english", {"Home", "Tuner", "Composer", "Metronome", "Harmonica", "Circle of fifths", "About"}, "A"},
    };
    const char* keys[] = {"tuner", "composer", "metronome", "harmonica", "cercle", "about"};
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        steps.clear();
        chooseLanguage(*q, c.row);
        // Read before any settle(): the write is asked for within the choice itself, and once.
        EXPECT_EQ(steps.count(QStringLiteral("write_config")), 1);
        EXPECT_EQ(q->language, QString::fromLatin1(c.language));
        EXPECT_EQ(q->international, QString::fromLatin1(c.international));
        EXPECT_EQ(q->languageCIndex, c.row);
        EXPECT_EQ(q->notes[1].noteName, QString::fromUtf8(c.noteRow1));
        EXPECT_EQ(q->accueilC->languageC->selectedIndex(), c.row);
        ASSERT_EQ(q->list_menu.size(), 6);
        // list_menu has no home row and so runs one behind the captions: k = 1 is icon1,
        // list_menu[0], the key tuner and, in English, the caption Tuner.
        for (int k = 1; k <= 6; ++k) {
            const QString caption = QString::fromUtf8(c.captions[static_cast<size_t>(k)]);
            EXPECT_EQ(q->accueilC->icon(k)->legende->text(), caption);
            const PickItem& row = q->list_menu[k - 1];
            EXPECT_EQ(row.label, QStringLiteral("<font size=\"20\">") + caption + QStringLiteral("</font>"));
            EXPECT_EQ(row.label2, QString::fromLatin1(keys[k - 1]));
        }
        // The module box does have a home row, so its seven rows line up with the captions without
        // a shift.
        show(5);
        const auto rows = q->moduleBar->module->rows();
        ASSERT_EQ(rows.size(), 7);
        for (int index = 0; index < 7; ++index)
            EXPECT_EQ(rows[index].label, QString::fromUtf8(c.captions[static_cast<size_t>(index)]));
        // Returns to the screen that holds the language list, ready for the next row's choice.
        show(0);
    }
}

// A home screen shown again by language choices attaches no second
// handler: one release is one switch, one help toggle, one write.
TEST_F(ControllerTest, HomeShownAgainAnswersOncePerRelease)
{
    start();
    const auto showAgain = [this] {
        chooseLanguage(*q, 1);
        chooseLanguage(*q, 0);
        settle();
        steps.clear();
    };
    showAgain();
    click(q->accueilC->icon6->sceneBoundingRect().center());
    click(q->moduleBar->aideC->sceneBoundingRect().center());
    // One onHelp comes from icon6, which opens About, and one from aideC, which leaves it; a
    // handler attached twice would raise the count.
    EXPECT_EQ(steps.count(QStringLiteral("onHelp")), 2);

    showAgain();
    click(q->accueilC->icon1->sceneBoundingRect().center());
    settle();
    // Counted rather than compared as a whole list, since the switch also records the stop and the
    // write between these two.
    EXPECT_EQ(steps.count(QStringLiteral("switch_module 1")), 1);
    EXPECT_EQ(steps.count(QStringLiteral("init_tuner")), 1);

    show(0);
    showAgain();
    click(q->accueilC->b_close->sceneBoundingRect().center());
    // Compared before settle(), so quitter is not in the list yet.
    EXPECT_EQ(steps, QStringList{QStringLiteral("write_config")});
}

// In a letterboxed window a click at an icon's scaled position opens that
// module, with the module box at its row.
TEST_F(ControllerTest, ScaledClickOnAnIconOpensItsModule)
{
    start();
    // The scale is the smaller of 960 / 480 = 2 and 1000 / 800 = 1.25, so the stage is 600 pixels
    // wide and 360 of the window's width stay unused.
    stage.resize(960, 1000);
    QCoreApplication::processEvents();
    click(q->accueilC->icon3->sceneBoundingRect().center());
    settle();
    EXPECT_EQ(q->currentModule, QStringLiteral("metronom"));
    EXPECT_EQ(q->moduleIndex, 3);
    EXPECT_EQ(q->moduleBar->module->selectedIndex(), 3);
    EXPECT_TRUE(q->metroSmall->isVisible());
}

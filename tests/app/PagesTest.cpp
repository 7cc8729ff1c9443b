#include "ControllerTest.h"

#include "app/HomeView.h"
#include "app/ModuleBar.h"
#include "app/PageViews.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/PictureButton.h"
#include "platform/stage/View.h"

#include <QGraphicsTextItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

PageView* page(platform::View* view)
{
    return qobject_cast<PageView*>(view);
}

// The bottom of the wording's last line as Qt laid it out, in stage pixels.
double lastLineBottom(const QGraphicsTextItem* text)
{
    QTextDocument* document = text->document();
    document->size();  // lays the whole wording out
    QTextBlock block = document->lastBlock();
    while (block.isValid() && block.text().trimmed().isEmpty())
        block = block.previous();
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return 1e9;
    const double bottom = layout->position().y() + layout->lineAt(layout->lineCount() - 1).rect().bottom();
    return text->mapToScene(QPointF(0, bottom)).y();
}

} // namespace

// The drag rule: the bottom bound 80 - h + m first, then the top bound 80.
TEST(PageDragTest, PageStaysWithinItsBounds)
{
    struct Case
    {
        const char* name;
        double height, margin, posIni, sourisIni, pointer, expected;
    };
    const Case cases[] = {
        {"help pulled far up stops at its end", 1600, 600, 80, 500, -2000, -920},
        {"help pulled down stops at the top", 1600, 600, 80, 100, 600, 80},
        {"help moved within its bounds", 1600, 600, -500, 100, 300, -300},
        {"About of 300 cannot move up", 300, 300, 80, 100, -400, 80},
        {"About shorter still cannot move", 120, 300, 80, 600, -2000, 80},
        {"terms while moving reach -1320", 1500, 100, 80, 600, -2000, -1320},
        {"terms on release spring back to -720", 1500, 700, 80, 600, -500, -720},
        {"terms above -720 on release stay", 1500, 700, 80, 600, 0, -520},
        {"short terms spring back to the top", 600, 700, 80, 600, 100, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pageDragY(c.posIni, c.sourisIni, c.pointer, c.height, c.margin), c.expected);
    }
}

class PagesTest : public ControllerTest
{
protected:
    void pressAt(double y) { Q_EMIT stage.pointerPressed({240, y}); }
    void moveTo(double y) { Q_EMIT stage.pointerMoved({240, y}); }
    void releaseAt(double y) { Q_EMIT stage.pointerReleased({240, y}); }
};

// Every page has its wording in each of its languages.
TEST_F(PagesTest, EveryPageHasWording)
{
    start();
    for (platform::View* Quavorel::*member : {&Quavorel::globzTuner, &Quavorel::globzGene, &Quavorel::globzMetro,
                                              &Quavorel::globzHarmo, &Quavorel::globzVesquel}) {
        platform::View* view = q->builtPage(member);
        SCOPED_TRACE(view->objectName().toStdString());
        ASSERT_TRUE(page(view));
        ASSERT_TRUE(page(view)->hasLanguages());
        for (QGraphicsTextItem* text : {page(view)->en, page(view)->fr, page(view)->de})
            EXPECT_FALSE(text->toPlainText().trimmed().isEmpty()) << text->objectName().toStdString();
    }
    PageView* terms = page(q->builtPage(&Quavorel::globz));
    ASSERT_TRUE(terms);
    EXPECT_FALSE(terms->hasLanguages());
    EXPECT_FALSE(terms->shownText()->toPlainText().trimmed().isEmpty());
}

// The tuner's help says what its echo box does here: it is kept, and it
// changes nothing the tuner hears.
TEST_F(PagesTest, TunerHelpSaysTheEchoBoxChangesNothingHeard)
{
    start();
    PageView* help = page(q->builtPage(&Quavorel::globzTuner));
    ASSERT_TRUE(help);
    const struct
    {
        QGraphicsTextItem* text;
        const char* box;
        const char* meaning;
    } cases[] = {
        {help->en, "Echo suppression", "no effect on what the tuner hears"},
        {help->fr, "Supprimer l’écho", "aucun effet sur ce que l’accordeur entend"},
        {help->de, "Echosperre", "keine Wirkung auf das, was der Abstimmer hört"},
    };
    for (const auto& c : cases) {
        const QStringList lines = c.text->toPlainText().split(QLatin1Char('\n'));
        const auto item = std::find_if(lines.begin(), lines.end(), [&c](const QString& line) {
            return line.contains(QString::fromUtf8(c.box));
        });
        ASSERT_NE(item, lines.end()) << c.box;
        EXPECT_TRUE(item->contains(QString::fromUtf8(c.meaning))) << item->toStdString();
    }
}

// The help toggle opens each module's page in the UI language with the
// module bar, and a second toggle enters the module afresh; home and About
// toggle the same way; the circle of fifths has no page. Nothing is written.
TEST_F(PagesTest, HelpToggleOpensAndLeavesEachPage)
{
    struct Case
    {
        int screen;
        const char* module;
        const char* help;
        platform::View* Quavorel::*page;
        const char* language;
        const char* shown;
    };
    const Case cases[] = {
        {1, "tuner", "helpTuner", &Quavorel::globzTuner, "en", "en"},
        {2, "generator", "helpGenerator", &Quavorel::globzGene, "fr", "fr"},
        {3, "metronom", "helpMetronom", &Quavorel::globzMetro, "de", "de"},
        {4, "harmonica", "helpHarmonica", &Quavorel::globzHarmo, "xx", "en"},
        {0, "vesquel", "helpVesquel", &Quavorel::globzVesquel, "de", "de"},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help);
        q->language = QString::fromLatin1(c.language);
        show(c.screen);
        q->onHelp();
        PageView* shownPage = page((*q).*c.page);
        ASSERT_TRUE(shownPage);
        EXPECT_EQ(q->currentModule, QString::fromLatin1(c.help));
        EXPECT_TRUE(shownPage->isVisible());
        EXPECT_EQ(shownPage->pos(), QPointF(15, 80));
        for (QGraphicsTextItem* text : {shownPage->en, shownPage->fr, shownPage->de})
            EXPECT_EQ(text->isVisible(), text->objectName() == QLatin1String(c.shown));
        EXPECT_EQ(shownPage->pictureHeight(), shownPage->shownText()->boundingRect().height());
        EXPECT_TRUE(q->moduleBar->module->isVisible());
        EXPECT_TRUE(q->moduleBar->aideC->isVisible());
        EXPECT_EQ(runtime.frameRate(), 25);

        q->onHelp();
        EXPECT_EQ(q->currentModule, QString::fromLatin1(c.module));
        EXPECT_FALSE(shownPage->isVisible());
        settle();
        EXPECT_FALSE(steps.contains(QStringLiteral("write_config")));
        steps.clear();
    }

    show(5);
    q->onHelp();
    EXPECT_EQ(q->currentModule, QStringLiteral("cercle"));
    EXPECT_EQ(steps, QStringList{QStringLiteral("onHelp")});
}

// A drag moves the shown page with the pointer within its bounds; once the
// page is left, the pointer moves nothing.
TEST_F(PagesTest, DragMovesTheShownPageWithinItsBounds)
{
    struct Case
    {
        int screen;
        platform::View* Quavorel::*page;
        double margin;
    };
    const Case cases[] = {
        {1, &Quavorel::globzTuner, 600},
        {4, &Quavorel::globzHarmo, 600},
        {0, &Quavorel::globzVesquel, 300},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        show(c.screen);
        q->onHelp();
        PageView* shown = page((*q).*c.page);
        const double end = std::min(80.0, 80 - shown->pictureHeight() + c.margin);

        pressAt(500);
        moveTo(450);
        EXPECT_EQ(shown->y(), std::max(30.0, end));
        moveTo(-5000);
        EXPECT_EQ(shown->y(), end);
        releaseAt(-5000);
        EXPECT_EQ(shown->y(), end);
        pressAt(100);
        moveTo(5000);
        EXPECT_EQ(shown->y(), 80);
        releaseAt(5000);

        q->onHelp();
        shown->setY(80);
        pressAt(500);
        moveTo(-5000);
        EXPECT_EQ(shown->y(), 80);
        releaseAt(-5000);
    }
}

// The terms page moves up to 80 - h + 100 and springs back on release to
// 80 - h + 700; a release that had no press on the page, and a pointer
// moved after the release, move nothing.
TEST_F(PagesTest, TermsPageSpringsBackOnRelease)
{
    acceptedUserCopy = false;
    start();
    PageView* terms = page(q->globz);
    ASSERT_TRUE(terms->isVisible());
    const double h = terms->pictureHeight();
    ASSERT_GT(h, 800) << "the terms of three languages run past the release margin";

    // A release under way when the page appeared.
    releaseAt(-5000);
    EXPECT_EQ(terms->y(), 80);

    pressAt(600);
    moveTo(600 - 5000);
    EXPECT_EQ(terms->y(), 80 - h + 100);
    releaseAt(600 - 5000);
    EXPECT_EQ(terms->y(), 80 - h + 700);

    pressAt(600);
    moveTo(700);
    releaseAt(700);
    const double left = terms->y();
    EXPECT_EQ(left, 80 - h + 800);

    moveTo(-5000);
    releaseAt(-5000);
    EXPECT_EQ(terms->y(), left);
}


// Every page, in every language, can be read to its end: dragged up to its
// bottom bound, the last line of its wording is inside its frame and on the
// screen. The terms page is checked while moving and after springing back.
TEST_F(PagesTest, EveryPageReadsToItsEnd)
{
    const auto expectEndShown = [](const PageView* shown, const char* when) {
        const double last = lastLineBottom(shown->shownText());
        EXPECT_LE(last, shown->y() + shown->pictureHeight()) << when << ": the wording runs past its frame";
        EXPECT_LE(last, 800) << when << ": the last line is below the screen";
        EXPECT_GE(last, 0) << when;
    };
    struct Case
    {
        int screen;
        platform::View* Quavorel::*page;
    };
    const Case cases[] = {
        {1, &Quavorel::globzTuner}, {2, &Quavorel::globzGene},  {3, &Quavorel::globzMetro},
        {4, &Quavorel::globzHarmo}, {0, &Quavorel::globzVesquel},
    };
    start();
    for (const char* language : {"en", "fr", "de"}) {
        q->language = QString::fromLatin1(language);
        for (const Case& c : cases) {
            show(c.screen);
            q->onHelp();
            PageView* shown = page((*q).*c.page);
            SCOPED_TRACE(shown->objectName().toStdString() + " " + language);
            ASSERT_TRUE(shown->isVisible());
            pressAt(700);
            moveTo(-20000);
            releaseAt(-20000);
            expectEndShown(shown, "dragged to the end");
            q->onHelp();
        }
    }

    q.reset();
    QFile::remove(userCopy());
    acceptedUserCopy = false;
    start();
    PageView* terms = page(q->globz);
    ASSERT_TRUE(terms->isVisible());
    pressAt(700);
    moveTo(-20000);
    expectEndShown(terms, "terms while moving");
    releaseAt(-20000);
    expectEndShown(terms, "terms sprung back");
}

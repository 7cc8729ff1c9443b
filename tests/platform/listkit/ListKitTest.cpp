/*
 * Exercises list screens on a scaled stage, using mouse events sent to the view and pixels read
 * from the rendered scene. The fixture's open() creates a screen in a container, finds its
 * navigation bar and list by id, fills the list and, unless told otherwise, lays it out; the tests
 * then tap, drag, replace or measure it. A list laid out on request has no row extents before
 * relayout(), so an offset given earlier waits for that call. Replaced screens leave the stage at
 * once, but their objects live on until deferred deletion is processed, which the tests trigger
 * themselves.
 */
#include "platform/listkit/ListKit.h"
#include "platform/stage/Palette.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using platform::ListKit;
using platform::ListLayout;
using platform::ListView;
using platform::NavigationView;
using platform::PickItem;
using platform::PickRows;

constexpr ListLayout rowsLayout(QStringView id, bool laysOutOnRequest)
{
    ListLayout layout;
    layout.kind = ListLayout::Kind::List;
    layout.id = id;
    layout.rowLabelId = u"label";
    layout.gapVertical = 10;
    layout.gapHorizontal = 10;
    // When true, rows have no size until relayout() is called. When false, setItems() places them
    // by itself.
    layout.laysOutOnRequest = laysOutOnRequest;
    return layout;
}

constexpr ListLayout navigationLayout(QStringView id, QStringView title, const ListLayout* content)
{
    ListLayout layout;
    layout.kind = ListLayout::Kind::Navigation;
    layout.id = id;
    layout.title = title;
    // Kept as a pointer, so the content layout must outlive this one. The constants below have
    // static storage, which also lets their addresses be used in constant expressions.
    layout.content = content;
    return layout;
}

constexpr ListLayout kRows = rowsLayout(u"rows", true);
constexpr ListLayout kSelfLaidRows = rowsLayout(u"self", false);
constexpr ListLayout kNavigation = navigationLayout(u"nav", u"Pick one", &kRows);
constexpr ListLayout kSelfLaidNavigation = navigationLayout(u"nav_self", u"Pick a module", &kSelfLaidRows);

constexpr int kBar = 47;  // the navigation bar above the list
constexpr double kStageScale = 0.75;

PickRows sizedRows(int count, int pixelSize)
{
    PickRows rows;
    for (int i = 0; i < count; ++i) {
        // The shown text counts from 1 while the second field counts from 0: the row at index 11
        // reads 12:4 and carries 11.
        const QString text = QStringLiteral("%1:4").arg(i + 1);
        rows.append({QStringLiteral("<font size=\"%1\">%2</font>").arg(pixelSize).arg(text),
                     QString::number(i), text});
    }
    return rows;
}

// A stage like the application's: 480 x 800 scene pixels shown scaled.
class ListKitTest : public ::testing::Test
{
protected:
    ListKitTest()
    {
        scene.setSceneRect(0, 0, 480, 800);
        view.setScene(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.scale(kStageScale, kStageScale);
        // 480 x 800 at 0.75 is 360 x 600, just enough for the whole scene. Scroll bars are turned
        // off and the frame removed because either would take some of that room.
        view.setFixedSize(static_cast<int>(480 * kStageScale), static_cast<int>(800 * kStageScale));
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    QGraphicsRectItem* container(qreal x, qreal y)
    {
        // An empty rectangle without a pen paints nothing and serves as a position for its
        // children. The scene owns it once it is added.
        auto* item = new QGraphicsRectItem;
        item->setPen(Qt::NoPen);
        scene.addItem(item);
        item->setPos(x, y);
        return item;
    }

    // Opens a navigation screen by the steps the system takes.
    ListView* open(QGraphicsItem* box, const ListLayout& layout, QSize size, QSize visible,
                   const PickRows& rows, std::optional<int> offset, bool relayout = true)
    {
        kit->createScreen(box, layout, size.width(), size.height());
        NavigationView* nav = kit->lookupNavigation(layout.id);
        // The ASSERT macros need a function returning void, so a missing view is reported here and
        // callers test the returned pointer.
        EXPECT_NE(nav, nullptr);
        if (nav)
            nav->setCloseButton(true, QStringLiteral("X"));
        ListView* list = kit->lookupList(layout.content->id);
        EXPECT_NE(list, nullptr);
        if (!list)
            return nullptr;
        list->setItems(rows);
        list->setViewport(visible.width(), visible.height());
        // Set before the layout on purpose: the list must remember the offset and apply it once
        // its rows have heights.
        if (offset)
            list->setScrollOffset(*offset);
        // A caller can leave this out to look at the list between filling and layout.
        if (relayout)
            list->relayout();
        return list;
    }

    void mouse(QEvent::Type type, QPointF scenePos, Qt::MouseButtons buttons)
    {
        QWidget* port = view.viewport();
        // Tests speak in scene coordinates, while the widget needs its own. The mapping applies
        // the 0.75 scale and rounds to whole pixels, so targets should lie well inside what they
        // aim at.
        const QPointF at = view.mapFromScene(scenePos);
        QMouseEvent event(type, at, port->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(port, &event);
    }
    void press(QPointF at) { mouse(QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void moveTo(QPointF at) { mouse(QEvent::MouseMove, at, Qt::LeftButton); }
    // The last argument is the set of buttons still held after the event, hence none on release.
    void release(QPointF at) { mouse(QEvent::MouseButtonRelease, at, Qt::NoButton); }
    void tap(QPointF at)
    {
        press(at);
        release(at);
    }

    QImage render()
    {
        // Draws the scene and not the scaled view, so image pixels and scene coordinates agree.
        QImage image(480, 800, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, 480, 800), QRectF(0, 0, 480, 800));
        painter.end();
        return image;
    }

    QColor pixel(QPointF scenePos)
    {
        // Each call renders afresh and so shows the state of that moment, such as a row held down.
        return render().pixelColor(static_cast<int>(scenePos.x()), static_cast<int>(scenePos.y()));
    }

    static void deleteReplacedScreens()
    {
        // Objects given to deleteLater() go when this event is delivered. The test bodies return
        // to no event loop of their own, so it is sent here, with null standing for every
        // receiver.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QGraphicsScene scene;
    QGraphicsView view;
    // Declared last and therefore destroyed first, while the scene and view still exist.
    std::unique_ptr<ListKit> kit = platform::createListKit();
};

TEST(SizeMarkup, SixteenAndTwentyArePixelSizesAroundPlainText)
{
    struct Case
    {
        const char* label;
        const char* text;
        // The markup counts when a font element with a size wraps the whole label; otherwise the
        // label stays untouched at 16 pixels. Sizes are held between the two row limits, even one
        // too large for a 32-bit integer.
        int pixelSize;
    };
    const Case cases[] = {
        {R"(<font size="16">4:4 (C)</font>)", "4:4 (C)", 16},
        {R"(<font size="20">Tuner</font>)", "Tuner", 20},
        {R"(<FONT SIZE='20'>Metronome</FONT>)", "Metronome", 20},
        {R"( <font size=16>x</font> )", "x", 16},
        // Voice names hold characters rich text would eat; they stay as they are.
        {R"(<font size="16">Rock & Roll <Organ></font>)", "Rock & Roll <Organ>", 16},
        {R"(<font size="16"></font>)", "", 16},
        {"Blues Scale", "Blues Scale", 16},
        {R"(<font size="16">unclosed)", R"(<font size="16">unclosed)", 16},
        {R"(<font color="red">x</font>)", R"(<font color="red">x</font>)", 16},
        {R"(<font size="2">tiny</font>)", "tiny", platform::kMinRowPixelSize},
        {R"(<font size="99999999999">huge</font>)", "huge", platform::kMaxRowPixelSize},
    };
    for (const Case& c : cases) {
        const platform::RowText row = platform::parseSizeMarkup(QString::fromUtf8(c.label));
        EXPECT_EQ(row.text, QString::fromUtf8(c.text)) << c.label;
        EXPECT_EQ(row.pixelSize, c.pixelSize) << c.label;
    }
}

TEST_F(ListKitTest, EachListOpensAtItsPlaceWithItsFirstOffsetAppliedAfterLayout)
{
    struct Case
    {
        const char* list;
        QPoint at;
        QSize size;
        QSize visible;
        int rows;
        int pixelSize;
        // Offsets are brought into range at layout: -117 becomes 0, and 500 becomes 101, because
        // 12 rows of 42 are 504 pixels tall and 403 are visible.
        std::optional<int> offset;
        int shownOffset;
        // The smaller of the viewport height and the screen height less the bar: for the scales
        // that is 398, from 445 - 47, not the viewport's 400.
        int visibleHeight;  // at most what the screen leaves below the bar
    };
    const Case cases[] = {
        {"24 bars", {0, 65}, {250, 450}, {250, 450}, 24, 16, 303, 303, 403},
        {"128 voices", {7, 340}, {305, 400}, {300, 390}, 128, 16, 2487, 2487, 353},
        {"4 categories", {7, 286}, {305, 400}, {300, 390}, 4, 16, -117, 0, 353},
        {"scales from the top", {10, 147}, {460, 445}, {460, 400}, 24, 16, std::nullopt, 0, 398},
        {"offset past the end", {0, 65}, {250, 450}, {250, 450}, 12, 16, 500, 504 - 403, 403},
        {"module rows", {0, 0}, {200, 330}, {200, 330}, 6, 20, std::nullopt, 0, 283},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        QGraphicsRectItem* box = container(c.at.x(), c.at.y());
        ListView* list =
            open(box, kNavigation, c.size, c.visible, sizedRows(c.rows, c.pixelSize), c.offset,
                 /*relayout=*/false);
        ASSERT_NE(list, nullptr);
        // Before layout the rows have no extent, so no offset can hold yet.
        EXPECT_EQ(list->scrollOffset(), 0);
        EXPECT_TRUE(list->rowRect(0).isEmpty());

        list->relayout();
        EXPECT_EQ(list->scrollOffset(), c.shownOffset);
        // A gap above and below plus a text line six pixels taller than its font: 42 for 16-pixel
        // text, 46 for 20.
        const int pitch = 2 * kRows.gapVertical + c.pixelSize + 6;
        // With 24 rows this is 1008 - 403 = 605. Four rows fit without scrolling, and the lower
        // bound keeps the result from going negative.
        EXPECT_EQ(list->maximumScrollOffset(), std::max(0, c.rows * pitch - c.visibleHeight));
        const QRectF first = list->rowRect(0);
        // Scrolling moves the rows up, so the first can lie far outside the list: 65 + 47 - 303 =
        // -191 in the first case.
        EXPECT_EQ(first.topLeft(), QPointF(c.at.x(), c.at.y() + kBar - c.shownOffset));
        EXPECT_EQ(first.width(), std::min(c.visible.width(), c.size.width()));
        EXPECT_EQ(first.height(), pitch);
        EXPECT_EQ(list->rowRect(1).top() - first.top(), pitch);
        EXPECT_EQ(list->rowCount(), c.rows);
    }
}

TEST_F(ListKitTest, AListThatLaysItselfOutPlacesRowsAndOffsetsAtOnce)
{
    kit->createScreen(container(0, 0), kSelfLaidNavigation, 200, 330);
    ListView* list = kit->lookupList(u"self");
    ASSERT_NE(list, nullptr);
    // The list is still empty here, so the offset has to be kept until setItems() creates the
    // rows.
    list->setScrollOffset(40);
    list->setItems(sizedRows(12, 20));
    EXPECT_EQ(list->rowRect(0).height(), 46);
    EXPECT_EQ(list->scrollOffset(), 40);
    list->setScrollOffset(10000);
    // Twelve rows of 46 make 552, and 283 are visible below the bar, which leaves 269 as the
    // furthest offset.
    EXPECT_EQ(list->scrollOffset(), 12 * 46 - (330 - kBar));
}

TEST_F(ListKitTest, ASecondOpeningReplacesTheFirstAndItsRowsStayReadable)
{
    QGraphicsRectItem* first = container(0, 65);
    QGraphicsRectItem* second = container(7, 286);
    PickRows given = sizedRows(24, 16);
    ListView* oldList = open(first, kNavigation, {250, 450}, {250, 450}, given, 303);
    ASSERT_NE(oldList, nullptr);
    // QPointer turns null when its object is deleted, which lets the test see the deletion without
    // touching freed memory.
    QPointer<ListView> oldListAlive(oldList);
    QPointer<NavigationView> oldNavAlive(kit->lookupNavigation(u"nav"));
    // Read while the old list is alive and checked after it is gone, to show that the rows do not
    // depend on the list.
    const PickRows readBack = oldList->items();
    QSignalSpy oldClicks(oldList, &ListView::itemClicked);

    ListView* newList =
        open(second, kNavigation, {305, 400}, {300, 390}, sizedRows(4, 16), std::nullopt);
    ASSERT_NE(newList, nullptr);
    EXPECT_NE(newList, oldList);
    EXPECT_EQ(kit->lookupList(u"rows"), newList);
    // The old container stays on the stage, empty, at once.
    EXPECT_TRUE(first->childItems().isEmpty());
    EXPECT_EQ(first->scene(), &scene);
    EXPECT_EQ(second->childItems().size(), 1);

    // Where the old rows were, the stage now answers nothing of theirs.
    tap(QPointF(100, 65 + kBar + 10));
    // The tap at height 122 falls in the old list's area and above the new screen, which begins at
    // 286.
    EXPECT_EQ(oldClicks.count(), 0);

    deleteReplacedScreens();
    EXPECT_TRUE(oldListAlive.isNull());
    EXPECT_TRUE(oldNavAlive.isNull());
    // Both the rows handed in and those read back must outlast the deleted list.
    ASSERT_EQ(given.size(), 24);
    ASSERT_EQ(readBack.size(), 24);
    EXPECT_EQ(given[11].texte, QStringLiteral("12:4"));
    EXPECT_EQ(readBack[23].label2, QStringLiteral("23"));

    // A third opening in the first container leaves one screen in all.
    open(first, kNavigation, {250, 450}, {250, 450}, given, 303);
    deleteReplacedScreens();
    EXPECT_EQ(first->childItems().size(), 1);
    EXPECT_TRUE(second->childItems().isEmpty());
}

TEST_F(ListKitTest, ATapChoosesItsRowADragScrollsAndTheCloseButtonCloses)
{
    const QPoint at(0, 65);
    ListView* list =
        open(container(at.x(), at.y()), kNavigation, {250, 450}, {250, 450}, sizedRows(24, 16), 303);
    ASSERT_NE(list, nullptr);
    NavigationView* nav = kit->lookupNavigation(u"nav");
    ASSERT_NE(nav, nullptr);
    QSignalSpy clicks(list, &ListView::itemClicked);
    QSignalSpy closes(nav, &NavigationView::closeClicked);
    EXPECT_EQ(list->clickedIndex(), -1);

    // The scroll offset counts here: row 11 begins at 112 + 11 x 42 - 303 = 271, inside the
    // visible part.
    tap(list->rowRect(11).center());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(list->clickedIndex(), 11);

    // A drag scrolls by the pointer's travel and chooses nothing.
    const QPointF from = list->rowRect(12).center();
    press(from);
    moveTo(from - QPointF(0, 50));
    moveTo(from - QPointF(0, 100));
    release(from - QPointF(0, 100));
    EXPECT_EQ(clicks.count(), 1);
    // The pointer went up by 100, so the offset rose from 303 to 403, well short of the limit of
    // 605 that would cut the drag short.
    EXPECT_EQ(list->scrollOffset(), 403);

    // A press on the bar's title chooses nothing and closes nothing.
    tap(QPointF(at.x() + 60, at.y() + 20));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(closes.count(), 0);

    // The button sits at the right end of the bar, so the point is measured from the screen's
    // right edge.
    const QPointF close(at.x() + 250 - 20, at.y() + 20);
    tap(close);
    EXPECT_EQ(closes.count(), 1);
    // Pressed on the button but released off it: no close.
    press(close);
    release(close + QPointF(0, 100));
    EXPECT_EQ(closes.count(), 1);

    nav->setCloseButton(false, QString());
    EXPECT_FALSE(nav->closeButtonVisible());
    // Hiding the button must also take away its response, so the same spot is tapped again.
    tap(close);
    EXPECT_EQ(closes.count(), 1);

    nav->setTitle(QStringLiteral("4:4 (C)"));
    EXPECT_EQ(nav->title(), QStringLiteral("4:4 (C)"));
}

TEST_F(ListKitTest, AScreenCanBeReplacedFromInsideItsOwnNotices)
{
    QGraphicsRectItem* box = container(0, 0);
    QGraphicsRectItem* other = container(10, 147);
    ListView* list = open(box, kNavigation, {200, 330}, {200, 330}, sizedRows(6, 20), std::nullopt);
    ASSERT_NE(list, nullptr);
    int replaced = 0;
    QObject::connect(list, &ListView::itemClicked, [&] {
        // This runs while the old list is still emitting its signal. Deleting that list at once
        // would pull it from under its own call, so replacement has to put the deletion off.
        open(other, kNavigation, {460, 445}, {460, 400}, sizedRows(24, 16), std::nullopt);
        ++replaced;
    });
    tap(list->rowRect(2).center());
    ASSERT_EQ(replaced, 1);
    // Completes the first replacement before the second starts, so the bar looked up next belongs
    // to the surviving screen.
    deleteReplacedScreens();

    NavigationView* nav = kit->lookupNavigation(u"nav");
    ASSERT_NE(nav, nullptr);
    nav->setCloseButton(true, QStringLiteral("X"));
    QObject::connect(nav, &NavigationView::closeClicked, [&] {
        open(box, kNavigation, {200, 330}, {200, 330}, sizedRows(6, 20), std::nullopt);
        ++replaced;
    });
    // The close button of the second screen, which is 460 wide and placed at (10, 147).
    tap(QPointF(10 + 460 - 20, 147 + 20));
    ASSERT_EQ(replaced, 2);
    deleteReplacedScreens();
    // The second screen was replaced from its own close notice, so its container must be empty and
    // the first one in use again.
    EXPECT_TRUE(other->childItems().isEmpty());
    EXPECT_EQ(box->childItems().size(), 1);
    ListView* last = kit->lookupList(u"rows");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->rowCount(), 6);
}

TEST_F(ListKitTest, APressedRowIsHighlightedAndRowsAreRuledApart)
{
    ListView* list = open(container(0, 65), kNavigation, {250, 450}, {250, 450}, sizedRows(24, 16),
                          std::nullopt);
    ASSERT_NE(list, nullptr);
    const QRectF row = list->rowRect(3);
    const QPointF blank(row.left() + 4, row.center().y());  // in the row's gap, clear of text
    // Taken before the press, as the reference for both the release and the ruling line.
    const QColor idle = pixel(blank);

    press(row.center());
    EXPECT_EQ(pixel(blank), QColor(0x33, 0x99, 0xFF));
    release(row.center());
    EXPECT_EQ(pixel(blank), idle);

    // A line between rows, apart from the rows it parts.
    const QColor rule = pixel(QPointF(row.center().x(), row.bottom() - 1));
    EXPECT_NE(rule, idle);
}

// A list screen wears the dark screens' colours: the stage's colour behind
// the rows, a button face for the bar, light text on both.
TEST_F(ListKitTest, AListScreenWearsTheScreensColours)
{
    ListView* list = open(container(0, 0), kNavigation, {200, 330}, {200, 283}, sizedRows(6, 16), std::nullopt);
    ASSERT_NE(list, nullptr);
    const QRectF row = list->rowRect(0);
    EXPECT_EQ(pixel(QPointF(row.left() + 4, row.center().y())), platform::kStageColour);
    EXPECT_EQ(pixel(QPointF(120, 5)), platform::kFaceColour) << "the bar";
    // One image serves the whole scan, as pixel() would render the scene again for each point.
    const QImage shot = render();
    // Scanning across the row's middle for its lightest pixel finds the text without knowing where
    // its strokes fall.
    int lightest = 0;
    for (int x = static_cast<int>(row.left()) + 10; x < static_cast<int>(row.right()) - 10; ++x)
        lightest = std::max(lightest, shot.pixelColor(x, static_cast<int>(row.center().y())).lightness());
    EXPECT_GT(lightest, platform::kStageColour.lightness() + 150) << "the row's text is light on the dark";
}

TEST_F(ListKitTest, PlainTextRowsWrapAndKeepTheirTexts)
{
    const QStringList names = {
        QStringLiteral("Blues Scale"),
        QStringLiteral("Mode 6 (A): Minor Natural/melodic descending (Eolian mode)"),
    };
    kit->createScreen(container(10, 147), kNavigation, 460, 445);
    ListView* list = kit->lookupList(u"rows");
    ASSERT_NE(list, nullptr);
    list->setItems(names);
    list->setViewport(460, 400);
    list->relayout();
    EXPECT_EQ(list->texts(), names);
    // Rows given as plain strings are reported by texts(), and items() stays empty.
    EXPECT_TRUE(list->items().isEmpty());
    EXPECT_EQ(list->rowText(1).text, names[1]);
    // One line of default 16-pixel text: 10 + 22 + 10.
    EXPECT_EQ(list->rowRect(0).height(), 42);
    const qreal tall = list->rowRect(1).height();
    EXPECT_GT(tall, 42);
    // Less the two gaps, the height must be whole lines of 22, so two lines give 64. How many
    // lines there are depends on the font, so the count is left open.
    EXPECT_EQ(static_cast<int>(tall - 20) % 22, 0) << tall;
}

TEST_F(ListKitTest, LookingUpAnUnknownIdFindsNothing)
{
    EXPECT_FALSE(kit->hasScreen());
    // Looking up before any screen exists must give null, just as an unknown id does later.
    EXPECT_EQ(kit->lookupView(u"rows"), nullptr);
    kit->createScreen(container(0, 0), kNavigation, 200, 330);
    EXPECT_TRUE(kit->hasScreen());
    EXPECT_EQ(kit->lookupList(u"nav"), nullptr);      // a navigation view, not a list
    EXPECT_EQ(kit->lookupNavigation(u"menu"), nullptr);
    EXPECT_NE(kit->lookupNavigation(u"nav"), nullptr);
}

} // namespace

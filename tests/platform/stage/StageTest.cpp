/*
 * Sends mouse, wheel and key events to a stage in a shown window and checks which item, control or
 * window handler hears them. Positions are written in stage units and turned into window pixels by
 * the fixture, as the mouse and wheel events go mostly to the viewport. Several tests hold the
 * controls to one rule: they give notice of what the user changes, not of what code sets. The last
 * two tests need no window and check how pictures are tinted and how the embedded font is found.
 */
#include "platform/stage/DrawingLayer.h"
#include "platform/stage/DropDownBox.h"
#include "platform/stage/FormControls.h"
#include "platform/stage/Handlers.h"
#include "platform/stage/PictureButton.h"
#include "platform/stage/Slider.h"
#include "platform/stage/Stage.h"
#include "platform/stage/TextFormat.h"
#include "platform/stage/View.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QScrollBar>
#include <QWheelEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A shown stage in a window taller than the stage's shape, so that it is
// letterboxed: 960 x 1000 scales by 1.25, with 180-pixel bars at the sides.
class StageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The stage is 480 x 800 units. The height allows 1000 / 800 = 1.25 and the width 960 /
        // 480 = 2; the smaller one wins, and the 960 - 600 = 360 pixels left over make the two
        // bars.
        stage.resize(960, 1000);
        stage.show();
        // A failure here ends the test before its body runs, as events need a window that is up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
    }

    // The result is rounded to whole window pixels, so a stage position can be off by a fraction
    // of a unit; tests that compare such positions allow for it.
    QPoint at(QPointF stagePoint) const { return stage.mapFromScene(stagePoint); }
    QWidget* viewport() const { return stage.viewport(); }

    // The button has no picture, so its bare 100 x 100 area is what takes the clicks: placed at
    // (40, 40), it reaches to (140, 140).
    PictureButton* button(qreal x, qreal y)
    {
        auto* b = new PictureButton(QString(), QSizeF(100, 100));
        stage.place(b, x, y);
        return b;
    }

    Stage stage;
};

QList<DropDownBox::Row> numberedRows(int count)
{
    QList<DropDownBox::Row> rows;
    for (int r = 0; r < count; ++r)
        rows.append({QString::number(r), QString::number(r)});
    return rows;
}

// Counts calls, as a handler the stage's notices are attached to.
class Counter : public QObject
{
public:
    int calls = 0;
    void count() { ++calls; }
    // Also calls preventDefault, as a handler does that has dealt with the press itself.
    void key(KeyPress& press)
    {
        ++calls;
        press.preventDefault();
    }
};

} // namespace

TEST_F(StageFixture, ScaledWindowClickReachesTheItemUnderIt)
{
    EXPECT_DOUBLE_EQ(stage.transform().m11(), 1.25);
    EXPECT_DOUBLE_EQ(stage.transform().m22(), 1.25);
    PictureButton* top = button(40, 40);
    PictureButton* bottom = button(300, 600);
    QSignalSpy topReleased(top, &PictureButton::released);
    QSignalSpy bottomReleased(bottom, &PictureButton::released);

    const QPoint window = at({350, 650});
    // The exact point is (617.5, 812.5), between pixels, hence the tolerance of one.
    EXPECT_NEAR(window.x(), 180 + 350 * 1.25, 1);
    EXPECT_NEAR(window.y(), 650 * 1.25, 1);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, window);
    EXPECT_EQ(bottomReleased.count(), 1);
    EXPECT_EQ(topReleased.count(), 0);

    // The bars beside the stage belong to no item.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, QPoint(90, 100));
    // The left bar spans x 0 to 180, so the click at 90 adds nothing to the one release counted
    // before.
    EXPECT_EQ(topReleased.count() + bottomReleased.count(), 1);
}

TEST_F(StageFixture, ReleaseGoesToTheItemUnderThePointer)
{
    PictureButton* first = button(40, 40);
    PictureButton* second = button(300, 40);
    QSignalSpy firstReleased(first, &PictureButton::released);
    QSignalSpy firstOutside(first, &PictureButton::releasedOutside);
    QSignalSpy secondReleased(second, &PictureButton::released);
    QSignalSpy firstPressed(first, &PictureButton::pressed);

    QTest::mousePress(viewport(), Qt::LeftButton, {}, at({90, 90}));
    // The buttons cover x 40 to 140 and 300 to 400, so at 200 the pointer has left the first and
    // not yet reached the second.
    QTest::mouseMove(viewport(), at({200, 90}));
    QTest::mouseMove(viewport(), at({350, 90}));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at({350, 90}));
    EXPECT_EQ(firstPressed.count(), 1);
    EXPECT_EQ(firstReleased.count(), 0);
    // Qt by itself delivers a release to the item that took the press. Here the pressed button
    // hears only that the release fell outside it, and the button under the pointer, never
    // pressed, hears the release.
    EXPECT_EQ(firstOutside.count(), 1);
    EXPECT_EQ(secondReleased.count(), 1);
}

TEST_F(StageFixture, HandlerAttachedTwiceRunsOnceAndDetachRemovesIt)
{
    PictureButton* b = button(40, 40);
    Counter counter;
    attach(b, &PictureButton::released, &counter, &Counter::count);
    // Two plain Qt connections would run the handler twice for one click; the second attach must
    // add nothing.
    attach(b, &PictureButton::released, &counter, &Counter::count);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at({90, 90}));
    EXPECT_EQ(counter.calls, 1);
    // One detach is enough, even after two attaches.
    detach(b, &PictureButton::released, &counter, &Counter::count);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at({90, 90}));
    EXPECT_EQ(counter.calls, 1);
}

TEST_F(StageFixture, DropDownNoticesUserChoicesOnly)
{
    auto* box = new DropDownBox(QSizeF(200, 50));
    stage.place(box, 20, 20);
    QSignalSpy changed(box, &DropDownBox::changed);
    box->setRows({{QStringLiteral("English"), QStringLiteral("en")},
                  {QStringLiteral("Français"), QStringLiteral("fr")},
                  {QStringLiteral("Deutsch"), QStringLiteral("de")}});
    // The selection moves to the third row, but since code moved it, no notice is sent.
    box->setSelectedIndex(2);
    EXPECT_EQ(box->selectedValue(), QStringLiteral("de"));
    EXPECT_EQ(changed.count(), 0);

    // Back to the first row, so that the Down key has a next row to go to; from the last one it
    // could not move.
    box->setSelectedIndex(0);
    box->setFocus();
    QTest::keyClick(&stage, Qt::Key_Down);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(box->selectedIndex(), 1);
    EXPECT_EQ(box->selectedValue(), QStringLiteral("fr"));
}

TEST_F(StageFixture, DropDownKeepsRowHeightAndVisibleRowsWhenOpen)
{
    auto* box = new DropDownBox(QSizeF(200, 50));
    stage.place(box, 20, 20);
    box->setRows(numberedRows(10));
    box->setRowHeight(50);
    box->setVisibleRows(3);
    box->open();
    ASSERT_TRUE(box->isOpen());
    QAbstractItemView* list = box->comboBox()->view();
    // Measured in the list's own units, which the stage's scale of 1.25 does not touch.
    EXPECT_EQ(list->visualRect(list->model()->index(0, 0)).height(), 50);
    // Ten rows would be 500 high. At most 160 means that the list stops at three rows and scrolls
    // the rest; the 10 leaves room for its frame.
    EXPECT_LE(list->height(), 3 * 50 + 10);
    box->close();
    EXPECT_FALSE(box->isOpen());
}

// The wheel over an open list scrolls it and leaves it open, though a layer
// that takes no input lies over the box's screen.
TEST_F(StageFixture, WheelScrollsAnOpenDropDownList)
{
    auto* screen = new View(QStringLiteral("screen"));
    stage.place(screen, 0, 0);
    auto* layer = new DrawingLayer(QSizeF(Stage::kWidth, Stage::kHeight));
    stage.place(layer, 0, 0);
    layer->setZValue(10);
    auto* box = new DropDownBox(QSizeF(200, 50), screen);
    box->setPos(20, 20);
    box->setRows(numberedRows(20));
    box->setRowHeight(50);
    box->setVisibleRows(4);
    box->setSelectedIndex(0);
    box->open();
    // Lets the list be laid out and shown before its place on the stage is read.
    QTest::qWait(50);
    ASSERT_TRUE(box->isOpen());
    QAbstractItemView* list = box->comboBox()->view();
    // Qt gives the popup of an embedded widget a proxy of its own. Without one the list would be a
    // separate desktop window, and wheel events sent to the stage would not reach it.
    QGraphicsProxyWidget* popup = list->window()->graphicsProxyWidget();
    ASSERT_TRUE(popup) << "the list is drawn on the stage";
    ASSERT_EQ(list->verticalScrollBar()->value(), 0);
    const QPointF over = popup->sceneBoundingRect().center();
    const QPoint pos = at(over);
    const auto turnWheel = [this](QPoint where) {
        // An angle of -120 is one notch of a common wheel, turned so that the list moves down.
        QWheelEvent wheel(where, viewport()->mapToGlobal(where), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &wheel);
        QTest::qWait(20);
    };
    for (int notch = 0; notch < 3; ++notch)
        turnWheel(pos);
    EXPECT_TRUE(box->isOpen());
    EXPECT_TRUE(list->isVisible());
    EXPECT_GT(list->verticalScrollBar()->value(), 0) << "the list did not scroll";
    // A combo box that gets the wheel itself changes its row, so an unchanged index shows that the
    // events went to the list.
    EXPECT_EQ(box->selectedIndex(), 0) << "the wheel chose nothing";

    // Beside the list the wheel closes it, as on the desktop, and the box
    // knows it is closed.
    turnWheel(at(QPointF(400, 700)));
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(box->isOpen());
    // Closed by the wheel and not by close(), the box must still leave nothing behind: no box is
    // recorded as open, and its z value is 0.
    EXPECT_EQ(DropDownBox::openBox(), nullptr);
    EXPECT_EQ(box->zValue(), 0);
}

TEST_F(StageFixture, KeyPressOnForwardingControlIsHandledOnce)
{
    auto* box = new DropDownBox(QSizeF(200, 50));
    stage.place(box, 20, 20);
    Counter window;
    Counter control;
    // The same press could reach both handlers, one on the window and one on the control with the
    // focus; once the control has handled it, the window must not count it too.
    attach(&stage, &Stage::keyDown, &window, &Counter::key);
    attach(box, &Control::keyDown, &control, &Counter::key);
    box->setFocus();
    QTest::keyClick(&stage, Qt::Key_Escape);
    EXPECT_EQ(control.calls, 1);
    EXPECT_EQ(window.calls, 0);

    // Without forwarding the window's handler hears it.
    detach(box, &Control::keyDown, &control, &Counter::key);
    // The focus is still on the box; only its handler is gone, so the same key now counts for the
    // window alone.
    QTest::keyClick(&stage, Qt::Key_Escape);
    EXPECT_EQ(control.calls, 1);
    EXPECT_EQ(window.calls, 1);
}

TEST_F(StageFixture, FocusChangesReachTheWindow)
{
    auto* box = new DropDownBox(QSizeF(200, 50));
    stage.place(box, 20, 20);
    QSignalSpy in(&stage, &Stage::focusIn);
    QSignalSpy out(&stage, &Stage::focusOut);
    // Focus set from code does give notice, unlike a selection set from code.
    box->setFocus();
    EXPECT_EQ(in.count(), 1);
    // Focus leaving for no item is back with the window: out, then in.
    box->clearFocus();
    EXPECT_EQ(out.count(), 1);
    EXPECT_EQ(in.count(), 2);
}

TEST_F(StageFixture, FormControlsSetFromCodeSendNothing)
{
    auto* check = new CheckBox(QSizeF(200, 40));
    auto* push = new PushButton(QSizeF(120, 50));
    auto* input = new TextInput(QSizeF(150, 40));
    stage.place(check, 20, 100);
    stage.place(push, 20, 200);
    stage.place(input, 20, 300);
    push->setToggle(true);
    // The spies start after the setup, so the sum below covers only the three setters.
    QSignalSpy checkChanged(check, &CheckBox::changed);
    QSignalSpy pushClicked(push, &PushButton::clicked);
    QSignalSpy inputChanged(input, &TextInput::changed);

    check->setSelected(true);
    push->setSelected(true);
    input->setText(QStringLiteral("440"));
    EXPECT_EQ(checkChanged.count() + pushClicked.count() + inputChanged.count(), 0);

    // These clicks go straight to the embedded widgets, so their positions are in the widget's own
    // pixels and need no mapping from the stage.
    QTest::mouseClick(check->checkBox(), Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseClick(push->button(), Qt::LeftButton, {}, QPoint(60, 25));
    input->setFocus();
    QTest::keyClick(input->lineEdit(), Qt::Key_5);
    EXPECT_EQ(checkChanged.count(), 1);
    // Code had checked the box, so the user's click clears it.
    EXPECT_FALSE(check->selected());
    EXPECT_EQ(pushClicked.count(), 1);
    EXPECT_EQ(inputChanged.count(), 1);
    // The 5 is added after 440. If gaining the focus selected the old text, the key would replace
    // it and leave only 5.
    EXPECT_EQ(input->text(), QStringLiteral("4405"));
}

TEST_F(StageFixture, DragKeepsTheItemWithinBounds)
{
    PictureButton* handle = button(100, 100);
    QTest::mousePress(viewport(), Qt::LeftButton, {}, at({150, 150}));
    // The bounds limit the item's position, not its area: x is fixed at 100 and y runs from 50 to
    // 250. The press was 50 units inside the handle on both axes, and the drag keeps that
    // distance.
    stage.startDrag(handle, QRectF(100, 50, 0, 200));
    // Window pixels are 0.8 stage pixels here, hence the tolerance.
    QTest::mouseMove(viewport(), at({300, 180}));
    EXPECT_EQ(handle->pos().x(), 100);
    // The pointer at y 180 less the grip of 50 gives 130, while x would be 250 but is held at 100.
    EXPECT_NEAR(handle->pos().y(), 130, 1);
    QTest::mouseMove(viewport(), at({300, 500}));
    // The pointer at y 500 asks for 450, which is cut to the lower bound of 250.
    EXPECT_EQ(handle->pos(), QPointF(100, 250));
    stage.stopDrag();
    // The button is still down, but the drag is over: a drag still running would take the handle
    // to y 110.
    QTest::mouseMove(viewport(), at({300, 160}));
    EXPECT_EQ(handle->pos(), QPointF(100, 250));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at({300, 160}));
}

// A press and a release on the line or on the ball are the slider's own
// notices; the ball is held on the line whatever position is asked.
TEST_F(StageFixture, SliderSpeaksForItsLineAndBall)
{
    auto* slider = new Slider(200);
    stage.place(slider, 100, 300);
    QSignalSpy pressed(slider, &Slider::pressed);
    QSignalSpy released(slider, &Slider::released);
    const QPointF onLine = slider->ligneball->mapToScene(QPointF(20, Slider::kBallRadius));
    const QPointF onBall = slider->ball->sceneBoundingRect().center();
    for (const QPointF point : {onLine, onBall})
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(point));
    ASSERT_EQ(pressed.count(), 2);
    ASSERT_EQ(released.count(), 2);
    // Notice 0 came from the line and notice 1 from the ball, yet both carry the slider itself and
    // not the part that was clicked.
    EXPECT_EQ(pressed.at(0).at(0).value<Slider*>(), slider);
    EXPECT_EQ(released.at(1).at(0).value<Slider*>(), slider);

    // A line of 200 lets the ball go 100 to either side of the middle: -500 is held at -100, 40
    // stays and 500 is held at 100.
    for (const auto& [asked, held] : {std::pair{-500.0, -100.0}, {40.0, 40.0}, {500.0, 100.0}}) {
        slider->setBallX(asked);
        EXPECT_DOUBLE_EQ(slider->ballX(), held);
    }
}

TEST(StagePainting, TintReplacesThePictureColoursExactly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("disc.svg"));
    QFile svg(path);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="100" height="100">)"
              R"(<circle cx="50" cy="50" r="40" fill="#e04020"/><rect x="40" y="40" width="20" height="20" )"
              R"(fill="#20e040"/></svg>)");
    svg.close();

    // Scene, picture and image are all 100 x 100, so a pixel's position is also its position in
    // the drawing.
    QGraphicsScene scene(0, 0, 100, 100);
    auto* picture = new PictureButton(path, QSizeF(100, 100));
    ASSERT_TRUE(picture->hasPicture());
    scene.addItem(picture);
    const QColor tint(0x12, 0x34, 0x56);
    picture->setTint(tint);

    QImage image(100, 100, QImage::Format_ARGB32);
    // White shows through wherever the picture is transparent.
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(0, 0, 100, 100), QRectF(0, 0, 100, 100));
    painter.end();
    // The green square covers 40 to 60 on both axes, and (25, 50) lies in the red disc outside it.
    // Both come out as the same exact tint, so the colours are replaced and not blended.
    EXPECT_EQ(image.pixelColor(50, 50), tint);  // was green
    EXPECT_EQ(image.pixelColor(25, 50), tint);  // was red
    // This corner is about 66 from the centre of a disc of radius 40, so it is transparent and the
    // tint must leave it alone.
    EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::white));
}

TEST(StagePainting, EmbeddedFontAnswersToItsSystemName)
{
    registerEmbeddedFont();
    EXPECT_EQ(embeddedFontFamily(), QStringLiteral("DejaVu Sans"));
    // QFontInfo tells which font Qt really found, not the name that was asked for, so a silent
    // fallback to another font would show here.
    EXPECT_EQ(QFontInfo(fontOf(TextFormat{})).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(QFontInfo(QFont(kEmbeddedFont)).family(), QStringLiteral("DejaVu Sans"));
}

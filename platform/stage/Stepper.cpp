/*
 * Lays a minus button, a value text and a plus button side by side and passes key presses out
 * through keyDown. Nothing here changes the value.
 */
#include "platform/stage/Stepper.h"

#include "platform/stage/TextFormat.h"

#include <QKeyEvent>

namespace platform {
namespace {

constexpr int kTextPixels = 20;

} // namespace

Stepper::Stepper(QGraphicsItem* parent)
    : QGraphicsObject(parent),
      bmoins(new SymbolButton(SymbolButton::Symbol::Minus, QSizeF(kButtonSize, kButtonSize), this)),
      bplus(new SymbolButton(SymbolButton::Symbol::Plus, QSizeF(kButtonSize, kButtonSize), this)),
      txt(new TextField(QSizeF(kTextWidth, kButtonSize), textFormat(kTextPixels, Qt::white, Qt::AlignHCenter), this))
{
    bmoins->setObjectName(QStringLiteral("bmoins"));
    bplus->setObjectName(QStringLiteral("bplus"));
    // With 40 for a button and 86 for the text, the three start at x = 0, 40 and 126 and end at
    // 166, the width boundingRect gives.
    bplus->setPos(kButtonSize + kTextWidth, 0);
    txt->setPos(kButtonSize, 0);
    txt->setVerticallyCentred(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setFlag(ItemIsFocusable);
}

QRectF Stepper::boundingRect() const
{
    return QRectF(0, 0, 2 * kButtonSize + kTextWidth, kButtonSize);
}

void Stepper::keyPressEvent(QKeyEvent* event)
{
    KeyPress press = KeyPress::fromEvent(*event);
    // Handlers get press by reference, so a suppression they set is there when the next statement
    // reads it.
    Q_EMIT keyDown(press);
    // Unsuppressed, the press goes on to the items below, as Qt would.
    event->setAccepted(press.isDefaultPrevented());
}

} // namespace platform

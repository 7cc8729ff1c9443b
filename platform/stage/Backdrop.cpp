/*
 * Fills its rectangle with the stage colour and keeps left presses from reaching items below.
 */
#include "platform/stage/Backdrop.h"

#include "platform/stage/Palette.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace platform {

Backdrop::Backdrop(const QRectF& rect, QGraphicsItem* parent) : QGraphicsObject(parent), m_rect(rect)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

void Backdrop::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->fillRect(m_rect, kStageColour);
}

void Backdrop::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // An ignored press would go on to the items below.
    event->accept();
}

} // namespace platform

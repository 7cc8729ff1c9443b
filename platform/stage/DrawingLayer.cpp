/*
 * Keeps a list of shapes and replays it at each repaint; each change to the list only schedules
 * that repaint.
 */
#include "platform/stage/DrawingLayer.h"

#include <QPainter>

namespace platform {

DrawingLayer::DrawingLayer(QSizeF size, QGraphicsItem* parent) : QGraphicsObject(parent), m_size(size)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void DrawingLayer::clear()
{
    m_shapes.clear();
    update();
}

void DrawingLayer::fillRect(const QRectF& rect, const QColor& color)
{
    m_shapes.push_back({true, rect, {}, color, 0});
    update();
}

void DrawingLayer::drawLine(const QLineF& line, const QColor& color, qreal width)
{
    m_shapes.push_back({false, {}, line, color, width});
    update();
}

QRectF DrawingLayer::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

void DrawingLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // Shapes may reach past the layer's size; clipping keeps the painting inside boundingRect, as
    // the scene requires of an item.
    painter->setClipRect(boundingRect());
    for (const Shape& shape : m_shapes) {
        if (shape.filled) {
            painter->fillRect(shape.rect, shape.color);
        } else {
            // Flat caps end a line exactly at its end points, whatever its width.
            painter->setPen(QPen(shape.color, shape.width, Qt::SolidLine, Qt::FlatCap));
            painter->drawLine(shape.line);
        }
    }
}

} // namespace platform

/*
 * Paints a rounded face and then, centred on it, one of four symbols sized from the face's shorter
 * side. Size and lit state come from the picture button it extends; the symbol is fixed at
 * construction.
 */
#include "platform/stage/SymbolButton.h"

#include "platform/stage/Palette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace platform {
namespace {

const QColor kStartGreen(0x4C, 0xD1, 0x7A);
const QColor kStopRed(0xF0, 0x5A, 0x5A);
constexpr qreal kRadius = 10;
constexpr qreal kEdgePen = 2;

} // namespace

SymbolButton::SymbolButton(Symbol symbol, QSizeF size, QGraphicsItem* parent)
    : PictureButton(QString(), size, parent), m_symbol(symbol)
{
}

void SymbolButton::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // Insetting by 1, half the edge pen, keeps the outline inside the item: a 40 x 40 button gets
    // a 38 x 38 face whose stroke reaches from 0 to 40.
    const QRectF face = QRectF(QPointF(0, 0), pictureSize()).adjusted(1, 1, -1, -1);
    const bool lit = frame() == Frame::Selected;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(lit ? kAccentColour : kEdgeColour, kEdgePen));
    painter->setBrush(lit ? kLitFaceColour : kFaceColour);
    painter->drawRoundedRect(face, kRadius, kRadius);

    const QPointF c = face.center();
    // For that face s is 38 * 0.22 = 8.36; symbol lengths follow it, while the bar thickness below
    // stays 3.
    const qreal s = std::min(face.width(), face.height()) * 0.22;
    painter->setPen(Qt::NoPen);
    switch (m_symbol) {
    case Symbol::Start: {
        QPainterPath triangle;
        triangle.moveTo(c.x() - 0.8 * s, c.y() - s);
        triangle.lineTo(c.x() + 1.1 * s, c.y());
        triangle.lineTo(c.x() - 0.8 * s, c.y() + s);
        triangle.closeSubpath();
        painter->setBrush(kStartGreen);
        painter->drawPath(triangle);
        break;
    }
    case Symbol::Stop:
        painter->setBrush(kStopRed);
        painter->drawRoundedRect(QRectF(c.x() - 0.9 * s, c.y() - 0.9 * s, 1.8 * s, 1.8 * s), 2, 2);
        break;
    // Plus is the minus bar with an upright one added, each about 18.4 long on a 40 button.
    case Symbol::Minus:
    case Symbol::Plus: {
        const qreal arm = 1.1 * s;
        const qreal half = 1.5;
        painter->setBrush(Qt::white);
        painter->drawRect(QRectF(c.x() - arm, c.y() - half, 2 * arm, 2 * half));
        if (m_symbol == Symbol::Plus)
            painter->drawRect(QRectF(c.x() - half, c.y() - arm, 2 * half, 2 * arm));
        break;
    }
    }
}

} // namespace platform

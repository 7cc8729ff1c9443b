/*
 * Draws a string in a given format inside a box. The setters store a value and ask for a repaint,
 * and paint() works out font, colour and alignment from the stored state each time.
 */
#include "platform/stage/TextField.h"

#include <QPainter>

namespace platform {

TextField::TextField(QSizeF box, const TextFormat& format, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_box(box), m_format(format)
{
    // Stage::deliverRelease() skips items that accept no buttons, so a release over the text
    // reaches the picture beneath.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void TextField::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void TextField::setFormat(const TextFormat& format)
{
    m_format = format;
    update();
}

void TextField::setTextColor(const QColor& color)
{
    m_format.color = color;
    update();
}

void TextField::setBox(QSizeF box)
{
    // Must come before m_box changes, because the scene still needs the old bounds to keep its
    // index right and to repaint the area left behind.
    prepareGeometryChange();
    m_box = box;
}

void TextField::setVerticallyCentred(bool on)
{
    m_centred = on;
    update();
}

void TextField::setWordWrap(bool on)
{
    m_wrap = on;
    update();
}

QRectF TextField::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_box);
}

void TextField::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_text.isEmpty())
        return;
    painter->setFont(fontOf(m_format));
    painter->setPen(m_format.color);
    // Vertical bits in the format are dropped, since m_centred alone decides the vertical
    // placement.
    int flags = static_cast<int>(m_format.align & Qt::AlignHorizontal_Mask);
    flags |= m_centred ? Qt::AlignVCenter : Qt::AlignTop;
    if (m_wrap)
        flags |= Qt::TextWordWrap;
    painter->drawText(boundingRect(), flags, m_text);
}

} // namespace platform

#pragma once

#include "platform/stage/TextField.h"
#include "platform/stage/TextFormat.h"

#include <QColor>
#include <QGraphicsItem>
#include <QPointF>
#include <QSizeF>

// What the harmonica's and the circle's views both build. Event thread only.
namespace harmonica {

// A text field at `at`, its text centred vertically in its box.
inline platform::TextField* placedText(QGraphicsItem* parent, QPointF at, QSizeF box, int pixels,
                                       Qt::Alignment align = Qt::AlignLeft, bool bold = false,
                                       QColor colour = Qt::white)
{
    auto* field = new platform::TextField(box, platform::textFormat(pixels, colour, align, bold), parent);
    field->setPos(at);
    field->setVerticallyCentred(true);
    return field;
}

} // namespace harmonica

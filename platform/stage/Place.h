#pragma once

#include "platform/stage/TextField.h"
#include "platform/stage/TextFormat.h"

#include <QColor>
#include <QGraphicsItem>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <utility>

// What every screen's view building does to put a control in place. Event
// thread only.
namespace platform {

// A new T(args..., parent), named `name` (what the controller finds it by)
// and standing at `at`.
template <class T, class... A>
T* place(QGraphicsItem* parent, QPointF at, const char* name, A&&... args)
{
    auto* item = new T(std::forward<A>(args)..., parent);
    item->setObjectName(QString::fromLatin1(name));
    item->setPos(at);
    return item;
}

// A text field at `at`, its text centred vertically in its box.
inline TextField* placedText(QGraphicsItem* parent, QPointF at, QSizeF box, const TextFormat& format)
{
    auto* field = new TextField(box, format, parent);
    field->setPos(at);
    field->setVerticallyCentred(true);
    return field;
}

inline TextField* placedText(QGraphicsItem* parent, QPointF at, QSizeF box, int pixels,
                             Qt::Alignment align = Qt::AlignLeft, bool bold = false, QColor colour = Qt::white)
{
    return placedText(parent, at, box, textFormat(pixels, colour, align, bold));
}

} // namespace platform

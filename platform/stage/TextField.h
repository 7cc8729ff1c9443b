#pragma once

#include "platform/stage/TextFormat.h"

#include <QGraphicsObject>
#include <QSizeF>
#include <QString>

namespace platform {

// A text field: plain text (never markup) drawn in a text format inside a
// fixed box. It takes no pointer input, so presses reach what lies below.
//
// Threading: event thread only.
class TextField : public QGraphicsObject
{
    Q_OBJECT

public:
    TextField(QSizeF box, const TextFormat& format, QGraphicsItem* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }

    void setFormat(const TextFormat& format);
    const TextFormat& format() const { return m_format; }
    void setTextColor(const QColor& color);

    void setBox(QSizeF box);
    void setVerticallyCentred(bool on);
    void setWordWrap(bool on);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QSizeF m_box;
    TextFormat m_format;
    QString m_text;
    bool m_centred = false;
    bool m_wrap = false;
};

} // namespace platform

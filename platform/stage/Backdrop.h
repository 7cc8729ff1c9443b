#pragma once

#include <QGraphicsObject>
#include <QRectF>

namespace platform {

// An opaque backdrop in the stage's colour that swallows presses, so that
// nothing below it takes input while it shows.
//
// Threading: event thread only.
class Backdrop : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit Backdrop(const QRectF& rect, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QRectF m_rect;
};

} // namespace platform

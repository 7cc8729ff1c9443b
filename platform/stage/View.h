#pragma once

#include <QGraphicsObject>

namespace platform {

// A view: a named group of stage items shown and hidden together. It draws
// nothing itself.
//
// Threading: event thread only, like every stage item.
class View : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit View(const QString& name, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

} // namespace platform

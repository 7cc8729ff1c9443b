#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QLineF>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace platform {

// A drawing layer placed above a screen: filled rectangles and lines,
// drawn in the order given, until cleared. It takes no pointer input.
//
// Threading: event thread only.
class DrawingLayer : public QGraphicsObject
{
    Q_OBJECT

public:
    DrawingLayer(QSizeF size, QGraphicsItem* parent = nullptr);

    void clear();
    void fillRect(const QRectF& rect, const QColor& color);
    void drawLine(const QLineF& line, const QColor& color, qreal width);

    bool isEmpty() const { return m_shapes.empty(); }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    struct Shape
    {
        bool filled;
        QRectF rect;
        QLineF line;
        QColor color;
        qreal width;
    };

    QSizeF m_size;
    std::vector<Shape> m_shapes;
};

} // namespace platform

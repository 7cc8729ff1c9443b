#pragma once

#include "platform/stage/TextField.h"
#include "platform/stage/View.h"

#include <QGraphicsObject>
#include <QPointF>

#include <array>

// The circle of fifths' screen. Event-thread only, like every stage item;
// the controller writes every text.
namespace harmonica {

// The drawn circle: two rings of twelve sectors, the major keys outside and
// their relative minors inside, and the arrows of the fifths (clockwise)
// and the fourths.
class CircleDrawing : public QGraphicsObject
{
    Q_OBJECT

public:
    static constexpr qreal kOuterRadius = 205;
    static constexpr qreal kMiddleRadius = 145;
    static constexpr qreal kInnerRadius = 88;

    explicit CircleDrawing(QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

class CircleSmall : public platform::View
{
    Q_OBJECT

public:
    static constexpr int kLabels = 24;
    // Where the circle stands on the stage.
    static constexpr QPointF kCentre{240, 400};

    explicit CircleSmall(QGraphicsItem* parent = nullptr);

    platform::TextField* txtTitle;
    platform::TextField* txtQuintes;
    platform::TextField* txtQuartes;
    platform::TextField* txtMajeur;
    platform::TextField* txtMineur;
    platform::TextField* txtOrdreDiese;
    platform::TextField* txtOrdreBemol;
    CircleDrawing* drawing;
    // txt0 … txt11: the major keys C to B; txt12 … txt23: the minor keys
    // C to B, each beside its relative major.
    std::array<platform::TextField*, kLabels> txt{};

    // The angle (degrees clockwise from the top) at which key `key` stands
    // on the circle: C at the top, a fifth per twelfth of a turn.
    static qreal majorAngle(int key);
    static qreal minorAngle(int key);
};

} // namespace harmonica

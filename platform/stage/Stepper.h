#pragma once

#include "platform/runtime/DeviceKeys.h"
#include "platform/stage/SymbolButton.h"
#include "platform/stage/TextField.h"

#include <QGraphicsObject>
#include <QRectF>

namespace platform {

// A stepper: a value text `txt` between a minus button `bmoins` and a plus
// button `bplus`, each sending its released notice on a release over it.
// The value and its bounds belong to the handlers.
//
// A press on it gives it focus; a key press it then gets (one the
// window's key handler has not already taken) goes out through keyDown.
//
// Threading: event thread only; notices are delivered there, directly.
class Stepper : public QGraphicsObject
{
    Q_OBJECT

public:
    static constexpr qreal kButtonSize = 40;
    static constexpr qreal kTextWidth = 86;

    explicit Stepper(QGraphicsItem* parent = nullptr);

    SymbolButton* bmoins;
    SymbolButton* bplus;
    TextField* txt;

    QRectF boundingRect() const override;
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

Q_SIGNALS:
    void keyDown(platform::KeyPress& press);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace platform

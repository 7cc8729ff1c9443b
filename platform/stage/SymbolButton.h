#pragma once

#include "platform/stage/PictureButton.h"

#include <QGraphicsItem>
#include <QSizeF>

namespace platform {

// A button drawn in code rather than from a picture: a rounded face with a
// symbol on it, lit in its Selected frame. It sends the notices of every
// picture button.
//
// Threading: event thread only; notices are delivered there, directly.
class SymbolButton : public PictureButton
{
    Q_OBJECT

public:
    enum class Symbol { Start, Stop, Minus, Plus };

    SymbolButton(Symbol symbol, QSizeF size, QGraphicsItem* parent = nullptr);

    Symbol symbol() const { return m_symbol; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    Symbol m_symbol;
};

} // namespace platform

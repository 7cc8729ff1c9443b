#pragma once

#include "harmonica/Scales.h"
#include "platform/stage/PictureButton.h"
#include "platform/stage/TextField.h"
#include "platform/stage/View.h"

#include <QColor>
#include <QGraphicsObject>

#include <array>

namespace platform {
class Backdrop;
class CheckBox;
class DropDownBox;
class PushButton;
class SymbolButton;
} // namespace platform

// The harmonica screen's two views and the pictures only they draw. Every
// item is event-thread only and leaves every decision to the controller.
namespace harmonica {

// The tinted background of a chart cell: its whole face in one colour.
class CellBackground : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit CellBackground(QSizeF size, QGraphicsItem* parent = nullptr);

    void setTint(const QColor& colour);
    QColor tint() const { return m_tint; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QSizeF m_size;
    QColor m_tint = Qt::black;
};

// One cell of the normal-screen chart: its background `fond` and its note
// name `symbole`; a tap sends the picture button's notices.
class HoleCell : public platform::PictureButton
{
    Q_OBJECT

public:
    HoleCell(int cell, QSizeF size, QGraphicsItem* parent = nullptr);

    CellBackground* fond;
    platform::TextField* symbole;
    int cell() const { return m_cell; }

    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    int m_cell;
};

// One cell of the full-screen chart: five frames, 1 out of the scale and
// 2 to 5 by the cell's kind (natural, a semitone off, a whole step, a step
// and a half).
class BigCell : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit BigCell(QSizeF size, QGraphicsItem* parent = nullptr);

    void gotoFrame(int frame);
    int currentFrame() const { return m_frame; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QSizeF m_size;
    int m_frame = kFrameOutOfScale;
};

// A button that opens a pick list, showing the choice in its text `texte`.
class ListButton : public platform::PictureButton
{
    Q_OBJECT

public:
    ListButton(QSizeF size, QGraphicsItem* parent = nullptr);

    platform::TextField* texte;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

// Where each cell stands on either chart: column = hole - 1, and a row
// from the top (whole-step blow bend) to the bottom (step-and-a-half draw
// bend), the blow row and the draw row in the middle.
struct CellPlace
{
    int column;
    int row;
};
CellPlace cellPlace(int cell);
inline constexpr int kChartRows = 8;
inline constexpr int kBlowRow = 3;

class HarmoSmall : public platform::View
{
    Q_OBJECT

public:
    explicit HarmoSmall(QGraphicsItem* parent = nullptr);

    platform::TextField* txtTitle;
    platform::TextField* txtdisplay;
    platform::DropDownBox* modeC;
    platform::TextField* txtHarmonica;
    platform::DropDownBox* harmonicaC;
    platform::TextField* txtTonality;
    platform::DropDownBox* tonaliteC;
    platform::TextField* txtPosition;
    platform::DropDownBox* positionC;
    platform::TextField* txtScale;
    ListButton* b_list_scale;
    platform::TextField* txtGamme;
    ListButton* b_list_groove;
    platform::SymbolButton* harmoScalePlay;
    platform::SymbolButton* harmoScaleStop;
    platform::SymbolButton* groovePlay;
    platform::SymbolButton* grooveStop;
    platform::TextField* txtoctave;
    platform::TextField* octaveG;
    platform::SymbolButton* octaSup;
    platform::SymbolButton* octaInf;
    platform::TextField* beat;
    platform::TextField* tempoText;
    platform::SymbolButton* tempoSup;
    platform::SymbolButton* tempoInf;
    platform::CheckBox* dieseBemol;
    platform::TextField* dieseBemolText;
    platform::PushButton* fullscreen;
    platform::TextField* txtBar;
    platform::DropDownBox* bluesSchemaC;
    // t0 … t41.
    std::array<HoleCell*, kCells> t{};
};

class HarmoBig : public platform::View
{
    Q_OBJECT

public:
    explicit HarmoBig(QGraphicsItem* parent = nullptr);

    platform::Backdrop* backdrop;
    platform::TextField* txtHarmonica;
    platform::TextField* txtTonality;
    platform::TextField* txtPosition;
    platform::TextField* txtScale;
    platform::PushButton* quitfullscreen;
    // t0 … t41.
    std::array<BigCell*, kCells> t{};
};

} // namespace harmonica

#pragma once

#include "platform/stage/TextField.h"

#include <QColor>
#include <QGraphicsObject>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <optional>

class QSvgRenderer;

namespace platform {

// The two frames of a picture: its normal look and its highlighted one.
enum class Frame { Unselected, Selected };

// A vector picture that takes pointer input: over and out as the pointer
// enters and leaves it, pressed, released (a release over it, wherever the
// press began) and releasedOutside (the press began here, the release
// came elsewhere). The picture is `name` in the compiled-in pictures
// (":/assets/pictures/<name>.svg", the selected frame in
// "<name>_selected.svg") or a path to an .svg file; a missing picture
// draws a neutral placeholder.
//
// A tint replaces every colour of the picture by the tint colour exactly,
// keeping its coverage.
//
// Threading: event thread only; notices are delivered there, directly.
class PictureButton : public QGraphicsObject
{
    Q_OBJECT

public:
    PictureButton(const QString& picture, QSizeF size, QGraphicsItem* parent = nullptr);

    void gotoFrame(Frame frame);
    Frame frame() const { return m_frame; }

    // The picture shows its selected frame while the pointer is over it.
    void setHighlightOnHover(bool on);

    // A picture that takes no input lets presses through to what is below.
    void setInteractive(bool on);

    void setTint(const QColor& color);
    void clearTint();
    std::optional<QColor> tint() const { return m_tint; }

    // Draws the picture through transform (e.g. a perspective tilt); the
    // area taking input stays where it was.
    void setPictureTransform(const QTransform& transform);
    QTransform pictureTransform() const { return m_pictureTransform; }

    QSizeF pictureSize() const { return m_size; }

    // The caption of a button made with a text field child named "texte";
    // false, and nothing shown, for a button without one.
    bool setCaption(const QString& text);
    QString caption() const;
    bool hasPicture() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

Q_SIGNALS:
    void over(platform::PictureButton* button);
    void out(platform::PictureButton* button);
    void pressed(platform::PictureButton* button);
    void released(platform::PictureButton* button);
    void releasedOutside(platform::PictureButton* button);

protected:
    // The area that takes input; a subclass may widen it beyond the picture.
    virtual QRectF hitRect() const;

    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    TextField* captionField() const;
    QSvgRenderer* renderer() const;
    void paintPicture(QPainter* painter, const QRectF& rect) const;
    void paintTinted(QPainter* painter, const QRectF& rect) const;

    QSvgRenderer* m_unselected = nullptr;
    QSvgRenderer* m_selected = nullptr;
    QSizeF m_size;
    Frame m_frame = Frame::Unselected;
    bool m_highlightOnHover = false;
    std::optional<QColor> m_tint;
    QTransform m_pictureTransform;
    mutable QImage m_tinted;
    mutable qreal m_tintedScale = 0;
    mutable Frame m_tintedFrame = Frame::Unselected;
};

// An icon: a picture with its caption field `legende` below it; a press on
// the caption counts as one on the icon.
class Icon : public PictureButton
{
    Q_OBJECT

public:
    static constexpr qreal kCaptionHeight = 44;

    // The caption is centred below the picture, captionWidth wide (at
    // least the picture's width), on up to two lines.
    Icon(const QString& picture, QSizeF size, const TextFormat& captionFormat, qreal captionWidth,
         QGraphicsItem* parent = nullptr);

    TextField* legende;

protected:
    QRectF hitRect() const override;
};

} // namespace platform

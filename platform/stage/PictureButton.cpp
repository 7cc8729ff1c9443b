/*
 * Draws SVG pictures in two frames, plain or tinted, and turns pointer events on them into
 * signals. A picture name is resolved to two paths whose renderers come from a shared cache;
 * paint() uses the one for the current frame, or draws a placeholder when there is none. Hover and
 * press are handled here, while released and releasedOutside are emitted by the stage. Bounds,
 * shape and the press test all go through the virtual hitRect(), which Icon widens to take in its
 * caption.
 */
#include "platform/stage/PictureButton.h"

#include "platform/stage/Palette.h"

#include <QFile>
#include <QGraphicsSceneMouseEvent>
#include <QHash>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <memory>

Q_LOGGING_CATEGORY(lcPicture, "quavorel.stage.picture", QtWarningMsg)

namespace platform {
namespace {

const QColor kPlaceholderFill(0x26, 0x32, 0x3F);
const QColor kPlaceholderEdge(0x4A, 0x5A, 0x6B);
constexpr qreal kPlaceholderRadius = 14;
constexpr qreal kPlaceholderPen = 2;
constexpr qreal kIconCaptionGap = 4;

// "home" gives ":/assets/pictures/home.svg" and, selected, ":/assets/pictures/home_selected.svg";
// "/pics/a.svg" gives itself and "/pics/a_selected.svg". The suffix test is case-sensitive.
QString pathOf(const QString& picture, bool selected)
{
    const bool isFile = picture.endsWith(QLatin1String(".svg"));
    QString base = isFile ? picture.chopped(4) : QStringLiteral(":/assets/pictures/") + picture;
    return base + (selected ? QStringLiteral("_selected.svg") : QStringLiteral(".svg"));
}

// Pictures are parsed once per run and shared by every item showing them.
QSvgRenderer* sharedRenderer(const QString& path)
{
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    auto it = cache.find(path);
    if (it != cache.end())
        return it->get();
    std::shared_ptr<QSvgRenderer> renderer;
    if (QFile::exists(path)) {
        renderer = std::make_shared<QSvgRenderer>(path);
        if (!renderer->isValid()) {
            qCWarning(lcPicture) << "picture not readable:" << path;
            renderer.reset();
        }
    }
    // A failure is cached as null too, so a missing or unreadable file is tried once and one added
    // later goes unnoticed. Entries are never removed, which keeps the raw pointers held by the
    // buttons valid; the cache owns the renderers.
    cache.insert(path, renderer);
    return renderer.get();
}

} // namespace

PictureButton::PictureButton(const QString& picture, QSizeF size, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_size(size)
{
    setObjectName(picture);
    // An empty name looks nothing up: both renderers stay null and the placeholder is drawn.
    if (!picture.isEmpty()) {
        m_unselected = sharedRenderer(pathOf(picture, false));
        m_selected = sharedRenderer(pathOf(picture, true));
    }
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

bool PictureButton::hasPicture() const
{
    return m_unselected != nullptr;
}

void PictureButton::gotoFrame(Frame frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    update();
}

void PictureButton::setHighlightOnHover(bool on)
{
    m_highlightOnHover = on;
}

void PictureButton::setInteractive(bool on)
{
    setAcceptHoverEvents(on);
    // With no accepted buttons the scene offers the item no press, and Stage::deliverRelease
    // passes over it when it looks for the item under a release.
    setAcceptedMouseButtons(on ? Qt::LeftButton : Qt::NoButton);
}

void PictureButton::setTint(const QColor& color)
{
    m_tint = color;
    // The cached image is checked against scale and frame but not against colour, so a change of
    // tint must drop it here.
    m_tinted = QImage();
    update();
}

void PictureButton::clearTint()
{
    m_tint.reset();
    m_tinted = QImage();
    update();
}

QRectF PictureButton::hitRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

void PictureButton::setPictureTransform(const QTransform& transform)
{
    // Must precede the change: boundingRect() depends on the transform, and the scene has to note
    // the old area before it moves.
    prepareGeometryChange();
    m_pictureTransform = transform;
}

QRectF PictureButton::boundingRect() const
{
    // Covers both the input area and the picture as drawn. A 100 by 100 picture shifted 20 to the
    // right has bounds from 0 to 120 across, while its input area still ends at 100.
    return hitRect().united(m_pictureTransform.mapRect(QRectF(QPointF(0, 0), m_size)));
}

QPainterPath PictureButton::shape() const
{
    QPainterPath path;
    path.addRect(hitRect());
    return path;
}

QSvgRenderer* PictureButton::renderer() const
{
    // A picture without a selected file keeps showing its normal frame when selected.
    if (m_frame == Frame::Selected && m_selected)
        return m_selected;
    return m_unselected;
}

void PictureButton::paintPicture(QPainter* painter, const QRectF& rect) const
{
    if (QSvgRenderer* svg = renderer()) {
        svg->render(painter, rect);
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_frame == Frame::Selected ? kAccentColour : kPlaceholderEdge, kPlaceholderPen));
    painter->setBrush(kPlaceholderFill);
    // Half the pen width, 1 pixel, keeps the stroke inside the rectangle.
    const qreal inset = kPlaceholderPen / 2;
    painter->drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), kPlaceholderRadius, kPlaceholderRadius);
}

void PictureButton::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF rect(QPointF(0, 0), m_size);
    painter->save();
    // Combined with the scene's transform, not replacing it, so the item keeps its place on the
    // stage.
    painter->setTransform(m_pictureTransform, true);
    if (m_tint)
        paintTinted(painter, rect);
    else
        paintPicture(painter, rect);
    painter->restore();
}

void PictureButton::paintTinted(QPainter* painter, const QRectF& rect) const
{
    // The tint is painted over the picture's own coverage, so every pixel
    // it covers takes the tint colour exactly.
    const qreal scale =
        std::max<qreal>(1, QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform()));
    // Redrawn when the scale or frame differs from the cached one. At scale 1.5 a 40 by 30 picture
    // gets a 60 by 45 image; below 1 it keeps 40 by 30. Fractions round up.
    if (m_tinted.isNull() || m_tintedScale != scale || m_tintedFrame != m_frame) {
        const QSize pixels(static_cast<int>(std::ceil(m_size.width() * scale)),
                           static_cast<int>(std::ceil(m_size.height() * scale)));
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        paintPicture(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
        // SourceIn keeps the alpha already in the image and takes the colour from the fill.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), *m_tint);
        // Ended before the assignment, because copying a QImage that is still being painted makes
        // a deep copy.
        p.end();
        m_tinted = image;
        m_tintedScale = scale;
        m_tintedFrame = m_frame;
    }
    painter->drawImage(rect, m_tinted);
}

void PictureButton::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    if (m_highlightOnHover)
        gotoFrame(Frame::Selected);
    Q_EMIT over(this);
}

void PictureButton::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    // Leaving also undoes a Selected frame set from code while highlighting is on.
    if (m_highlightOnHover)
        gotoFrame(Frame::Unselected);
    Q_EMIT out(this);
}

void PictureButton::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!hitRect().contains(event->pos())) {
        event->ignore();
        return;
    }
    // Accepting makes this item the mouse grabber, by which the stage later knows where the press
    // began.
    event->accept();
    Q_EMIT pressed(this);
}

void PictureButton::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // The stage delivers released and releasedOutside: a release belongs to
    // the item under the pointer, not to the one that took the press.
    event->accept();
}

TextField* PictureButton::captionField() const
{
    // Looks at direct children and returns the first match; plain graphics items have no
    // QGraphicsObject and are skipped.
    for (QGraphicsItem* child : childItems()) {
        QGraphicsObject* object = child->toGraphicsObject();
        auto* field = object ? qobject_cast<TextField*>(object) : nullptr;
        if (field && field->objectName() == QLatin1String("texte"))
            return field;
    }
    return nullptr;
}

bool PictureButton::setCaption(const QString& text)
{
    TextField* field = captionField();
    if (field)
        field->setText(text);
    return field != nullptr;
}

QString PictureButton::caption() const
{
    const TextField* field = captionField();
    return field ? field->text() : QString();
}

Icon::Icon(const QString& picture, QSizeF size, const TextFormat& captionFormat, qreal captionWidth,
           QGraphicsItem* parent)
    : PictureButton(picture, size, parent),
      legende(new TextField(QSizeF(std::max(captionWidth, size.width()), kCaptionHeight), captionFormat, this))
{
    // A field wider than the picture hangs over equally on both sides: 100 wide under a 64 by 64
    // picture, it stands at x = -18, y = 68.
    legende->setPos((size.width() - legende->boundingRect().width()) / 2, size.height() + kIconCaptionGap);
    legende->setWordWrap(true);
}

QRectF Icon::hitRect() const
{
    // The caption's rectangle is in its own coordinates and must be mapped before the union, which
    // also takes in the gap between picture and caption.
    const QRectF caption = legende->mapRectToParent(legende->boundingRect());
    return QRectF(QPointF(0, 0), pictureSize()).united(caption);
}

} // namespace platform

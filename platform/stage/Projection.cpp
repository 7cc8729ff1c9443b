/*
 * Draws flat items as if tilted in 3-D. A field of view gives a focal length, and the four corners
 * of an item are turned, pushed through that perspective and matched with their flat positions to
 * yield one QTransform.
 */
#include "platform/stage/Projection.h"

#include "platform/stage/Stage.h"

#include <QPolygonF>

#include <array>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

double Projection::focalLength() const
{
    // Half the stage width over the tangent of half the angle: at 55 degrees, 240 / tan(27.5) is
    // about 461 stage pixels.
    return (Stage::kWidth / 2.0) / std::tan(radians(fieldOfView) / 2.0);
}

QTransform tiltTransform(const Projection& perspective, const QRectF& local, QPointF origin, double yawDegrees,
                         double pitchDegrees)
{
    const double f = perspective.focalLength();
    const double yaw = radians(yawDegrees);
    const double pitch = radians(pitchDegrees);
    const QPointF centre = origin + local.center();
    const std::array<QPointF, 4> corners{local.topLeft(), local.topRight(), local.bottomRight(), local.bottomLeft()};

    QPolygonF from;
    QPolygonF to;
    for (const QPointF& corner : corners) {
        const QPointF d = origin + corner - centre;
        // Turned about the vertical axis, then about the horizontal one;
        // z grows away from the viewer.
        const double x1 = d.x() * std::cos(yaw);
        // With yaw 90, a corner 100 right of the centre gets x1 = 0 and z1 = -100, so it comes
        // nearer and is scaled by 461 / 361, about 1.28.
        const double z1 = -d.x() * std::sin(yaw);
        const double y2 = d.y() * std::cos(pitch) - z1 * std::sin(pitch);
        const double z2 = d.y() * std::sin(pitch) + z1 * std::cos(pitch);
        const QPointF onStage = centre + QPointF(x1, y2);
        const double scale = f / (f + z2);
        const QPointF projected = perspective.centre + (onStage - perspective.centre) * scale;
        from << corner;
        // The origin is taken off again because the transform applies in the item's own
        // coordinates, before its position.
        to << projected - origin;
    }
    QTransform transform;
    if (!QTransform::quadToQuad(from, to, transform))
        return {};
    return transform;
}

} // namespace platform

#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>

namespace platform {

// The main view's perspective projection: a field of view and a
// projection centre in stage pixels. The focal length follows from the
// field of view over the stage's width. Plain values: any thread.
struct Projection
{
    double fieldOfView = 55.0; // degrees
    QPointF centre{240, 400};

    double focalLength() const;
};

// The transform that draws a flat item, whose local rectangle `local` lies
// at `origin` on the stage, turned in 3-D about its own centre (yaw about
// the vertical axis, then pitch about the horizontal one, in degrees) and
// projected through `perspective`.
QTransform tiltTransform(const Projection& perspective, const QRectF& local, QPointF origin, double yawDegrees,
                         double pitchDegrees);

} // namespace platform

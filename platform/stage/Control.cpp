/*
 * Tells whether a handler is connected to a control's keyDown signal at the moment of asking.
 */
#include "platform/stage/Control.h"

#include <QMetaMethod>

namespace platform {

Control::Control(QGraphicsItem* parent) : QGraphicsProxyWidget(parent) {}

bool Control::forwardsKeys() const
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&Control::keyDown);
    return isSignalConnected(signal);
}

} // namespace platform

#pragma once

#include "platform/runtime/DeviceKeys.h"

#include <QGraphicsProxyWidget>

namespace platform {

// A stock form control: a real Qt widget on the stage. A control forwards
// its key presses through keyDown to whatever handler is attached to it;
// while one is, the stage hands a key press made on the control to that
// handler instead of the window's, so the press is handled once.
//
// Threading: event thread only.
class Control : public QGraphicsProxyWidget
{
    Q_OBJECT

public:
    bool forwardsKeys() const;

Q_SIGNALS:
    void keyDown(platform::KeyPress& press);

protected:
    explicit Control(QGraphicsItem* parent);
};

} // namespace platform

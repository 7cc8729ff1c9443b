#include "platform/runtime/DeviceKeys.h"

#include <QKeyEvent>

namespace platform {

KeyPress KeyPress::fromEvent(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
        return KeyPress(DeviceKey::Back, event.key());
    case Qt::Key_Menu:
        return KeyPress(DeviceKey::Menu, kContextMenuKeyCode);
    case Qt::Key_Search:
        return KeyPress(DeviceKey::Search, event.key());
    default:
        // No code for other keys: ']' is Qt key 93 and must not read as MENU.
        return KeyPress(DeviceKey::Other, 0);
    }
}

} // namespace platform

#pragma once

class QKeyEvent;

namespace platform {

// The device keys the system answers: BACK, MENU and SEARCH. On desktops
// Escape and the Back key are BACK, and the PC context-menu key is MENU,
// reporting code 93 as phones' runtimes do for it.
enum class DeviceKey { Back, Menu, Search, Other };

inline constexpr int kContextMenuKeyCode = 93;

// One key press as the system's key handlers see it: the device key and
// its code (the Qt key for BACK and SEARCH, 93 for MENU, 0 for keys that
// are no device key). A handler that
// answers a key suppresses its default action with preventDefault(); an
// unsuppressed press goes on to the platform's own handling.
//
// Threading: made and handled on the event thread.
class KeyPress
{
public:
    KeyPress(DeviceKey key, int keyCode) : m_key(key), m_keyCode(keyCode) {}

    static KeyPress fromEvent(const QKeyEvent& event);

    DeviceKey key() const { return m_key; }
    int keyCode() const { return m_keyCode; }

    void preventDefault() { m_defaultPrevented = true; }
    bool isDefaultPrevented() const { return m_defaultPrevented; }

private:
    DeviceKey m_key;
    int m_keyCode;
    bool m_defaultPrevented = false;
};

} // namespace platform

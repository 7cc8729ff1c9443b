#pragma once

#include <QStringView>

#include <span>

class Quavorel;

namespace platform {
class View;
}

// What currentModule holds while each screen or page is shown. The texts
// are kept as they are: the preferences and the diagnostics read them.
namespace moduleId {
inline constexpr QStringView kHome = u"vesquel";
inline constexpr QStringView kTuner = u"tuner";
inline constexpr QStringView kComposer = u"generator";
inline constexpr QStringView kMetronome = u"metronom";
inline constexpr QStringView kHarmonica = u"harmonica";
inline constexpr QStringView kCircle = u"cercle";
inline constexpr QStringView kTunerHelp = u"helpTuner";
inline constexpr QStringView kComposerHelp = u"helpGenerator";
inline constexpr QStringView kMetronomeHelp = u"helpMetronom";
inline constexpr QStringView kHarmonicaHelp = u"helpHarmonica";
// Home's own page.
inline constexpr QStringView kAbout = u"helpVesquel";
inline constexpr QStringView kTerms = u"helpLicense";
} // namespace moduleId

struct ModuleCaption
{
    const char* en;
    const char* fr;
    const char* de;
};

// One module of the system: a screen, optionally its help page, and the
// operations that enter and leave it.
struct ModuleEntry
{
    QStringView id;
    // Its row in the module box and its icon on the home screen.
    int index;
    ModuleCaption caption;
    // Its key in the module list on MENU; home is not listed.
    QStringView menuKey;
    // Empty when the module has no help page.
    QStringView helpId;
    platform::View* Quavorel::*helpPage;
    void (Quavorel::*init)();
    void (Quavorel::*stop)();
    // BACK on the screen runs its stop first, which then ends the system
    // (quit is set); otherwise BACK ends the system at once.
    bool stopBeforeQuit;
};

// In module box order.
std::span<const ModuleEntry> moduleTable();
const ModuleEntry* moduleById(QStringView id);
const ModuleEntry* moduleByHelpId(QStringView id);
const ModuleEntry* moduleAt(int index);
const ModuleEntry* moduleByMenuKey(QStringView key);

// The box's row after the modules, and the module list's last row: home's
// help page.
inline constexpr int kAboutIndex = 6;
inline constexpr QStringView kAboutMenuKey = u"about";
inline constexpr ModuleCaption kAboutCaption{"About", "A propos", "Impressum"};

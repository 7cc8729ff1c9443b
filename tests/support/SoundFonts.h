#pragma once

#include <QString>

// The General MIDI SoundFonts as Debian installs them: the small one the
// tests and benchmarks play (timgm6mb-soundfont) and the users' one
// (fluid-soundfont-gm).
inline const QString kTestSoundFont = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
inline const QString kUserSoundFont = QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");

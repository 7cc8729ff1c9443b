#pragma once

#include <QColor>

namespace platform {

// The colours the stage's controls share with the screens built on them,
// so that every screen wears one look.
inline constexpr QColor kStageColour{0x0F, 0x17, 0x20};   // behind everything, and opaque backdrops
inline constexpr QColor kFaceColour{0x1D, 0x2A, 0x38};    // the face of a button or a field
inline constexpr QColor kEdgeColour{0x3A, 0x4B, 0x5E};    // its edge, and the tracks of sliders and scales
inline constexpr QColor kAccentColour{0x33, 0x99, 0xFF};  // what is lit, pressed or has focus

} // namespace platform

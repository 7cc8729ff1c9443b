#pragma once

#include <QColor>

namespace platform {

// The colours the stage's controls share with the screens built on them,
// so that every screen wears one look.
inline constexpr QColor kStageColour{0x0F, 0x17, 0x20};   // behind everything, and opaque backdrops
inline constexpr QColor kFaceColour{0x1D, 0x2A, 0x38};    // the face of a button or a field
inline constexpr QColor kEdgeColour{0x3A, 0x4B, 0x5E};    // its edge, and the tracks of sliders and scales
inline constexpr QColor kAccentColour{0x33, 0x99, 0xFF};  // what is lit, pressed or has focus
inline constexpr QColor kHeadingColour{0x8A, 0xC4, 0xFF}; // headings and secondary captions
inline constexpr QColor kLitFaceColour{0x27, 0x4A, 0x6E}; // the face of a lit button
// Piano keys, on every keyboard a screen draws; a lit black key is accent.
inline constexpr QColor kWhiteKeyColour{0xF4, 0xF6, 0xF8};
inline constexpr QColor kWhiteKeyLitColour{0x8F, 0xC8, 0xFF};
inline constexpr QColor kBlackKeyColour{0x1A, 0x1E, 0x24};
inline constexpr QColor kKeyEdgeColour{0x55, 0x5F, 0x6B};

} // namespace platform

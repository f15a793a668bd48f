#pragma once
// The key codes and shift states that the windows' key handlers compare with: the code of
// a key as the windows number it (Delete 46, the letter X 88, Page Down 34, ...) and the
// shift state as a mask (1 Shift, 2 Ctrl, 4 Alt).
#include <Qt>

namespace controls {

inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

// The codes of the keys that move through lists and grids.
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyPageUp = 33;
inline constexpr int kKeyPageDown = 34;
inline constexpr int kKeyEnd = 35;
inline constexpr int kKeyHome = 36;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyDown = 40;

// The key code of a Qt key; 255 for a key that has no code of its own (never 0, which a
// handler uses to swallow a key).
int KeyCodeOf(int qtKey);
int ShiftStateOf(Qt::KeyboardModifiers modifiers);

}  // namespace controls

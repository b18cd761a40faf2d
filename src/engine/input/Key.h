#pragma once

#include "engine/core/Names.h"

namespace engine {

/// A key by its label in the user's keyboard layout.
// clang-format off
enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Return, KeypadEnter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Plus, Minus, Comma, Period, KeypadPlus, KeypadMinus,
    Count
};
// clang-format on

enum class MouseButton { Left, Right, Middle, Count };

template <>
inline constexpr int enumBound<Key> = static_cast<int>(Key::Count);

}  // namespace engine

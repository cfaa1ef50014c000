#pragma once
// The modifier keys and mouse buttons held with an input event, and the key codes of the memo's
// handlers, numbered as the memo's users know them (16 Shift, 33 to 40 the navigation keys).
#include <cstdint>

using TShiftState = std::uint8_t;
enum TShiftFlag : TShiftState {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64, // the second press of a double click
};

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

namespace vk {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18; // Alt
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Prior = 33; // Page Up
constexpr int Next = 34;  // Page Down
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int F1 = 112;
} // namespace vk

#pragma once
// TColor: 0x00BBGGRR for a plain color, or a system color index with the top bit set.
// Files store it as a signed decimal integer, so system colors come out negative.
#include <cstdint>

using TColor = std::int32_t;

constexpr TColor SystemColor(int index) {
    return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index));
}
constexpr bool IsSystemColor(TColor color) {
    return color < 0;
}
constexpr int SystemColorIndex(TColor color) {
    return static_cast<int>(static_cast<std::uint32_t>(color) & 0xFF);
}

constexpr TColor RgbColor(int red, int green, int blue) {
    return red | green << 8 | blue << 16;
}
constexpr int RedOf(TColor color) {
    return color & 0xFF;
}
constexpr int GreenOf(TColor color) {
    return color >> 8 & 0xFF;
}
constexpr int BlueOf(TColor color) {
    return color >> 16 & 0xFF;
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clBtnFace = SystemColor(15);

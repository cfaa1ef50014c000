#pragma once
// One colored run of a paint pass. OnDraw handlers fill arrays of these, so the field order and
// widths are part of that event's contract and must not change.
#include "platform/core/tcolor.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// KeyStart of a record that holds no run.
constexpr std::int32_t VacantKeyStart = 2147483647;

struct TKeyDescr {
    std::int32_t KeyStart = 0; // index of the run's first character in the memo's text
    std::int32_t KeyEnd = 0;   // index of its last character, inclusive
    TColor KeyColor = 0;
    std::uint8_t ZOrder = 0;    // higher wins where runs overlap
    std::uint8_t IsKeyword = 0; // 1 for a keyword match, else 0
};

static_assert(std::is_standard_layout_v<TKeyDescr> && std::is_trivially_copyable_v<TKeyDescr>);
static_assert(offsetof(TKeyDescr, KeyStart) == 0 && sizeof(TKeyDescr::KeyStart) == 4);
static_assert(offsetof(TKeyDescr, KeyEnd) == 4 && sizeof(TKeyDescr::KeyEnd) == 4);
static_assert(offsetof(TKeyDescr, KeyColor) == 8 && sizeof(TKeyDescr::KeyColor) == 4);
static_assert(offsetof(TKeyDescr, ZOrder) == 12 && sizeof(TKeyDescr::ZOrder) == 1);
static_assert(offsetof(TKeyDescr, IsKeyword) == 13 && sizeof(TKeyDescr::IsKeyword) == 1);
static_assert(sizeof(TKeyDescr) == 16 && alignof(TKeyDescr) == 4);

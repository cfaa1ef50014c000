/*
 * Supplies what gtest needs to match whole runs and show them in a failure, and copies a section
 * of a list into a vector that can be compared with expected runs.
 */
#pragma once
// Lets tests compare and print run records.
#include "colmemo/core/key_descr.h"
#include "colmemo/core/key_descr_list.h"

#include <cstdint>
#include <ostream>
#include <vector>

inline bool operator==(const TKeyDescr& a, const TKeyDescr& b) {
    return a.KeyStart == b.KeyStart && a.KeyEnd == b.KeyEnd && a.KeyColor == b.KeyColor &&
           a.ZOrder == b.ZOrder && a.IsKeyword == b.IsKeyword;
}

// std::dec undoes std::hex for the numbers that follow; the casts to int keep byte-sized fields
// from printing as characters.
inline void PrintTo(const TKeyDescr& r, std::ostream* os) {
    *os << "{" << r.KeyStart << ".." << r.KeyEnd << " color 0x" << std::hex << r.KeyColor << std::dec << " z "
        << int(r.ZOrder) << " kw " << int(r.IsKeyword) << "}";
}

// Records [first, first + count) of the list.
inline std::vector<TKeyDescr> RecordsOf(const TKeyDescrList& list, std::int32_t first, std::int32_t count) {
    std::vector<TKeyDescr> records;
    for (std::int32_t i = first; i < first + count; ++i)
        records.push_back(list[i]);
    return records;
}

#pragma once
// The records of a memo's paint passes. The list owns its records and keeps them from pass to
// pass: a record is created only when a writer needs one past the end, and it never moves, so a
// reference to it stays valid as long as the list (Clear aside).
#include "colmemo/core/key_descr.h"

#include <cstdint>
#include <memory>
#include <vector>

class TKeyDescrList {
  public:
    std::int32_t Count() const { return static_cast<std::int32_t>(records_.size()); }

    // Room for references to records, reserved ahead so that growing the list does not reallocate.
    std::int32_t Capacity() const { return static_cast<std::int32_t>(records_.capacity()); }
    void SetCapacity(std::int32_t Value);

    // The record at Index, 0 <= Index < Count; throws std::out_of_range otherwise.
    TKeyDescr& operator[](std::int32_t Index);
    const TKeyDescr& operator[](std::int32_t Index) const;

    // The record a writer fills at Index: the list's record there, or, for an Index at or past
    // Count (or negative), one new all-zero record appended at the end.
    TKeyDescr& Take(std::int32_t Index);

    // Sets KeyStart of every record to VacantKeyStart, as each pass starts.
    void MarkAllVacant();

    // Frees every record.
    void Clear() { records_.clear(); }

  private:
    std::vector<std::unique_ptr<TKeyDescr>> records_;
};

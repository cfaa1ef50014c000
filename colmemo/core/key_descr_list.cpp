/*
 * Stores records behind owning pointers, so growing the vector moves the pointers while references
 * to the records stay valid.
 */
#include "colmemo/core/key_descr_list.h"

#include <stdexcept>

void TKeyDescrList::SetCapacity(std::int32_t Value) {
    if (Value > 0) records_.reserve(static_cast<size_t>(Value));
}

TKeyDescr& TKeyDescrList::operator[](std::int32_t Index) {
    if (Index < 0 || Index >= Count()) throw std::out_of_range("TKeyDescrList index out of bounds");
    return *records_[static_cast<size_t>(Index)];
}

const TKeyDescr& TKeyDescrList::operator[](std::int32_t Index) const {
    if (Index < 0 || Index >= Count()) throw std::out_of_range("TKeyDescrList index out of bounds");
    return *records_[static_cast<size_t>(Index)];
}

TKeyDescr& TKeyDescrList::Take(std::int32_t Index) {
    if (Index >= 0 && Index < Count()) return *records_[static_cast<size_t>(Index)];
    // An Index far past the end still appends just one record: with Count 3, Take(10) returns the
    // new record 3.
    records_.push_back(std::make_unique<TKeyDescr>());
    return *records_.back();
}

// Count and the other fields stay as they were, so the records can be refilled without allocation.
void TKeyDescrList::MarkAllVacant() {
    for (auto& record : records_)
        record->KeyStart = VacantKeyStart;
}

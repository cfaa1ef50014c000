#pragma once
// The pieces of ScanKeys, one per kind of rule, and what they share: the scanned text and the
// writing of records.
#include "colmemo/core/color_rule.h"
#include "colmemo/core/key_descr_list.h"
#include "colmemo/core/key_scan_host.h"

#include <cstdint>
#include <string_view>

// The memo's text up to the scan limit, and where scanning starts. Offsets count from TextStart.
struct ScannedText {
    const char* TextStart;
    std::string_view Text; // from TextStart up to the limit, not including the zero there
    size_t From;           // offset of FromPos

    std::int32_t Limit() const { return static_cast<std::int32_t>(Text.size()); }
    // The first occurrence of Key at or after Pos that ends before the limit; npos when none or
    // when Key is empty.
    size_t Find(std::string_view Key, size_t Pos) const {
        if (Key.empty() || Pos > Text.size()) return std::string_view::npos;
        return Text.find(Key, Pos);
    }
};

// Writes the records of one call from NextIndex on and widens the memo's covered range.
class RunWriter {
  public:
    RunWriter(TKeyDescrList& List, TKeyScanHost* Memo, std::int32_t NextIndex)
        : list_(List), memo_(Memo), next_(NextIndex) {}

    void Write(std::int32_t KeyStart, std::int32_t KeyEnd, TColor KeyColor, std::uint8_t ZOrder,
               std::uint8_t IsKeyword) {
        TKeyDescr& record = list_.Take(next_);
        record = TKeyDescr{KeyStart, KeyEnd, KeyColor, ZOrder, IsKeyword};
        if (memo_) memo_->WidenCoveredRange(record);
        ++next_;
    }
    // Leaves the record at the next index vacant without counting it.
    void Abandon(std::uint8_t ZOrder) {
        TKeyDescr& record = list_.Take(next_);
        record.ZOrder = ZOrder;
        record.KeyStart = VacantKeyStart;
    }
    std::int32_t NextIndex() const { return next_; }

  private:
    TKeyDescrList& list_;
    TKeyScanHost* memo_;
    std::int32_t next_;
};

void ScanBeginLineEnd(TColorRule& Rule, const ScannedText& Scanned, RunWriter& Writer);
void ScanBeginEnd(TColorRule& Rule, const ScannedText& Scanned, RunWriter& Writer);
void ScanKeywords(TColorRule& Rule, const ScannedText& Scanned, RunWriter& Writer);
void ScanEventDraw(TColorRule& Rule, const ScannedText& Scanned, RunWriter& Writer);

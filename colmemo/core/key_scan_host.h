#pragma once
// What the key scanner needs from the memo that owns a rule collection: the covered range that
// every writer of records widens, and for rules that let the memo report their runs (dtEventDraw)
// the draw buffer and the OnDraw handler. The memo derives from this; a rule reaches it as Memo().
#include "colmemo/core/key_descr.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class TColorRule;

// Raised for a dtEventDraw rule. Sender: the rule being scanned. FromPos: the scan start; the text
// goes on up to the zero character at the scan limit. A: the memo's DrawBuffer, ColorLimMax
// records, all fields zero on entry. ItemsCount: 0 on entry; on return how many records at the
// start of A the handler filled, with KeyStart and KeyEnd (inclusive) as offsets from FromPos,
// and ZOrder 0 meaning the rule's own.
using TDrawEvent = std::function<void(TColorRule& Sender, const char* FromPos, std::span<TKeyDescr> A,
                                      std::int32_t& ItemsCount)>;

class TKeyScanHost {
  public:
    TKeyScanHost() = default;
    TKeyScanHost(const TKeyScanHost&) = delete;
    TKeyScanHost& operator=(const TKeyScanHost&) = delete;

    // Lowest KeyStart and highest KeyEnd of the records written in the current pass; -1 while none.
    std::int32_t CoveredLow = -1;
    std::int32_t CoveredHigh = -1;
    // Widens the covered range to include a record just written.
    void WidenCoveredRange(const TKeyDescr& Record);

    TDrawEvent OnDraw;

    // Capacity of DrawBuffer in records; 0 means no buffer.
    std::int32_t ColorLimMax() const { return colorLimMax_; }
    // The same value changes nothing; otherwise the old buffer is released and, for a positive
    // value, a new one of that many records is made. A negative value is stored and has no buffer.
    // A buffer that cannot be allocated throws std::bad_alloc and leaves the old state.
    void SetColorLimMax(std::int32_t Value);
    // ColorLimMax records; empty while ColorLimMax is 0 or negative.
    std::span<TKeyDescr> DrawBuffer() const;

  private:
    std::int32_t colorLimMax_ = 0;
    std::unique_ptr<TKeyDescr[]> drawBuffer_;
};

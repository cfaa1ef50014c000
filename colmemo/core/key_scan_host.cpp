#include "colmemo/core/key_scan_host.h"

void TKeyScanHost::WidenCoveredRange(const TKeyDescr& Record) {
    if (CoveredLow < 0 || CoveredLow > Record.KeyStart) CoveredLow = Record.KeyStart;
    if (CoveredHigh < 0 || CoveredHigh < Record.KeyEnd) CoveredHigh = Record.KeyEnd;
}

void TKeyScanHost::SetColorLimMax(std::int32_t Value) {
    if (Value == colorLimMax_) return;
    // Allocate first, so that a failing allocation leaves the old buffer and value in place.
    std::unique_ptr<TKeyDescr[]> buffer;
    if (Value > 0) buffer = std::make_unique<TKeyDescr[]>(static_cast<size_t>(Value));
    drawBuffer_ = std::move(buffer);
    colorLimMax_ = Value;
}

std::span<TKeyDescr> TKeyScanHost::DrawBuffer() const {
    if (colorLimMax_ <= 0) return {};
    return {drawBuffer_.get(), static_cast<size_t>(colorLimMax_)};
}

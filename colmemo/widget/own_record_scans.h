#pragma once
// The colored memo's own record writers, shaped like the key scanner: hot spots (their markers
// and their text) and tab characters. Each writes from NextIndex on, widens Host's covered range
// and returns the index of the next free record. Never fails; nothing at or past Limit is read.
#include "colmemo/core/hot_spot.h"
#include "colmemo/core/key_descr_list.h"
#include "colmemo/core/key_scan_host.h"

#include <cstdint>

constexpr std::uint8_t HotSpotTextZOrder = 252;
constexpr std::uint8_t HotSpotMarkerZOrder = 253;
constexpr std::uint8_t SelectionZOrder = 254;
constexpr std::uint8_t TabZOrder = 255;

// A begin marker without an end marker after it ends the scan; its record is free again.
std::int32_t ScanHotSpotRecords(const THotSpot& HotSpot, TKeyScanHost& Host, std::int32_t NextIndex,
                                const char* TextStart, const char* FromPos, std::int32_t Limit,
                                TKeyDescrList& List);

std::int32_t ScanTabRecords(TColor Color, TKeyScanHost& Host, std::int32_t NextIndex, const char* TextStart,
                            const char* FromPos, std::int32_t Limit, TKeyDescrList& List);

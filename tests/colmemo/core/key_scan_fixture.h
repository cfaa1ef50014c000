#pragma once
// A memo's side of a scan: one rule in a collection of a memo, and the record list.
#include "colmemo/core/draw_rules.h"
#include "colmemo/core/key_descr_list.h"
#include "colmemo/core/key_scan_host.h"
#include "colmemo/core/key_scanner.h"
#include "tests/colmemo/core/key_descr_printing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class KeyScanTest : public ::testing::Test {
  protected:
    TKeyScanHost memo;
    TDrawRules rules{&memo};
    TColorRule& rule = rules.Add();
    TKeyDescrList list;
    // The scanned text, in a buffer of exactly its length: no zero after it, so a read at the
    // limit is caught by the address sanitizer.
    std::unique_ptr<char[]> text;

    std::int32_t scan(const std::string& content, size_t from = 0, std::int32_t nextIndex = 0) {
        text = std::make_unique<char[]>(content.size());
        std::memcpy(text.get(), content.data(), content.size());
        return ScanKeys(rule, nextIndex, text.get(), text.get() + from,
                        static_cast<std::int32_t>(content.size()), list);
    }

    void useLineEnd(const std::vector<std::string>& lines) {
        rule.KeyDrawingType = dtBeginLineEnd;
        rule.SetKeyLineEndLst(lines);
    }
    void useBeginEnd(const std::vector<std::string>& lines) {
        rule.KeyDrawingType = dtBeginEnd;
        rule.SetKeyBegEndLst(lines);
    }
    void useKeywords(const std::vector<std::string>& lines) {
        rule.KeyDrawingType = dtKeyShow;
        rule.SetKeywords(lines);
    }
};

// A run as a span rule writes it: ZOrder 0 and no keyword.
inline TKeyDescr spanRun(std::int32_t start, std::int32_t end, TColor color) {
    return TKeyDescr{start, end, color, 0, 0};
}
inline TKeyDescr keywordRun(std::int32_t start, std::int32_t end, TColor color) {
    return TKeyDescr{start, end, color, 0, 1};
}

#pragma once
// A colored memo on a shown window, with what the tests look at: the passes that handlers start,
// the runs of the last pass and the memo's buffers.
#include "colmemo/widget/color_memo.h"
#include "tests/colmemo/core/key_descr_printing.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

constexpr TColor quoteRed = 0x0000FF;

class ObservedMemo : public TColorMemo {
  public:
    using TColorMemo::TColorMemo;

    struct Pass {
        bool OnlyCaretLine;
        bool InPaint;
    };
    std::vector<Pass> passes;

    void PaintColors(bool OnlyCaretLine) override {
        passes.push_back({OnlyCaretLine, Painting()});
        TColorMemo::PaintColors(OnlyCaretLine);
    }

    // The passes started outside a paint, by scrolling, keys, mouse and text changes.
    std::vector<bool> handlerPasses() const {
        std::vector<bool> modes;
        for (const Pass& pass : passes)
            if (!pass.InPaint) modes.push_back(pass.OnlyCaretLine);
        return modes;
    }

    // The runs of the last pass.
    std::vector<TKeyDescr> runs() const {
        std::vector<TKeyDescr> found;
        for (std::int32_t i = 0; i < KeyList.Count() && KeyList[i].KeyStart != VacantKeyStart; ++i)
            found.push_back(KeyList[i]);
        return found;
    }

    using TColorMemo::CanPaintColors;
    using TColorMemo::LastLineCount;
    using TColorMemo::LastTextLength;
    using TColorMemo::Platform;
    using TColorMemo::TextBuffer;
    using TColorMemo::TextCapacity;
};

// Adds the quote rule of the message pane: from a ">" to the end of its line, in red.
inline TColorRule& AddQuoteRule(TColorMemo& memo) {
    TColorRule& rule = memo.ColorRules().Add();
    rule.KeyDrawingType = dtBeginLineEnd;
    rule.SetKeyLineEndLst({">"});
    return rule;
}

class MemoTest : public ::testing::Test {
  protected:
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    ObservedMemo& memo = *new ObservedMemo(window.get());

    void SetUp() override {
        window->resize(400, 300);
        memo.setGeometry(0, 0, 400, 300);
        // No caret: it blinks, and nothing here is about it.
        memo.setFocusPolicy(Qt::NoFocus);
        window->show();
        QApplication::processEvents();
    }

    // Lets pending paints happen, then forgets the passes so far.
    void settle() {
        QApplication::processEvents();
        memo.passes.clear();
    }
};

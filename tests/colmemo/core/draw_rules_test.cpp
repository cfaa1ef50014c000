/*
 * Checks how a collection of rules numbers, deletes, copies and rebuilds its rules. The tests keep
 * references to rules while the collection changes, so they also rely on a rule staying at its
 * address when others are added or deleted. Lists written through accessors such as
 * KeyLineEndLst() reach the scan tables only at a rebuild; UpdateRules decides at each call
 * whether to rebuild, and RebuildPending carries that decision to the next call.
 */
#include "colmemo/core/draw_rules.h"
#include "colmemo/core/key_scan_host.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(TDrawRules, RulesKnowTheirPositionAndTheMemo) {
    TKeyScanHost memo;
    TDrawRules rules(&memo);
    EXPECT_TRUE(rules.RebuildPending);
    EXPECT_EQ(rules.Count(), 0);
    TColorRule& first = rules.Add();
    TColorRule& second = rules.Add();
    TColorRule& third = rules.Add();
    EXPECT_EQ(rules.Count(), 3);
    EXPECT_EQ(&rules.Items(1), &second);
    EXPECT_EQ(third.Index(), 2);
    EXPECT_EQ(third.Memo(), &memo);

    // Deleting the first rule moves both of the others: second goes from 1 to 0 and third from 2
    // to 1.
    rules.Delete(0);
    EXPECT_EQ(rules.Count(), 2);
    EXPECT_EQ(second.Index(), 0) << "positions close up after a delete";
    EXPECT_EQ(third.Index(), 1);
    (void)first;

    rules.Clear();
    EXPECT_EQ(rules.Count(), 0);
}

TEST(TDrawRules, BadIndexesThrow) {
    TDrawRules rules(nullptr);
    rules.Add();
    EXPECT_THROW(rules.Items(1), std::out_of_range);
    EXPECT_THROW(rules.Items(-1), std::out_of_range);
    EXPECT_THROW(rules.Delete(1), std::out_of_range);
    EXPECT_EQ(rules.Count(), 1);
}

TEST(TDrawRules, RulesOfACollectionWithoutMemoHaveNone) {
    TDrawRules rules(nullptr);
    EXPECT_EQ(rules.Add().Memo(), nullptr);
}

TEST(TDrawRules, AssignReplacesTheRulesByCopiesInTheTargetsMemo) {
    TKeyScanHost sourceMemo, targetMemo;
    TDrawRules source(&sourceMemo), target(&targetMemo);
    source.Add().KeyLineEndLst() = {">"};
    source.Add().DefKeyColor = 0x123456;
    target.Add().ZOrder = 99;

    target.Assign(source);
    // Stops here on a wrong count, since Items(1) below would throw.
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.Items(0).KeyLineEndLst(), std::vector<std::string>{">"});
    EXPECT_EQ(target.Items(1).DefKeyColor, 0x123456);
    // The target's old rule had ZOrder 99; 0 shows that it was replaced, not merged into.
    EXPECT_EQ(target.Items(0).ZOrder, 0);
    EXPECT_EQ(target.Items(1).Memo(), &targetMemo);

    source.Items(1).DefKeyColor = 0;
    EXPECT_EQ(target.Items(1).DefKeyColor, 0x123456) << "later changes of the source do not reach the copy";

    target.Assign(target);
    EXPECT_EQ(target.Count(), 2) << "assigning a collection to itself keeps its rules";
}

// Rebuild history of a collection whose one rule has the quote line; a rebuild shows as the span
// entry taking the current DefKeyColor.
TEST(TDrawRules, UpdateRulesRebuildsEverySecondPaintWhenRulesHaveEntries) {
    TDrawRules rules(nullptr);
    TColorRule& quote = rules.Add();
    quote.KeyDrawingType = dtBeginLineEnd;
    quote.KeyLineEndLst() = {">"};

    struct Paint {
        TColor written; // DefKeyColor written before this paint
        bool pendingAfter;
        TColor entryColor;
    };
    const Paint paints[] = {
        {255, false, 255},           // 1: rebuilds
        {0x00AA00, true, 255},       // 2: no rebuild, the new color waits
        {0x00AA00, false, 0x00AA00}, // 3: rebuilds
        {0x00AA00, true, 0x00AA00},  // 4
        {0x0000BB, false, 0x0000BB}, // 5
        {0x0000BB, true, 0x0000BB},  // 6
    };
    int number = 0;
    for (const Paint& p : paints) {
        ++number;
        // Only the field is written, so the span entry keeps its former color until UpdateRules
        // rebuilds: paint 2 writes 0x00AA00, but the entry stays 255 until paint 3.
        quote.DefKeyColor = p.written;
        rules.UpdateRules();
        EXPECT_EQ(rules.RebuildPending, p.pendingAfter) << "paint " << number;
        EXPECT_EQ(quote.SpanTable()[0].Color, p.entryColor) << "paint " << number;
    }
}

TEST(TDrawRules, UpdateRulesRebuildsAtEveryCallWhenNoRuleHasEntries) {
    TDrawRules empty(nullptr);
    empty.UpdateRules();
    EXPECT_TRUE(empty.RebuildPending);

    TDrawRules rules(nullptr);
    TColorRule& bare = rules.Add();
    for (int call = 0; call < 3; ++call) {
        bare.Keywords() = {"x"}; // not the kind's list: still no entries
        rules.UpdateRules();
        // A rebuild that finds no entry leaves RebuildPending set, so the next call rebuilds again
        // where it would otherwise skip one.
        EXPECT_TRUE(rules.RebuildPending);
        EXPECT_EQ(bare.SpanCount(), 40) << "rebuilt at call " << call;
    }
}

} // namespace

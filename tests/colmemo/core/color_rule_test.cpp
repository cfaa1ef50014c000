/*
 * Checks how a color rule turns its lists of text lines into tables: a keyword pattern with its
 * color palette, and a span table of 40 entries. The setters store the lines and build at once
 * from the colors and case then in force; a list written through its accessor builds nothing until
 * a setter, RebuildTables or Assign runs. Begin/end lines and line-end lines share the one span
 * table, so the last build decides what it holds. Several tests run rows of cases against one
 * rule, each row replacing the one before.
 */
#include "colmemo/core/color_rule.h"
#include "colmemo/core/draw_rules.h"
#include "colmemo/core/hot_spot.h"
#include "colmemo/core/key_scan_host.h"
#include "colmemo/core/text_to_color.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A keyword entry of a pattern: the keyword, "*+", its palette index, "*".
std::string entry(const std::string& keyword, int paletteIndex) {
    // The palette index goes in as one raw byte: index 1 is \x01. The highest used here, 41, is
    // one below the code of '*' (42), so the byte cannot be taken for the separator.
    return keyword + "*+" + static_cast<char>(paletteIndex) + "*";
}

class ColorRuleTest : public ::testing::Test {
  protected:
    // The order matters: rules takes the memo, and rule is an element of rules. The reference must
    // stay good while tests add more rules.
    TKeyScanHost memo;
    TDrawRules rules{&memo};
    TColorRule& rule = rules.Add();
};

TEST_F(ColorRuleTest, NewRuleHasTheDefaults) {
    EXPECT_EQ(rule.ZOrder, 0);
    EXPECT_EQ(rule.IntChar, "");
    EXPECT_TRUE(rule.Keywords().empty());
    EXPECT_TRUE(rule.KeyBegEndLst().empty());
    EXPECT_TRUE(rule.KeyLineEndLst().empty());
    EXPECT_EQ(rule.KeyMaxHeight, 1);
    EXPECT_EQ(rule.KeyDrawingType, dtBeginEnd);
    EXPECT_FALSE(rule.KeyCase);
    EXPECT_TRUE(rule.Enabled);
    EXPECT_FALSE(rule.PartWord);
    EXPECT_EQ(rule.DefKeyColor, 255);
    EXPECT_EQ(rule.KeySelColor, 65535);
    EXPECT_EQ(rule.KeyBrushColor, -2147483643);
    EXPECT_EQ(rule.SpanCount(), 0);
    EXPECT_EQ(rule.KeyPattern(), "");
    for (TColor color : rule.KeyColors())
        EXPECT_EQ(color, 0);
    EXPECT_EQ(rule.UpperTextCapacity(), 0);
    EXPECT_EQ(rule.Memo(), &memo);
    EXPECT_EQ(&rule.Collection(), &rules);
    EXPECT_EQ(rule.Index(), 0);
}

TEST(TKeyDrawingType, StoredValuesFollowTheOrderOfTheKinds) {
    EXPECT_EQ(dtKeyShow, 0);
    EXPECT_EQ(dtEventDraw, 1);
    EXPECT_EQ(dtBeginEnd, 2);
    EXPECT_EQ(dtBeginLineEnd, 3);
}

struct KeywordCase {
    const char* catches;
    bool keyCase;
    Lines lines;
    std::string pattern;
    // Only as many palette entries as are listed here are compared.
    std::vector<TColor> palette;
};

TEST_F(ColorRuleTest, KeywordLinesBuildPatternAndPalette) {
    const std::string limit31(31, 'k');
    // In the first case "begin" takes entry 1 for blue. "end" has no color and gets DefKeyColor,
    // 255, as entry 2; "red" is the same value, so "else" shares entry 2. A color text that names
    // no color, such as "y;z", gives white.
    const KeywordCase cases[] = {
        {"two keywords share the entry of their color",
         false,
         {"begin;blue", "end", "else;red"},
         "*" + entry("BEGIN", 1) + entry("END", 2) + entry("ELSE", 2),
         {0xFF0000, 0x0000FF}},
        {"keyword taken exactly as written, trailing blank included",
         false,
         {"Begin ; blue"},
         "*" + entry("BEGIN ", 1),
         {0xFF0000}},
        {"a leading blank stays too", false, {" x"}, "*" + entry(" X", 1), {255}},
        {"a line with no keyword is skipped", false, {";red"}, "*", {}},
        {"a blank keyword is skipped", false, {"  ;red"}, "*", {}},
        {"an empty color text gives DefKeyColor", false, {"x;"}, "*" + entry("X", 1), {255}},
        {"only blank lines", false, {"", " ", "\t\r"}, "*", {}},
        {"the color text is all after the first ;", false, {"x;y;z"}, "*" + entry("X", 1), {0xFFFFFF}},
        {"with KeyCase the keyword keeps its case", true, {"Begin"}, "*" + entry("Begin", 1), {255}},
        {"only a to z are upper-cased", false, {"\xE9t\xE9"}, "*" + entry("\xE9T\xE9", 1), {255}},
        {"a keyword of 31 characters is kept", false, {limit31}, "*" + entry(std::string(31, 'K'), 1), {255}},
        {"a keyword of 32 characters is refused and takes no palette entry",
         false,
         {limit31 + "k;blue", "b;red"},
         "*" + entry("B", 1),
         {0x0000FF}},
        {"a keyword holding * is refused", false, {"a*b;blue", "c"}, "*" + entry("C", 1), {255}},
        {"a * in the color text is no keyword's business", false, {"a;*"}, "*" + entry("A", 1), {0xFFFFFF}},
    };
    for (const KeywordCase& c : cases) {
        rule.KeyCase = c.keyCase;
        rule.SetKeywords(c.lines);
        EXPECT_EQ(rule.KeyPattern(), c.pattern) << c.catches;
        for (size_t i = 0; i < c.palette.size(); ++i)
            EXPECT_EQ(rule.KeyColors()[i], c.palette[i]) << c.catches << ", palette entry " << i;
        EXPECT_EQ(rule.Keywords(), c.lines) << c.catches;
    }
}

TEST_F(ColorRuleTest, KeywordsBeyondFortyOneColorsTakeThePreviousKeywordsIndex) {
    Lines lines;
    std::string pattern = "*";
    // Fills the palette: k0 to k40 bring 41 different colors, #100000 to #100040, with the indexes
    // 1 to 41.
    for (int i = 0; i < 41; ++i) {
        lines.push_back("k" + std::to_string(i) + ";#" + std::to_string(100000 + i));
        pattern += entry("K" + std::to_string(i), i + 1);
    }
    lines.push_back("again;#100002"); // a color already in the palette keeps its index
    pattern += entry("AGAIN", 3);
    lines.push_back("new;#200000"); // no room: the index of the keyword before it
    pattern += entry("NEW", 3);
    rule.SetKeywords(lines);
    EXPECT_EQ(rule.KeyPattern(), pattern);
    EXPECT_EQ(rule.KeyColors()[40], TextToColor("#100040"));
}

struct SpanLine {
    std::string begin;
    std::string end;
    TColor color;
};

struct SpanCase {
    const char* catches;
    Lines lines;
    std::vector<SpanLine> entries; // the first entries of the table
};

// Used for both kinds of span lines. The 40 entries exist however few lines there are, and those
// past the listed ones must have an empty begin key.
void expectEntries(const TColorRule& rule, const SpanCase& c) {
    // Guards the indexing below; being fatal, it leaves this helper only, and the caller goes on
    // with its next case.
    ASSERT_EQ(rule.SpanCount(), 40) << c.catches;
    for (size_t i = 0; i < c.entries.size(); ++i) {
        const TSpanEntry& e = rule.SpanTable()[i];
        EXPECT_EQ(e.Begin(), c.entries[i].begin) << c.catches << ", entry " << i;
        EXPECT_EQ(e.End(), c.entries[i].end) << c.catches << ", entry " << i;
        EXPECT_EQ(e.Color, c.entries[i].color) << c.catches << ", entry " << i;
    }
    for (size_t i = c.entries.size(); i < 40; ++i)
        EXPECT_EQ(rule.SpanTable()[i].Begin(), "") << c.catches << ", entry " << i << " should be empty";
}

TEST_F(ColorRuleTest, BeginEndLinesFillTheSpanTable) {
    // A line's position is its entry's position, so a line without keys leaves a gap: "nokey"
    // leaves entry 1 with empty keys and color 0, and "c;d" still lands in entry 2. The first ;
    // ends the begin key, the second the end key, and each key keeps at most six characters.
    const SpanCase cases[] = {
        {"begin, end and color", {"{;};navy"}, {{"{", "}", 0x800000}}},
        {"no color gives DefKeyColor", {"(*;*)"}, {{"(*", "*)", 255}}},
        {"a line with no ; leaves its entry empty",
         {"a;b", "nokey", "c;d"},
         {{"a", "b", 255}, {"", "", 0}, {"c", "d", 255}}},
        {"a line starting with ; leaves its entry empty", {";x;red", "a;b"}, {{"", "", 0}, {"a", "b", 255}}},
        {"an empty end key", {"{;"}, {{"{", "", 255}}},
        {"keys cut to six characters", {"abcdefgh;12345678;red"}, {{"abcdef", "123456", 0x0000FF}}},
        {"blanks in keys kept as written", {" a ; b ;blue"}, {{" a ", " b ", 0xFF0000}}},
        {"a blank color text gives DefKeyColor", {"a;b; "}, {{"a", "b", 255}}},
        {"the color text is all after the second ;", {"a;b;c;d"}, {{"a", "b", 0xFFFFFF}}},
    };
    for (const SpanCase& c : cases) {
        rule.SetKeyBegEndLst(c.lines);
        expectEntries(rule, c);
        EXPECT_EQ(rule.KeyBegEndLst(), c.lines) << c.catches;
    }
}

TEST_F(ColorRuleTest, LineEndLinesFillTheSpanTable) {
    // A leading ; is read in two ways. Doubled, as in ";;green", the key is ";" and "green" its
    // color; not doubled, as in ";x;red", the whole line is the key, which at six characters just
    // escapes the cut. An empty line still gives its entry DefKeyColor, unlike a begin/end line
    // without a ;, whose color stays 0.
    const SpanCase cases[] = {
        {"the quote key", {">"}, {{">", "", 255}}},
        {"key and color", {">>;gray"}, {{">>", "", 0x808080}}},
        {"the key ; with a color", {";;green"}, {{";", "", 0x008000}}},
        {"a lone ; is the key ;", {";"}, {{";", "", 255}}},
        {"two ; are the key ; with no color", {";;"}, {{";", "", 255}}},
        {"a leading ; not doubled belongs to the key", {";x"}, {{";x", "", 255}}},
        {"... and so does all of the line", {";x;red"}, {{";x;red", "", 255}}},
        {"key cut to six characters", {"abcdefgh;red"}, {{"abcdef", "", 0x0000FF}}},
        {"an empty line gives an empty key", {"", ">"}, {{"", "", 255}, {">", "", 255}}},
        {"a ; at the end gives DefKeyColor", {"a;"}, {{"a", "", 255}}},
    };
    for (const SpanCase& c : cases) {
        rule.SetKeyLineEndLst(c.lines);
        expectEntries(rule, c);
        EXPECT_EQ(rule.KeyLineEndLst(), c.lines) << c.catches;
    }
}

TEST_F(ColorRuleTest, OnlyTheFirstFortySpanLinesGetEntries) {
    Lines lines;
    // Lines b0 to b40 are one too many: entry 39 is b39, and b40 gets no entry but stays in the
    // stored list.
    for (int i = 0; i < 41; ++i)
        lines.push_back("b" + std::to_string(i) + ";e");
    rule.SetKeyBegEndLst(lines);
    EXPECT_EQ(rule.SpanCount(), 40);
    EXPECT_EQ(rule.SpanTable()[39].Begin(), "b39");
    EXPECT_EQ(rule.KeyBegEndLst().size(), 41u);

    rule.SetKeyLineEndLst(lines);
    EXPECT_EQ(rule.SpanCount(), 40);
    EXPECT_EQ(rule.SpanTable()[39].Begin(), "b39");
    EXPECT_EQ(rule.KeyLineEndLst().size(), 41u);
}

TEST_F(ColorRuleTest, SettersReadTheColorsAndCaseOfTheirCall) {
    rule.KeyLineEndLst() = {">"};
    EXPECT_EQ(rule.SpanCount(), 0) << "a list written without its setter builds nothing";
    rule.DefKeyColor = 0x123456;
    // The setter is handed a reference to its own list here, so it must not lose the lines before
    // it has read them.
    rule.SetKeyLineEndLst(rule.KeyLineEndLst());
    EXPECT_EQ(rule.SpanTable()[0].Color, 0x123456);
    rule.DefKeyColor = 0x654321;
    EXPECT_EQ(rule.SpanTable()[0].Color, 0x123456) << "DefKeyColor alone changes no structure";
}

TEST_F(ColorRuleTest, RebuildTablesReportsEntriesOfTheRulesKind) {
    struct Case {
        const char* catches;
        TKeyDrawingType kind;
        Lines keywords, begEnd, lineEnd;
        bool expected;
    };
    const Case cases[] = {
        {"begin/end lines count for every kind", dtEventDraw, {}, {"a;b"}, {}, true},
        {"keywords count for dtKeyShow", dtKeyShow, {"x"}, {}, {}, true},
        {"keywords do not count for another kind", dtBeginEnd, {"x"}, {}, {}, false},
        {"line-end lines count for dtBeginLineEnd", dtBeginLineEnd, {}, {}, {">"}, true},
        {"line-end lines do not count for another kind", dtBeginEnd, {}, {}, {">"}, false},
        {"a blank line still counts as a line", dtKeyShow, {" "}, {}, {}, true},
        {"no lines", dtBeginLineEnd, {}, {}, {}, false},
    };
    for (const Case& c : cases) {
        // A new rule for each case, so that its tables start empty and a SpanCount of 40 can only
        // come from this rebuild.
        TColorRule& r = rules.Add();
        r.KeyDrawingType = c.kind;
        r.Keywords() = c.keywords;
        r.KeyBegEndLst() = c.begEnd;
        r.KeyLineEndLst() = c.lineEnd;
        EXPECT_EQ(r.RebuildTables(), c.expected) << c.catches;
        EXPECT_EQ(r.SpanCount(), 40) << c.catches << ": the span table is always rebuilt";
    }
}

TEST_F(ColorRuleTest, RebuildTablesPutsTheTablesOfTheKindInPlace) {
    rule.KeyBegEndLst() = {"{;}"};
    rule.KeyLineEndLst() = {">"};
    rule.Keywords() = {"x"};

    rule.KeyDrawingType = dtBeginLineEnd;
    rule.RebuildTables();
    EXPECT_EQ(rule.SpanTable()[0].Begin(), ">");
    EXPECT_EQ(rule.KeyPattern(), "") << "another kind leaves the pattern as it was";

    // dtKeyShow fills the span table from the begin/end lines, so "{" replaces ">", and it builds
    // the pattern too. KeyCase is changed without a build, so the lower-case x shows that the
    // rebuild read the new value.
    rule.KeyDrawingType = dtKeyShow;
    rule.KeyCase = true;
    rule.RebuildTables();
    EXPECT_EQ(rule.SpanTable()[0].Begin(), "{");
    EXPECT_EQ(rule.KeyPattern(), "*" + entry("x", 1)) << "the pattern follows the current KeyCase";
}

TEST_F(ColorRuleTest, AssignCopiesTheSettingsButKeySelColorAndIntChar) {
    TColorRule& source = rules.Add();
    source.KeyDrawingType = dtBeginLineEnd;
    source.ZOrder = 9;
    source.KeyMaxHeight = 4;
    source.KeyCase = true;
    source.Enabled = false;
    source.PartWord = true;
    source.DefKeyColor = 0x112233;
    source.KeySelColor = 0x445566;
    source.KeyBrushColor = 0x778899;
    source.IntChar = "source";
    // No setter runs on the source, so its tables stay unbuilt; those found in the target later
    // come from Assign building them out of the lists.
    source.Keywords() = {"Word"};
    source.KeyBegEndLst() = {"{;}"};
    source.KeyLineEndLst() = {">"};
    // Both values that Assign leaves alone differ between the two rules, so a copy would show.
    rule.IntChar = "target";

    // KeyCase and DefKeyColor must be copied before the lists are set, as the setters read them.
    // Building the begin/end lines last leaves "{" in the span table although the kind is
    // dtBeginLineEnd.
    rule.Assign(source);
    EXPECT_EQ(rule.KeyDrawingType, dtBeginLineEnd);
    EXPECT_EQ(rule.ZOrder, 9);
    EXPECT_EQ(rule.KeyMaxHeight, 4);
    EXPECT_TRUE(rule.KeyCase);
    EXPECT_FALSE(rule.Enabled);
    EXPECT_TRUE(rule.PartWord);
    EXPECT_EQ(rule.DefKeyColor, 0x112233);
    EXPECT_EQ(rule.KeyBrushColor, 0x778899);
    EXPECT_EQ(rule.KeySelColor, 65535);
    EXPECT_EQ(rule.IntChar, "target");
    EXPECT_EQ(rule.Keywords(), Lines{"Word"});
    EXPECT_EQ(rule.KeyBegEndLst(), Lines{"{;}"});
    EXPECT_EQ(rule.KeyLineEndLst(), Lines{">"});
    EXPECT_EQ(rule.KeyPattern(), "*" + entry("Word", 1)) << "built with the copied KeyCase";
    EXPECT_EQ(rule.SpanTable()[0].Begin(), "{") << "the begin/end setter runs last";
    EXPECT_EQ(rule.SpanTable()[0].Color, 0x112233) << "built with the copied DefKeyColor";

    rule.RebuildTables();
    EXPECT_EQ(rule.SpanTable()[0].Begin(), ">") << "the next rebuild puts the line-end entries back";

    source.Keywords().push_back("later");
    EXPECT_EQ(rule.Keywords(), Lines{"Word"}) << "the lists are copies";
}

TEST_F(ColorRuleTest, AssignFromItselfKeepsEverything) {
    rule.KeyLineEndLst() = {">"};
    rule.Keywords() = {"x"};
    // Source and target are the same lists here; clearing the target before reading the source
    // would lose the lines.
    rule.Assign(rule);
    EXPECT_EQ(rule.KeyLineEndLst(), Lines{">"});
    EXPECT_EQ(rule.Keywords(), Lines{"x"});
}

// Assigning from another class is refused when the program is built.
template <class Target, class Source>
constexpr bool assignable = requires(Target& target, const Source& source) {
    // As this depends on template parameters, a call that does not compile makes the expression
    // false instead of stopping the build.
    target.Assign(source);
};
static_assert(assignable<TColorRule, TColorRule>);
// The refusals hold only while no implicit conversion leads from the source type to what Assign
// takes; a converting constructor from int, for one, could break them.
static_assert(!assignable<TColorRule, THotSpot>);
static_assert(!assignable<TColorRule, TDrawRules>);
static_assert(!assignable<TColorRule, int>);
static_assert(!assignable<THotSpot, TColorRule>);
static_assert(!assignable<TDrawRules, TColorRule>);

} // namespace

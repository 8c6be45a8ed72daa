/*
 * Checks how tagged text becomes styled runs, plain text and label widths. ParseMarkup splits a
 * string into runs that carry their own bold and colour state, while StripMarkup keeps just the
 * visible characters. EscapeMarkup is the inverse step: its result must come back from both of
 * them as the literal input. The width tests build labels with no engine or font.
 */
#include <gtest/gtest.h>

#include "platform/ui/Markup.h"
#include "platform/ui/Widgets.h"

using namespace tt;

TEST(Markup, SplitsBoldAndColourRuns) {
    const auto vRuns = ParseMarkup("Get extra [c][ffcc00][b]+4[/b][-][/c]  hint!");
    // The tags produce no empty runs, so six tags around "+4" still leave three runs. The assert
    // stops the test before the indexing below could go out of range.
    ASSERT_EQ(vRuns.size(), 3u);
    EXPECT_EQ(vRuns[0].m_sText, "Get extra ");
    EXPECT_FALSE(vRuns[0].m_bBold);
    EXPECT_FALSE(vRuns[0].m_bHasColor);
    EXPECT_EQ(vRuns[1].m_sText, "+4");
    EXPECT_TRUE(vRuns[1].m_bBold);
    ASSERT_TRUE(vRuns[1].m_bHasColor);
    EXPECT_FLOAT_EQ(vRuns[1].m_oColor.r, 1.0f);
    // Two hex digits make one channel, scaled to 0..1: cc is 204, and 204 / 255 = 0.8.
    EXPECT_FLOAT_EQ(vRuns[1].m_oColor.g, 0xcc / 255.0f);
    EXPECT_FLOAT_EQ(vRuns[1].m_oColor.b, 0.0f);
    EXPECT_EQ(vRuns[2].m_sText, "  hint!");
    EXPECT_FALSE(vRuns[2].m_bBold);
    EXPECT_FALSE(vRuns[2].m_bHasColor);
}

TEST(Markup, StripLeavesPlainTextAndKeepsUnknownBrackets) {
    struct Case {
        const char* m_sIn;
        const char* m_sOut;
    } arCases[] = {
        {"Welcome, [b]Tiler7[/b]", "Welcome, Tiler7"},
        {"[c][ff0000]red[/c] and [00ff00]green[-]", "red and green"},
        {"[x] stays, [12345] stays, [zzzzzz] stays", "[x] stays, [12345] stays, [zzzzzz] stays"},
        {"unclosed [b", "unclosed [b"},
        {"", ""},
    };
    // A colour tag needs exactly six hex digits: [12345] is one short and [zzzzzz] is not hex, so
    // both stay as text.
    for (const Case& c : arCases)
        EXPECT_EQ(StripMarkup(c.m_sIn), c.m_sOut) << c.m_sIn;
}

TEST(Markup, LabelWidthWithoutFontsIgnoresMarkup) {
    Label oPlain, oMarked;
    oPlain.SetText("Tiler7");
    oMarked.SetText("[b]Tiler7[/b]");
    // Without this, two widths of zero would pass the comparison below.
    EXPECT_GT(oPlain.RenderedWidth(), 0.0f);
    EXPECT_FLOAT_EQ(oPlain.RenderedWidth(), oMarked.RenderedWidth());
}

TEST(Markup, EscapedTextReadsBackLiterallyWhateverItHolds) {
    const char* arTexts[] = {
        "Tiler7",
        "[color=red]x[/b]",
        "[b]bold?[/b]",
        "[c][ff0000]red[-][/c]",
        "[ffcc00]",
        "[[",
        "[",
        "]",
        "a[b",
        "Đạt [Zoë]",
        "",
    };
    for (const char* s : arTexts) {
        const std::string sEscaped = EscapeMarkup(s);
        std::string sRead;
        // The number of runs is left open, so the pieces are joined before comparing; for "" the
        // result must be empty too.
        for (const TextRun& o : ParseMarkup(sEscaped)) {
            EXPECT_FALSE(o.m_bBold) << s;
            EXPECT_FALSE(o.m_bHasColor) << s;
            sRead += o.m_sText;
        }
        EXPECT_EQ(sRead, s);
        EXPECT_EQ(StripMarkup(sEscaped), s);
    }
}

TEST(Markup, AnEscapedNameStaysInsideTheBoldAroundIt) {
    // Unescaped, the [/b] inside the name would end the bold early.
    const auto vRuns = ParseMarkup("Welcome, [b]" + EscapeMarkup("[color=red]x[/b] [-][/c]") + "[/b]!");
    ASSERT_EQ(vRuns.size(), 3u);
    EXPECT_EQ(vRuns[0].m_sText, "Welcome, ");
    EXPECT_FALSE(vRuns[0].m_bBold);
    EXPECT_EQ(vRuns[1].m_sText, "[color=red]x[/b] [-][/c]");
    EXPECT_TRUE(vRuns[1].m_bBold);
    EXPECT_FALSE(vRuns[1].m_bHasColor);
    EXPECT_EQ(vRuns[2].m_sText, "!");
    EXPECT_FALSE(vRuns[2].m_bBold);
}

TEST(Markup, ADoubledBracketIsOneBracketAndTagsAroundItStillWork) {
    // Here "[[" yields "[" and the following "1]" is plain text, so [/b] is the next real tag; the
    // final "[[b]" reads as "[b]" and opens no bold.
    const auto vRuns = ParseMarkup("[b][[1][/b] [[b]");
    ASSERT_EQ(vRuns.size(), 2u);
    EXPECT_EQ(vRuns[0].m_sText, "[1]");
    EXPECT_TRUE(vRuns[0].m_bBold);
    EXPECT_EQ(vRuns[1].m_sText, " [b]");
    EXPECT_FALSE(vRuns[1].m_bBold);
    // The width without fonts counts what is shown.
    Label oLabel;
    oLabel.SetText(EscapeMarkup("[b]"));
    Label oPlain;
    oPlain.SetText("xxx");
    EXPECT_FLOAT_EQ(oLabel.RenderedWidth(), oPlain.RenderedWidth());
}

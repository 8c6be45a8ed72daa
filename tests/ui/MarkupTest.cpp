#include <gtest/gtest.h>

#include "platform/ui/Markup.h"
#include "platform/ui/Widgets.h"

using namespace tt;

TEST(Markup, SplitsBoldAndColourRuns) {
    const auto vRuns = ParseMarkup("Get extra [c][ffcc00][b]+4[/b][-][/c]  hint!");
    ASSERT_EQ(vRuns.size(), 3u);
    EXPECT_EQ(vRuns[0].m_sText, "Get extra ");
    EXPECT_FALSE(vRuns[0].m_bBold);
    EXPECT_FALSE(vRuns[0].m_bHasColor);
    EXPECT_EQ(vRuns[1].m_sText, "+4");
    EXPECT_TRUE(vRuns[1].m_bBold);
    ASSERT_TRUE(vRuns[1].m_bHasColor);
    EXPECT_FLOAT_EQ(vRuns[1].m_oColor.r, 1.0f);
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
    for (const Case& c : arCases)
        EXPECT_EQ(StripMarkup(c.m_sIn), c.m_sOut) << c.m_sIn;
}

TEST(Markup, LabelWidthWithoutFontsIgnoresMarkup) {
    Label oPlain, oMarked;
    oPlain.SetText("Tiler7");
    oMarked.SetText("[b]Tiler7[/b]");
    EXPECT_GT(oPlain.RenderedWidth(), 0.0f);
    EXPECT_FLOAT_EQ(oPlain.RenderedWidth(), oMarked.RenderedWidth());
}

/*
 * Checks how an Endless game starts, with its layout, number of kinds and time, and how the number
 * of kinds grows up to its limit.
 */
#include "levels/Endless.h"

#include <gtest/gtest.h>

#include "levels/LayoutChecks.h"

using namespace layout_checks;

TEST(Endless, StartingLayoutIsFourCornerHooks) {
    const Endless oEndless;
    // Each hook is a run of four cells on row 1 or 6 plus two cells next to it on row 2 or 5, so 4
    // x (4 + 2) gives the 24 counted below.
    const tt::Grid arExpected = Draw({
        Fill(2, 5, 1, 1),
        Fill(8, 11, 1, 1),
        Fill(2, 5, 6, 6),
        Fill(8, 11, 6, 6),
        Fill(2, 3, 2, 2),
        Fill(2, 3, 5, 5),
        Fill(10, 11, 2, 2),
        Fill(10, 11, 5, 5),
    });
    EXPECT_EQ(CountFilled(oEndless.GetInitMap()), 24);
    EXPECT_TRUE(SameLayout(oEndless.GetInitMap(), arExpected));
    EXPECT_TRUE(BorderIsEmpty(oEndless.GetInitMap()));
}

TEST(Endless, StartsWithSixteenKindsAndTwoMinutes) {
    const Endless oEndless;
    EXPECT_EQ(oEndless.GetCurrentNumberItem(), 16);
    EXPECT_EQ(oEndless.GetTime(), 120.0f);
    EXPECT_TRUE(oEndless.CanAddItem());
}

TEST(Endless, KindsGrowOneAtATimeUpToTheMaximum) {
    Endless oEndless;
    for (int32_t nKinds = 16; nKinds < Endless::MAX_ITEM; ++nKinds) {
        ASSERT_TRUE(oEndless.CanAddItem()) << nKinds << " kinds";
        oEndless.AddItem();
        EXPECT_EQ(oEndless.GetCurrentNumberItem(), nKinds + 1);
    }
    EXPECT_EQ(oEndless.GetCurrentNumberItem(), 32);
    EXPECT_FALSE(oEndless.CanAddItem());

    // At the maximum AddItem changes nothing, so a call made without asking CanAddItem first
    // cannot go past 32.
    oEndless.AddItem();
    EXPECT_EQ(oEndless.GetCurrentNumberItem(), 32);
    EXPECT_FALSE(oEndless.CanAddItem());

    // A new game starts over, whatever the last one reached.
    const Endless oNextGame;
    EXPECT_EQ(oNextGame.GetCurrentNumberItem(), 16);
}

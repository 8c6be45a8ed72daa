/*
 * Checks the wait between adverts: none at first, the full ten seconds after a restart, then
 * lowered by each frame until it is over. The wait is static state shared by all users, so it is
 * reset around each test.
 */
#include "ads/AdvertWait.h"

#include <gtest/gtest.h>

class AdvertWaitTest : public ::testing::Test {
protected:
    void SetUp() override { AdvertWait::Reset(); }
    void TearDown() override { AdvertWait::Reset(); }
};

TEST_F(AdvertWaitTest, NoWaitBeforeAnyAdvertTheWholeWaitAfterOne) {
    EXPECT_EQ(AdvertWait::MAX_SECONDS, 10.0f);
    EXPECT_EQ(AdvertWait::Seconds(), 0.0f) << "no advert wait before any advert";
    EXPECT_FALSE(AdvertWait::Waiting());
    AdvertWait::Step(1.0f);
    EXPECT_EQ(AdvertWait::Seconds(), 0.0f) << "no wait runs below none";
    AdvertWait::Restart();
    EXPECT_TRUE(AdvertWait::Waiting());
    EXPECT_EQ(AdvertWait::Seconds(), 10.0f);
}

TEST_F(AdvertWaitTest, FramesLowerItUntilItEndsANegativeFrameCountsAsNone) {
    AdvertWait::Restart();
    AdvertWait::Step(-5.0f);
    EXPECT_EQ(AdvertWait::Seconds(), 10.0f);
    AdvertWait::Step(9.5f);
    EXPECT_FLOAT_EQ(AdvertWait::Seconds(), 0.5f);
    // Half a second is left and a whole one passes, so this step overshoots. The value it ends on
    // must then stay put.
    AdvertWait::Step(1.0f);
    EXPECT_FALSE(AdvertWait::Waiting());
    const float fEnded = AdvertWait::Seconds();
    AdvertWait::Step(1.0f);
    EXPECT_EQ(AdvertWait::Seconds(), fEnded) << "it stops once the wait is over";
}

// The player profile: stock, launch counter and the new-day check.
#include <gtest/gtest.h>

#include "levels/Constants.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "progress/PlayerRole.h"

// Runs the player profile against an in-memory store and a settable date, replaying application
// starts. Each start drops the singletons, sets the date, then gets a new profile and runs its
// daily check, in that order. The store lives for the whole test, so a value carried from one
// start to the next must have come through it.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllSingletons(); }
    // Runs before the members are destroyed, so the singletons go while the store and date source
    // still exist.
    void TearDown() override { ResetAllSingletons(); }
    // One application start on the given date: a new profile and its daily check.
    PlayerRole& Launch(tt::LocalDate p_oDate) {
        // Without this, Instance() would hand back the profile of the previous start instead of
        // one that reads the store.
        ResetAllSingletons();
        m_oDate.Set(p_oDate);
        PlayerRole* pPlayer = PlayerRole::Instance();
        pPlayer->CheckNewDay();
        return *pPlayer;
    }
    tt::MemoryStore m_oStore;
    tt::FixedDateSource m_oDate{tt::LocalDate{2024, 1, 7}};
    // Declared last, so it is destroyed before the store and date source whose addresses it was
    // given.
    tt::ServicesScope m_oServices{&m_oStore, nullptr, &m_oDate};
};

TEST_F(ProfileTest, AFreshInstallationStartsWithTheDefaults) {
    PlayerRole& oPlayer = Launch({2024, 1, 7});
    EXPECT_EQ(oPlayer.GetHint(), 10);
    EXPECT_EQ(oPlayer.GetShuffle(), 5);
    EXPECT_EQ(oPlayer.g_CountLaunch, 1);
    EXPECT_EQ(m_oStore.GetInt(Config::COUNT_LAUNCH), 1);
    EXPECT_FALSE(oPlayer.g_bNewDay);
    EXPECT_EQ(m_oStore.GetText(PlayerRole::KEY_LAST_LOGIN), "2024-7");
    EXPECT_EQ(oPlayer.g_ShowRate, 0);
    EXPECT_EQ(oPlayer.g_ShowGuideEndless, 0);
    // Nothing is written for the stock until it changes.
    EXPECT_FALSE(m_oStore.HasKey(Config::HINT));
}

TEST_F(ProfileTest, EveryStartCountsOnce) {
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(Launch({2024, 1, 7}).g_CountLaunch, i);
    EXPECT_EQ(m_oStore.GetInt(Config::COUNT_LAUNCH), 4);
    // Using the profile again within a start does not count.
    PlayerRole::Instance()->UpdateHint(1);
    EXPECT_EQ(m_oStore.GetInt(Config::COUNT_LAUNCH), 4);
}

TEST_F(ProfileTest, TheNewDayCheckComparesWithThePreviousStart) {
    // The stored text is the year and the day of the year: 1 March 2024 is 31 + 29 + 1 = 61. 2
    // March 2023 is 31 + 28 + 2 = 61 too, so in the last case only the year tells the starts
    // apart.
    struct Case {
        const char* m_sWhat;
        tt::LocalDate m_oFirst;
        tt::LocalDate m_oSecond;
        bool m_bNewDay;
        const char* m_sStored;
    } arCases[] = {
        {"same day", {2024, 3, 1}, {2024, 3, 1}, false, "2024-61"},
        {"next day", {2024, 3, 1}, {2024, 3, 2}, true, "2024-62"},
        {"new year", {2024, 12, 31}, {2025, 1, 1}, true, "2025-1"},
        {"clock set back", {2024, 3, 2}, {2024, 3, 1}, true, "2024-61"},
        {"same day of another year", {2024, 3, 1}, {2023, 3, 2}, true, "2023-61"},
    };
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_sWhat);
        m_oStore.DeleteKey(PlayerRole::KEY_LAST_LOGIN);
        Launch(c.m_oFirst);
        PlayerRole& oPlayer = Launch(c.m_oSecond);
        EXPECT_EQ(oPlayer.g_bNewDay, c.m_bNewDay);
        EXPECT_EQ(m_oStore.GetText(PlayerRole::KEY_LAST_LOGIN), c.m_sStored);
        // These keep the previous start's date although the store already holds the new one.
        EXPECT_EQ(oPlayer.g_YearLastLogin, c.m_oFirst.Year);
        EXPECT_EQ(oPlayer.g_DayOfYearLastLogin, c.m_oFirst.DayOfYear());
    }
}

TEST_F(ProfileTest, ADamagedLastStartCountsAsANewDayAndIsReplaced) {
    for (const char* sStored : {"2024", "2024-7-1", "", "abc-def", "2024-", "-7", "2024-x7"}) {
        SCOPED_TRACE(sStored);
        m_oStore.SetText(PlayerRole::KEY_LAST_LOGIN, sStored);
        PlayerRole& oPlayer = Launch({2024, 1, 7});
        EXPECT_TRUE(oPlayer.g_bNewDay);
        EXPECT_EQ(m_oStore.GetText(PlayerRole::KEY_LAST_LOGIN), "2024-7");
    }
    // A well-formed stored date is read back.
    m_oStore.SetText(PlayerRole::KEY_LAST_LOGIN, "2024-7");
    EXPECT_FALSE(Launch({2024, 1, 7}).g_bNewDay);
}

TEST_F(ProfileTest, TheStockNeverGoesBelowZeroAndIsStoredAtOnce) {
    m_oStore.SetInt(Config::HINT, 2);
    m_oStore.SetInt(Config::SHUFFLE, 1);
    PlayerRole& oPlayer = Launch({2024, 1, 7});
    oPlayer.UpdateHint(-3);
    EXPECT_EQ(oPlayer.GetHint(), 0);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(m_oStore.GetInt(Config::HINT, -1), 0);
    EXPECT_FALSE(oPlayer.CanUseHint());
    oPlayer.UpdateShuffle(3);
    EXPECT_EQ(m_oStore.GetInt(Config::SHUFFLE), 4);
    EXPECT_TRUE(oPlayer.CanUseShuffle());
    // The stock is 1 + 3 = 4 here, so a plain sum would pass INT32_MAX by 4.
    oPlayer.UpdateShuffle(INT32_MAX);  // no overflow into the negatives
    EXPECT_EQ(oPlayer.GetShuffle(), INT32_MAX);
    // A new start reads the stored stock back.
    EXPECT_EQ(Launch({2024, 1, 7}).GetHint(), 0);
}

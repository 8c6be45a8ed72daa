// The player's own records: the order of each mode's table, the place a new game takes,
// and reading the stored text within its bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"
#include "progress/PlayerRecords.h"

namespace {

constexpr int32_t DAY = 20261225;

GameRecord Game(int32_t p_nMode, int32_t p_nScore, int32_t p_nTimeMs, int32_t p_nLevel,
                int32_t p_nHelps = 0) {
    return GameRecord{p_nMode, p_nScore, p_nTimeMs, p_nLevel, p_nHelps, DAY};
}

}  // namespace

TEST(PlayerRecordsTest, EachModeRanksByItsOwnResult) {
    struct Case {
        const char* m_sWhat;
        GameRecord m_oBetter;
        GameRecord m_oWorse;
    } arCases[] = {
        {"Classic: the higher score", Game(1, 900, 80000, 3), Game(1, 800, 10000, 9)},
        {"Classic: equal scores, the shorter time", Game(1, 900, 40000, 3), Game(1, 900, 50000, 3)},
        {"Timer: more quests cleared", Game(2, 10, 200000, 8), Game(2, 5000, 30000, 7)},
        {"Timer: as many quests, the shorter time", Game(2, 0, 99000, 8), Game(2, 9000, 99001, 8)},
        {"Endless: the higher score", Game(3, 5000, 300000, 0), Game(3, 4990, 20000, 0)},
        {"Relaxed: fewer hints and shuffles", Game(4, 0, 900000, 1, 0), Game(4, 9000, 10000, 40, 1)},
        {"Relaxed: as many helps, the shorter time", Game(4, 0, 60000, 1, 2), Game(4, 0, 60001, 9, 2)},
    };
    for (const Case& c : arCases) {
        EXPECT_TRUE(PlayerRecords::Better(c.m_oBetter, c.m_oWorse)) << c.m_sWhat;
        EXPECT_FALSE(PlayerRecords::Better(c.m_oWorse, c.m_oBetter)) << c.m_sWhat;
        // Entered worse first, the better one still takes the first place.
        PlayerRecords oRecords;
        EXPECT_EQ(oRecords.Add(c.m_oWorse), 1) << c.m_sWhat;
        EXPECT_EQ(oRecords.Add(c.m_oBetter), 1) << c.m_sWhat;
        EXPECT_EQ(oRecords.Of(c.m_oBetter.m_nMode), (std::vector<GameRecord>{c.m_oBetter, c.m_oWorse}))
            << c.m_sWhat;
    }
}

TEST(PlayerRecordsTest, ANewGameTakesItsPlaceAmongTheTenAndTheEleventhFallsOff) {
    PlayerRecords oRecords;
    for (int32_t i = 1; i <= 10; ++i)
        ASSERT_EQ(oRecords.Add(Game(3, i * 100, 1000, 0)), 1);
    ASSERT_EQ(oRecords.Of(3).size(), 10u);
    // 450 comes after 1000 ... 500: seventh.
    EXPECT_EQ(oRecords.Add(Game(3, 450, 1000, 0)), 7);
    EXPECT_EQ(oRecords.Of(3).size(), 10u);
    EXPECT_EQ(oRecords.Of(3).back().m_nScore, 200);  // 100 fell off
    // Below the tenth: not entered, nothing changes.
    const std::vector<GameRecord> vBefore = oRecords.Of(3);
    EXPECT_EQ(oRecords.Add(Game(3, 150, 1000, 0)), 0);
    EXPECT_EQ(oRecords.Of(3), vBefore);
    // A tie with the tenth ranks after it: not entered either.
    EXPECT_EQ(oRecords.Add(Game(3, 200, 1000, 0)), 0);
    // A tie with the best is second, not a new best.
    EXPECT_EQ(oRecords.Add(Game(3, 1000, 1000, 0)), 2);
    // The other modes' tables are their own.
    EXPECT_TRUE(oRecords.Of(1).empty());
    EXPECT_EQ(oRecords.Add(Game(1, 10, 1000, 1)), 1);
}

TEST(PlayerRecordsTest, AGameWithoutAResultIsNotEntered) {
    const GameRecord arNone[] = {
        Game(1, 0, 5000, 3),             // Classic without a point
        Game(3, 0, 120000, 0),           // Endless without a point
        Game(2, 500, 20000, 0),          // Timer without a quest cleared
        Game(4, 0, 20000, 0),            // Relaxed without a level
        Game(0, 500, 1000, 1),           // no mode
        Game(5, 500, 1000, 1),           // a mode without a table
        Game(1, 500, -1, 1),             // a negative time
        Game(1, 500, 1000, 1, -2),       // negative helps
        {1, 500, 1000, 1, 0, 20260230},  // an impossible date
        {1, 500, 1000, 1, 0, 0},         // no date
    };
    for (const GameRecord& o : arNone) {
        PlayerRecords oRecords;
        EXPECT_EQ(oRecords.Add(o), 0) << o.m_nMode << " " << o.m_nScore;
        EXPECT_TRUE(oRecords.Text().empty());
    }
}

TEST(PlayerRecordsTest, TheStoredTextRoundTripsAndBadPiecesAreSkipped) {
    PlayerRecords oRecords;
    oRecords.Add(Game(1, 1200, 45000, 12, 1));
    oRecords.Add(Game(2, 300, 98765, 8));
    oRecords.Add(Game(4, 0, 61000, 3, 2));
    const std::string sText = oRecords.Text();
    EXPECT_EQ(sText, "1-1200-45000-12-1-20261225#2-300-98765-8-0-20261225#4-0-61000-3-2-20261225");
    EXPECT_EQ(PlayerRecords::Parse(sText).Text(), sText);

    const std::string sGood = "3-500-1000-0-0-20260301";
    struct Case {
        const char* m_sWhat;
        std::string m_sStored;
    } arBad[] = {
        {"too few fields", "3-500-1000-0-20260301"},
        {"too many fields", "3-500-1000-0-0-20260301-7"},
        {"a word", "3-five-1000-0-0-20260301"},
        {"an empty field", "3--1000-0-0-20260301"},
        {"a number too large", "3-99999999999-1000-0-0-20260301"},
        {"an impossible date", "3-500-1000-0-0-20260231"},
        {"a date with no year", "3-500-1000-0-0-1231"},
        {"a negative time", "3-500--5-0-0-20260301"},
        {"an unknown mode", "9-500-1000-0-0-20260301"},
        {"no result", "3-0-1000-0-0-20260301"},
        {"an empty piece", ""},
        {"spaces", " 3-500-1000-0-0-20260301"},
    };
    for (const Case& c : arBad) {
        const PlayerRecords oRead = PlayerRecords::Parse(c.m_sStored + "#" + sGood + "#" + c.m_sStored);
        EXPECT_EQ(oRead.Text(), sGood) << c.m_sWhat;
    }
}

TEST(PlayerRecordsTest, StoredTablesArePutInOrderAndCutToTen) {
    std::string sText;
    for (int32_t i = 1; i <= 14; ++i) {
        if (!sText.empty()) sText += "#";
        sText += "1-" + std::to_string(i * 10) + "-1000-1-0-20260301";
    }
    const PlayerRecords oRead = PlayerRecords::Parse(sText);
    ASSERT_EQ(oRead.Of(1).size(), 10u);
    EXPECT_EQ(oRead.Of(1).front().m_nScore, 140);
    EXPECT_EQ(oRead.Of(1).back().m_nScore, 50);
}

TEST(PlayerRecordsTest, AnOverlongTextIsReadOnlyUpToItsBound) {
    // A good record, then far more than the game writes: the record still reads, the rest
    // (and a record cut by the bound) does not.
    const std::string sGood = "2-100-90000-8-0-20260301";
    std::string sText = sGood + "#" + std::string(PlayerRecords::MAX_TEXT_LENGTH, '7');
    sText += "#1-500-1000-1-0-20260301";
    EXPECT_EQ(PlayerRecords::Parse(sText).Text(), sGood);

    std::string sCut = sGood;
    while (sCut.size() < PlayerRecords::MAX_TEXT_LENGTH - 10)
        sCut += "#" + sGood;
    sCut += "#1-500-1000-1-0-20260301";  // crosses the bound
    EXPECT_TRUE(PlayerRecords::Parse(sCut).Of(1).empty());
    EXPECT_EQ(PlayerRecords::Parse(sCut).Of(2).size(), 10u);
}

TEST(PlayerRecordsTest, RecordGameStoresOnlyWhatMakesTheTable) {
    tt::MemoryStore oStore;
    EXPECT_EQ(RecordGame(oStore, Game(1, 0, 1000, 1)), 0);
    EXPECT_FALSE(oStore.HasKey(PlayerRecords::KEY));
    EXPECT_EQ(RecordGame(oStore, Game(1, 300, 1000, 1)), 1);
    EXPECT_EQ(RecordGame(oStore, Game(1, 200, 1000, 2)), 2);
    EXPECT_EQ(oStore.GetText(PlayerRecords::KEY), "1-300-1000-1-0-20261225#1-200-1000-2-0-20261225");
    // A damaged store text is replaced by what could be read of it, plus the new game.
    oStore.SetText(PlayerRecords::KEY, "garbage#1-250-1000-4-0-20260101");
    EXPECT_EQ(RecordGame(oStore, Game(1, 260, 1000, 5)), 1);
    EXPECT_EQ(oStore.GetText(PlayerRecords::KEY), "1-260-1000-5-0-20261225#1-250-1000-4-0-20260101");
    // An integer under the key is no table.
    oStore.SetInt(PlayerRecords::KEY, 7);
    EXPECT_EQ(RecordGame(oStore, Game(1, 5, 1000, 1)), 1);
    EXPECT_EQ(oStore.GetText(PlayerRecords::KEY), "1-5-1000-1-0-20261225");
}

TEST(PlayerRecordsTest, PlacesReadAsEnglishOrdinals) {
    const std::pair<int32_t, const char*> arCases[] = {
        {0, ""},           {-1, ""},          {1, "New best!"},    {2, "2nd best"},   {3, "3rd best"},
        {4, "4th best"},   {10, "10th best"}, {11, "11th best"},   {12, "12th best"}, {13, "13th best"},
        {21, "21st best"}, {22, "22nd best"}, {111, "111th best"},
    };
    for (const auto& [nPlace, sText] : arCases)
        EXPECT_EQ(RecordPlace(nPlace) ? RecordPlace(nPlace)->Text() : "", sText) << nPlace;
}

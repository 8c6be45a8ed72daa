// Relaxed: the Classic levels in order from a level of its own, with no clock and no combo
// window; a cleared level opens the next and enters the player's records, and nothing
// else follows it: no mission, no advert, no leaderboard score.
#include "GameFixture.h"
#include "ads/AdsController.h"
#include "levels/Maps.h"
#include "play/GameSceneTestAccess.h"
#include "progress/MissionManager.h"
#include "progress/PlayerRecords.h"
#include "progress/PlayerRole.h"
#include "shell/SceneController.h"

// Each test stores a Relaxed level, starts the game, clears or leaves a small board, and then
// reads what was written and what is on screen. The level has to be stored before the start, since
// the game picks its level from there. Much of the checking is for things that must not happen, so
// counts and keys are compared with their values from before the win.
class RelaxedTest : public GameFixture {
protected:
    GameSceneController& StartRelaxed(int32_t p_nStoredLevel) {
        // The Relaxed level is stored under its own key. The 77 passed below goes to Classic, so a
        // mix-up of the two would show as a wrong level played or a changed 77.
        m_oStore.SetInt(Config::RELAXED_LEVEL, p_nStoredLevel);
        return StartGame(Constants::RELAXED_MODE, 77);  // the Classic level stored: not Relaxed's
    }
    bool Shows(const char* p_sName) {
        // False both for a node that does not exist and for one hidden by itself or by a parent,
        // so callers need not tell these apart.
        tt::Node* p = m_pEngine->FindNode(p_sName);
        return p != nullptr && p->ActiveInHierarchy();
    }
    void ClearWithOnePair() {
        // These two tiles are the whole board, so removing them wins the level.
        SetBoard({{2, 2, 1}, {3, 2, 1}});
        Wait(2.0f);
        ASSERT_TRUE(Tap(2, 2));
        ASSERT_TRUE(Tap(3, 2));
        Wait(0.22f);
    }
};

TEST_F(RelaxedTest, ItPlaysItsOwnLevelOfTheClassicLevelsAndOpensTheNext) {
    // Stored values outside 1 to 240 are pulled to the nearest end: 0 plays level 1 and 999 plays
    // level 240. After 240 the next level is 1 again.
    struct Case {
        int32_t m_nStored;
        int32_t m_nPlayed;
        int32_t m_nNext;
    } arCases[] = {{3, 3, 4}, {1, 1, 2}, {240, 240, 1}, {0, 1, 2}, {999, 240, 1}};
    for (const Case& c : arCases) {
        SCOPED_TRACE("stored level " + std::to_string(c.m_nStored));
        GameSceneController& oGame = StartRelaxed(c.m_nStored);
        EXPECT_EQ(oGame.BoardState().m_GameMode, Constants::RELAXED_MODE);
        EXPECT_EQ(oGame.BoardState().m_CurrentLevel, c.m_nPlayed);
        // The kinds and the move type come from the same level tables for the level really played,
        // not for the number stored.
        EXPECT_EQ(oGame.KindsInPlay(), Maps::GetNumberItem(c.m_nPlayed));
        EXPECT_EQ(oGame.BoardState().moveType, Maps::GetMoveType(c.m_nPlayed));
        ClearWithOnePair();
        ASSERT_EQ(Game().State(), GameSceneController::END_GAME);
        EXPECT_EQ(m_oStore.GetInt(Config::RELAXED_LEVEL), c.m_nNext);
        EXPECT_EQ(m_oStore.GetInt(Config::CLASSIC_LEVEL), 77) << "Classic's level moved";
        EXPECT_FALSE(m_oStore.HasKey(Config::CLASSIC_LEVEL_SCORE)) << "a Classic level score was written";
        EXPECT_FALSE(m_oStore.HasKey(Config::CLASSIC_TOTAL_SCORE));
    }
}

TEST_F(RelaxedTest, NoClockRunsOutAndNoComboIsTimed) {
    GameSceneController& oGame = StartRelaxed(3);
    EXPECT_FALSE(Shows("TimeBar"));
    // Three pairs, of which two are taken; the third keeps the level from being won.
    SetBoard({{2, 2, 1}, {3, 2, 1}, {5, 5, 2}, {6, 5, 2}, {8, 3, 3}, {9, 3, 3}});
    Wait(600.0f, 0.5f);  // ten minutes of thinking
    EXPECT_EQ(oGame.State(), GameSceneController::PLAYING);
    // Each array is the column and row of the first tile, then those of the second.
    for (auto [x1, y1, x2, y2] : {std::array{2, 2, 3, 2}, std::array{5, 5, 6, 5}}) {
        ASSERT_TRUE(Tap(x1, y1));
        ASSERT_TRUE(Tap(x2, y2));
        Wait(0.22f);
    }
    // Two quick pairs: each a chain's first, worth 10, and no combo bar to race.
    EXPECT_EQ(oGame.Combo().m_nScore, 20);
    // With a running chain the second pair would bring 20 and the total 30. Staying at 1 shows
    // that each pair starts afresh.
    EXPECT_EQ(oGame.Combo().m_nMaxCombo, 1);
    EXPECT_FALSE(Shows("ComboBar"));
    Wait(30.0f);
    EXPECT_EQ(oGame.State(), GameSceneController::PLAYING);
}

TEST_F(RelaxedTest, AClearedLevelIsRecordedAndCountedByNoMissionAndNoAdvert) {
    // Takes the progress of all daily missions as plain numbers, so that two moments can be
    // compared with one check.
    const auto Missions = [] {
        std::vector<int32_t> v;
        for (const MissionItem& o : MissionManager::Instance()->GetListDailyMissions())
            v.push_back(o.g_CurValue);
        return v;
    };
    StartRelaxed(12);
    // Read after the game has started, so only what the play and the win do can make a difference.
    const std::vector<int32_t> vBefore = Missions();
    const int32_t nAdverts = AdsController::Instance()->ShowAdsRequests();
    // A hint and a shuffle, spent as in Classic, count against the record.
    SetBoard({{2, 2, 1}, {3, 2, 1}});
    Game().OnHint();
    Game().OnShuffle();
    Wait(1.5f);
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), 9);
    EXPECT_EQ(PlayerRole::Instance()->GetShuffle(), 4);
    // The shuffle may have moved the tiles, so their cells are asked for instead of using the ones
    // dealt above.
    ASSERT_TRUE(Tap(Game().FirstHintTile()->g_nPositionX, Game().FirstHintTile()->g_nPositionY));
    ASSERT_TRUE(Tap(Game().SecondHintTile()->g_nPositionX, Game().SecondHintTile()->g_nPositionY));
    // At most 900 frames, about 15 s, and it stops as soon as the end panel shows its menu button.
    for (int i = 0; i < 900 && !Shows("ButtonGoToMenu"); ++i)
        Step();
    ASSERT_TRUE(Shows("ButtonGoToMenu"));
    // Two more seconds, so that an advert or a mission count arriving after the panel would still
    // be caught.
    Step(120);
    EXPECT_EQ(Missions(), vBefore) << "a mission counted the Relaxed game";
    EXPECT_EQ(AdsController::Instance()->ShowAdsRequests(), nAdverts)
        << "an advert followed the Relaxed game";
    const PlayerRecords oRecords = PlayerRecords::Load(m_oStore);
    ASSERT_EQ(oRecords.Of(Constants::RELAXED_MODE).size(), 1u);
    const GameRecord& oGame = oRecords.Of(Constants::RELAXED_MODE).front();
    EXPECT_EQ(oGame.m_nLevel, 12);
    // One hint and one shuffle.
    EXPECT_EQ(oGame.m_nHelps, 2);
    // The 1.5 s spent waiting for the shuffle counts as time played; the bound lies a little
    // lower.
    EXPECT_GE(oGame.m_nTimeMs, 1400);
    EXPECT_TRUE(oRecords.Of(Constants::CLASSIC_MODE).empty());
    // The next level is one press away.
    EXPECT_TRUE(Shows("ButtonNext"));
    ASSERT_TRUE(Press("ButtonNext"));
    Step(120);
    EXPECT_EQ(Game().BoardState().m_GameMode, Constants::RELAXED_MODE);
    // One past the level just cleared, in the same mode, so the button took the level stored by
    // the win.
    EXPECT_EQ(Game().BoardState().m_CurrentLevel, 13);
}

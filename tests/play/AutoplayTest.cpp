// Whole games played by always taking the recorded hint pair, as the scenario runner's
// autoplay does: every Classic level must be clearable within its time, from several
// seeds, and a Timer run must clear all eight quests.
#include <algorithm>
#include <string>

#include "GameFixture.h"
#include "levels/Maps.h"
#include "play/Autoplay.h"

class AutoplayTest : public GameFixture {
protected:
    // Plays as the scenario runner's autoplay does (one PLAYING frame before each pair)
    // until END_GAME or p_fLimit seconds; the seconds of frame time used.
    float Play(GameSceneController& p_oGame, float p_fLimit) {
        Autoplayer oPlayer(0.0);
        float fUsed = 0.0f;
        while (p_oGame.State() != GameSceneController::END_GAME && fUsed < p_fLimit) {
            oPlayer.BeforeFrame(DT);
            Step();
            fUsed += DT;
        }
        return fUsed;
    }
};

// The 240 levels in blocks of 30, so the blocks can run side by side.
class ClassicLevelsTest : public AutoplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(ClassicLevelsTest, EveryLevelIsClearedWithinItsTime) {
    const int nFirst = GetParam();
    const int nLast = std::min(Maps::MAX_LEVEL, nFirst + 29);
    float fSlowest = 0.0f;
    int nSlowestLevel = 0;
    for (int nLevel = nFirst; nLevel <= nLast; ++nLevel) {
        for (uint64_t nSeed : {1u, 2u, 3u}) {
            GameSceneController& oGame = StartGame(Constants::CLASSIC_MODE, nLevel, nSeed * 1000 + nLevel);
            const float fUsed = Play(oGame, Maps::GetTime(nLevel) + 1.0f);
            ASSERT_EQ(oGame.State(), GameSceneController::END_GAME)
                << "level " << nLevel << " seed " << nSeed;
            ASSERT_TRUE(oGame.LiveTiles().empty())
                << "level " << nLevel << " seed " << nSeed << " ran out of time";
            ASSERT_EQ(m_oStore.GetInt(Config::CLASSIC_LEVEL), nLevel == Maps::MAX_LEVEL ? 1 : nLevel + 1);
            if (fUsed > fSlowest) {
                fSlowest = fUsed;
                nSlowestLevel = nLevel;
            }
        }
    }
    RecordProperty("slowest_level", nSlowestLevel);
    RecordProperty("slowest_seconds", std::to_string(fSlowest));
}

INSTANTIATE_TEST_SUITE_P(Blocks, ClassicLevelsTest, ::testing::Range(1, Maps::MAX_LEVEL + 1, 30));

TEST_F(AutoplayTest, AWholeTimerRunClearsAllEightQuests) {
    for (uint64_t nSeed : {1u, 2u, 3u}) {
        m_oStore.DeleteKey(Config::TIMER_BEST_TIME);
        GameSceneController& oGame = StartGame(Constants::TIME_MODE, 1, nSeed);
        Play(oGame, 600.0f);
        ASSERT_EQ(oGame.State(), GameSceneController::END_GAME);
        EXPECT_EQ(oGame.BoardState().m_CurrentQuest, 9);
        EXPECT_TRUE(oGame.LiveTiles().empty());
        EXPECT_GT(m_oStore.GetInt(Config::TIMER_BEST_TIME), 0);
    }
}

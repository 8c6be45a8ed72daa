// Building the board from the stored mode and level.
#include "GameFixture.h"
#include "levels/Endless.h"
#include "levels/Maps.h"
#include "levels/Quests.h"
#include "platform/ui/Widgets.h"
#include "progress/PlayerRole.h"

namespace {

// Counts the tiles of each kind and returns their total. The list has 33 entries so that kinds 1
// to 32 index it directly; entry 0 stays 0, because empty cells are skipped. The list is refilled
// with zeros on each call, so a test can pass the same one again for another board. A kind above
// 32 would write past its end.
int CountKinds(const tt::Grid& p_arMap, std::vector<int>& p_vPerKind) {
    p_vPerKind.assign(33, 0);
    int nTiles = 0;
    for (const auto& arColumn : p_arMap) {
        for (int v : arColumn) {
            if (v > 0) {
                ++p_vPerKind[static_cast<size_t>(v)];
                ++nTiles;
            }
        }
    }
    return nTiles;
}

}  // namespace

TEST_F(GameFixture, ClassicLevelsBuildTheirLayoutInPairs) {
    for (int nLevel : {1, 5, 7, 12, 23, 24, 151, 159, 240}) {
        GameSceneController& oGame = StartGame(Constants::CLASSIC_MODE, nLevel, 7);
        SCOPED_TRACE("level " + std::to_string(nLevel));
        const tt::Grid& arLayout = Maps::GetMap(nLevel);
        for (int x = 0; x < tt::GRID_WIDTH; ++x) {
            for (int y = 0; y < tt::GRID_HEIGHT; ++y) {
                // The layout decides which cells are filled, and the deal decides only their
                // kinds. So the comparison is filled against empty, not value against value.
                EXPECT_EQ(oGame.BoardState().m_arMap[x][y] != 0, arLayout[x][y] != 0) << x << "," << y;
            }
        }
        std::vector<int> vPerKind;
        CountKinds(oGame.BoardState().m_arMap, vPerKind);
        const int nKinds = Maps::GetNumberItem(nLevel);
        for (int k = 1; k <= 32; ++k) {
            // Tiles leave the board two of a kind at a time, so an odd count would leave one that
            // could not be cleared.
            EXPECT_EQ(vPerKind[static_cast<size_t>(k)] % 2, 0) << "kind " << k;
            // A level deals from kinds 1 to nKinds; a higher one on the board would mean the deal
            // ignored the level's limit.
            if (k > nKinds) {
                EXPECT_EQ(vPerKind[static_cast<size_t>(k)], 0) << "kind " << k;
            }
        }
        EXPECT_EQ(oGame.BoardState().moveType, Maps::GetMoveType(nLevel));
        EXPECT_FLOAT_EQ(oGame.Clock().m_fTimeLeft, Maps::GetTime(nLevel));
        EXPECT_TRUE(BoardIsConsistent());
        // By the time StartGame returns, the game must have left the state in which the board is
        // built.
        EXPECT_NE(oGame.State(), GameSceneController::GENERATE);
    }
}

TEST_F(GameFixture, TilesArePlacedOnTheirCellsUnderTheFieldInColumnOrder) {
    GameSceneController& oGame = StartGame(Constants::CLASSIC_MODE, 240);
    const auto vTiles = oGame.LiveTiles();
    // Level 240 fills the whole playable area: 12 columns of 7 tiles make 84.
    ASSERT_EQ(vTiles.size(), 84u);
    for (size_t i = 0; i < vTiles.size(); ++i) {
        // The list runs down one column before the next, and cells count from 1: index 0 is (1,1),
        // index 7 is (2,1) and index 83 is (12,7).
        const int x = static_cast<int>(i / 7) + 1;
        const int y = static_cast<int>(i % 7) + 1;
        EXPECT_EQ(vTiles[i]->g_nPositionX, x);
        EXPECT_EQ(vTiles[i]->g_nPositionY, y);
        const tt::Node* pNode = vTiles[i]->GetNode();
        EXPECT_EQ(pNode->Parent(), oGame.g_tfField.Get());
        // Cells are 80 units wide and high, and cell (1,1) sits at the field's origin, so (12,7)
        // is at (880, 480).
        EXPECT_EQ(pNode->Position(), (tt::Vec2{(x - 1) * 80.0f, (y - 1) * 80.0f}));
        EXPECT_FALSE(pNode->FindChild("Selected")->ActiveSelf());
    }
    // The field covers 12 * 80 by 7 * 80.
    EXPECT_EQ(oGame.g_tfField->Size(), (tt::Vec2{960, 560}));
    // One cell less each way than the field: 11 * 80 by 6 * 80, the distance between the positions
    // of the first and the last tile.
    EXPECT_EQ(oGame.g_tfEffectZone->Size(), (tt::Vec2{880, 480}));
}

TEST_F(GameFixture, TheSameSeedGivesTheSameBoardAndAnotherSeedAnother) {
    // Each grid is copied out by value, because the next StartGame replaces the game it came from.
    const tt::Grid arFirst = StartGame(Constants::CLASSIC_MODE, 100, 42).BoardState().m_arMap;
    const tt::Grid arAgain = StartGame(Constants::CLASSIC_MODE, 100, 42).BoardState().m_arMap;
    const tt::Grid arOther = StartGame(Constants::CLASSIC_MODE, 100, 43).BoardState().m_arMap;
    EXPECT_EQ(arFirst, arAgain);
    EXPECT_NE(arFirst, arOther);
}

TEST_F(GameFixture, TimerAndEndlessStartsUseTheirOwnTables) {
    GameSceneController& oTimer = StartGame(Constants::TIME_MODE);
    std::vector<int> vPerKind;
    EXPECT_EQ(CountKinds(oTimer.BoardState().m_arMap, vPerKind), 8);  // quest 1: layout D
    EXPECT_EQ(oTimer.BoardState().moveType, Constants::TYPE_NORMAL);
    EXPECT_FLOAT_EQ(oTimer.Clock().m_fTimeOfTheGame, 12.0f);
    EXPECT_EQ(oTimer.g_uiQuestLabel->GetComponent<tt::Label>()->Text(), "QUEST 1/8");
    EXPECT_TRUE(oTimer.g_uiTimerMode->ActiveSelf());
    EXPECT_FALSE(oTimer.g_uiClassicMode->ActiveSelf());

    GameSceneController& oEndless = StartGame(Constants::ENDLESS_MODE);
    EXPECT_EQ(CountKinds(oEndless.BoardState().m_arMap, vPerKind), 24);
    // Endless begins with 16 kinds; 17 and above join only as challenges are lost, so a fresh
    // board must hold none of them.
    for (int k = 17; k <= 32; ++k)
        EXPECT_EQ(vPerKind[static_cast<size_t>(k)], 0);
    EXPECT_FLOAT_EQ(oEndless.Clock().m_fTimeOfTheGame, 120.0f);
    EXPECT_TRUE(oEndless.g_uiEndlessMode->ActiveSelf());
}

TEST_F(GameFixture, SetUpShowsTheStockAndLevel) {
    // Written before the game starts, so the label has to show the stored 3. The shuffle stock is
    // not set in this test, and 5 is what a player then has.
    m_oStore.SetInt(Config::HINT, 3);
    GameSceneController& oGame = StartGame(Constants::CLASSIC_MODE, 17);
    EXPECT_EQ(oGame.g_uiNumberHint->GetComponent<tt::Label>()->Text(), "3");
    EXPECT_EQ(oGame.g_uiNumberShuffle->GetComponent<tt::Label>()->Text(), "5");
    EXPECT_EQ(oGame.BoardState().m_CurrentLevel, 17);
    EXPECT_FLOAT_EQ(oGame.Clock().m_fTimeOfTheGame, 120.0f);
    // The 16 pending-tile markers exist, hidden, from the start.
    int nMarkers = 0;
    // The markers are children of the field, found by name. Sixteen of them are enough for eight
    // pending pairs.
    for (const auto& pChild : oGame.g_tfField->Children()) {
        if (pChild->Name() == "AddTile") {
            ++nMarkers;
            EXPECT_FALSE(pChild->ActiveSelf());
        }
    }
    EXPECT_EQ(nMarkers, 16);
}

TEST_F(GameFixture, AMissingOrUnknownModePlaysClassic) {
    // None of these numbers is a mode in the table, so the game falls back to Classic and still
    // uses the stored level 5.
    for (int32_t nStored : {0, 99, -1}) {
        GameSceneController& oGame = StartGame(nStored, 5);
        EXPECT_EQ(oGame.BoardState().m_GameMode, Constants::CLASSIC_MODE) << nStored;
        EXPECT_EQ(oGame.LiveTiles().size(), 24u) << nStored;  // level 5's layout
        EXPECT_EQ(oGame.State(), GameSceneController::PLAYING);
    }
    // StartGame takes a mode, so the case of no stored mode at all is built by hand: the key is
    // removed, and a new engine loads the scene without it.
    m_oStore.DeleteKey(Config::GAME_MODE);
    m_pEngine = std::make_unique<tt::Engine>();
    RegisterGameScene(*m_pEngine);
    m_pEngine->LoadScene(SceneName::GAME_SCENE);
    Step();
    EXPECT_EQ(Game().BoardState().m_GameMode, Constants::CLASSIC_MODE);
}

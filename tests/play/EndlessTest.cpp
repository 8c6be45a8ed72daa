// Endless mode: the clock bonus, the difficulty factor, pending pairs and the new-element
// challenge.
#include "GameFixture.h"
#include "platform/ui/Widgets.h"
#include "play/GameSceneTestAccess.h"
#include "progress/PlayerRole.h"

// Follows a running Endless game through its timed events: the bonus for a match, the rising
// factor, pairs announced by markers and then placed, and challenges that may add a kind. Tests
// either let frames pass or write to the clock through GameSceneTestAccess to reach a late moment
// at once. Wait leaves the guide open when it pauses the game, while PlayFor closes it and goes
// on, so the choice between them decides whether a pause can be seen. A flag in the store tells a
// first game from later ones.
class EndlessTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartGame(Constants::ENDLESS_MODE);
    }
    std::vector<AddTileController*> ActiveMarkers() {
        std::vector<AddTileController*> v;
        for (const auto& pChild : Game().g_tfField->Children()) {
            // Markers stay in the field and are hidden when not in use, so being active is what
            // tells a pending pair from a spare marker.
            if (pChild->Name() == "AddTile" && pChild->ActiveSelf())
                v.push_back(pChild->GetComponent<AddTileController>());
        }
        return v;
    }
    NewElementController& Challenge() {
        return *Game().g_UIRootPanel->Child(0)->GetComponent<NewElementController>();
    }
    // Advances frames while PLAYING, closing the guide whenever it pauses the game.
    void PlayFor(float p_fSeconds) {
        // Adding 0.5 rounds to the nearest number of frames; plain truncation would lose one
        // whenever the division came out just under a whole number.
        for (int i = 0; i < static_cast<int>(p_fSeconds / DT + 0.5f); ++i) {
            // Time in the game stands still during a pause, so the guide is closed before the
            // frame is run.
            if (Game().State() == GameSceneController::PAUSE) Press("ButtonCloseGuide");
            Step();
        }
    }
};

TEST_F(EndlessTest, AMatchAddsTimeButNeverBeyondTheFullClock) {
    SetBoard({{3, 3, 1}, {4, 3, 1}, {8, 5, 2}, {9, 5, 2}});
    GameSceneTestAccess::Clock(Game()).m_fTimeLeft = 100.0f;
    ASSERT_TRUE(Tap(3, 3));
    ASSERT_TRUE(Tap(4, 3));
    // Nothing has been played long enough to raise the factor, so the pair gives the full 1.5 s.
    EXPECT_FLOAT_EQ(Game().Clock().m_fTimeLeft, 101.5f);
    Wait(0.25f);
    // The clock is now 0.5 s short of its full 120 s. Even with the factor at 10 a pair gives
    // enough to reach that, and the result must stop there.
    GameSceneTestAccess::Clock(Game()).m_fTimeLeft = 119.5f;
    GameSceneTestAccess::Clock(Game()).m_Factor = 10;
    ASSERT_TRUE(Tap(8, 5));
    ASSERT_TRUE(Tap(9, 5));
    EXPECT_FLOAT_EQ(Game().Clock().m_fTimeLeft, 120.0f);
    // Clearing the board does not end an Endless game.
    Wait(0.25f);
    EXPECT_TRUE(Game().LiveTiles().empty());
    EXPECT_EQ(Game().State(), GameSceneController::PLAYING);
}

TEST_F(EndlessTest, TheFactorRisesEveryTwentySecondsOfPlayUpToTen) {
    // 39.9 s hold one whole period of 20 s, so the factor is 1; it would be 2 from 40 s on.
    PlayFor(39.9f);
    EXPECT_EQ(Game().Clock().m_Factor, 1);
    // 250 s hold twelve periods of 20 s, which shows the cap: the factor must stop at 10.
    GameSceneTestAccess::Clock(Game()).m_TotalTime = 250.0f;
    GameSceneTestAccess::Clock(Game()).m_fTimeLeft = 100.0f;
    Step();
    EXPECT_EQ(Game().Clock().m_Factor, 10);
}

TEST_F(EndlessTest, PendingPairsAreAnnouncedAndThenPlacedOnEmptyCells) {
    // A player's first Endless game waits 10 s before the first choice.
    EXPECT_FLOAT_EQ(Game().EndlessState().m_TimeWaitAddItem, 10.0f);
    // Stops just short of the 10 s wait; the 0.2 s played further down carries the game across it.
    PlayFor(9.9f);
    EXPECT_TRUE(ActiveMarkers().empty());
    // The pairs announced follow the free candidate cells (x 2..11, y 1..6).
    int nFree = 0;
    for (int x = 2; x <= 11; ++x) {
        for (int y = 1; y <= 6; ++y)
            nFree += Game().BoardState().m_arMap[x][y] == 0 ? 1 : 0;
    }
    // With 45 of the 60 candidate cells free, this is -1 and gives -1 + 4 = 3 pairs, or 6 markers.
    // With 52 free it is 1 and gives 5 pairs, or 10 markers.
    const int nAcceleration = nFree >= 50 ? 1 : -1;  // it starts at -1
    const int nPairs = nFree >= 40   ? nAcceleration + 4
                       : nFree >= 30 ? nAcceleration + 3
                       : nFree >= 20 ? nAcceleration + 2
                                     : 1;
    PlayFor(0.2f);
    const auto vMarkers = ActiveMarkers();
    ASSERT_EQ(vMarkers.size(), static_cast<size_t>(2 * nPairs)) << nFree << " free cells";
    // The same number sets how long the markers stay: 4 - (-1) = 5 s on a fuller board, 4 - 1 = 3
    // s on an emptier one. The tolerance allows for the frames already run since they appeared.
    EXPECT_NEAR(Game().EndlessState().m_TimeAddItem, 4.0f - static_cast<float>(nAcceleration),
                0.2f);  // counting down since
    for (size_t i = 0; i < vMarkers.size(); i += 2)
        EXPECT_EQ(vMarkers[i]->g_nValue, vMarkers[i + 1]->g_nValue);
    for (const AddTileController* p : vMarkers) {
        EXPECT_EQ(Game().BoardState().m_arMap[p->g_PosX][p->g_PosY], 0);
        EXPECT_GE(p->g_PosX, 2);
        EXPECT_LE(p->g_PosX, 11);
        EXPECT_LE(p->g_PosY, 6);
        EXPECT_GE(p->g_nValue, 1);
        // Still 16 at this point: the challenge that began after about 5 s lasts 16 s, so it
        // cannot have been lost yet and no kind has joined.
        EXPECT_LE(p->g_nValue, 16);
    }
    std::vector<std::tuple<int, int, int>> vExpected;
    // Copied before the pairs are placed, because the markers are hidden by then and no longer
    // tell what they announced.
    for (const AddTileController* p : vMarkers)
        vExpected.emplace_back(p->g_PosX, p->g_PosY, p->g_nValue);
    const size_t nBefore = Game().LiveTiles().size();
    PlayFor(Game().EndlessState().m_TimeAddItem + 0.1f);
    EXPECT_TRUE(ActiveMarkers().empty());
    EXPECT_EQ(Game().LiveTiles().size(), nBefore + vExpected.size());
    for (const auto& [x, y, v] : vExpected) {
        ASSERT_NE(Game().TileAt(x, y), nullptr);
        EXPECT_EQ(Game().TileAt(x, y)->g_nValue, v);
    }
    EXPECT_TRUE(BoardIsConsistent());
}

TEST_F(EndlessTest, TheFirstChallengeBringsTheGuideAndAFailedOneAddsAKind) {
    PlayerRole& oPlayer = *PlayerRole::Instance();
    ASSERT_EQ(oPlayer.g_ShowGuideEndless, 0);
    // Wait and not PlayFor, since the guide must stay open for the pause to be checked below.
    Wait(5.1f);
    ASSERT_EQ(Challenge().status, NewElementController::STATUS_PLAYING);
    EXPECT_FLOAT_EQ(Challenge().m_MaxTime, 16.0f);  // 12 s plus 4 for a first-time player
    // The kind at stake is the first one after the 16 in play.
    EXPECT_EQ(Challenge().g_nValue, 17);
    EXPECT_TRUE(Game().g_UIRootPanel->Child(0)->ActiveSelf());
    EXPECT_EQ(m_oStore.GetInt(Config::SHOW_GUIDE_ENDLESS), 1);
    // The guide opens a second later and pauses the game.
    Wait(1.1f);
    EXPECT_EQ(Game().State(), GameSceneController::PAUSE);
    EXPECT_TRUE(Game().g_UIRootPanel->Child(7)->ActiveSelf());
    // Sprites are numbered from 0 and kinds from 1, so kind 17 is drawn with element_16.
    EXPECT_EQ(Game()
                  .g_UIRootPanel->Child(7)
                  ->Child(1)
                  ->Child(2)
                  ->Child(0)
                  ->Child(0)
                  ->GetComponent<tt::Sprite>()
                  ->SpriteName(),
              "element_16");
    ASSERT_TRUE(Press("ButtonCloseGuide"));
    EXPECT_EQ(Game().State(), GameSceneController::PLAYING);
    // No matches: the challenge is lost and kind 17 joins.
    PlayFor(16.0f);
    EXPECT_EQ(Game().KindsInPlay(), 17);
    EXPECT_EQ(Challenge().status, NewElementController::STATUS_WAIT);
    EXPECT_FALSE(Game().g_UIRootPanel->Child(0)->ActiveSelf());
}

TEST_F(EndlessTest, ThreeMatchesInTimeWinTheChallenge) {
    m_oStore.SetInt(Config::SHOW_GUIDE_ENDLESS, 1);
    // PlayerRole has to be made again to take up the stored flag. The player then counts as
    // experienced, which gives 12 s and no guide to pause the game.
    ResetAllSingletons();
    StartGame(Constants::ENDLESS_MODE);
    Wait(5.1f);
    ASSERT_EQ(Challenge().status, NewElementController::STATUS_PLAYING);
    EXPECT_FLOAT_EQ(Challenge().m_MaxTime, 12.0f);
    for (int i = 0; i < 3; ++i) {
        // Endless plays on over a cleared board, so a fresh pair can be set up for each match. The
        // wait at the end of the loop lets one match finish before the board is replaced.
        SetBoard({{3, 3, 1}, {4, 3, 1}});
        ASSERT_TRUE(Tap(3, 3));
        ASSERT_TRUE(Tap(4, 3));
        Wait(0.25f);
    }
    EXPECT_EQ(Challenge().m_ValueMission, 3);
    EXPECT_EQ(Game().g_UIRootPanel->Child(0)->Child(4)->Child(0)->GetComponent<tt::Label>()->Text(), "3/3");
    // The third match only brings the count to 3; the challenge is closed as won on the following
    // frame.
    Step();
    EXPECT_EQ(Challenge().status, NewElementController::STATUS_WAIT);
    // A won challenge keeps its kind out, so there are still 16.
    EXPECT_EQ(Game().KindsInPlay(), 16);
}

TEST_F(EndlessTest, TheClockRunningOutStoresTheBestScoreAndHidesTheChallenge) {
    // One match scores 10, so a stored best of 5 is beaten and must be replaced.
    m_oStore.SetInt(Config::ENDLESS_BEST_SCORE, 5);
    SetBoard({{3, 3, 1}, {4, 3, 1}, {8, 5, 2}, {9, 5, 2}});
    ASSERT_TRUE(Tap(3, 3));
    ASSERT_TRUE(Tap(4, 3));
    Wait(0.25f);
    GameSceneTestAccess::Clock(Game()).m_fTimeLeft = 0.0f;
    Step();
    EXPECT_EQ(Game().State(), GameSceneController::END_GAME);
    EXPECT_EQ(m_oStore.GetInt(Config::ENDLESS_BEST_SCORE), 10);
    EXPECT_FALSE(Game().g_UIRootPanel->Child(0)->ActiveSelf());
}

TEST_F(EndlessTest, TilesAddedToAClearedBoardGetAHintAndNoHintIsSpentOnNothing) {
    SetBoard({{3, 3, 1}, {4, 3, 1}});
    ASSERT_TRUE(Tap(3, 3));
    ASSERT_TRUE(Tap(4, 3));
    Wait(0.25f);
    ASSERT_TRUE(Game().LiveTiles().empty());
    const int32_t nHints = PlayerRole::Instance()->GetHint();
    // A hint on an empty board shows nothing and costs nothing.
    Game().OnHint();
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), nHints);
    // Pending pairs arrive on the cleared board.
    PlayFor(10.2f + Game().EndlessState().m_TimeAddItem + 4.0f);
    ASSERT_GE(Game().LiveTiles().size(), 2u);
    ASSERT_EQ(Game().State(), GameSceneController::PLAYING);
    ASSERT_NE(Game().FirstHintTile(), nullptr) << "the added tiles got no hint pair";
    // The pair recorded before was the one just cleared; the hint must now point to the tiles that
    // were added.
    EXPECT_FALSE(Game().FirstHintTile()->IsRemoved());
    EXPECT_EQ(Game().FirstHintTile()->g_nValue, Game().SecondHintTile()->g_nValue);
    Game().OnHint();
    // One less than at the start, although the button was used twice: the press on the empty board
    // was free.
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), nHints - 1);
    auto* pAnimator = Game().FirstHintTile()->GetNode()->GetComponent<tt::Animator>();
    EXPECT_TRUE(pAnimator->GetBool("bHighLight"));
}

TEST_F(EndlessTest, AHintWithNoJoinablePairStartsTheNoticedReshuffleAndCostsNothing) {
    // Two pairs, each blocked in: nothing joins until the board is shuffled.
    SetBoard({{1, 1, 1}, {1, 2, 2}, {2, 1, 2}, {2, 2, 1}, {12, 7, 5}, {11, 7, 6}, {12, 6, 6}, {11, 6, 5}});
    // A hint is ignored outside PLAYING, so the state is set first to make sure the request is
    // looked at.
    Game().SetState(GameSceneController::PLAYING);
    const int32_t nHints = PlayerRole::Instance()->GetHint();
    Game().OnHint();
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), nHints);
    EXPECT_EQ(Game().State(), GameSceneController::SHUFFLING);
    // A reshuffle that the game starts itself sets this flag, which tells it apart from one the
    // player paid for.
    EXPECT_TRUE(Game().BoardState().m_bForceShuffle);
}

// The hint and shuffle buttons and the hint search.
#include "GameFixture.h"
#include "platform/ui/Widgets.h"
#include "progress/PlayerRole.h"

// Tries the hint and shuffle buttons, and the search behind the hint, on a running Classic game.
// SetBoard puts tiles given as column, row and kind in place of the dealt ones, and the search
// then records a pair that the hint button can light. Tests act through Tap, Press or direct calls
// to OnHint and OnShuffle, and use Step or Wait to let the timed part of a match or shuffle pass.
// The stocks live in PlayerRole and in the store, so a test that needs other amounts must change
// them through one or the other.
class ControlsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartGame(Constants::CLASSIC_MODE, 30);
    }
    bool Glows(int x, int y) {
        // A tile that is gone counts as not glowing, so a check that expects no glow says
        // something only while the tile is still on the board.
        TileController* p = Game().TileAt(x, y);
        return p != nullptr && p->GetNode()->GetComponent<tt::Animator>()->GetBool("bHighLight");
    }
    // The shop is found by its place among the root panel's children, so moving the panels in the
    // scene changes what this reads.
    bool ShopOpen() { return Game().g_UIRootPanel->Child(2)->ActiveSelf(); }
};

TEST_F(ControlsTest, TheHintSearchTakesTheFirstPairInListOrder) {
    // List order is column by column: (2,1) (2,5) (3,5) (7,1) (8,1) (9,3) (9,4).
    SetBoard({{2, 1, 4}, {2, 5, 6}, {3, 5, 6}, {7, 1, 4}, {8, 1, 7}, {9, 3, 8}, {9, 4, 8}});
    ASSERT_NE(Game().FirstHintTile(), nullptr);
    // The search starts from (2,1) and finds its partner at (7,1). The neighbours (2,5) and (3,5)
    // lie closer together but come later in the list: order decides, not distance.
    EXPECT_EQ(Game().FirstHintTile(), Game().TileAt(2, 1));
    EXPECT_EQ(Game().SecondHintTile(), Game().TileAt(7, 1));
    // Between two partners of the same tile, the earlier partner wins.
    SetBoard({{2, 1, 4}, {4, 1, 4}, {6, 1, 4}, {8, 1, 4}});
    EXPECT_EQ(Game().FirstHintTile(), Game().TileAt(2, 1));
    EXPECT_EQ(Game().SecondHintTile(), Game().TileAt(4, 1));
}

TEST_F(ControlsTest, AFailedSearchKeepsThePreviousPairEvenOnceItsTilesAreGone) {
    // The crossed 2 x 2 block can never be joined; the 1-pair is the only move.
    SetBoard({{1, 7, 1}, {2, 7, 1}, {5, 3, 2}, {6, 3, 3}, {5, 4, 3}, {6, 4, 2}});
    // A handle reads as empty once its tile is destroyed, where a plain pointer would be left
    // dangling. That lets the test compare the tile now and see it gone later.
    tt::Handle<TileController> hFirst(Game().FirstHintTile());
    ASSERT_EQ(hFirst.Get(), Game().TileAt(1, 7));
    ASSERT_TRUE(Tap(1, 7));
    ASSERT_TRUE(Tap(2, 7));
    // Long enough for the match to finish and the next search to run, but the matched tiles still
    // exist. The further 0.3 s below lets them be destroyed.
    Wait(0.22f);
    ASSERT_EQ(Game().State(), GameSceneController::SHUFFLING);  // the search failed
    EXPECT_EQ(Game().FirstHintTile(), hFirst.Get());
    Wait(0.3f);
    EXPECT_FALSE(hFirst);
    EXPECT_EQ(Game().FirstHintTile(), nullptr) << "a destroyed hint tile reads as empty";
    // The hint button with a dead pair spends nothing it can't show and breaks nothing.
    Game().SetState(GameSceneController::PLAYING);
    Game().OnHint();
    EXPECT_TRUE(BoardIsConsistent());
}

TEST_F(ControlsTest, AHintIsSpentStoredAndLightsThePairUntilTheNextMatch) {
    SetBoard({{2, 2, 1}, {5, 2, 1}, {9, 6, 3}, {10, 6, 3}});
    ASSERT_TRUE(Press("ButtonHint"));
    // The stock starts at 10. One press must bring the player's count, the stored value and the
    // label to 9 together.
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), 9);
    EXPECT_EQ(m_oStore.GetInt(Config::HINT), 9);
    EXPECT_EQ(Game().g_uiNumberHint->GetComponent<tt::Label>()->Text(), "9");
    EXPECT_TRUE(Glows(2, 2));
    EXPECT_TRUE(Glows(5, 2));
    EXPECT_EQ(Game().State(), GameSceneController::PLAYING);
    // The pair taken is not the hinted one, so the hinted tiles stay on the board and the checks
    // below see their light go out.
    ASSERT_TRUE(Tap(9, 6));
    ASSERT_TRUE(Tap(10, 6));
    EXPECT_FALSE(Glows(2, 2));
    EXPECT_FALSE(Glows(5, 2));
}

TEST_F(ControlsTest, ButtonsDoNothingOutsidePlayingWhateverTheStock) {
    // Both stocks matter: in play an empty one opens the shop and a filled one is spent, and
    // neither may happen in these states.
    for (int32_t nStock : {0, 3}) {
        // UpdateHint takes a change, not a total. To reach 0 from 10 it gets -10, and to go on
        // from 0 to 3 it gets 3.
        PlayerRole::Instance()->UpdateHint(nStock - PlayerRole::Instance()->GetHint());
        PlayerRole::Instance()->UpdateShuffle(nStock - PlayerRole::Instance()->GetShuffle());
        for (auto eState :
             {GameSceneController::PAUSE, GameSceneController::SHOW_CONNECT, GameSceneController::SHUFFLING,
              GameSceneController::NEXT_QUEST, GameSceneController::END_GAME}) {
            Game().SetState(eState);
            Game().OnHint();
            Game().OnShuffle();
            EXPECT_EQ(Game().State(), eState);
            EXPECT_EQ(PlayerRole::Instance()->GetHint(), nStock);
            EXPECT_EQ(PlayerRole::Instance()->GetShuffle(), nStock);
            EXPECT_FALSE(ShopOpen());
        }
    }
}

TEST_F(ControlsTest, AnEmptyStockOpensTheShopAndPauses) {
    m_oStore.SetInt(Config::HINT, 1);
    m_oStore.SetInt(Config::SHUFFLE, 0);
    // The singletons are made anew so that the player's stock is read from the values just stored.
    ResetAllSingletons();
    StartGame(Constants::CLASSIC_MODE, 30);
    // The last hint is spent as usual and brings the stock to 0. It takes a further request, with
    // nothing left, to open the shop.
    Game().OnHint();
    EXPECT_EQ(Game().g_uiNumberHint->GetComponent<tt::Label>()->Text(), "0");
    EXPECT_FALSE(ShopOpen());
    Game().OnHint();
    EXPECT_TRUE(ShopOpen());
    EXPECT_EQ(Game().State(), GameSceneController::PAUSE);
    EXPECT_EQ(Game().Shop().Offer(), Constants::SHOP_HINT);
    const tt::Node* pOffer = Game().g_UIRootPanel->Child(2)->Child(1)->Child(2);
    EXPECT_EQ(pOffer->GetComponent<tt::Label>()->Text(), "Get extra [c][ffcc00][b]+4[/b][-][/c]  hint!");
    ASSERT_TRUE(Press("ButtonCloseShop"));
    EXPECT_FALSE(ShopOpen());
    EXPECT_EQ(Game().State(), GameSceneController::PLAYING);
    Game().OnShuffle();
    EXPECT_TRUE(ShopOpen());
    EXPECT_EQ(Game().Shop().Offer(), Constants::SHOP_SHUFFLE);
    EXPECT_EQ(Game().State(), GameSceneController::PAUSE);
}

TEST_F(ControlsTest, APlayerShuffleKeepsTheCellsAndShowsNoNotice) {
    const tt::Grid arBefore = Game().BoardState().m_arMap;
    // Lights a pair first, so that the loop below can show that a shuffle puts the light out.
    Game().OnHint();
    ASSERT_TRUE(Press("ButtonShuffle"));
    EXPECT_EQ(Game().State(), GameSceneController::SHUFFLING);
    EXPECT_EQ(m_oStore.GetInt(Config::SHUFFLE), 4);
    EXPECT_EQ(Game().g_uiNumberShuffle->GetComponent<tt::Label>()->Text(), "4");
    for (const TileController* p : Game().LiveTiles()) {
        EXPECT_FALSE(p->GetNode()->GetComponent<tt::Animator>()->GetBool("bHighLight"));
    }
    // A shuffle with no notice takes a single frame before play goes on.
    Step();
    EXPECT_EQ(Game().State(), GameSceneController::PLAYING);
    // The kinds must have changed places, while the loop below checks that the filled cells are
    // still the same ones.
    EXPECT_NE(Game().BoardState().m_arMap, arBefore);
    for (int x = 0; x < tt::GRID_WIDTH; ++x) {
        for (int y = 0; y < tt::GRID_HEIGHT; ++y)
            EXPECT_EQ(Game().BoardState().m_arMap[x][y] != 0, arBefore[x][y] != 0);
    }
    EXPECT_TRUE(BoardIsConsistent());
    for (const auto& pChild : m_pEngine->SceneRoot()->Children())
        EXPECT_NE(pChild->Name(), "EffectWord");
}

TEST_F(ControlsTest, AShuffleAskedForDuringASlideWaitsForTheSlide) {
    // Column 4 packed to the top; removing the top pair makes the rest slide up two cells.
    SetBoard({{4, 1, 1},
              {4, 2, 2},
              {4, 3, 3},
              {4, 4, 4},
              {4, 5, 5},
              {4, 6, 6},
              {4, 7, 6},
              {9, 1, 1},
              {9, 2, 2},
              {9, 3, 3},
              {9, 4, 4},
              {9, 5, 5}},
             Constants::TYPE_SPECIAL_TOP);
    ASSERT_TRUE(Tap(4, 6));
    ASSERT_TRUE(Tap(4, 7));
    Wait(0.22f);
    ASSERT_EQ(Game().State(), GameSceneController::PLAYING);
    // The state is already PLAYING while the column still slides, so the request is accepted in
    // the middle of the movement.
    Game().OnShuffle();
    const tt::Grid arBefore = Game().BoardState().m_arMap;
    Step();
    // A pair is joinable already: back to play at once, with no reshuffle.
    EXPECT_EQ(Game().State(), GameSceneController::PLAYING);
    EXPECT_EQ(Game().BoardState().m_arMap, arBefore);
    // The shuffle is counted when it is asked for: 5 becomes 4 even though the board stayed as it
    // was.
    EXPECT_EQ(PlayerRole::Instance()->GetShuffle(), 4);
}

// A panel that holds the clock puts the tiles away: a frozen clock is no time to plan.
#include "GameFixture.h"
#include "play/GameSceneTestAccess.h"

// Opens and closes panels over a fixed board and checks which nodes stay active and whether
// movement stops. SetUp deals a level 30 game and replaces its board, so each test starts in play
// with known tiles. Visibility is read from the scene nodes after a stepped frame, and the slide
// test compares positions before, during and after a pause.
class HiddenBoardTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartGame(Constants::CLASSIC_MODE, 30);
        // Each kind appears exactly twice. The kind 3 pair at (4, 6) and (9, 7) joins over the
        // empty cells of row 6, and taking it leaves a gap in column 4 with two tiles below it,
        // which this move type slides up.
        SetBoard({{4, 4, 1}, {4, 5, 2}, {4, 6, 3}, {4, 7, 4}, {9, 7, 3}, {11, 1, 1}, {11, 2, 2}, {11, 3, 4}},
                 Constants::TYPE_SPECIAL_TOP);
        Step();
    }
    // ActiveInHierarchy also needs each parent to be active, so this is false whether the field
    // itself or a node above it is switched off.
    bool TilesShown() { return m_pEngine->FindNode("Field")->ActiveInHierarchy(); }
};

TEST_F(HiddenBoardTest, EveryPanelThatHoldsTheClockHidesTheTilesUntilPlayGoesOn) {
    struct Case {
        const char* m_sName;
        std::function<void(GameSceneController&)> m_fnOpen;
        std::function<void(GameSceneController&)> m_fnClose;
    } arCases[] = {
        {"pause button", [](GameSceneController& g) { g.OnPauseGame(); },
         [](GameSceneController& g) { g.OnResumeGame(); }},
        {"help", [](GameSceneController& g) { g.OnShowHelp(nullptr); },
         [](GameSceneController& g) { g.OnHideHelp(nullptr); }},
        {"shop", [](GameSceneController& g) { g.OnShowShop(Constants::SHOP_HINT); },
         [](GameSceneController& g) { g.OnHideShop(nullptr); }},
        {"focus loss", [this](GameSceneController&) { m_pEngine->SetApplicationFocus(false); },
         [this](GameSceneController& g) {
             // Getting the focus back leaves the game paused, so this case must also resume by
             // hand.
             m_pEngine->SetApplicationFocus(true);
             g.OnResumeGame();
         }},
    };
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_sName);
        ASSERT_EQ(Game().State(), GameSceneController::PLAYING);
        ASSERT_TRUE(TilesShown());
        c.m_fnOpen(Game());
        Step();
        EXPECT_EQ(Game().State(), GameSceneController::PAUSE);
        EXPECT_FALSE(TilesShown()) << "the tiles show under the panel";
        EXPECT_FALSE(m_pEngine->FindNode("EffectZone")->ActiveInHierarchy());
        // The frame has to stay outside the nodes that are switched off, or it would vanish with
        // the tiles.
        EXPECT_TRUE(m_pEngine->FindNode("BoardFrame")->ActiveInHierarchy()) << "the board frame went too";
        EXPECT_TRUE(Game().BoardHidden());
        c.m_fnClose(Game());
        Step();
        EXPECT_EQ(Game().State(), GameSceneController::PLAYING);
        EXPECT_TRUE(TilesShown()) << "the tiles did not come back";
        EXPECT_FALSE(Game().BoardHidden());
    }
}

TEST_F(HiddenBoardTest, APanelThatDoesNotHoldTheClockLeavesTheTilesInSight) {
    ASSERT_TRUE(Tap(4, 6));
    ASSERT_TRUE(Tap(9, 7));
    // No frame has run since the second tap, so the connection is still showing when the help
    // opens.
    ASSERT_EQ(Game().State(), GameSceneController::SHOW_CONNECT);
    Game().OnShowHelp(nullptr);  // help over the connection: play goes on, so do the tiles
    Step();
    EXPECT_TRUE(TilesShown());
    EXPECT_TRUE(m_pEngine->FindNode("FirstLine")->ActiveInHierarchy());
}

TEST_F(HiddenBoardTest, SlidesAndPopUpsWaitWhileTheTilesAreAway) {
    // Taken before the match, because the tile leaves (4, 4) when the column closes up; the handle
    // also tells whether it still exists.
    tt::Handle<TileController> hLow(Game().TileAt(4, 4));
    // A fourth match in a row: a word pops up over the board.
    GameSceneTestAccess::Combo(Game()).m_nCombo = 3;
    // Long enough that the combo cannot lapse in the few frames before the pair is joined.
    GameSceneTestAccess::Combo(Game()).m_fTimeComboLeft = 5.0f;
    ASSERT_TRUE(Tap(4, 6));
    ASSERT_TRUE(Tap(9, 7));
    Wait(0.22f);  // the pair goes; the column starts closing up
    ASSERT_TRUE(hLow);
    ASSERT_TRUE(hLow->isMoving);
    Game().OnPauseGame();
    const tt::Vec2 v2Paused = hLow->GetNode()->Position();
    std::vector<tt::Node*> vWords;
    m_pEngine->ForEachNode([&](tt::Node& n) {
        // rfind from position 0 is a prefix test, and the parent check keeps only words placed
        // directly under the scene root.
        if (n.Name().rfind("EffectWord", 0) == 0 && n.Parent() == m_pEngine->SceneRoot())
            vWords.push_back(&n);
    });
    ASSERT_FALSE(vWords.empty()) << "no word popped up";
    // Ten frames are enough to finish the slide after the resume, so thirty here would surely
    // reveal one that kept running.
    Step(30);
    EXPECT_EQ(hLow->GetNode()->Position(), v2Paused) << "a tile slid under the pause panel";
    EXPECT_TRUE(hLow->isMoving);
    for (tt::Node* pWord : vWords)
        EXPECT_FALSE(pWord->ActiveSelf()) << "a word pop-up shows over the pause panel";
    Game().OnResumeGame();
    Step(10);
    EXPECT_FALSE(hLow->isMoving) << "the slide did not go on after the pause";
    EXPECT_EQ(hLow->GetNode()->Position(), (tt::Vec2{240, 320}));
}

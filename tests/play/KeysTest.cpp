// Playing with the keyboard: the board cursor, the shortcut keys, the pause panel's way
// out and the clock's seconds.
#include "GameFixture.h"
#include "ads/AdsController.h"
#include "board/Board.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Widgets.h"
#include "play/GameSceneTestAccess.h"
#include "progress/PlayerRole.h"
#include "shell/SceneController.h"

// Sends keys straight to the engine and checks what they reach: the board cursor, the game's
// shortcuts or the focus on a button. The board cursor and the button focus are separate, and
// which of them the arrows and Confirm drive depends on whether a panel lies over the board. Key
// presses act at once, so many checks need no frame; frames are stepped where an animation, the
// clock or a scene change has to advance. Tests that need another start deal a new game over the
// one from SetUp.
class KeysTest : public GameFixture {
protected:
    using S = GameSceneController;
    void SetUp() override {
        GameFixture::SetUp();
        StartGame(Constants::CLASSIC_MODE, 30);
        // Two pairs of neighbours, so either joins in a straight line and joining one leaves the
        // board uncleared. The tile at (3, 2) is the first live one, where the cursor appears.
        SetBoard({{3, 2, 1}, {4, 2, 1}, {6, 6, 4}, {7, 6, 4}});
    }
    bool Key(tt::Key p_eKey) { return m_pEngine->KeyDown(p_eKey); }
    IntVector2 Cursor() { return Game().CursorCell(); }
};

TEST_F(KeysTest, TheCursorStartsOnTheFirstTileMovesCellByCellAndWraps) {
    EXPECT_FALSE(Game().CursorShown());
    ASSERT_TRUE(Key(tt::Key::Right));
    ASSERT_TRUE(Game().CursorShown());
    EXPECT_EQ(Cursor(), IntVector2(3, 2)) << "the first arrow shows the cursor on the first live tile";
    // The rows form one walk from (3, 2), each starting where the last ended, so their order
    // matters. The cursor stays off the empty border: x runs from 1 to 12 and y from 1 to 7, and a
    // step past either end lands on the other.
    struct Step {
        tt::Key m_eKey;
        IntVector2 m_v2Cell;
    } arSteps[] = {
        {tt::Key::Right, {4, 2}}, {tt::Key::Right, {5, 2}},  // onto an empty cell: nothing is skipped
        {tt::Key::Up, {5, 3}},    {tt::Key::Down, {5, 2}},  {tt::Key::Down, {5, 1}},
        {tt::Key::Down, {5, 7}},  // wraps from the bottom row to the top
        {tt::Key::Up, {5, 1}},    {tt::Key::Left, {4, 1}},  {tt::Key::Left, {3, 1}},
        {tt::Key::Left, {2, 1}},  {tt::Key::Left, {1, 1}},  {tt::Key::Left, {12, 1}},  // and round the sides
        {tt::Key::Right, {1, 1}},
    };
    for (const Step& o : arSteps) {
        Key(o.m_eKey);
        EXPECT_EQ(Cursor(), o.m_v2Cell) << tt::KeyName(o.m_eKey);
        // The drawn node is checked besides the stored cell, as one could move without the other.
        EXPECT_EQ(m_pEngine->FindNode("KeyCursor")->Position(), tt::CellPosition(o.m_v2Cell.X, o.m_v2Cell.Y));
    }
}

TEST_F(KeysTest, ConfirmTapsTheTileUnderTheCursorAndAPairJoins) {
    Key(tt::Key::Right);  // shows the cursor on (3, 2)
    ASSERT_TRUE(Key(tt::Key::Confirm));
    EXPECT_EQ(Game().FirstTile(), Game().TileAt(3, 2));
    Key(tt::Key::Right);
    Key(tt::Key::Confirm);
    EXPECT_EQ(Game().State(), S::SHOW_CONNECT);
    // On an empty cell nothing happens.
    Wait(0.25f);
    // The cursor is still on (4, 2), whose tile went with the pair during the 15 frames of the
    // wait.
    Key(tt::Key::Confirm);
    EXPECT_EQ(Game().FirstTile(), nullptr);
}

TEST_F(KeysTest, AMouseOrTouchPutsTheCursorAwayAndAnArrowBringsItBack) {
    Key(tt::Key::Right);
    // Moves on to (4, 2), so that coming back on (3, 2) proves the old place is not remembered.
    Key(tt::Key::Right);
    ASSERT_TRUE(Game().CursorShown());
    ASSERT_TRUE(Tap(6, 6));
    Step();
    EXPECT_FALSE(Game().CursorShown());
    // This arrow only shows the cursor; a move as well would have put it on (3, 3).
    Key(tt::Key::Up);
    EXPECT_TRUE(Game().CursorShown());
    EXPECT_EQ(Cursor(), IntVector2(3, 2)) << "it comes back on the first tile";
}

TEST_F(KeysTest, ShortcutsSpendAHintShuffleAndPauseAndResume) {
    const int32_t nHints = PlayerRole::Instance()->GetHint();
    const int32_t nShuffles = PlayerRole::Instance()->GetShuffle();
    Key(tt::Key::Hint);
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), nHints - 1);
    Key(tt::Key::Shuffle);
    EXPECT_EQ(PlayerRole::Instance()->GetShuffle(), nShuffles - 1);
    // Gives the shuffle a few frames to hand the state back to play before the pause key is tried.
    Step(3);
    ASSERT_EQ(Game().State(), S::PLAYING);
    Key(tt::Key::Pause);
    EXPECT_EQ(Game().OpenCovers(), (std::vector<std::string>{"PausePanel"}));
    EXPECT_EQ(Game().State(), S::PAUSE);
    Key(tt::Key::Pause);
    EXPECT_TRUE(Game().OpenCovers().empty());
    EXPECT_EQ(Game().State(), S::PLAYING);
}

TEST_F(KeysTest, EscapeClosesTheTopmostPanelThenPauses) {
    m_oStore.SetInt(Config::HINT, 0);
    // Without the reset, a PlayerRole created during SetUp could keep its old hint count and the
    // key would spend a hint instead of opening the shop. The store must be written first and the
    // game dealt again afterwards.
    ResetAllSingletons();
    StartGame(Constants::CLASSIC_MODE, 30);
    SetBoard({{3, 2, 1}, {4, 2, 1}, {6, 6, 4}, {7, 6, 4}});
    Key(tt::Key::Hint);  // no hints: the shop
    Game().OnShowHelp(nullptr);
    // The covers are listed from the lowest to the topmost, so each Escape takes the last entry
    // away.
    ASSERT_EQ(Game().OpenCovers(), (std::vector<std::string>{"ShopPanel", "HelpBoard"}));
    Key(tt::Key::Escape);
    EXPECT_EQ(Game().OpenCovers(), (std::vector<std::string>{"ShopPanel"}));
    Key(tt::Key::Escape);
    EXPECT_TRUE(Game().OpenCovers().empty());
    EXPECT_EQ(Game().State(), S::PLAYING);
    Key(tt::Key::Escape);
    EXPECT_EQ(Game().OpenCovers(), (std::vector<std::string>{"PausePanel"}));
    Key(tt::Key::Escape);
    EXPECT_EQ(Game().State(), S::PLAYING);
}

TEST_F(KeysTest, LeavingOrRestartingFromThePausePanelRecordsNothing) {
    struct Case {
        const char* m_sButton;
        const std::string& m_sScene;
    } arCases[] = {{"ButtonRestart", SceneName::GAME_SCENE}, {"ButtonLeave", SceneName::MENU_SCENE}};
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_sButton);
        StartGame(Constants::ENDLESS_MODE);
        // Copied after StartGame, which itself writes the mode and the level to the store.
        // Comparing all entries catches a record under any key.
        const auto mBefore = m_oStore.Entries();
        const int32_t nRequests = AdsController::Instance()->Requests();
        // Gives the game a result that would be worth recording if leaving counted as an end.
        GameSceneTestAccess::Combo(Game()).m_nScore = 500;
        ASSERT_TRUE(Press("ButtonPause"));
        ASSERT_TRUE(Press(c.m_sButton));
        EXPECT_EQ(SceneController::Instance()->DestinationSceneName(), c.m_sScene);
        // Two seconds of frames, so that anything written while the old scene closes is caught
        // too.
        Step(120);  // the fade, the scene change
        EXPECT_EQ(m_oStore.Entries(), mBefore) << "a game left early recorded something";
        EXPECT_EQ(AdsController::Instance()->Requests(), nRequests) << "a game left early showed an advert";
    }
}

TEST_F(KeysTest, TheClockShowsItsSecondsAndWarnsBelowTen) {
    // The label rounds up: 12.5 shows 13, 9.2 shows 10 and 8.9 shows 9, whether or not the stepped
    // frame has taken its 1/60 s off. Rounding to the nearest would show 9 for 9.2.
    GameSceneTestAccess::Clock(Game()).m_fTimeLeft = 12.5f;
    Step();
    tt::Node* pLabel = m_pEngine->FindNode("TimeLeftLabel");
    EXPECT_EQ(pLabel->GetComponent<tt::Label>()->Text(), "13s");
    // Taken well above ten seconds as the colour to compare with; the later one is read at 8.9,
    // where the warning must be on.
    const tt::Color oNormal = m_pEngine->FindNode("TimeFill")->GetComponent<tt::FilledImage>()->Tint();
    GameSceneTestAccess::Clock(Game()).m_fTimeLeft = 9.2f;
    Step();
    EXPECT_EQ(pLabel->GetComponent<tt::Label>()->Text(), "10s");
    GameSceneTestAccess::Clock(Game()).m_fTimeLeft = 8.9f;
    Step();
    EXPECT_EQ(pLabel->GetComponent<tt::Label>()->Text(), "9s");
    const tt::Color oWarning = m_pEngine->FindNode("TimeFill")->GetComponent<tt::FilledImage>()->Tint();
    EXPECT_NE(oWarning.g, oNormal.g) << "the bar keeps its colour below 10 s";
}

TEST_F(KeysTest, OverThePausePanelTheKeysWorkItsButtonsNotTheBoard) {
    Key(tt::Key::Right);  // the board cursor on (3, 2)
    Key(tt::Key::Pause);
    ASSERT_EQ(Game().OpenCovers(), (std::vector<std::string>{"PausePanel"}));
    // The first Confirm over the panel only brings up the focus on Resume and presses nothing; the
    // second one, further down, presses the focused button.
    Key(tt::Key::Confirm);
    const tt::Node* pFocused = tt::KeyboardFocus::Instance()->Focused();
    ASSERT_NE(pFocused, nullptr) << "Enter over the panel shows the focus";
    EXPECT_EQ(pFocused->Name(), "ButtonResume");
    EXPECT_EQ(Game().FirstTile(), nullptr) << "Enter reached the board under the panel";
    // Resume stands above Restart and Leave, which share a row: Down, Right and then Up lead back
    // to Resume.
    Key(tt::Key::Down);
    EXPECT_EQ(tt::KeyboardFocus::Instance()->Focused()->Name(), "ButtonRestart");
    Key(tt::Key::Right);
    EXPECT_EQ(tt::KeyboardFocus::Instance()->Focused()->Name(), "ButtonLeave");
    EXPECT_EQ(Cursor(), IntVector2(3, 2)) << "the arrows moved the board cursor under the panel";
    Key(tt::Key::Up);
    Key(tt::Key::Confirm);  // Resume
    EXPECT_TRUE(Game().OpenCovers().empty());
    EXPECT_EQ(Game().State(), S::PLAYING);
    Step();
    Key(tt::Key::Right);
    EXPECT_EQ(tt::KeyboardFocus::Instance()->Focused(), nullptr)
        << "on the open board the arrows are the cursor's";
    // The cursor was never put away, so this arrow moves it on from (3, 2) instead of showing it
    // afresh.
    EXPECT_EQ(Cursor(), IntVector2(4, 2));
}

TEST_F(KeysTest, TabWalksTheButtonsBesideTheBoardAndEnterPressesOne) {
    Key(tt::Key::Right);
    ASSERT_TRUE(Game().CursorShown());
    Key(tt::Key::Tab);
    EXPECT_FALSE(Game().CursorShown()) << "one focus at a time";
    std::vector<std::string> vSeen;
    // Six rounds for four expected names leave room for other stops or for coming round again. The
    // order is not checked, and a round without a focus is passed over.
    for (int i = 0; i < 6; ++i) {
        if (const tt::Node* p = tt::KeyboardFocus::Instance()->Focused()) vSeen.push_back(p->Name());
        Key(tt::Key::Tab);
    }
    for (const char* sName : {"ButtonHint", "ButtonShuffle", "ButtonPause", "HelpButton"})
        EXPECT_NE(std::find(vSeen.begin(), vSeen.end(), sName), vSeen.end())
            << sName << " never took the focus";
    while (tt::KeyboardFocus::Instance()->Focused()->Name() != "ButtonPause")
        Key(tt::Key::Tab);
    Key(tt::Key::Confirm);
    EXPECT_EQ(Game().OpenCovers(), (std::vector<std::string>{"PausePanel"}));
}

TEST_F(KeysTest, EnterOnTheEndOfTheGamePlaysAgain) {
    Key(tt::Key::Right);  // the board cursor is in use when the game ends
    GameSceneTestAccess::Clock(Game()).m_fTimeLeft = 0.0f;
    tt::Node* pToMenu = m_pEngine->FindNode("ButtonGoToMenu");
    // Waits for the panel itself rather than a fixed time; 900 frames, or 15 seconds, is the limit
    // that keeps a panel that never opens from hanging the test.
    for (int i = 0; i < 900 && !Game().EndPanelShown(); ++i)
        Step();
    ASSERT_TRUE(Game().EndPanelShown());
    // Both ways out are on offer by now, so the next key shows which of them Enter takes. Unlike
    // on the pause panel, a single Confirm presses the button.
    ASSERT_TRUE(pToMenu->ActiveInHierarchy());
    Key(tt::Key::Confirm);
    EXPECT_EQ(SceneController::Instance()->DestinationSceneName(), SceneName::GAME_SCENE)
        << "Enter did not press RETRY";
    EXPECT_EQ(Game().FirstTile(), nullptr) << "Enter tapped the tile under the end panel";
}

TEST_F(KeysTest, TheHelpButtonIsCoveredOverTheEndOfTheGame) {
    tt::Node* pHelp = m_pEngine->FindNode("HelpButton");
    // Checked before the end as well, so that a failed press later means the button was covered
    // and not that it could never be reached.
    ASSERT_TRUE(m_pEngine->Reachable(pHelp));
    GameSceneTestAccess::Clock(Game()).m_fTimeLeft = 0.0f;
    for (int i = 0; i < 900 && !Game().EndPanelShown(); ++i)
        Step();
    ASSERT_TRUE(Game().EndPanelShown());
    EXPECT_FALSE(Press("HelpButton")) << "HOW TO PLAY opens over the results";
    EXPECT_LT(pHelp->Alpha(), 0.5f) << "the help button stays bright over the end panel";
    EXPECT_FALSE(m_pEngine->Reachable(m_pEngine->FindNode("ButtonSetting")))
        << "the settings open over the end panel";
}

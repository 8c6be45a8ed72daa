// Panels over the board: help, the Endless guide, the shop and the pause cover hold the
// game in PAUSE for as long as any of them is open.
#include "GameFixture.h"
#include "platform/ui/Widgets.h"
#include "progress/PlayerRole.h"
#include "shell/SceneController.h"
#include "shell/ShellFixture.h"

// Every test drives the same chain: start a game, deal a small board, open and close panels by
// named button or by calling the handler, then read the state, the list of open covers or the
// clock. The state tells whether play is held, and the clock shows that it really stands still.
// The board has to be dealt after the game starts, because it replaces the tiles of the running
// game. Closing one of two covers must leave the game held; only the last one gives play back.
class OverlaysTest : public GameFixture {
protected:
    using S = GameSceneController;
    // Each entry is column, row and kind. Taking the two 1s leaves four tiles, so the game returns
    // to play instead of ending on an empty board.
    void PlayOnePairBoard() { SetBoard({{2, 2, 1}, {3, 2, 1}, {6, 6, 4}, {7, 6, 4}, {9, 3, 5}, {11, 5, 5}}); }
    // The clock over p_fSeconds of frames: how much it lost.
    float ClockLostOver(float p_fSeconds) {
        // The clock counts down, so the earlier reading minus the later one is positive while time
        // runs and exactly zero while it is held.
        const float fBefore = Game().Clock().m_fTimeLeft;
        Wait(p_fSeconds);
        return fBefore - Game().Clock().m_fTimeLeft;
    }
};

TEST_F(OverlaysTest, HelpOpenedDuringTheConnectionLineHoldsThePlayWhenTheLineEnds) {
    StartGame(Constants::CLASSIC_MODE, 30);
    PlayOnePairBoard();
    ASSERT_TRUE(Tap(2, 2));
    ASSERT_TRUE(Tap(3, 2));
    ASSERT_EQ(Game().State(), S::SHOW_CONNECT);
    ASSERT_TRUE(Press("HelpButton"));
    EXPECT_EQ(Game().State(), S::SHOW_CONNECT) << "the line plays out under the board";
    // The line shows for 0.2 s, so 0.25 s takes the game past its end, where the pause that help
    // asked for takes effect in place of PLAYING.
    Wait(0.25f);
    EXPECT_EQ(Game().State(), S::PAUSE);
    EXPECT_FLOAT_EQ(ClockLostOver(2.0f), 0.0f);
    EXPECT_FALSE(Tap(6, 6)) << "the help board covers the tiles";
    ASSERT_TRUE(Press("ButtonCloseHelp"));
    EXPECT_EQ(Game().State(), S::PLAYING);
    // Half a second of play must cost nearly half a second; the lower bound of 0.4 leaves room for
    // whole frames.
    EXPECT_GT(ClockLostOver(0.5f), 0.4f);
}

TEST_F(OverlaysTest, TheGuideArrivingUnderThePauseCoverKeepsTheGamePausedAfterResume) {
    StartGame(Constants::ENDLESS_MODE);
    PlayOnePairBoard();
    Game().OnShowGuideEndless();  // due in 1 s
    ASSERT_TRUE(Press("ButtonPause"));
    ASSERT_EQ(Game().State(), S::PAUSE);
    Wait(1.1f);
    // The guide is listed first although it opened second, so the list is not in order of opening.
    // Its one second delay also ran out while the game was paused.
    ASSERT_EQ(Game().OpenCovers(), (std::vector<std::string>{"GuideEndless", "PausePanel"}));
    ASSERT_TRUE(Press("ButtonResume"));
    EXPECT_EQ(Game().State(), S::PAUSE) << "the guide still covers the board";
    EXPECT_FLOAT_EQ(ClockLostOver(2.0f), 0.0f);
    ASSERT_TRUE(Press("ButtonCloseGuide"));
    EXPECT_EQ(Game().State(), S::PLAYING);
    EXPECT_TRUE(Game().OpenCovers().empty());
}

TEST_F(OverlaysTest, HelpOverTheShopClosesBackToTheShopStillPausedAndTheHelpButtonIsOutOfReach) {
    m_oStore.SetInt(Config::HINT, 0);
    // The zero is stored first and the singletons are dropped after it, so that those made for
    // this game do not keep an older hint count.
    ResetAllSingletons();
    StartGame(Constants::CLASSIC_MODE, 30);
    PlayOnePairBoard();
    ASSERT_TRUE(Press("ButtonHint"));  // no hints: the shop
    ASSERT_EQ(Game().OpenCovers(), (std::vector<std::string>{"ShopPanel"}));
    // A failed press is the expected result here: the shop lies over the button.
    EXPECT_FALSE(Press("HelpButton")) << "the help button is reachable through the shop";
    // Help opened by code over the shop (as a second panel), then closed.
    Game().OnShowHelp(nullptr);
    ASSERT_EQ(Game().OpenCovers(), (std::vector<std::string>{"ShopPanel", "HelpBoard"}));
    ASSERT_TRUE(Press("ButtonCloseHelp"));
    EXPECT_EQ(Game().State(), S::PAUSE) << "the shop still covers the board";
    EXPECT_FLOAT_EQ(ClockLostOver(5.0f), 0.0f);
    ASSERT_TRUE(Press("ButtonCloseShop"));
    EXPECT_EQ(Game().State(), S::PLAYING);
    EXPECT_TRUE(Press("HelpButton")) << "the help button is back once the shop closed";
}

TEST_F(OverlaysTest, PanelsOpenedWhenTheGameWasNotPlayingNeverStartIt) {
    struct Case {
        const char* m_sWhat;
        S::STATE m_eState;
        // The same as the state before opening in each row, since a panel has to give back what it
        // found.
        S::STATE m_eAfterClose;
    } arCases[] = {
        {"playing", S::PLAYING, S::PLAYING},
        {"shuffling", S::SHUFFLING, S::SHUFFLING},
        {"over", S::END_GAME, S::END_GAME},
    };
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_sWhat);
        StartGame(Constants::CLASSIC_MODE, 30);
        PlayOnePairBoard();
        // The state is forced after the board is dealt, so that help opens in exactly this state.
        Game().SetState(c.m_eState);
        Game().OnShowHelp(nullptr);
        // Only PLAYING turns into PAUSE. A shuffle or a finished game keeps its state under the
        // panel, so closing has nothing to resume.
        EXPECT_EQ(Game().State(), c.m_eState == S::PLAYING ? S::PAUSE : c.m_eState);
        Game().OnHideHelp(nullptr);
        EXPECT_EQ(Game().State(), c.m_eAfterClose);
    }
}

TEST_F(OverlaysTest, EveryStateChangeIsLogged) {
    StartGame(Constants::CLASSIC_MODE, 30);
    PlayOnePairBoard();
    ASSERT_TRUE(Press("ButtonPause"));
    ASSERT_TRUE(Press("ButtonResume"));
    const std::vector<std::string>& v = Game().Transitions();
    // The size is asserted first because the index two from the end would wrap around on a shorter
    // list.
    ASSERT_GE(v.size(), 3u);
    EXPECT_EQ(v[v.size() - 2], "PLAYING>PAUSE");
    EXPECT_EQ(v.back(), "PAUSE>PLAYING");
    EXPECT_EQ(v.front(), "GENERATE>PLAYING");
}

TEST_F(OverlaysTest, OnePressOfAPanelButtonPlaysOneClick) {
    RecordingAudioOutput oAudio;
    // The output is set before the game starts, so the clicks of the whole game land in the
    // recorder. The counts below add up and are never reset.
    tt::SetAudioOutput(&oAudio);
    StartGame(Constants::CLASSIC_MODE, 30);
    PlayOnePairBoard();
    ASSERT_TRUE(Press("HelpButton"));
    EXPECT_EQ(oAudio.CountOf("click"), 1u);
    Step(30);
    ASSERT_TRUE(Press("ButtonCloseHelp"));
    EXPECT_EQ(oAudio.CountOf("click"), 2u);
    // Called by code, with no button behind it, the handler clicks by itself.
    Game().OnShowHelp(nullptr);
    EXPECT_EQ(oAudio.CountOf("click"), 3u);
    // The engine goes first, while the recorder it may still play to is alive; the recorder is a
    // local and dies at the end of the test.
    m_pEngine.reset();
    tt::SetAudioOutput(nullptr);
}

TEST_F(OverlaysTest, AGameStartedDirectlyHasWorkingSceneButtons) {
    StartGame(Constants::CLASSIC_MODE, 30);
    ASSERT_NE(SceneController::Instance(), nullptr) << "no scene controller for a game started directly";
    // The pair is the whole board, so taking it ends the game and brings up the end panel with its
    // menu button.
    SetBoard({{2, 2, 1}, {3, 2, 1}});
    ASSERT_TRUE(Tap(2, 2));
    ASSERT_TRUE(Tap(3, 2));
    Wait(5.0f);
    ASSERT_TRUE(Press("ButtonGoToMenu"));
    // The destination is read from the controller, so the test does not depend on the menu having
    // loaded.
    EXPECT_EQ(SceneController::Instance()->DestinationSceneName(), SceneName::MENU_SCENE);
}

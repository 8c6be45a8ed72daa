// Leaving the window (the player switches to another window, or minimises it) pauses a
// game in play; coming back does not resume it.
#include "GameFixture.h"

// Focus changes are sent through the engine and the game state is read back at once, with no frame
// between. One test follows a pause from losing the focus to the resume button; the other forces
// states where the pause must not start.
class FocusPauseTest : public GameFixture {};

TEST_F(FocusPauseTest, LosingTheFocusPausesPlayUnderTheCoverUntilTheResumeButton) {
    GameSceneController& oGame = StartGame(Constants::CLASSIC_MODE, 30);
    ASSERT_EQ(oGame.State(), GameSceneController::PLAYING);
    m_pEngine->SetApplicationFocus(false);
    EXPECT_EQ(oGame.State(), GameSceneController::PAUSE);
    EXPECT_TRUE(oGame.g_goPausePanel->ActiveSelf());
    // Read before the focus returns, so the 180 frames of Wait(3.0f) would show a clock that ran
    // on behind the panel.
    const float fLeft = oGame.Clock().m_fTimeLeft;

    m_pEngine->SetApplicationFocus(true);
    Wait(3.0f);
    EXPECT_EQ(oGame.State(), GameSceneController::PAUSE);
    EXPECT_FLOAT_EQ(oGame.Clock().m_fTimeLeft, fLeft);
    ASSERT_TRUE(Press("ButtonResume"));
    EXPECT_EQ(oGame.State(), GameSceneController::PLAYING);
}

TEST_F(FocusPauseTest, OutsidePlayLosingTheFocusChangesNothing) {
    GameSceneController& oGame = StartGame(Constants::CLASSIC_MODE, 30);
    for (auto eState : {GameSceneController::SHOW_CONNECT, GameSceneController::SHUFFLING,
                        GameSceneController::NEXT_QUEST, GameSceneController::END_GAME}) {
        // No frame is stepped in the loop, so a forced state cannot move on by itself and blur the
        // comparison.
        oGame.SetState(eState);
        m_pEngine->SetApplicationFocus(false);
        EXPECT_EQ(oGame.State(), eState);
        EXPECT_FALSE(oGame.g_goPausePanel->ActiveSelf());
        m_pEngine->SetApplicationFocus(true);
        EXPECT_EQ(oGame.State(), eState);
    }
}

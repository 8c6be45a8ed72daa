// The end of a game: MENU and, beside it, NEXT after a Classic win or RETRY after any other
// end; Enter plays on, Escape goes to the menu, and the advert (or the rate prompt) comes
// once, as the buttons show, whichever is pressed after it.
#include "GameFixture.h"
#include "ads/AdsController.h"
#include "platform/ui/Widgets.h"
#include "play/GameSceneTestAccess.h"
#include "progress/PlayerRole.h"
#include "shell/SceneController.h"
#include "shell/SceneKit.h"

// Plays short games to each kind of end and checks which buttons appear, where they and the keys
// lead, and when an advert is asked for. PlayTo starts a game, forces the end by changing its
// state or board, and steps until the menu button shows; the test then presses a button or key and
// reads the destination scene. Advert requests are counted over the life of the controller, so
// tests compare the count with one taken earlier.
class EndButtonsTest : public GameFixture {
protected:
    enum class End { Win, TimeOut, TimerComplete };
    bool Shows(const char* p_sName) {
        tt::Node* p = m_pEngine->FindNode(p_sName);
        // A button can be active itself under a hidden panel, so the whole chain of parents has to
        // be active for it to count as shown.
        return p != nullptr && p->ActiveInHierarchy();
    }
    // Plays a game of the mode to the given end and steps until its buttons show.
    void PlayTo(int32_t p_nMode, int32_t p_nLevel, End p_eEnd) {
        StartGame(p_nMode, p_nLevel);
        // With the quest set to the eighth, clearing one small board completes the run.
        if (p_eEnd == End::TimerComplete) GameSceneTestAccess::BoardState(Game()).m_CurrentQuest = 8;
        if (p_eEnd == End::TimeOut) {
            // With no time left, the following frames end the game as a loss.
            GameSceneTestAccess::Clock(Game()).m_fTimeLeft = 0.0f;
        } else {
            // Two tiles side by side are the whole board, so a single match clears it.
            SetBoard({{2, 2, 1}, {3, 2, 1}});
            ASSERT_TRUE(Tap(2, 2));
            ASSERT_TRUE(Tap(3, 2));
        }
        // The wait is capped at 900 frames, so buttons that fail to appear make the test fail
        // instead of hanging it.
        for (int i = 0; i < 900 && !Shows("ButtonGoToMenu"); ++i)
            Step();
        ASSERT_TRUE(Shows("ButtonGoToMenu"));
    }
    const std::string& Destination() { return SceneController::Instance()->DestinationSceneName(); }
    int32_t Adverts() { return AdsController::Instance()->ShowAdsRequests(); }
};

TEST_F(EndButtonsTest, AClassicWinOffersNextAndEveryOtherEndRetry) {
    struct Case {
        const char* m_sWhat;
        int32_t m_nMode;
        End m_eEnd;
        const char* m_sShown;
        int32_t m_nLevelAfter;  // the Classic level the new game plays
    } arCases[] = {
        {"a Classic win", Constants::CLASSIC_MODE, End::Win, "ButtonNext", 10},
        {"a Classic loss", Constants::CLASSIC_MODE, End::TimeOut, "ButtonRetry", 9},
        {"a Timer run out of time", Constants::TIME_MODE, End::TimeOut, "ButtonRetry", 9},
        {"a Timer run completed", Constants::TIME_MODE, End::TimerComplete, "ButtonRetry", 9},
        {"an Endless game", Constants::ENDLESS_MODE, End::TimeOut, "ButtonRetry", 9},
    };
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_sWhat);
        // Each case starts from stored level 9. Only a Classic win moves it, to 10; after the
        // other ends it is still 9.
        PlayTo(c.m_nMode, 9, c.m_eEnd);
        const bool bNext = std::string(c.m_sShown) == "ButtonNext";
        EXPECT_TRUE(Shows("ButtonGoToMenu"));
        EXPECT_EQ(Shows("ButtonNext"), bNext);
        EXPECT_EQ(Shows("ButtonRetry"), !bNext);
        ASSERT_TRUE(Press(c.m_sShown));
        EXPECT_EQ(Destination(), SceneName::GAME_SCENE);
        Step(120);  // the fade and the new game's first frames
        // Game() needs a live controller, so this stops the test if the new game did not load.
        ASSERT_NE(GameSceneController::Instance(), nullptr);
        EXPECT_EQ(Game().BoardState().m_GameMode, c.m_nMode);
        // The level is checked for Classic alone, since the other modes do not play by it.
        if (c.m_nMode == Constants::CLASSIC_MODE) {
            EXPECT_EQ(Game().BoardState().m_CurrentLevel, c.m_nLevelAfter);
        }
        EXPECT_NE(Game().State(), GameSceneController::END_GAME);
        EXPECT_FALSE(Shows("ButtonRetry"));
        EXPECT_FALSE(Shows("ButtonNext"));
    }
}

TEST_F(EndButtonsTest, EnterPlaysOnAndEscapeGoesToTheMenu) {
    struct Case {
        End m_eEnd;
        tt::Key m_eKey;
        const std::string& m_sScene;
        int32_t m_nStoredLevel;
    } arCases[] = {
        {End::Win, tt::Key::Confirm, SceneName::GAME_SCENE, 10},
        {End::TimeOut, tt::Key::Confirm, SceneName::GAME_SCENE, 9},
        {End::Win, tt::Key::Escape, SceneName::MENU_SCENE, 10},
        {End::TimeOut, tt::Key::Escape, SceneName::MENU_SCENE, 9},
    };
    for (const Case& c : arCases) {
        SCOPED_TRACE(std::string(tt::KeyName(c.m_eKey)) +
                     (c.m_eEnd == End::Win ? " after a win" : " after a loss"));
        PlayTo(Constants::CLASSIC_MODE, 9, c.m_eEnd);
        EXPECT_TRUE(m_pEngine->KeyDown(c.m_eKey));
        EXPECT_EQ(Destination(), c.m_sScene);
        // A win stores the next level even if the player leaves for the menu, so 10 is expected
        // after Escape as well; a loss keeps 9.
        EXPECT_EQ(m_oStore.GetInt(Config::CLASSIC_LEVEL), c.m_nStoredLevel);
    }
}

TEST_F(EndButtonsTest, TheAdvertComesOnceAsTheButtonsShowWhicheverIsPressed) {
    // From level 7 on a Classic game is followed by an advert.
    for (const char* sButton : {"ButtonNext", "ButtonGoToMenu"}) {
        SCOPED_TRACE(sButton);
        StartGame(Constants::CLASSIC_MODE, 9);
        // Taken anew on each pass, because requests from the pass before are still in the count.
        const int32_t nBefore = Adverts();
        SetBoard({{2, 2, 1}, {3, 2, 1}});
        ASSERT_TRUE(Tap(2, 2));
        ASSERT_TRUE(Tap(3, 2));
        // The check comes before each step, so the count is tested on every frame without the
        // panel. The first frame that shows it ends the loop, and the request must have been made
        // by then.
        while (!Game().EndPanelShown()) {
            EXPECT_EQ(Adverts(), nBefore) << "an advert before the buttons";
            Step();
        }
        EXPECT_EQ(Adverts(), nBefore + 1) << "no advert as the buttons show";
        ASSERT_TRUE(Press(sButton));
        // Runs well into the next scene, so that a request made late by the button or by the new
        // scene would be counted too.
        Step(120);
        EXPECT_EQ(Adverts(), nBefore + 1) << "the button asked for another advert";
    }
}

TEST_F(EndButtonsTest, TheRatePromptTakesTheAdvertsPlaceOnceAndNextWorksAfterIt) {
    // With 21 launches counted, the rate prompt is due at the end of this game.
    PlayerRole::Instance()->g_CountLaunch = 21;
    PlayTo(Constants::CLASSIC_MODE, 9, End::Win);
    // Read once the buttons show, so the comparison at the end covers closing the prompt, NEXT and
    // the start of the new game.
    const int32_t nAdverts = Adverts();
    EXPECT_TRUE(Shows("RateBoard"));
    // The prompt lies over the end buttons and takes the press, so it has to be closed before NEXT
    // can work.
    EXPECT_FALSE(Press("ButtonNext")) << "NEXT reached under the rate prompt";
    ASSERT_TRUE(Press("ButtonCloseRate"));
    ASSERT_TRUE(Press("ButtonNext"));
    Step(120);
    EXPECT_EQ(Game().BoardState().m_CurrentLevel, 10);
    EXPECT_EQ(Adverts(), nAdverts);
    EXPECT_FALSE(Shows("RateBoard"));
}

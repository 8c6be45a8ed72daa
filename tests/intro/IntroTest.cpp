/*
 * Runs the intro and menu scenes on an engine that is stepped by hand and checks the loading text,
 * the music, the cover and the moves from intro to menu to game. StartIntro loads the intro and
 * plays its first frame; the tests then step on by a number of frames or until the scene
 * controller reaches a given state, and read the results from the controller, the settings, the
 * store and the audio. The order of steps matters, because the menu refuses a tap that comes too
 * early.
 */
#include "intro/IntroSceneController.h"
#include "progress/PlayerRole.h"
#include "scenes/IntroScene.h"
#include "scenes/MenuScene.h"
#include "shell/ShellFixture.h"
#include "shell/Sounds.h"

// The real intro and menu, with a stand-in game scene.
class IntroFixture : public ShellFixture {
protected:
    // The base fixture goes first because the lines after it use the engine. The game scene is
    // added here so that a menu button has a scene to open.
    void SetUp() override {
        ShellFixture::SetUp();
        RegisterShellScenes(*m_pEngine);
        AddScene(SceneName::GAME_SCENE, 0, nullptr);
    }
    // Plays one frame with the default frame time, so a test that chooses its own frame time loads
    // the scene itself.
    void StartIntro() {
        m_pEngine->LoadScene(SceneName::INTRO_SCENE);
        Step();
    }
    // Gives an empty string when the controller or its label is missing, so a comparison with the
    // expected text fails instead of following a null pointer.
    std::string StatusText() const {
        const IntroSceneController* p = IntroSceneController::Instance();
        return p != nullptr && p->g_uiStatus ? p->g_uiStatus->Text() : "";
    }
};

TEST_F(IntroFixture, FirstFrameShowsLoadingRunsTheDailyCheckAndUncovers) {
    StartIntro();
    ASSERT_NE(IntroSceneController::Instance(), nullptr);
    EXPECT_EQ(StatusText(), "Loading ...");
    EXPECT_EQ(IntroSceneController::Instance()->State(), IntroSceneController::STATE::LOADING);
    EXPECT_TRUE(m_oStore.HasKey(PlayerRole::KEY_LAST_LOGIN));
    EXPECT_EQ(Controller().State(), SceneController::STATE::HIDING);
    EXPECT_EQ(Controller().RequestCount(), 0u);
    EXPECT_EQ(Settings().MusicClipName(), "");  // the music comes at the end of the second
}

class LoadingTextTest : public IntroFixture,
                        public ::testing::WithParamInterface<std::pair<int32_t, const char*>> {};

TEST_P(LoadingTextTest, FollowsTheStoredLanguage) {
    // The language has to be in the store before the scene starts, because the text is checked
    // right after the first frame.
    m_oStore.SetInt(Constants::LANGUAGE, GetParam().first);
    StartIntro();
    EXPECT_EQ(StatusText(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Languages, LoadingTextTest,
                         ::testing::Values(std::make_pair(0, "Loading ..."),
                                           std::make_pair(1, "Đang tải ...")));

// Whatever the frame time, the intro music starts in the frame that ends one second
// after the first frame began, and the menu is asked for in the next one, only once.
class IntroClockTest : public IntroFixture, public ::testing::WithParamInterface<int> {};

TEST_P(IntroClockTest, AsksForTheMenuExactlyOnceOneSecondAfterItsFirstFrame) {
    const int nFramesPerSecond = GetParam();
    const float fDelta = 1.0f / static_cast<float>(nFramesPerSecond);
    m_pEngine->LoadScene(SceneName::INTRO_SCENE);
    // Covers the frames of the first second except the last: at 10 frames per second it plays 9,
    // each 0.1 s long, and the state must still be LOADING after each.
    for (int nFrame = 1; nFrame < nFramesPerSecond; ++nFrame) {
        Step(1, fDelta);
        EXPECT_EQ(IntroSceneController::Instance()->State(), IntroSceneController::STATE::LOADING) << nFrame;
        EXPECT_EQ(Settings().MusicClipName(), "");
    }
    // This is frame number nFramesPerSecond, where the state must change. A sum of rounded floats
    // can land just under or over one second, so the different frame rates check that the change
    // comes neither a frame early nor a frame late.
    Step(1, fDelta);
    EXPECT_EQ(IntroSceneController::Instance()->State(), IntroSceneController::STATE::READY);
    EXPECT_EQ(IntroSceneController::Instance()->IntroTime(), 0.0f);
    EXPECT_EQ(Settings().MusicClipName(), "music_intro");
    EXPECT_EQ(Settings().MaxMusicVolume(), 1.0f);
    EXPECT_EQ(Controller().RequestCount(), 0u);
    Step(1, fDelta);  // this frame begins one second after the first one began
    EXPECT_EQ(Controller().RequestCount(), 1u);
    EXPECT_EQ(Controller().DestinationSceneName(), SceneName::MENU_SCENE);

    // The scene changes some frames after the request. The limit of 300 ends the loop if the menu
    // never comes, and the check after the loop then fails.
    for (int i = 0; i < 300 && m_pEngine->ActiveSceneName() == SceneName::INTRO_SCENE; ++i) {
        Step(1, fDelta);
        EXPECT_EQ(Controller().RequestCount(), 1u);
    }
    EXPECT_EQ(m_pEngine->ActiveSceneName(), SceneName::MENU_SCENE);
    Step(60, fDelta);
    EXPECT_EQ(Controller().RequestCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, IntroClockTest, ::testing::Values(60, 30, 10, 144));

TEST_F(IntroFixture, IntroMusicFadesOutAndTheMenuStartsItsOwn) {
    StartIntro();
    Step(61);
    ASSERT_EQ(Controller().State(), SceneController::STATE::SHOWING);
    Step(10);
    EXPECT_LT(Settings().MusicVolume(), 1.0f);
    EXPECT_EQ(Settings().MusicClipName(), "music_intro");
    // The frame limit keeps a scene change that never happens from looping forever; the music
    // check below then fails.
    while (m_pEngine->ActiveSceneName() != SceneName::MENU_SCENE && m_pEngine->FrameCount() < 300)
        Step();
    Step();
    EXPECT_EQ(Settings().MusicClipName(), "music_menu");
    EXPECT_EQ(Controller().State(), SceneController::STATE::HIDING);
}

TEST_F(IntroFixture, TheMenuFollowsAndItsClassicButtonOpensTheGame) {
    StartIntro();
    // The two waits follow the cover through the change: the menu is already the active scene at
    // WAITING, and the cover is clear at IDLE.
    ASSERT_GT(StepUntil(SceneController::STATE::WAITING, 200), 0);
    ASSERT_EQ(m_pEngine->ActiveSceneName(), SceneName::MENU_SCENE);
    ASSERT_GT(StepUntil(SceneController::STATE::IDLE, 200), 0);
    Step(40);  // the menu takes taps one second after it starts

    tt::Node* pPlay = m_pEngine->FindNode("ButtonPlayClassic");
    ASSERT_NE(pPlay, nullptr);
    ASSERT_TRUE(m_pEngine->Press(pPlay));
    EXPECT_EQ(m_oStore.GetInt(Config::GAME_MODE), Constants::CLASSIC_MODE);
    EXPECT_EQ(Controller().DestinationSceneName(), SceneName::GAME_SCENE);
    EXPECT_EQ(m_oAudio.CountOf("click"), 1u);  // the press feedback's click
    ASSERT_GT(StepUntil(SceneController::STATE::WAITING, 100), 0);
    EXPECT_EQ(m_pEngine->ActiveSceneName(), SceneName::GAME_SCENE);
    EXPECT_EQ(m_mLoads[SceneName::GAME_SCENE], 1);
}

TEST_F(IntroFixture, TheMenuTakesNoTapWhileItFadesIn) {
    StartIntro();
    ASSERT_GT(StepUntil(SceneController::STATE::WAITING, 200), 0);
    ASSERT_GT(StepUntil(SceneController::STATE::IDLE, 200), 0);  // the cover is clear
    // An IDLE controller is not enough for the menu to accept a tap: this press is refused and
    // adds no request, while the same press 40 frames later is taken.
    EXPECT_FALSE(m_pEngine->Press(m_pEngine->FindNode("ButtonPlayClassic")));
    EXPECT_EQ(Controller().RequestCount(), 1u);  // only the intro's
    Step(40);
    EXPECT_TRUE(m_pEngine->Press(m_pEngine->FindNode("ButtonPlayClassic")));
    EXPECT_EQ(Controller().RequestCount(), 2u);
}

struct MenuButtonCase {
    const char* m_sButton;
    int32_t m_nMode;
};

class MenuModes : public IntroFixture, public ::testing::WithParamInterface<MenuButtonCase> {};

TEST_P(MenuModes, EachButtonStoresItsModeAndOpensTheGame) {
    StartIntro();
    ASSERT_GT(StepUntil(SceneController::STATE::WAITING, 200), 0);
    ASSERT_GT(StepUntil(SceneController::STATE::IDLE, 200), 0);
    Step(40);
    ASSERT_TRUE(m_pEngine->Press(m_pEngine->FindNode(GetParam().m_sButton)));
    EXPECT_EQ(m_oStore.GetInt(Config::GAME_MODE), GetParam().m_nMode);
    EXPECT_EQ(Controller().DestinationSceneName(), SceneName::GAME_SCENE);
}

INSTANTIATE_TEST_SUITE_P(Modes, MenuModes,
                         ::testing::Values(MenuButtonCase{"ButtonPlayClassic", Constants::CLASSIC_MODE},
                                           MenuButtonCase{"ButtonPlayTimer", Constants::TIME_MODE},
                                           MenuButtonCase{"ButtonPlayEndless", Constants::ENDLESS_MODE}));

TEST_F(IntroFixture, IntroSceneHasItsCrossSceneRootAndAssets) {
    StartIntro();
    tt::Node* pRoot = m_pEngine->PersistentRoot()->FindChild("CrossSceneObjects");
    ASSERT_NE(pRoot, nullptr);
    // The cover is drawn above everything else under the root, and its first child is the
    // loading indicator.
    tt::Node* pController = pRoot->FindChild("SceneController");
    ASSERT_NE(pController, nullptr);
    tt::Node* pFade = Controller().g_oFade->GetNode();
    EXPECT_EQ(pFade->Size(), (tt::Vec2{1280, 720}));
    ASSERT_NE(pFade->Child(0), nullptr);
    EXPECT_EQ(pFade->Child(0)->Name(), "LoadingIndicator");
    EXPECT_EQ(Settings().GetNode()->ChildCount(), 0u);  // sounds only go under it
    EXPECT_NE(m_pEngine->SceneRoot()->FindChild("Background"), nullptr);
    Step(15);  // the intro music is made while the loading text shows
    ASSERT_NE(IntroSceneController::Instance()->g_acIntroMusic, nullptr);
    EXPECT_EQ(IntroSceneController::Instance()->g_acIntroMusic->m_sName, "music_intro");
    int nSwallowers = 0;  // only the cover takes taps over the whole screen
    // Adds 1 for a node that has the component and 0 for one that has not, so a second such group
    // elsewhere in the tree gives 2 and fails.
    m_pEngine->ForEachNode([&](tt::Node& n) { nSwallowers += n.GetComponent<tt::FadingGroup>() != nullptr; });
    EXPECT_EQ(nSwallowers, 1);
}

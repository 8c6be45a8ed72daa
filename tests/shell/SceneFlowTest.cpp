#include "shell/CrossSceneObjects.h"
#include "shell/ShellFixture.h"

using STATE = SceneController::STATE;

TEST_F(ShellFixture, ShellStartsClearButSwallowingTouches) {
    StartShell();
    EXPECT_EQ(Controller().State(), STATE::IDLE);
    EXPECT_FLOAT_EQ(Controller().FadeAlpha(), 0.0f);
    EXPECT_TRUE(Controller().g_oFade->BlocksInput());
    EXPECT_FALSE(Controller().LoadingIndicatorShown());
    EXPECT_EQ(m_pEngine->TargetFrameRate(), 60);
    EXPECT_TRUE(m_pEngine->RunInBackground());
    // The shell lives on across scene loads.
    EXPECT_EQ(CrossSceneObjects::Instance()->GetNode()->Parent(), m_pEngine->PersistentRoot());
}

// The cover darkens 0.04 a frame; the destination is loaded in the very frame the cover
// becomes opaque, when the music has fallen silent. With the music's full level below 1
// the music follows full level x (1 - opacity).
class FadeOutTest : public ShellFixture, public ::testing::WithParamInterface<float> {};

TEST_P(FadeOutTest, CoverDarkensStepByStepAndLoadsWhenOpaque) {
    const float fMaxVolume = GetParam();
    StartShell();
    Settings().PlayMusic(TestClip("old_music", 8.0f), fMaxVolume);
    Controller().GotoScene("Next");

    float fPrevious = 0.0f;
    int nFrames = 0;
    while (m_pEngine->ActiveSceneName() == "Start" && nFrames < 100) {
        Step();
        ++nFrames;
        const float fAlpha = Controller().FadeAlpha();
        if (m_pEngine->ActiveSceneName() == "Start") {
            ASSERT_LT(fAlpha, 1.0f) << "opaque in frame " << nFrames << " but nothing loaded";
            EXPECT_EQ(Controller().State(), STATE::SHOWING);
        }
        EXPECT_NEAR(fAlpha - fPrevious, 0.04f, 1e-4f) << "frame " << nFrames;
        EXPECT_NEAR(Settings().MusicVolume(), fMaxVolume * (1.0f - fAlpha), 1e-5f) << "frame " << nFrames;
        fPrevious = fAlpha;
    }
    EXPECT_EQ(m_pEngine->ActiveSceneName(), "Next");
    EXPECT_EQ(m_mLoads["Next"], 1);
    EXPECT_EQ(Controller().FadeAlpha(), 1.0f);
    EXPECT_EQ(Settings().MusicVolume(), 0.0f);
    EXPECT_EQ(Controller().State(), STATE::WAITING);
    EXPECT_GE(nFrames, 25);
    EXPECT_LE(nFrames, 26);
}

INSTANTIATE_TEST_SUITE_P(MusicLevels, FadeOutTest, ::testing::Values(1.0f, 0.5f));

TEST_F(ShellFixture, NextSceneMusicRisesAsTheCoverClears) {
    StartShell();
    Controller().GotoScene("Next");
    ASSERT_GT(StepUntil(STATE::WAITING), 0);
    // "Next" starts its music on its first frame, at full level, and uncovers.
    Step();
    EXPECT_EQ(Settings().MusicClipName(), "next_music");
    EXPECT_EQ(Settings().MaxMusicVolume(), 1.0f);
    EXPECT_EQ(Controller().State(), STATE::HIDING);
    float fPrevious = 1.0f;
    int nFrames = 1;
    while (Controller().State() == STATE::HIDING && nFrames < 100) {
        const float fAlpha = Controller().FadeAlpha();
        EXPECT_NEAR(fPrevious - fAlpha, 0.04f, 1e-4f);
        EXPECT_NEAR(Settings().MusicVolume(), 1.0f - fAlpha, 1e-5f);
        EXPECT_TRUE(Controller().g_oFade->BlocksInput());
        fPrevious = fAlpha;
        Step();
        ++nFrames;
    }
    EXPECT_EQ(Controller().State(), STATE::IDLE);
    EXPECT_EQ(Controller().FadeAlpha(), 0.0f);
    EXPECT_EQ(Settings().MusicVolume(), 1.0f);
    EXPECT_FALSE(Controller().g_oFade->BlocksInput());
    EXPECT_GE(nFrames, 25);
    EXPECT_LE(nFrames, 26);
}

TEST_F(ShellFixture, HideFadeOnAClearCoverChangesNothing) {
    StartShell();
    Controller().HideFade();
    Step(5);
    EXPECT_EQ(Controller().State(), STATE::HIDING);
    EXPECT_EQ(Controller().FadeAlpha(), 0.0f);
    EXPECT_TRUE(Controller().g_oFade->BlocksInput());  // touches stay blocked until a move ends
}

// How long the new scene takes to uncover decides whether the loading indicator shows.
struct IndicatorCase {
    const char* m_sScene;
    int m_nFramesOpaque;  // frames after the load frame with the indicator hidden (-1: all)
};

class LoadingIndicatorTest : public ShellFixture, public ::testing::WithParamInterface<IndicatorCase> {};

TEST_P(LoadingIndicatorTest, ShowsOnlyWhenTheNextSceneIsSlow) {
    const IndicatorCase oCase = GetParam();
    StartShell();
    Controller().GotoScene(oCase.m_sScene);
    ASSERT_GT(StepUntil(STATE::WAITING), 0);
    int nShownAt = -1;
    for (int nFrame = 1; nFrame <= 40; ++nFrame) {
        const STATE eBefore = Controller().State();
        Step();
        if (Controller().LoadingIndicatorShown() && nShownAt < 0) nShownAt = nFrame;
        if (Controller().State() == STATE::HIDING) {
            EXPECT_FALSE(Controller().LoadingIndicatorShown()) << "frame " << nFrame;
        }
        if (eBefore == STATE::WAITING && Controller().State() == STATE::IDLE) {
            EXPECT_EQ(Controller().FadeAlpha(), 1.0f);  // the cover stays opaque
        }
    }
    if (oCase.m_nFramesOpaque < 0) {
        EXPECT_EQ(nShownAt, -1);
    } else {
        EXPECT_EQ(nShownAt, oCase.m_nFramesOpaque + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, LoadingIndicatorTest,
                         ::testing::Values(IndicatorCase{"Next", -1},  // uncovers on its first frame
                                           IndicatorCase{"Slow", 7},   // shown on the 8th waiting frame
                                           IndicatorCase{"Late", 7}),  // ... and hidden once it uncovers
                         [](const auto& info) { return std::string(info.param.m_sScene); });

TEST_F(ShellFixture, SlowSceneKeepsTheIndicatorUntilItUncovers) {
    StartShell();
    Controller().GotoScene("Late");
    ASSERT_GT(StepUntil(STATE::WAITING), 0);
    Step(8);
    EXPECT_TRUE(Controller().LoadingIndicatorShown());
    EXPECT_EQ(Controller().State(), STATE::IDLE);
    Step(12);
    EXPECT_TRUE(Controller().LoadingIndicatorShown());
    Step();  // "Late" asks to uncover in this frame: the first hiding frame hides it
    EXPECT_EQ(Controller().State(), STATE::HIDING);
    EXPECT_FALSE(Controller().LoadingIndicatorShown());
    EXPECT_NEAR(Controller().FadeAlpha(), 0.96f, 1e-5f);
}

TEST_F(ShellFixture, GotoSceneWhileClearingReversesFromTheCurrentOpacity) {
    StartShell();
    Controller().GotoScene("Next");
    ASSERT_GT(StepUntil(STATE::WAITING), 0);
    Step(6);  // the first frame uncovers, then five more hiding steps
    ASSERT_EQ(Controller().State(), STATE::HIDING);
    const float fAlpha = Controller().FadeAlpha();
    EXPECT_NEAR(fAlpha, 1.0f - 6 * 0.04f, 1e-4f);
    Controller().GotoScene("Slow");
    Step();
    EXPECT_EQ(Controller().State(), STATE::SHOWING);
    EXPECT_NEAR(Controller().FadeAlpha(), fAlpha + 0.04f, 1e-5f);
    EXPECT_EQ(StepUntil(STATE::WAITING), 5);  // 0.80 .. 1.00
    EXPECT_EQ(m_pEngine->ActiveSceneName(), "Slow");
}

// A request that arrives while the cover is opaque and the next scene has not uncovered
// yet (still waiting, or idle with the indicator shown) still loads its destination.
class OpaqueRequestTest : public ShellFixture, public ::testing::WithParamInterface<int> {};

TEST_P(OpaqueRequestTest, LoadsEvenThoughTheCoverHasNothingToRaise) {
    StartShell();
    Controller().GotoScene("Slow");
    ASSERT_GT(StepUntil(STATE::WAITING), 0);
    Step(GetParam());
    ASSERT_EQ(Controller().FadeAlpha(), 1.0f);
    Settings().PlayMusic(TestClip("slow_music", 3.0f), 1.0f);  // the slow scene's music
    Controller().GotoScene("Next");
    Step();
    EXPECT_EQ(m_pEngine->ActiveSceneName(), "Next");
    EXPECT_EQ(m_mLoads["Next"], 1);
    EXPECT_EQ(Controller().State(), STATE::WAITING);
    EXPECT_EQ(Settings().MusicVolume(), 0.0f);  // silent at the load, as in a normal move
    // And the move finishes as usual.
    EXPECT_GT(StepUntil(STATE::IDLE), 0);
    EXPECT_EQ(Controller().FadeAlpha(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(FramesAfterLoad, OpaqueRequestTest, ::testing::Values(0, 3, 20));

TEST_F(ShellFixture, UnknownDestinationUncoversTheCurrentScene) {
    StartShell();
    Controller().GotoScene("NoSuchScene");
    EXPECT_GT(StepUntil(STATE::HIDING, 40), 0);
    EXPECT_EQ(m_pEngine->ActiveSceneName(), "Start");
    EXPECT_GT(StepUntil(STATE::IDLE), 0);
    EXPECT_EQ(Controller().FadeAlpha(), 0.0f);
}

TEST_F(ShellFixture, SceneChangeClosesTheSettingsPanel) {
    StartShell();
    Settings().ShowMiniSettingPanel();
    Step(20);
    ASSERT_EQ(Settings().Scale(), 1.0f);
    Controller().GotoScene("Next");
    EXPECT_EQ(Settings().State(), SettingManager::STATE::HIDING);
    Step(20);
    EXPECT_EQ(Settings().Scale(), 0.0f);
    EXPECT_TRUE(Settings().g_goButtonSetting->ActiveSelf());
    EXPECT_FALSE(Settings().g_goButtonCloseSetting->ActiveSelf());
}

TEST_F(ShellFixture, SecondCrossSceneRootDestroysItselfAndItsSubtree) {
    StartShell();
    SceneController* pController = SceneController::Instance();
    SettingManager* pSettings = SettingManager::Instance();
    CrossSceneObjects* pRoot = CrossSceneObjects::Instance();
    m_pEngine->RegisterScene("Again", [](tt::Node& r) { BuildCrossSceneObjects(r); });
    m_pEngine->LoadScene("Again");

    // The second root is switched off at once: none of its objects runs or takes over.
    tt::Node* pSecond = m_pEngine->SceneRoot()->FindChild("CrossSceneObjects");
    ASSERT_NE(pSecond, nullptr);
    EXPECT_FALSE(pSecond->ActiveSelf());
    EXPECT_TRUE(pSecond->GetComponent<CrossSceneObjects>()->IsDuplicate());
    tt::Handle<tt::Node> hSecond(pSecond);
    tt::Handle<tt::Node> hSecondFade(pSecond->FindDescendant("Fade"));
    tt::Handle<tt::Node> hSecondSettings(pSecond->FindChild("SettingManager"));
    EXPECT_EQ(SceneController::Instance(), pController);
    EXPECT_EQ(SettingManager::Instance(), pSettings);
    EXPECT_EQ(CrossSceneObjects::Instance(), pRoot);

    Step();
    EXPECT_FALSE(hSecond);
    EXPECT_FALSE(hSecondFade);
    EXPECT_FALSE(hSecondSettings);
    EXPECT_EQ(SceneController::Instance(), pController);
    EXPECT_EQ(SettingManager::Instance(), pSettings);
    int nRoots = 0;
    m_pEngine->ForEachNode(
        [&](tt::Node& n) { nRoots += n.GetComponent<CrossSceneObjects>() != nullptr ? 1 : 0; });
    EXPECT_EQ(nRoots, 1);
    // The first root still moves between scenes.
    Controller().GotoScene("Next");
    EXPECT_GT(StepUntil(STATE::WAITING), 0);
    EXPECT_EQ(m_pEngine->ActiveSceneName(), "Next");
}

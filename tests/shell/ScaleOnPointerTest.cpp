/*
 * Exercises the press feedback of a button: the scale moves 0.01 a frame between 1 and 0.95, and
 * clips play on press and release. Most tests call the pointer handlers directly and then step
 * frames, since the handlers only start the animation and the steps carry it out. Sounds go
 * through the settings object, so its sound switch and the voices recorded in m_oAudio show what
 * was heard. The tap test goes through the engine's hit test instead, where the fade cover can get
 * in the way.
 */
#include "platform/ui/Widgets.h"
#include "shell/ScaleOnPointer.h"
#include "shell/ShellFixture.h"

using PRESS = ScaleOnPointer::STATE;

// A button with press feedback in the "Start" scene, with the shell around it.
class PressFixture : public ShellFixture {
protected:
    // The shell must run before the button is built, because the sounds need its settings object.
    // The clips are set before the button's first frame.
    void SetUp() override {
        ShellFixture::SetUp();
        StartShell();
        tt::Node* pNode = m_pEngine->SceneRoot()->CreateChild("Button");
        pNode->SetSize({200, 80});
        pNode->AddComponent<tt::Button>()->SetOnClick([this](tt::Node*) { ++m_nClicks; });
        m_pPress = pNode->AddComponent<ScaleOnPointer>();
        m_pPress->g_acSoundOnScaleDown = m_pDown;
        m_pPress->g_acSoundOnScaleUp = m_pUp;
        m_hButton = pNode;
        Step();  // its first frame
    }
    // Sound objects are children of the settings node, so its child count tells how many are still
    // alive.
    size_t SoundCount() const { return Settings().GetNode()->ChildCount(); }
    SettingManager& Settings() const { return *SettingManager::Instance(); }

    // 0.2 s is 12 frames at 60 a second; the waits in the sound tests are chosen around that
    // length.
    tt::ClipRef m_pDown = TestClip("press", 0.2f);
    tt::ClipRef m_pUp = TestClip("release", 0.2f);
    ScaleOnPointer* m_pPress = nullptr;
    tt::Handle<tt::Node> m_hButton;
    int m_nClicks = 0;
};

TEST_F(PressFixture, ShrinksByStepsToNinetyFivePercentAndGrowsBack) {
    EXPECT_EQ(m_pPress->State(), PRESS::IDLE);
    m_pPress->OnPointerDown();
    const std::vector<float> vDown = {0.99f, 0.98f, 0.97f, 0.96f};
    for (float f : vDown) {
        Step();
        EXPECT_NEAR(m_pPress->CurrentScale(), f, 1e-5f);
        EXPECT_EQ(m_pPress->State(), PRESS::DOWING);
        EXPECT_NEAR(m_hButton->Scale().x, f, 1e-5f);
    }
    // 0.95 lands a hair above or below in floats: one or two more frames end it exactly.
    Step(2);
    EXPECT_EQ(m_pPress->CurrentScale(), 0.95f);
    EXPECT_EQ(m_hButton->Scale(), (tt::Vec3{0.95f, 0.95f, 0.95f}));
    EXPECT_EQ(m_pPress->State(), PRESS::IDLE);

    m_pPress->OnPointerUp();
    Step();
    EXPECT_NEAR(m_pPress->CurrentScale(), 0.96f, 1e-5f);
    // Four more frames cover the way from 0.96 to 1; the other two absorb float rounding before
    // the exact comparison.
    Step(6);
    EXPECT_EQ(m_pPress->CurrentScale(), 1.0f);
    EXPECT_EQ(m_hButton->Scale(), (tt::Vec3{1, 1, 1}));
    EXPECT_EQ(m_pPress->State(), PRESS::IDLE);
}

class QuickTapTest : public PressFixture, public ::testing::WithParamInterface<int> {};

TEST_P(QuickTapTest, GrowsBackToExactlyOne) {
    m_pPress->OnPointerDown();
    Step(GetParam());
    EXPECT_NEAR(m_pPress->CurrentScale(), 1.0f - 0.01f * static_cast<float>(GetParam()), 1e-5f);
    m_pPress->OnPointerUp();
    // At most two steps were taken down, so 0.98 is back at 1 after two frames and the other two
    // must not overshoot. With 0 frames held there is nothing to grow at all.
    Step(4);
    EXPECT_EQ(m_pPress->CurrentScale(), 1.0f);
    EXPECT_EQ(m_hButton->Scale(), (tt::Vec3{1, 1, 1}));
    Step(10);  // and it stays there
    EXPECT_EQ(m_hButton->Scale(), (tt::Vec3{1, 1, 1}));
}

INSTANTIATE_TEST_SUITE_P(FramesHeld, QuickTapTest, ::testing::Values(0, 1, 2));

TEST_F(PressFixture, ATapThroughTheHitTestDrivesFeedbackAndClick) {
    ASSERT_FALSE(m_pEngine->Press(m_hButton.Get()));              // the start-up cover swallows it
    SceneController::Instance()->g_oFade->SetBlocksInput(false);  // as once the first move is over
    // Press and release both happen inside this one call with no frame between them, which is why
    // the release finds the press sound still playing and the state is already UPPING.
    ASSERT_TRUE(m_pEngine->Press(m_hButton.Get()));
    EXPECT_EQ(m_nClicks, 1);
    EXPECT_EQ(m_oAudio.CountOf("press"), 1u);
    EXPECT_EQ(m_oAudio.CountOf("release"), 0u);  // the press sound is still playing
    EXPECT_EQ(m_pPress->State(), PRESS::UPPING);
}

TEST_F(PressFixture, ReleaseSoundIsSkippedWhileThePressSoundPlays) {
    m_pPress->OnPointerDown();
    EXPECT_EQ(m_oAudio.CountOf("press"), 1u);
    ASSERT_NE(m_pPress->SoundScaleDown(), nullptr);
    Step(3);
    m_pPress->OnPointerUp();  // 0.05 s later: the 0.2 s press sound still plays
    EXPECT_EQ(m_oAudio.CountOf("release"), 0u);

    // A new press is not held back by the earlier press sound: it starts a second one, and the
    // next release is judged against that.
    m_pPress->OnPointerDown();
    EXPECT_EQ(m_oAudio.CountOf("press"), 2u);
    // 20 frames are 0.33 s, well past the 0.2 s clip.
    Step(20);  // the press sound is over and its object gone
    EXPECT_EQ(m_pPress->SoundScaleDown(), nullptr);
    m_pPress->OnPointerUp();
    EXPECT_EQ(m_oAudio.CountOf("release"), 1u);
}

TEST_F(PressFixture, WithoutAPressClipEveryReleasePlaysItsSound) {
    // Only a press sound holds back the release sound. The releases here are two frames apart, so
    // they overlap one another and still each one plays.
    m_pPress->g_acSoundOnScaleDown = nullptr;
    for (int i = 1; i <= 3; ++i) {
        m_pPress->OnPointerDown();
        Step();
        m_pPress->OnPointerUp();
        Step();
        EXPECT_EQ(m_oAudio.CountOf("release"), static_cast<size_t>(i));
    }
    EXPECT_EQ(m_oAudio.CountOf("press"), 0u);
}

TEST_F(PressFixture, WithSoundOffNoSoundsAndTheSameAnimation) {
    // TurnSound flips the switch, so this first call turns sound off and the second one below
    // turns it on again.
    Settings().TurnSound();
    std::vector<float> vScales;
    m_pPress->OnPointerDown();
    // Eight frames are enough to settle at either end, so both the movement and the rest after it
    // are recorded.
    for (int i = 0; i < 8; ++i) {
        Step();
        vScales.push_back(m_pPress->CurrentScale());
    }
    m_pPress->OnPointerUp();
    for (int i = 0; i < 8; ++i) {
        Step();
        vScales.push_back(m_pPress->CurrentScale());
    }
    EXPECT_TRUE(m_oAudio.m_vVoices.empty());
    EXPECT_EQ(SoundCount(), 0u);

    // The same press with sound on gives the same scales.
    Settings().TurnSound();
    std::vector<float> vWithSound;
    m_pPress->OnPointerDown();
    for (int i = 0; i < 8; ++i) {
        Step();
        vWithSound.push_back(m_pPress->CurrentScale());
    }
    m_pPress->OnPointerUp();
    for (int i = 0; i < 8; ++i) {
        Step();
        vWithSound.push_back(m_pPress->CurrentScale());
    }
    // Exact equality of floats works because the first run ends at exactly 1, so both runs start
    // from the same value and take the same steps.
    EXPECT_EQ(vScales, vWithSound);
    EXPECT_EQ(m_oAudio.CountOf("press"), 1u);
}

TEST_F(PressFixture, ReactivatingRestoresFullSize) {
    m_pPress->OnPointerDown();
    Step(3);
    // The scale is 0.97 here. Switching the node off and on drops the half-finished press and puts
    // the size back to 1 at once, without frames of growing.
    m_hButton->SetActive(false);
    m_hButton->SetActive(true);
    EXPECT_EQ(m_pPress->State(), PRESS::UPPING);
    EXPECT_EQ(m_pPress->CurrentScale(), 1.0f);
    Step(3);
    EXPECT_EQ(m_pPress->State(), PRESS::UPPING);  // nothing to grow: it waits for a press
    EXPECT_EQ(m_hButton->Scale(), (tt::Vec3{1, 1, 1}));
}

TEST_F(PressFixture, KeepsEntriesTheDispatcherAlreadyHad) {
    tt::Node* pNode = m_pEngine->SceneRoot()->CreateChild("Other");
    pNode->SetSize({50, 50});
    auto* pEvents = pNode->AddComponent<tt::PointerEvents>();
    int nDowns = 0;
    // Added before the press component, so this entry would be lost if the component replaced the
    // dispatcher or its list.
    pEvents->AddDown([&nDowns]() { ++nDowns; });
    auto* pPress = pNode->AddComponent<ScaleOnPointer>();
    Step();
    EXPECT_EQ(pNode->GetComponent<tt::PointerEvents>(), pEvents);  // no second dispatcher
    pEvents->OnPointerDown();
    EXPECT_EQ(nDowns, 1);
    EXPECT_EQ(pPress->State(), PRESS::DOWING);
}

TEST_F(PressFixture, ScalesTheGivenObjectInsteadOfItself) {
    tt::Node* pNode = m_pEngine->SceneRoot()->CreateChild("Holder");
    tt::Node* pTarget = pNode->CreateChild("Target");
    auto* pPress = pNode->AddComponent<ScaleOnPointer>();
    // Set before the component's first frame; two steps after the press the target is at 0.98
    // while the holder keeps its own scale.
    pPress->g_tfScaleObject = pTarget;
    Step();
    pPress->OnPointerDown();
    Step(2);
    EXPECT_NEAR(pTarget->Scale().x, 0.98f, 1e-5f);
    EXPECT_EQ(pNode->Scale(), (tt::Vec3{1, 1, 1}));
}

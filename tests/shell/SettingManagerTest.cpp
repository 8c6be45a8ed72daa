/*
 * Drives the settings object through a running shell: the stored music and sound switches, the
 * looping music player, one-shot sound objects and the panel that opens and closes. Switches are
 * kept in m_oStore, and what reaches the device is recorded as voices in m_oAudio, so a test can
 * compare the stored value, the player and the voice. Time moves only with Step, 1/60 s a frame,
 * which makes clip lengths and panel speed countable in frames. Values that the shell should find
 * at start-up are stored before StartShell.
 */
#include "shell/ShellFixture.h"

using PANEL = SettingManager::STATE;

TEST_F(ShellFixture, FreshInstallHasMusicAndSoundOnWithMarksHidden) {
    StartShell();
    EXPECT_TRUE(Settings().IsMusicOn());
    EXPECT_TRUE(Settings().IsSoundOn());
    EXPECT_FALSE(Settings().g_goNoMusic->ActiveSelf());
    EXPECT_FALSE(Settings().g_goNoSound->ActiveSelf());
    EXPECT_EQ(Settings().Scale(), 0.0f);
    EXPECT_EQ(Settings().g_tfMiniSettingPanel->Scale(), (tt::Vec3{0, 0, 0}));
    // The music player: a looping player named "Music", beside the settings object.
    tt::Node* pMusic = Settings().MusicNode();
    ASSERT_NE(pMusic, nullptr);
    EXPECT_EQ(pMusic->Name(), "Music");
    // Being a sibling and not a child keeps the music apart from the sound objects, which are
    // children of the settings node.
    EXPECT_EQ(pMusic->Parent(), Settings().GetNode()->Parent());
    EXPECT_TRUE(Settings().MusicPlayer()->Loop());
    EXPECT_FALSE(Settings().MusicMuted());
    EXPECT_FALSE(m_oStore.HasKey(Constants::MUSIC));  // reading writes nothing
}

// An empty m_nStored means that the key is not in the store, which counts as on; a stored value
// counts as on only when it is 1.
struct SwitchCase {
    std::optional<int32_t> m_nStored;
    bool m_bOn;
};

class StoredSwitchTest : public ShellFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(StoredSwitchTest, OnlyOneMeansOn) {
    const SwitchCase oCase = GetParam();
    // Written before the shell starts, so that the marks and the mute are already right without
    // any switch being turned.
    if (oCase.m_nStored) {
        m_oStore.SetInt(Constants::MUSIC, *oCase.m_nStored);
        m_oStore.SetInt(Constants::SOUND, *oCase.m_nStored);
    }
    StartShell();
    EXPECT_EQ(Settings().IsMusicOn(), oCase.m_bOn);
    EXPECT_EQ(Settings().IsSoundOn(), oCase.m_bOn);
    EXPECT_EQ(Settings().g_goNoMusic->ActiveSelf(), !oCase.m_bOn);
    EXPECT_EQ(Settings().g_goNoSound->ActiveSelf(), !oCase.m_bOn);
    EXPECT_EQ(Settings().MusicMuted(), !oCase.m_bOn);
    // PlaySound gives back an empty handle when the sound switch is off, so the handle itself
    // tells whether a sound was made.
    const tt::Handle<tt::Node> hSound = Settings().PlaySound(TestClip("s", 0.5f));
    EXPECT_EQ(static_cast<bool>(hSound), oCase.m_bOn);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredSwitchTest,
                         ::testing::Values(SwitchCase{std::nullopt, true}, SwitchCase{1, true},
                                           SwitchCase{0, false}, SwitchCase{2, false},
                                           SwitchCase{-1, false}));

TEST_F(ShellFixture, TurnMusicMutesAtOnceAndRestartsTheClipWhenBackOn) {
    StartShell();
    Settings().PlayMusic(TestClip("theme", 10.0f), 1.0f);
    // 120 frames are 2 s, so a later time of 0 can only come from a restart.
    Step(120);
    ASSERT_NEAR(Settings().MusicPlayer()->Time(), 2.0f, 1e-3f);

    Settings().TurnMusic();
    EXPECT_FALSE(Settings().IsMusicOn());
    // The fallback of -9 is neither 0 nor 1, so a key that was never written cannot pass for a
    // stored switch.
    EXPECT_EQ(m_oStore.GetInt(Constants::MUSIC, -9), 0);
    EXPECT_TRUE(Settings().MusicMuted());
    EXPECT_TRUE(m_oAudio.m_vVoices.back().m_bMute);      // the device voice too
    EXPECT_TRUE(Settings().MusicPlayer()->IsPlaying());  // plays on, silently
    EXPECT_TRUE(Settings().g_goNoMusic->ActiveSelf());
    EXPECT_FALSE(Settings().g_goNoSound->ActiveSelf());
    Step(60);

    // Turning music back on starts the clip again as a new device voice, so the count for the clip
    // goes up by one and the last voice is the unmuted one.
    const size_t nPlays = m_oAudio.CountOf("theme");
    Settings().TurnMusic();
    EXPECT_TRUE(Settings().IsMusicOn());
    EXPECT_EQ(m_oStore.GetInt(Constants::MUSIC, -9), 1);
    EXPECT_FALSE(Settings().MusicMuted());
    EXPECT_EQ(Settings().MusicPlayer()->Time(), 0.0f);  // from its beginning
    EXPECT_EQ(m_oAudio.CountOf("theme"), nPlays + 1);
    EXPECT_FALSE(m_oAudio.m_vVoices.back().m_bMute);
    EXPECT_FALSE(Settings().g_goNoMusic->ActiveSelf());
}

TEST_F(ShellFixture, PlayMusicWithMusicOffPlaysSilentlyAtTheGivenLevel) {
    m_oStore.SetInt(Constants::MUSIC, 0);
    StartShell();
    Settings().PlayMusic(TestClip("theme", 10.0f), 0.7f);
    EXPECT_TRUE(Settings().MusicPlayer()->IsPlaying());
    EXPECT_TRUE(Settings().MusicMuted());
    EXPECT_FLOAT_EQ(Settings().MusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(Settings().MaxMusicVolume(), 0.7f);
    // The volume is a fraction of the clip's full level, not an absolute value: 0.5 x 0.7 = 0.35.
    // Fades rely on this to stay in proportion for quieter music.
    Settings().SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(Settings().MusicVolume(), 0.35f);
    // A new clip resets the full level.
    Settings().PlayMusic(TestClip("other", 10.0f), 1.0f);
    EXPECT_EQ(Settings().MusicClipName(), "other");
    EXPECT_FLOAT_EQ(Settings().MusicVolume(), 1.0f);
    EXPECT_TRUE(m_oAudio.m_vVoices[0].m_bStopped);  // the old clip was stopped
    Settings().StopMusic();
    EXPECT_FALSE(Settings().MusicPlayer()->IsPlaying());
}

TEST_F(ShellFixture, TurnSoundStoresTheSwitchAndStopsNewSoundsOnly) {
    StartShell();
    // 2 s is long enough for this sound to outlast both switch changes, as no frame is stepped
    // here.
    const tt::Handle<tt::Node> hPlaying = Settings().PlaySound(TestClip("long", 2.0f));
    ASSERT_TRUE(hPlaying);
    Settings().TurnSound();
    EXPECT_EQ(m_oStore.GetInt(Constants::SOUND, -9), 0);
    EXPECT_TRUE(Settings().g_goNoSound->ActiveSelf());
    EXPECT_FALSE(Settings().PlaySound(TestClip("s", 0.5f)));
    EXPECT_TRUE(hPlaying);  // sounds already playing go on
    EXPECT_TRUE(hPlaying->GetComponent<tt::AudioSource>()->IsPlaying());
    Settings().TurnSound();
    EXPECT_EQ(m_oStore.GetInt(Constants::SOUND, -9), 1);
    EXPECT_FALSE(Settings().g_goNoSound->ActiveSelf());
    EXPECT_TRUE(Settings().PlaySound(TestClip("s", 0.5f)));
    EXPECT_FALSE(Settings().PlaySound(nullptr));  // no clip, no sound
}

TEST_F(ShellFixture, SoundObjectPlaysItsClipOnceAndGoesAfterItsLength) {
    StartShell();
    const tt::Handle<tt::Node> hSound = Settings().PlaySound(TestClip("ding", 0.5f), 0.8f, false, 1.0f);
    ASSERT_TRUE(hSound);
    EXPECT_EQ(hSound->Name(), "Sound");
    // The parent is the settings node, which outlives scene loads and lets StopAllSound find its
    // sounds.
    EXPECT_EQ(hSound->Parent(), Settings().GetNode());
    const tt::AudioSource* pSource = hSound->GetComponent<tt::AudioSource>();
    ASSERT_NE(pSource, nullptr);
    EXPECT_EQ(pSource->ClipName(), "ding");
    EXPECT_FALSE(pSource->Loop());
    EXPECT_FLOAT_EQ(pSource->Volume(), 0.8f);
    EXPECT_TRUE(pSource->IsPlaying());
    EXPECT_EQ(m_oAudio.CountOf("ding"), 1u);

    // 29 frames are 0.483 s, just short of the 0.5 s clip; two more make 0.517 s, and by then the
    // object has been destroyed and the handle reads empty.
    Step(29);
    EXPECT_TRUE(hSound);
    Step(2);
    EXPECT_FALSE(hSound);
}

TEST_F(ShellFixture, SoundStartedBeforeASceneChangePlaysToItsEnd) {
    StartShell();
    // The clip lasts 60 frames and the cover needs 25 or 26 to become opaque, so the scene load
    // falls in the middle of the sound.
    const tt::Handle<tt::Node> hSound = Settings().PlaySound(TestClip("fanfare", 1.0f));
    Controller().GotoScene("Next");
    ASSERT_GT(StepUntil(SceneController::STATE::WAITING), 0);  // about 25 frames: a scene change
    EXPECT_EQ(m_pEngine->ActiveSceneName(), "Next");
    ASSERT_TRUE(hSound);
    EXPECT_TRUE(hSound->GetComponent<tt::AudioSource>()->IsPlaying());
    EXPECT_FALSE(m_oAudio.m_vVoices[0].m_bStopped);
    // With the frames before the load this makes about 65, past the end of the 1 s clip.
    Step(40);
    EXPECT_FALSE(hSound);
}

TEST_F(ShellFixture, StopAllSoundEndsEffectsButNotTheMusic) {
    StartShell();
    Settings().PlayMusic(TestClip("theme", 10.0f), 1.0f);
    const tt::Handle<tt::Node> hA = Settings().PlaySound(TestClip("a", 2.0f));
    const tt::Handle<tt::Node> hB = Settings().PlaySound(TestClip("b", 2.0f));
    Settings().StopAllSound();
    // The handles are checked after a frame has passed, which gives the stopped sound objects time
    // to go.
    Step();
    EXPECT_FALSE(hA);
    EXPECT_FALSE(hB);
    // No children are left although the music still plays, because its player sits beside the
    // settings node.
    EXPECT_EQ(Settings().GetNode()->ChildCount(), 0u);
    EXPECT_TRUE(Settings().MusicPlayer()->IsPlaying());
    for (const auto& v : m_oAudio.m_vVoices)
        EXPECT_EQ(v.m_bStopped, v.m_sClip != "theme") << v.m_sClip;
}

// The panel grows (or shrinks) by the frame time / 0.15 s, and an opposite request
// reverses it from where it is.
TEST_F(ShellFixture, SettingsPanelScalesOverAbout0_15Seconds) {
    StartShell();
    Settings().ShowMiniSettingPanel();
    EXPECT_FALSE(Settings().g_goButtonSetting->ActiveSelf());
    EXPECT_TRUE(Settings().g_goButtonCloseSetting->ActiveSelf());
    float fExpected = 0.0f;
    int nFrames = 0;
    // The limit of 30 frames ends the loop if the panel never settles; the frame count below then
    // fails.
    while (Settings().State() == PANEL::SHOWING && nFrames < 30) {
        Step();
        ++nFrames;
        // One frame adds (1/60) / 0.15 = 1/9, clamped at 1. The sum is built frame by frame like
        // the panel's own, so rounding stays within the tolerance.
        fExpected = std::min(1.0f, fExpected + DT / 0.15f);
        EXPECT_NEAR(Settings().Scale(), fExpected, 1e-5f);
        const float f = Settings().Scale();
        EXPECT_EQ(Settings().g_tfMiniSettingPanel->Scale(), (tt::Vec3{f, f, f}));
    }
    // Nine steps of 1/9 may end a hair below 1 in floats, and then a tenth frame closes the gap.
    EXPECT_GE(nFrames, 9);
    EXPECT_LE(nFrames, 10);
    EXPECT_EQ(Settings().Scale(), 1.0f);
    EXPECT_EQ(Settings().State(), PANEL::IDLE);

    Settings().HideMiniSettingPanel();
    // The two buttons swap as soon as the request is made, not when the panel has finished moving.
    EXPECT_TRUE(Settings().g_goButtonSetting->ActiveSelf());
    EXPECT_FALSE(Settings().g_goButtonCloseSetting->ActiveSelf());
    Step(4);
    // Four frames down leave 5/9, about 0.556. Turning round there, one frame up gives 6/9, about
    // 0.667; a restart from 0 would give 0.111 instead.
    EXPECT_NEAR(Settings().Scale(), 1.0f - 4 * DT / 0.15f, 1e-5f);
    Settings().ShowMiniSettingPanel();  // reverses
    Step();
    EXPECT_NEAR(Settings().Scale(), 1.0f - 3 * DT / 0.15f, 1e-5f);
    Step(10);
    EXPECT_EQ(Settings().Scale(), 1.0f);
    Settings().HideMiniSettingPanel();
    Step(12);
    EXPECT_EQ(Settings().Scale(), 0.0f);
    EXPECT_EQ(Settings().State(), PANEL::IDLE);
    EXPECT_EQ(Settings().g_tfMiniSettingPanel->Scale(), (tt::Vec3{0, 0, 0}));
}

TEST_F(ShellFixture, SettingsButtonsWorkByTap) {
    StartShell();
    Controller().HideFade();  // the cover must be clear before anything can be tapped
    // HideFade on a cover that is already clear leaves it blocking touches, so a whole move to
    // another scene is needed to let taps through.
    Controller().GotoScene("Next");
    ASSERT_GT(StepUntil(SceneController::STATE::IDLE, 100), 0);
    // IDLE alone is not proof of a clear cover: with a slow scene the controller is also idle
    // while the cover is still opaque.
    ASSERT_EQ(Controller().FadeAlpha(), 0.0f);

    tt::Node* pOpen = Settings().g_goButtonSetting.Get();
    ASSERT_TRUE(m_pEngine->Press(pOpen));
    EXPECT_EQ(Settings().State(), PANEL::SHOWING);
    // The panel needs 9 or 10 frames to open fully; at scale 0 its buttons have no area to hit.
    Step(12);
    tt::Node* pMusic = m_pEngine->FindNode("ButtonMusic");
    tt::Node* pSound = m_pEngine->FindNode("ButtonSound");
    ASSERT_TRUE(m_pEngine->Press(pMusic));
    EXPECT_FALSE(Settings().IsMusicOn());
    ASSERT_TRUE(m_pEngine->Press(pSound));
    EXPECT_FALSE(Settings().IsSoundOn());
    ASSERT_TRUE(m_pEngine->Press(Settings().g_goButtonCloseSetting.Get()));
    EXPECT_EQ(Settings().State(), PANEL::HIDING);
    Step(12);
    // Closed: its switches can no longer be reached.
    EXPECT_FALSE(m_pEngine->Press(pMusic));
    // Music was switched off by the tap above, so a tap that still got through would have turned
    // it on again.
    EXPECT_FALSE(Settings().IsMusicOn());
}

TEST_F(ShellFixture, CoverSwallowsTapsDuringAMove) {
    StartShell();
    EXPECT_FALSE(m_pEngine->Press(Settings().g_goButtonSetting.Get()));  // blocked at start-up
    Controller().GotoScene("Next");
    // The cover is already clearing in this state but still takes every touch; the button can be
    // reached only once the move has ended in IDLE.
    ASSERT_GT(StepUntil(SceneController::STATE::HIDING), 0);
    EXPECT_FALSE(m_pEngine->Press(Settings().g_goButtonSetting.Get()));
    ASSERT_GT(StepUntil(SceneController::STATE::IDLE), 0);
    EXPECT_TRUE(m_pEngine->Press(Settings().g_goButtonSetting.Get()));
}

#include "shell/ShellFixture.h"

// The player keeps its own clock, so a one-shot ends on time with no device behind it.
TEST_F(ShellFixture, OneShotStopsAfterItsLengthAndLoopWraps) {
    StartShell();
    tt::Node* pNode = m_pEngine->SceneRoot()->CreateChild("Player");
    auto* pOnce = pNode->AddComponent<tt::AudioSource>();
    auto* pLoop = pNode->AddComponent<tt::AudioSource>();
    pOnce->SetClip(TestClip("once", 0.5f));
    pLoop->SetClip(TestClip("loop", 0.5f));
    pLoop->SetLoop(true);
    pOnce->Play();
    pLoop->Play();
    Step(29);
    EXPECT_TRUE(pOnce->IsPlaying());
    Step(2);
    EXPECT_FALSE(pOnce->IsPlaying());
    EXPECT_TRUE(pLoop->IsPlaying());
    EXPECT_NEAR(pLoop->Time(), 31.0f / 60.0f - 0.5f, 1e-4f);
}

TEST_F(ShellFixture, PitchShortensTheClipAndBadValuesAreTamed) {
    StartShell();
    tt::Node* pNode = m_pEngine->SceneRoot()->CreateChild("Player");
    auto* pSource = pNode->AddComponent<tt::AudioSource>();
    pSource->SetClip(TestClip("x", 1.0f));
    pSource->SetPitch(2.0f);
    pSource->Play();
    Step(31);
    EXPECT_FALSE(pSource->IsPlaying());
    EXPECT_FLOAT_EQ(m_oAudio.m_vVoices.back().m_fPitch, 2.0f);
    pSource->SetPitch(0.0f);
    EXPECT_EQ(pSource->Pitch(), 1.0f);
    pSource->SetVolume(3.0f);
    EXPECT_EQ(pSource->Volume(), 1.0f);
    pSource->SetVolume(-1.0f);
    EXPECT_EQ(pSource->Volume(), 0.0f);
}

TEST_F(ShellFixture, PlayerReachesTheOutputAndLetsGoWhenDestroyed) {
    StartShell();
    tt::Node* pNode = m_pEngine->SceneRoot()->CreateChild("Player");
    auto* pSource = pNode->AddComponent<tt::AudioSource>();
    pSource->Play();  // no clip: nothing
    EXPECT_TRUE(m_oAudio.m_vVoices.empty());
    EXPECT_FALSE(pSource->IsPlaying());
    pSource->SetClip(TestClip("song", 5.0f));
    pSource->SetLoop(true);
    pSource->SetVolume(0.5f);
    pSource->Play();
    ASSERT_EQ(m_oAudio.m_vVoices.size(), 1u);
    EXPECT_TRUE(m_oAudio.m_vVoices[0].m_bLoop);
    EXPECT_FLOAT_EQ(m_oAudio.m_vVoices[0].m_fVolume, 0.5f);
    pSource->SetVolume(0.25f);
    pSource->SetMute(true);
    EXPECT_FLOAT_EQ(m_oAudio.m_vVoices[0].m_fVolume, 0.25f);
    EXPECT_TRUE(m_oAudio.m_vVoices[0].m_bMute);
    m_pEngine->Destroy(pNode);
    EXPECT_TRUE(m_oAudio.m_vVoices[0].m_bStopped);
}

// A device that opens after the music started (a browser gives sound only after the first
// tap): the music goes on there, a one-shot already sounding does not start again, and a
// voice of the old output is never stopped or changed on the new one.
TEST_F(ShellFixture, LoopingMusicMovesToAnOutputInstalledLater) {
    StartShell();
    tt::Node* pNode = m_pEngine->SceneRoot()->CreateChild("Player");
    auto* pMusic = pNode->AddComponent<tt::AudioSource>();
    auto* pClick = pNode->AddComponent<tt::AudioSource>();
    pMusic->SetClip(TestClip("song", 5.0f));
    pMusic->SetLoop(true);
    pMusic->SetVolume(0.5f);
    pClick->SetClip(TestClip("click", 1.0f));
    pMusic->Play();
    pClick->Play();
    Step(3);

    // The new output already plays voices of its own under the same ids.
    RecordingAudioOutput oLate;
    for (size_t i = 0; i < m_oAudio.m_vVoices.size(); ++i)
        oLate.Play(TestClip("other", 9.0f), false, 1.0f, 1.0f, false);
    const size_t nTheirs = oLate.m_vVoices.size();
    tt::SetAudioOutput(&oLate);
    pClick->Stop();
    pMusic->SetMute(true);
    for (size_t i = 0; i < nTheirs; ++i) {
        EXPECT_FALSE(oLate.m_vVoices[i].m_bStopped) << i;
        EXPECT_FALSE(oLate.m_vVoices[i].m_bMute) << i;
    }
    Step(1);
    ASSERT_EQ(oLate.m_vVoices.size(), nTheirs + 1);
    EXPECT_EQ(oLate.m_vVoices.back().m_sClip, "song");
    EXPECT_TRUE(oLate.m_vVoices.back().m_bLoop);
    EXPECT_FLOAT_EQ(oLate.m_vVoices.back().m_fVolume, 0.5f);
    EXPECT_TRUE(oLate.m_vVoices.back().m_bMute);
    EXPECT_TRUE(pMusic->IsPlaying());
    EXPECT_FALSE(pClick->IsPlaying());

    // Back to the first output: the music follows again and stops there when destroyed.
    tt::SetAudioOutput(&m_oAudio);
    const size_t nBefore = m_oAudio.m_vVoices.size();
    Step(1);
    ASSERT_EQ(m_oAudio.m_vVoices.size(), nBefore + 1);
    EXPECT_EQ(m_oAudio.m_vVoices.back().m_sClip, "song");
    m_pEngine->Destroy(pNode);
    EXPECT_TRUE(m_oAudio.m_vVoices.back().m_bStopped);
}

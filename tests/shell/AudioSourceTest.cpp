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

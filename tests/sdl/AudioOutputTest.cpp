#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/sdl/AudioSdl.h"
#include "shell/Sounds.h"

namespace {

tt::ClipRef Clip(std::vector<float> p_vSamples, int p_nRate, const std::string& p_sName = "clip") {
    auto pClip = std::make_shared<tt::AudioClip>();
    pClip->m_sName = p_sName;
    pClip->m_nSampleRate = p_nRate;
    pClip->m_vSamples = std::move(p_vSamples);
    return pClip;
}

// Mixes until the output has no voice left (at most p_nMax samples).
std::vector<float> MixAll(tt::SdlAudioOutput& p_oOut, size_t p_nMax = 100000) {
    std::vector<float> vAll;
    std::vector<float> vBlock(64);
    while (p_oOut.VoiceCount() > 0 && vAll.size() < p_nMax) {
        p_oOut.Mix(vBlock.data(), static_cast<int>(vBlock.size()));
        vAll.insert(vAll.end(), vBlock.begin(), vBlock.end());
    }
    return vAll;
}

size_t CountAbove(const std::vector<float>& p_v, float p_fLevel) {
    size_t n = 0;
    for (float f : p_v)
        n += std::fabs(f) > p_fLevel ? 1 : 0;
    return n;
}

}  // namespace

struct RateCase {
    int m_nClipRate;
    float m_fPitch;
    size_t m_nExpectedSamples;  // at a 44.1 kHz output, for a clip of 1000 samples
};

class MixRateTest : public ::testing::TestWithParam<RateCase> {};

// A clip at any rate and pitch plays for its length scaled to the output rate.
TEST_P(MixRateTest, ResamplesToTheOutputRateAndPitch) {
    const RateCase oCase = GetParam();
    tt::SdlAudioOutput oOut;
    oOut.SetMixRate(44100);
    ASSERT_NE(oOut.Play(Clip(std::vector<float>(1000, 0.5f), oCase.m_nClipRate), false, 1.0f, oCase.m_fPitch,
                        false),
              0u);
    const std::vector<float> vOut = MixAll(oOut);
    const size_t nHeard = CountAbove(vOut, 0.25f);
    EXPECT_NEAR(static_cast<double>(nHeard), static_cast<double>(oCase.m_nExpectedSamples), 2.0);
    EXPECT_NEAR(vOut[10], 0.5f, 1e-6f);
    EXPECT_EQ(oOut.VoiceCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rates, MixRateTest,
                         ::testing::Values(RateCase{44100, 1.0f, 1000}, RateCase{22050, 1.0f, 2000},
                                           RateCase{44100, 2.0f, 500}, RateCase{22050, 0.5f, 4000},
                                           RateCase{11025, 1.0f, 4000}));

TEST(AudioMix, InterpolatesBetweenClipSamples) {
    tt::SdlAudioOutput oOut;
    oOut.SetMixRate(44100);
    oOut.Play(Clip({0.0f, 0.4f, 0.2f}, 22050), false, 1.0f, 1.0f, false);
    std::vector<float> vOut(8, -1.0f);
    oOut.Mix(vOut.data(), 8);
    const std::vector<float> vExpected = {0.0f, 0.2f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f, 0.0f};
    for (size_t i = 0; i < vExpected.size(); ++i)
        EXPECT_NEAR(vOut[i], vExpected[i], 1e-6f) << i;
    EXPECT_EQ(oOut.VoiceCount(), 0u);
}

TEST(AudioMix, VolumeAndMuteGlideWithoutClicks) {
    tt::SdlAudioOutput oOut;
    oOut.SetMixRate(44100);
    const auto nVoice = oOut.Play(Clip(std::vector<float>(44100, 0.5f), 44100), true, 0.5f, 1.0f, false);
    std::vector<float> vOut(512);
    oOut.Mix(vOut.data(), 512);
    EXPECT_NEAR(vOut[0], 0.25f, 1e-6f);
    EXPECT_NEAR(vOut[511], 0.25f, 1e-6f);

    oOut.SetVolume(nVoice, 0.5f, true);  // muted: glides down, keeps playing
    oOut.Mix(vOut.data(), 512);
    float fLargestStep = 0.0f;
    for (size_t i = 1; i < vOut.size(); ++i)
        fLargestStep = std::max(fLargestStep, std::fabs(vOut[i] - vOut[i - 1]));
    EXPECT_LT(fLargestStep, 0.01f);
    EXPECT_EQ(vOut[511], 0.0f);
    EXPECT_GT(vOut[0], 0.2f);
    EXPECT_EQ(oOut.VoiceCount(), 1u);

    oOut.SetVolume(nVoice, 1.0f, false);
    oOut.Mix(vOut.data(), 512);
    EXPECT_NEAR(vOut[511], 0.5f, 1e-6f);
}

TEST(AudioMix, LoopKeepsGoingAndStopFadesOut) {
    tt::SdlAudioOutput oOut;
    oOut.SetMixRate(44100);
    std::vector<float> vRamp(100);
    for (size_t i = 0; i < vRamp.size(); ++i)
        vRamp[i] = 0.5f * static_cast<float>(i) / 100.0f;
    const auto nVoice = oOut.Play(Clip(vRamp, 44100), true, 1.0f, 1.0f, false);
    std::vector<float> vOut(1000);
    oOut.Mix(vOut.data(), 1000);
    for (size_t i = 0; i < 1000; ++i)
        ASSERT_NEAR(vOut[i], vRamp[i % 100], 1e-5f) << i;
    EXPECT_EQ(oOut.VoiceCount(), 1u);

    oOut.Stop(nVoice);
    oOut.Mix(vOut.data(), 1000);
    EXPECT_EQ(oOut.VoiceCount(), 0u);
    EXPECT_EQ(vOut[999], 0.0f);
    oOut.Stop(nVoice);  // twice, and unknown voices: nothing happens
    oOut.Stop(12345);
    oOut.SetVolume(12345, 1.0f, false);
}

TEST(AudioMix, LoudSumsStayInRange) {
    tt::SdlAudioOutput oOut;
    oOut.SetMixRate(44100);
    for (int i = 0; i < 6; ++i)
        oOut.Play(Clip(std::vector<float>(256, 0.9f), 44100), false, 1.0f, 1.0f, false);
    std::vector<float> vOut(256);
    oOut.Mix(vOut.data(), 256);
    for (float f : vOut) {
        EXPECT_LE(f, 1.0f);
        EXPECT_GT(f, 0.9f);
    }
}

TEST(AudioMix, NothingToPlayGivesNoVoice) {
    tt::SdlAudioOutput oOut;
    EXPECT_EQ(oOut.Play(nullptr, false, 1.0f, 1.0f, false), 0u);
    EXPECT_EQ(oOut.Play(Clip({}, 44100), false, 1.0f, 1.0f, false), 0u);
    EXPECT_EQ(oOut.Play(Clip({0.1f}, 0), false, 1.0f, 1.0f, false), 0u);
    std::vector<float> vOut(16, 1.0f);
    oOut.Mix(vOut.data(), 16);
    for (float f : vOut)
        EXPECT_EQ(f, 0.0f);
}

// The game's music is made a piece at a time as it plays; through the mixer it sounds
// exactly as the same loop held whole: at the clip's own rate and at twice it (each sample
// read twice, between pieces too), over the loop's end, and after a mute (the music moves on
// unheard and is made again from where it got to).
TEST(AudioMix, MusicMadeAsItPlaysSoundsAsTheWholeLoop) {
    const tt::ClipRef pMade = GetClip("music_menu");
    const tt::ClipRef pWhole = MakeWholeMusic("music_menu");
    ASSERT_TRUE(pMade->IsMade());
    const size_t nSize = pWhole->m_vSamples.size();
    for (const int nRate : {22050, 44100}) {
        SCOPED_TRACE(nRate);
        tt::SdlAudioOutput oMade, oWhole;
        oMade.SetMixRate(nRate);
        oWhole.SetMixRate(nRate);
        const auto nMadeVoice = oMade.Play(pMade, true, 0.8f, 1.0f, false);
        const auto nWholeVoice = oWhole.Play(pWhole, true, 0.8f, 1.0f, false);
        const size_t nLoop = nSize * static_cast<size_t>(nRate / 22050);
        // Mute a third of the way in, unmute at half; past the loop's end by a second.
        const size_t nMuteAt = nLoop / 3, nUnmuteAt = nLoop / 2, nEnd = nLoop + static_cast<size_t>(nRate);
        std::vector<float> vMade(777), vWhole(777);
        size_t nDifferent = 0, nHeard = 0;
        for (size_t nAt = 0; nAt < nEnd; nAt += vMade.size()) {
            if (nAt <= nMuteAt && nMuteAt < nAt + vMade.size()) {
                oMade.SetVolume(nMadeVoice, 0.8f, true);
                oWhole.SetVolume(nWholeVoice, 0.8f, true);
            }
            if (nAt <= nUnmuteAt && nUnmuteAt < nAt + vMade.size()) {
                oMade.SetVolume(nMadeVoice, 0.8f, false);
                oWhole.SetVolume(nWholeVoice, 0.8f, false);
            }
            oMade.Mix(vMade.data(), static_cast<int>(vMade.size()));
            oWhole.Mix(vWhole.data(), static_cast<int>(vWhole.size()));
            for (size_t i = 0; i < vMade.size(); ++i) {
                nDifferent += vMade[i] != vWhole[i] ? 1 : 0;
                nHeard += std::fabs(vWhole[i]) > 0.01f ? 1 : 0;
            }
        }
        EXPECT_EQ(nDifferent, 0u);
        EXPECT_GT(nHeard, nEnd / 2);
        EXPECT_EQ(oMade.VoiceCount(), 1u);
    }
}

// At the clip's own rate the mixer adds the clip's samples as they are, each times the
// voice's gain of that moment: read through a twin voice playing a steady 0.5 (its output
// halved exactly is the gain), across the pieces a music is made in, the loop's end, a
// mute and unmute gliding in the middle of a piece, and a stop fading it out.
TEST(AudioMix, AtTheClipsOwnRateEverySampleIsTheClipsTimesTheGain) {
    const tt::ClipRef pMade = GetClip("music_menu");
    const tt::ClipRef pWhole = MakeWholeMusic("music_menu");
    const std::vector<float>& vWhole = pWhole->m_vSamples;
    const size_t nSize = vWhole.size();
    for (const tt::ClipRef& pClip : {pMade, pWhole}) {
        SCOPED_TRACE(pClip->IsMade() ? "made as it plays" : "held whole");
        tt::SdlAudioOutput oMusic, oGain;
        oMusic.SetMixRate(22050);
        oGain.SetMixRate(22050);
        const auto nMusic = oMusic.Play(pClip, true, 0.8f, 1.0f, false);
        const auto nGain = oGain.Play(Clip(std::vector<float>(1000, 0.5f), 22050), true, 0.8f, 1.0f, false);
        const size_t nMuteAt = 1000, nUnmuteAt = 3000, nStopAt = nSize + 2000, nEnd = nSize + 6000;
        std::vector<float> vMusic(777), vGain(777);
        size_t nWrong = 0, nHeard = 0, nAt = 0;
        for (; nAt < nEnd; nAt += vMusic.size()) {
            const auto fnAt = [&](size_t p_n) { return nAt <= p_n && p_n < nAt + vMusic.size(); };
            if (fnAt(nMuteAt) || fnAt(nUnmuteAt)) {
                oMusic.SetVolume(nMusic, 0.8f, fnAt(nMuteAt));
                oGain.SetVolume(nGain, 0.8f, fnAt(nMuteAt));
            }
            if (fnAt(nStopAt)) {
                oMusic.Stop(nMusic);
                oGain.Stop(nGain);
            }
            oMusic.Mix(vMusic.data(), static_cast<int>(vMusic.size()));
            oGain.Mix(vGain.data(), static_cast<int>(vGain.size()));
            for (size_t i = 0; i < vMusic.size(); ++i) {
                const float fExpected = (vGain[i] / 0.5f) * vWhole[(nAt + i) % nSize];
                if (vMusic[i] != fExpected && nWrong++ < 5) {
                    ADD_FAILURE() << "sample " << nAt + i << ": " << vMusic[i] << " instead of " << fExpected;
                }
                nHeard += std::fabs(vMusic[i]) > 0.01f ? 1 : 0;
            }
        }
        EXPECT_EQ(nWrong, 0u);
        EXPECT_GT(nHeard, nSize / 2);
        EXPECT_EQ(oMusic.VoiceCount(), 0u);  // faded out by the stop
        EXPECT_EQ(oGain.VoiceCount(), 0u);
    }
}

// Opening with a driver named in SDL_AUDIODRIVER; restores the variable afterwards.
class AudioDeviceTest : public ::testing::Test {
protected:
    void UseDriver(const char* p_sDriver) { SDL_setenv("SDL_AUDIODRIVER", p_sDriver, 1); }
    void TearDown() override {
        tt::SetAudioOutput(nullptr);
        SDL_setenv("SDL_AUDIODRIVER", "", 1);
    }
};

TEST_F(AudioDeviceTest, DummyDriverOpensAndCarriesTheGamesSounds) {
    UseDriver("dummy");
    tt::SdlAudioOutput oOut;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(oOut.Open());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(oOut.IsOpen());
    EXPECT_TRUE(oOut.IsSilent());
    EXPECT_EQ(oOut.DriverName(), "dummy");
    EXPECT_GT(oOut.DeviceRate(), 0);
    EXPECT_EQ(&tt::GetAudioOutput(), &oOut);

    tt::Engine oEngine;
    tt::Node* pNode = oEngine.PersistentRoot()->CreateChild("Music");
    auto* pSource = pNode->AddComponent<tt::AudioSource>();
    pSource->SetClip(Clip(std::vector<float>(44100, 0.1f), 44100, "tone"));
    pSource->SetLoop(true);
    pSource->Play();
    EXPECT_EQ(oOut.VoiceCount(), 1u);
    pSource->Stop();
    // The device fades the voice out within a buffer or two, in real time.
    for (int i = 0; i < 400 && oOut.VoiceCount() > 0; ++i)
        SDL_Delay(5);
    EXPECT_EQ(oOut.VoiceCount(), 0u);

    oOut.Close();
    EXPECT_FALSE(oOut.IsOpen());
    EXPECT_NE(&tt::GetAudioOutput(), &oOut);
}

TEST_F(AudioDeviceTest, MissingDeviceDegradesToSilenceWithOneLine) {
    UseDriver("no_such_audio_driver");
    tt::SdlAudioOutput oOut;
    ::testing::internal::CaptureStderr();
    const bool bOpen = oOut.Open();
    const std::string sErr = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(sErr.begin(), sErr.end(), '\n'), 1) << sErr;
    EXPECT_NE(sErr.find("No audio device"), std::string::npos) << sErr;
    EXPECT_TRUE(oOut.IsSilent());
    EXPECT_EQ(&tt::GetAudioOutput(), &oOut);
    if (bOpen) {
        EXPECT_EQ(oOut.DriverName(), "dummy");
    }
    // Sounds still "play": the game cannot tell.
    const auto nVoice = oOut.Play(Clip(std::vector<float>(100, 0.1f), 44100), false, 1.0f, 1.0f, false);
    EXPECT_NE(nVoice, 0u);
    oOut.Close();
    // A second open after the failure is fine too.
    UseDriver("dummy");
    EXPECT_TRUE(oOut.Open());
    oOut.Close();
}

// With nothing to hear the device pauses, then closes; a sound that can be heard brings
// it back, and a voice kept meanwhile has moved on by the time that passed.
TEST_F(AudioDeviceTest, NothingToHearRestsTheDeviceAndTheNextSoundWakesIt) {
    UseDriver("dummy");
    tt::SdlAudioOutput oOut;
    double fNow = 100.0;
    oOut.SetClock([&fNow] { return fNow; });
    ASSERT_TRUE(oOut.Open());
    const int nRate = oOut.DeviceRate();
    EXPECT_TRUE(oOut.IsMixing());

    // A muted loop (the music with the music switched off) cannot be heard.
    const auto nMusic = oOut.Play(Clip(std::vector<float>(static_cast<size_t>(nRate), 0.2f), nRate, "music"),
                                  true, 1.0f, 1.0f, true);
    oOut.Rest();
    EXPECT_FALSE(oOut.IsMixing());
    EXPECT_TRUE(oOut.IsOpen());
    fNow += tt::SdlAudioOutput::CLOSE_AFTER_SILENCE - 0.5;
    oOut.Rest();
    EXPECT_FALSE(oOut.IsMixing());
    fNow += 1.0;
    oOut.Rest();  // silent long enough: closed, still "open" for the game
    EXPECT_FALSE(oOut.IsMixing());
    EXPECT_TRUE(oOut.IsOpen());
    EXPECT_EQ(oOut.VoiceCount(), 1u);

    // A click can be heard: the device opens again at once.
    fNow += 0.25;
    const auto nClick =
        oOut.Play(Clip(std::vector<float>(64, 0.5f), nRate, "click"), false, 1.0f, 1.0f, false);
    EXPECT_NE(nClick, 0u);
    EXPECT_TRUE(oOut.IsMixing());
    oOut.Rest();  // the click still plays
    EXPECT_TRUE(oOut.IsMixing());
    for (int i = 0; i < 400 && oOut.VoiceCount() > 1; ++i)
        SDL_Delay(5);
    EXPECT_EQ(oOut.VoiceCount(), 1u);  // the click is over, the music plays on muted
    oOut.Rest();
    EXPECT_FALSE(oOut.IsMixing());

    // The music switched back on: heard again, the device runs.
    oOut.SetVolume(nMusic, 1.0f, false);
    EXPECT_TRUE(oOut.IsMixing());
    oOut.Close();
    EXPECT_FALSE(oOut.IsOpen());
    EXPECT_FALSE(oOut.IsMixing());
}

// The time a voice spent unheard while the device rested is made up when it wakes: a
// one-shot that would have ended meanwhile has ended, a loop is further on.
TEST_F(AudioDeviceTest, AVoiceKeptWhileRestingMovesOnByTheTimePassed) {
    UseDriver("dummy");
    tt::SdlAudioOutput oOut;
    double fNow = 10.0;
    oOut.SetClock([&fNow] { return fNow; });
    ASSERT_TRUE(oOut.Open());
    const int nRate = oOut.DeviceRate();
    // Half a second, muted, not looping: over after 0.5 s of rest.
    oOut.Play(Clip(std::vector<float>(static_cast<size_t>(nRate / 2), 0.2f), nRate, "short"), false, 1.0f,
              1.0f, true);
    oOut.Rest();
    ASSERT_FALSE(oOut.IsMixing());
    fNow += 0.6;
    oOut.Play(Clip(std::vector<float>(static_cast<size_t>(nRate), 0.5f), nRate, "wake"), true, 1.0f, 1.0f,
              false);
    EXPECT_EQ(oOut.VoiceCount(), 1u);  // only the new loop: the short one ended while resting
    oOut.Close();
}

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "shell/Sounds.h"

namespace {
bool IsMusic(const std::string& p_sName) { return p_sName.rfind("music_", 0) == 0; }

// Sign changes per second over the first p_fSeconds: rises with the pitch heard.
float ZeroCrossingRate(const tt::AudioClip& p_oClip, float p_fSeconds) {
    const size_t n =
        std::min(p_oClip.m_vSamples.size(), static_cast<size_t>(p_fSeconds * p_oClip.m_nSampleRate));
    int nCrossings = 0;
    for (size_t i = 1; i < n; ++i) {
        nCrossings += (p_oClip.m_vSamples[i - 1] < 0.0f) != (p_oClip.m_vSamples[i] < 0.0f) ? 1 : 0;
    }
    return static_cast<float>(nCrossings) / p_fSeconds;
}
}  // namespace

TEST(ShellSounds, EveryClipIsShortLoudEnoughAndClean) {
    for (const std::string& sName : ClipNames()) {
        SCOPED_TRACE(sName);
        tt::ClipRef pClip = GetClip(sName);
        ASSERT_NE(pClip, nullptr);
        EXPECT_EQ(pClip->m_sName, sName);
        EXPECT_GE(pClip->m_nSampleRate, 22050);
        if (IsMusic(sName)) {
            EXPECT_GE(pClip->Length(), 4.0f);
            EXPECT_LE(pClip->Length(), 17.0f);
        } else {
            EXPECT_GT(pClip->Length(), 0.04f);
            EXPECT_LE(pClip->Length(), 2.5f);
        }
        float fPeak = 0.0f;
        bool bFinite = true;
        for (float f : pClip->m_vSamples) {
            bFinite = bFinite && std::isfinite(f);
            fPeak = std::max(fPeak, std::fabs(f));
        }
        EXPECT_TRUE(bFinite);
        EXPECT_GT(fPeak, 0.3f);
        EXPECT_LE(fPeak, 0.8f);  // headroom for music and effects together
        if (!IsMusic(sName)) {
            EXPECT_LT(std::fabs(pClip->m_vSamples.back()), 0.01f);  // no click at the end
        }
    }
}

TEST(ShellSounds, MusicLoopsWithoutASeam) {
    for (const char* sName : {"music_intro", "music_menu", "music_game"}) {
        SCOPED_TRACE(sName);
        const tt::ClipRef pClip = GetClip(sName);  // held: a music lives while held
        const tt::AudioClip& oClip = *pClip;
        float fLargestStep = 0.0f;
        for (size_t i = 1; i < oClip.m_vSamples.size(); ++i) {
            fLargestStep = std::max(fLargestStep, std::fabs(oClip.m_vSamples[i] - oClip.m_vSamples[i - 1]));
        }
        const float fSeam = std::fabs(oClip.m_vSamples.front() - oClip.m_vSamples.back());
        EXPECT_LE(fSeam, fLargestStep);
    }
}

TEST(ShellSounds, ComboChimesRiseStepByStep) {
    float fPrevious = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const float fRate = ZeroCrossingRate(*GetClip("combo_" + std::to_string(i)), 0.1f);
        EXPECT_GT(fRate, fPrevious) << "combo_" << i;
        fPrevious = fRate;
    }
}

// Effects are made once for the run; a music is shared while someone holds it and made
// again (the same sound) once nobody does, so a finished scene's music is not kept.
TEST(ShellSounds, EffectsAreKeptAndAMusicLivesWhileHeld) {
    const tt::AudioClip* pClick = GetClip("click").get();
    EXPECT_EQ(GetClip("click").get(), pClick);

    tt::ClipRef pHeld = GetClip("music_menu");
    EXPECT_EQ(GetClip("music_menu"), pHeld);
    const std::vector<float> vSamples = pHeld->m_vSamples;
    std::weak_ptr<const tt::AudioClip> pWatch = pHeld;
    pHeld.reset();
    EXPECT_TRUE(pWatch.expired());
    const tt::ClipRef pAgain = GetClip("music_menu");
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(pAgain->m_vSamples, vSamples);
}

TEST(ShellSounds, ClipsAreMadeOnceAndUnknownNamesGiveNothing) {
    EXPECT_EQ(GetClip("click"), GetClip("click"));
    EXPECT_NE(GetClip("combo_0"), GetClip("combo_1"));
    for (const char* sName : {"", "combo_8", "combo_", "combo_10", "Music_menu", "nope"}) {
        EXPECT_EQ(GetClip(sName), nullptr) << sName;
    }
}

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "shell/Sounds.h"

namespace {
bool IsMusic(const std::string& p_sName) { return p_sName.rfind("music_", 0) == 0; }

// Every sample of a clip, made in one read when it is made as it plays.
std::vector<float> AllSamples(const tt::AudioClip& p_oClip) {
    if (!p_oClip.IsMade()) return p_oClip.m_vSamples;
    std::vector<float> v(p_oClip.Size());
    p_oClip.m_fnMaker()->Make(0, v.data(), v.size());
    return v;
}

// Sign changes per second over the first p_fSeconds: rises with the pitch heard.
float ZeroCrossingRate(const tt::AudioClip& p_oClip, float p_fSeconds) {
    const std::vector<float> vSamples = AllSamples(p_oClip);
    const size_t n = std::min(vSamples.size(), static_cast<size_t>(p_fSeconds * p_oClip.m_nSampleRate));
    int nCrossings = 0;
    for (size_t i = 1; i < n; ++i) {
        nCrossings += (vSamples[i - 1] < 0.0f) != (vSamples[i] < 0.0f) ? 1 : 0;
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
        const std::vector<float> vSamples = AllSamples(*pClip);
        float fPeak = 0.0f;
        bool bFinite = true;
        for (float f : vSamples) {
            bFinite = bFinite && std::isfinite(f);
            fPeak = std::max(fPeak, std::fabs(f));
        }
        EXPECT_TRUE(bFinite);
        EXPECT_GT(fPeak, 0.3f);
        EXPECT_LE(fPeak, 0.8f);  // headroom for music and effects together
        if (!IsMusic(sName)) {
            EXPECT_LT(std::fabs(vSamples.back()), 0.01f);  // no click at the end
        }
    }
}

TEST(ShellSounds, MusicLoopsWithoutASeam) {
    for (const char* sName : {"music_intro", "music_menu", "music_game"}) {
        SCOPED_TRACE(sName);
        const std::vector<float> vSamples = AllSamples(*GetClip(sName));
        float fLargestStep = 0.0f;
        for (size_t i = 1; i < vSamples.size(); ++i) {
            fLargestStep = std::max(fLargestStep, std::fabs(vSamples[i] - vSamples[i - 1]));
        }
        const float fSeam = std::fabs(vSamples.front() - vSamples.back());
        EXPECT_LE(fSeam, fLargestStep);
    }
}

// A music is made a piece at a time as it plays: pieces of any size, read on from where the
// last ended, round the loop's end, or after a jump anywhere, are the samples of the whole
// loop made in one go, exactly.
TEST(ShellSounds, MusicMadeInPiecesIsTheWholeLoopSampleForSample) {
    for (const char* sName : {"music_intro", "music_menu", "music_game"}) {
        SCOPED_TRACE(sName);
        const tt::ClipRef pWhole = MakeWholeMusic(sName);
        const tt::ClipRef pMade = GetClip(sName);
        ASSERT_NE(pWhole, nullptr);
        ASSERT_TRUE(pMade->IsMade());
        ASSERT_EQ(pMade->Size(), pWhole->m_vSamples.size());
        const std::vector<float>& vWhole = pWhole->m_vSamples;
        const size_t nSize = vWhole.size();
        std::unique_ptr<tt::ISampleMaker> pMaker = pMade->m_fnMaker();
        // From the start on past the loop's end, in pieces of odd sizes; then jumps: into
        // the middle, back to just before the end (across it), and to the start.
        struct Read {
            size_t m_nFrom, m_nCount;
        };
        std::vector<Read> vReads;
        const size_t arSizes[] = {1, 7, 300, 511, 513, 4096, 2};
        size_t nAt = 0;
        for (size_t i = 0; nAt < nSize + 5000; ++i) {
            const size_t n = arSizes[i % std::size(arSizes)];
            vReads.push_back({nAt, n});
            nAt += n;
        }
        vReads.push_back({nSize / 2 + 3, 900});
        vReads.push_back({nSize / 2 + 903, 64});
        vReads.push_back({nSize - 700, 1500});
        vReads.push_back({0, 600});
        vReads.push_back({12345, 1});
        size_t nWrong = 0;
        for (const Read& oRead : vReads) {
            std::vector<float> vPiece(oRead.m_nCount, -9.0f);
            pMaker->Make(oRead.m_nFrom, vPiece.data(), vPiece.size());
            for (size_t i = 0; i < vPiece.size(); ++i) {
                const float fExpected = vWhole[(oRead.m_nFrom + i) % nSize];
                if (vPiece[i] != fExpected && nWrong++ < 5) {
                    ADD_FAILURE() << "sample " << (oRead.m_nFrom + i) << ": " << vPiece[i] << " instead of "
                                  << fExpected;
                }
            }
        }
        EXPECT_EQ(nWrong, 0u);
    }
    EXPECT_EQ(MakeWholeMusic("click"), nullptr);
}

TEST(ShellSounds, ComboChimesRiseStepByStep) {
    float fPrevious = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const float fRate = ZeroCrossingRate(*GetClip("combo_" + std::to_string(i)), 0.1f);
        EXPECT_GT(fRate, fPrevious) << "combo_" << i;
        fPrevious = fRate;
    }
}

// Every clip is made once for the run. A music is kept too: it holds its notes, never its
// samples (which would be megabytes).
TEST(ShellSounds, ClipsAreKeptAndAMusicHoldsNoSamples) {
    const tt::AudioClip* pClick = GetClip("click").get();
    EXPECT_EQ(GetClip("click").get(), pClick);
    EXPECT_FALSE(pClick->m_vSamples.empty());
    for (const char* sName : {"music_intro", "music_menu", "music_game"}) {
        SCOPED_TRACE(sName);
        const tt::AudioClip* pMusic = GetClip(sName).get();
        EXPECT_EQ(GetClip(sName).get(), pMusic);
        EXPECT_TRUE(pMusic->m_vSamples.empty());
        EXPECT_GT(pMusic->Size(), 22050u * 4);
    }
}

TEST(ShellSounds, ClipsAreMadeOnceAndUnknownNamesGiveNothing) {
    EXPECT_EQ(GetClip("click"), GetClip("click"));
    EXPECT_NE(GetClip("combo_0"), GetClip("combo_1"));
    for (const char* sName : {"", "combo_8", "combo_", "combo_10", "Music_menu", "nope"}) {
        EXPECT_EQ(GetClip(sName), nullptr) << sName;
    }
}

#include "shell/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "platform/scene/Math.h"

namespace {

constexpr int SAMPLE_RATE = 22050;

double MidiToHz(double p_fNote) { return 440.0 * std::pow(2.0, (p_fNote - 69.0) / 12.0); }

// One sine partial of a note: frequency ratio to the fundamental, level, and the time in
// seconds in which it falls to about a third.
struct Partial {
    double m_fRatio;
    double m_fLevel;
    double m_fDecay;
};

struct Timbre {
    std::array<Partial, 4> m_arPartials;
    int m_nPartials;
    double m_fAttack;  // seconds of the rise at the start (keeps the onset click-free)
    double m_fLength;  // seconds after which the note is cut (by then it is inaudible)
};

// Wooden mallet: strong fundamental, a bright fourth partial that dies fast.
constexpr Timbre MARIMBA{{{{1.0, 1.0, 0.4}, {3.93, 0.28, 0.08}, {9.2, 0.05, 0.03}, {}}}, 3, 0.004, 1.1};
// Soft round bass.
constexpr Timbre BASS{{{{1.0, 1.0, 0.9}, {2.0, 0.25, 0.35}, {}, {}}}, 2, 0.012, 2.0};
// Glassy chime for the melody and the effects.
constexpr Timbre BELL{
    {{{1.0, 1.0, 0.7}, {2.0, 0.35, 0.35}, {3.0, 0.15, 0.18}, {4.16, 0.08, 0.1}}}, 4, 0.003, 1.8};
// Short plucked string.
constexpr Timbre PLUCK{{{{1.0, 1.0, 0.18}, {2.0, 0.4, 0.09}, {3.0, 0.2, 0.05}, {}}}, 3, 0.002, 0.6};
// Warm sustained pad (slow rise), under the chords.
constexpr Timbre PAD{{{{1.0, 1.0, 2.5}, {2.0, 0.3, 1.2}, {3.0, 0.08, 0.6}, {}}}, 3, 0.25, 2.0};

// One note at level 1: the partials summed, with a short rise and fall at the ends. A
// glide bends the pitch by that many semitones over the note.
std::vector<float> RenderNote(double p_fHz, const Timbre& p_oTimbre, double p_fGlide) {
    const size_t nLength = static_cast<size_t>(std::lround(p_oTimbre.m_fLength * SAMPLE_RATE));
    std::vector<float> vWave(nLength, 0.0f);
    for (int k = 0; k < p_oTimbre.m_nPartials; ++k) {
        const Partial& oPartial = p_oTimbre.m_arPartials[static_cast<size_t>(k)];
        const double fHz = p_fHz * oPartial.m_fRatio;
        if (fHz >= SAMPLE_RATE * 0.45) continue;  // above what the clip can hold
        const float fDecay = static_cast<float>(std::exp(-1.0 / (oPartial.m_fDecay * SAMPLE_RATE)));
        // The partial is cut once it has fallen below -60 dB.
        const size_t nAudible = std::min(
            nLength,
            static_cast<size_t>(oPartial.m_fDecay * std::log(oPartial.m_fLevel * 1e3) * SAMPLE_RATE) + 1);
        float fEnvelope = static_cast<float>(oPartial.m_fLevel);
        if (p_fGlide == 0.0) {
            // A sine by rotation: a few multiplies a sample instead of a call to sin.
            const double fStep = 2.0 * tt::PI_DOUBLE * fHz / SAMPLE_RATE;
            const float fStepRe = static_cast<float>(std::cos(fStep)),
                        fStepIm = static_cast<float>(std::sin(fStep));
            float fRe = 1.0f, fIm = 0.0f;
            for (size_t nBlock = 0; nBlock < nAudible; nBlock += 512) {
                const size_t nEnd = std::min(nAudible, nBlock + 512);
                for (size_t n = nBlock; n < nEnd; ++n) {
                    vWave[n] += fEnvelope * fIm;
                    const float fRe2 = fRe * fStepRe - fIm * fStepIm;
                    fIm = fRe * fStepIm + fIm * fStepRe;
                    fRe = fRe2;
                    fEnvelope *= fDecay;
                }
                const float fNorm = 1.0f / std::sqrt(fRe * fRe + fIm * fIm);  // stay on the unit circle
                fRe *= fNorm;
                fIm *= fNorm;
            }
        } else {
            const double fBend = std::pow(2.0, p_fGlide / 12.0 / static_cast<double>(nLength));
            double fStep = 2.0 * tt::PI_DOUBLE * fHz / SAMPLE_RATE;
            double fPhase = 0.0;
            for (size_t n = 0; n < nAudible; ++n) {
                vWave[n] += fEnvelope * static_cast<float>(std::sin(fPhase));
                fPhase += fStep;
                fStep *= fBend;
                fEnvelope *= fDecay;
            }
        }
    }
    const size_t nAttack =
        std::min(nLength, std::max<size_t>(1, std::lround(p_oTimbre.m_fAttack * SAMPLE_RATE)));
    for (size_t n = 0; n < nAttack; ++n)
        vWave[n] *= static_cast<float>(n) / static_cast<float>(nAttack);
    const size_t nRelease = std::min(nLength / 4, static_cast<size_t>(0.05 * SAMPLE_RATE));
    for (size_t n = 0; n < nRelease; ++n) {
        vWave[nLength - 1 - n] *= static_cast<float>(n) / static_cast<float>(nRelease);
    }
    return vWave;
}

// A mono buffer that notes are added to. A looping buffer wraps the tails of late notes
// around to its start so the loop joins without a seam. Notes of the same pitch and
// timbre are rendered once and copied.
class Track {
public:
    Track(double p_fSeconds, bool p_bLoop)
        : m_vSamples(static_cast<size_t>(std::max(1.0, p_fSeconds * SAMPLE_RATE)), 0.0f), m_bLoop(p_bLoop) {}

    void Note(double p_fStart, double p_fMidi, double p_fLevel, const Timbre& p_oTimbre,
              double p_fGlide = 0.0) {
        Tone(p_fStart, MidiToHz(p_fMidi), p_fLevel, p_oTimbre, p_fGlide);
    }

    void Tone(double p_fStart, double p_fHz, double p_fLevel, const Timbre& p_oTimbre,
              double p_fGlide = 0.0) {
        const long nStart = std::lround(p_fStart * SAMPLE_RATE);
        const auto oKey =
            std::make_tuple(std::lround(p_fHz * 100.0), &p_oTimbre, std::lround(p_fGlide * 100.0));
        if (auto it = m_mWaves.find(oKey); it != m_mWaves.end()) {
            Add(it->second, nStart, static_cast<float>(p_fLevel));
            return;
        }
        std::vector<float> vWave = RenderNote(p_fHz, p_oTimbre, p_fGlide);
        Add(vWave, nStart, static_cast<float>(p_fLevel));
        // Kept for the notes that come again, within a budget: a song's many pitches would
        // otherwise hold several times the song's own size while it is being made.
        if (m_nWaveBytes + vWave.size() * sizeof(float) <= WAVE_BUDGET_BYTES) {
            m_nWaveBytes += vWave.size() * sizeof(float);
            m_mWaves.emplace(oKey, std::move(vWave));
        }
    }

    // Soft echoes: two delayed, quieter copies (wrapping round a loop). Made in place,
    // from the end backwards, so every sample read is still dry; a loop's start hears the
    // echo of its end, taken from a copy of just that end.
    void Echo(double p_fDelay, double p_fLevel) {
        const long nSize = static_cast<long>(m_vSamples.size());
        const long nDelay = std::lround(p_fDelay * SAMPLE_RATE);
        if (nDelay <= 0) return;
        const float fGain1 = static_cast<float>(p_fLevel), fGain2 = static_cast<float>(p_fLevel * p_fLevel);
        const long nTail = std::min(nSize, 2 * nDelay);
        const std::vector<float> vTail(m_vSamples.end() - nTail, m_vSamples.end());
        float* __restrict pOut = m_vSamples.data();
        for (long i = nSize - 1; i >= nDelay; --i) {
            float f = fGain1 * pOut[i - nDelay];
            if (i >= 2 * nDelay) f += fGain2 * pOut[i - 2 * nDelay];
            pOut[i] += f;
        }
        if (!m_bLoop) return;
        for (int nTap = 1; nTap <= 2; ++nTap) {
            const long nShift = static_cast<long>(nTap) * nDelay;
            if (nShift >= nSize) continue;
            const float fGain = nTap == 1 ? fGain1 : fGain2;
            for (long i = 0; i < nShift; ++i)
                pOut[i] += fGain * vTail[static_cast<size_t>(nTail - nShift + i)];
        }
    }

    tt::ClipRef Finish(const std::string& p_sName, float p_fPeak) {
        float fMax = 0.0f;
        for (float f : m_vSamples)
            fMax = std::max(fMax, std::fabs(f));
        if (fMax > 0.0f) {
            const float fGain = p_fPeak / fMax;
            for (float& f : m_vSamples)
                f *= fGain;
        }
        if (!m_bLoop) {
            // A short fade at the very end so a one-shot never stops on a click.
            const size_t nFade = std::min<size_t>(m_vSamples.size(), SAMPLE_RATE / 100);
            for (size_t i = 0; i < nFade; ++i) {
                m_vSamples[m_vSamples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(nFade);
            }
        }
        auto pClip = std::make_shared<tt::AudioClip>();
        pClip->m_sName = p_sName;
        pClip->m_nSampleRate = SAMPLE_RATE;
        pClip->m_vSamples = std::move(m_vSamples);
        return pClip;
    }

private:
    void Add(const std::vector<float>& p_vWave, long p_nStart, float p_fGain) {
        const size_t nSize = m_vSamples.size();
        size_t nAt = static_cast<size_t>(std::max(0L, p_nStart));
        if (m_bLoop) nAt %= nSize;
        size_t nFrom = 0;
        while (nFrom < p_vWave.size()) {
            if (nAt >= nSize) {
                if (!m_bLoop) return;
                nAt = 0;
            }
            const size_t nCount = std::min(p_vWave.size() - nFrom, nSize - nAt);
            float* __restrict pOut = m_vSamples.data() + nAt;
            const float* __restrict pIn = p_vWave.data() + nFrom;
            for (size_t i = 0; i < nCount; ++i)
                pOut[i] += p_fGain * pIn[i];
            nFrom += nCount;
            nAt += nCount;
        }
    }

    static constexpr size_t WAVE_BUDGET_BYTES = 1u << 20;

    std::vector<float> m_vSamples;
    bool m_bLoop;
    std::map<std::tuple<long, const Timbre*, long>, std::vector<float>> m_mWaves;
    size_t m_nWaveBytes = 0;
};

// A chord: root note and the notes above it, as MIDI numbers.
struct Chord {
    int m_nRoot;
    std::array<int, 4> m_arNotes;
};

// A loop of bars: a sustained pad, a bass on beats 1 and 3, an arpeggio in eighths and a
// melody given as (eighth index, MIDI note, length in eighths is free) per bar.
struct Song {
    double m_fBeatsPerMinute;
    std::vector<Chord> m_vChords;               // one per bar
    std::array<int, 8> m_arArpeggio;            // index into the chord per eighth, -1 rest
    std::vector<std::array<int, 8>> m_vMelody;  // MIDI note per eighth of each bar, 0 rest
    double m_fPadLevel, m_fBassLevel, m_fArpLevel, m_fMelodyLevel;
    const Timbre* m_pArpTimbre;
};

tt::ClipRef RenderSong(const std::string& p_sName, const Song& p_oSong) {
    const double fBeat = 60.0 / p_oSong.m_fBeatsPerMinute;
    const double fBar = 4.0 * fBeat;
    const double fEighth = fBeat / 2.0;
    Track oTrack(fBar * static_cast<double>(p_oSong.m_vChords.size()), true);
    for (size_t nBar = 0; nBar < p_oSong.m_vChords.size(); ++nBar) {
        const Chord& oChord = p_oSong.m_vChords[nBar];
        const double fStart = fBar * static_cast<double>(nBar);
        for (int i = 0; i < 3; ++i)
            oTrack.Note(fStart, oChord.m_arNotes[static_cast<size_t>(i)], p_oSong.m_fPadLevel, PAD);
        oTrack.Note(fStart, oChord.m_nRoot, p_oSong.m_fBassLevel, BASS);
        oTrack.Note(fStart + 2.0 * fBeat, oChord.m_nRoot + (nBar % 2 == 0 ? 7 : 12),
                    p_oSong.m_fBassLevel * 0.8, BASS);
        for (size_t e = 0; e < 8; ++e) {
            const int nIndex = p_oSong.m_arArpeggio[e];
            if (nIndex < 0) continue;
            const int nNote = oChord.m_arNotes[static_cast<size_t>(nIndex % 4)] + 12 * (nIndex / 4);
            // A little accent on the beat keeps the pattern alive.
            const double fAccent = e % 2 == 0 ? 1.0 : 0.75;
            oTrack.Note(fStart + fEighth * static_cast<double>(e), nNote, p_oSong.m_fArpLevel * fAccent,
                        *p_oSong.m_pArpTimbre);
        }
        if (!p_oSong.m_vMelody.empty()) {
            const auto& arLine = p_oSong.m_vMelody[nBar % p_oSong.m_vMelody.size()];
            for (size_t e = 0; e < 8; ++e) {
                if (arLine[e] > 0) {
                    oTrack.Note(fStart + fEighth * static_cast<double>(e), arLine[e], p_oSong.m_fMelodyLevel,
                                BELL);
                }
            }
        }
    }
    oTrack.Echo(fEighth * 3.0, 0.28);
    return oTrack.Finish(p_sName, 0.55f);
}

// Note numbers: C4 = 60.
tt::ClipRef MakeIntroMusic() {
    Song oSong;
    oSong.m_fBeatsPerMinute = 96.0;
    // F major, gently: F - Dm - Bb - C.
    oSong.m_vChords = {
        {41, {65, 69, 72, 76}}, {38, {62, 65, 69, 72}}, {46, {62, 65, 70, 74}}, {48, {64, 67, 72, 76}}};
    oSong.m_arArpeggio = {0, 2, 1, 3, 2, 1, 4, -1};
    oSong.m_vMelody = std::vector<std::array<int, 8>>{{81, 0, 0, 0, 79, 0, 77, 0},
                                                      {77, 0, 0, 0, 74, 0, 0, 0},
                                                      {74, 0, 77, 0, 79, 0, 0, 0},
                                                      {76, 0, 0, 0, 0, 0, 0, 0}};
    oSong.m_fPadLevel = 0.05;
    oSong.m_fBassLevel = 0.22;
    oSong.m_fArpLevel = 0.16;
    oSong.m_fMelodyLevel = 0.12;
    oSong.m_pArpTimbre = &MARIMBA;
    return RenderSong("music_intro", oSong);
}

tt::ClipRef MakeMenuMusic() {
    Song oSong;
    oSong.m_fBeatsPerMinute = 120.0;
    // C major: C - Am - F - G, then C - Em - F - G.
    oSong.m_vChords = std::vector<Chord>{
        {36, {60, 64, 67, 72}}, {45, {60, 64, 69, 72}}, {41, {60, 65, 69, 72}}, {43, {62, 67, 71, 74}},
        {36, {60, 64, 67, 72}}, {40, {59, 64, 67, 71}}, {41, {60, 65, 69, 72}}, {43, {62, 65, 67, 71}}};
    oSong.m_arArpeggio = {0, 1, 2, 4, 2, 1, 3, 1};
    oSong.m_vMelody = std::vector<std::array<int, 8>>{
        {76, 0, 79, 0, 84, 0, 0, 0},  {81, 0, 0, 79, 76, 0, 0, 0},  {77, 0, 76, 0, 72, 0, 74, 0},
        {74, 0, 0, 0, 79, 0, 0, 0},   {76, 0, 79, 0, 84, 0, 86, 0}, {83, 0, 0, 79, 76, 0, 0, 0},
        {77, 0, 81, 0, 79, 0, 77, 0}, {74, 0, 0, 0, 71, 0, 0, 0}};
    oSong.m_fPadLevel = 0.045;
    oSong.m_fBassLevel = 0.2;
    oSong.m_fArpLevel = 0.14;
    oSong.m_fMelodyLevel = 0.1;
    oSong.m_pArpTimbre = &MARIMBA;
    return RenderSong("music_menu", oSong);
}

tt::ClipRef MakeGameMusic() {
    Song oSong;
    oSong.m_fBeatsPerMinute = 132.0;
    // G major, light and steady: Em - C - G - D, twice with another top line.
    oSong.m_vChords = std::vector<Chord>{
        {40, {64, 67, 71, 76}}, {36, {64, 67, 72, 76}}, {43, {62, 67, 71, 74}}, {38, {62, 66, 69, 74}},
        {40, {64, 67, 71, 76}}, {36, {64, 67, 72, 76}}, {43, {62, 67, 71, 74}}, {38, {62, 66, 69, 72}}};
    oSong.m_arArpeggio = {0, 2, 1, 2, 4, 2, 1, 2};
    oSong.m_vMelody = std::vector<std::array<int, 8>>{
        {0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0, 0},    {0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0},     {83, 0, 0, 81, 79, 0, 0, 0}, {76, 0, 79, 0, 0, 0, 0, 0},
        {79, 0, 0, 81, 83, 0, 86, 0}, {81, 0, 0, 0, 0, 0, 0, 0}};
    oSong.m_fPadLevel = 0.04;
    oSong.m_fBassLevel = 0.2;
    oSong.m_fArpLevel = 0.13;
    oSong.m_fMelodyLevel = 0.09;
    oSong.m_pArpTimbre = &PLUCK;
    return RenderSong("music_game", oSong);
}

tt::ClipRef MakeClick() {
    Track oTrack(0.08, false);
    // A soft wooden tap: a high partial that drops a little, over a low body.
    constexpr Timbre TAP{{{{1.0, 1.0, 0.012}, {2.7, 0.3, 0.006}, {}, {}}}, 2, 0.0008, 0.08};
    oTrack.Tone(0.0, 1250.0, 1.0, TAP, -5.0);
    oTrack.Tone(0.0, 420.0, 0.5, TAP);
    return oTrack.Finish("click", 0.6f);
}

tt::ClipRef MakeCombo(int p_nStep) {
    // Up the major pentatonic from E5, one step per combo.
    static constexpr std::array<int, 8> arSteps = {76, 79, 81, 84, 86, 88, 91, 93};
    const int nNote = arSteps[static_cast<size_t>(p_nStep)];
    Track oTrack(0.7, false);
    oTrack.Note(0.0, nNote, 1.0, BELL);
    oTrack.Note(0.0, nNote - 12, 0.35, MARIMBA);
    oTrack.Note(0.05, nNote + 7, 0.25, BELL);  // a fifth above, a moment later: sparkle
    oTrack.Echo(0.09, 0.25);
    return oTrack.Finish("combo_" + std::to_string(p_nStep), 0.6f);
}

tt::ClipRef MakeEndCombo() {
    Track oTrack(0.9, false);
    oTrack.Note(0.0, 84, 0.9, BELL);
    oTrack.Note(0.12, 79, 0.8, BELL);
    oTrack.Note(0.24, 76, 0.7, BELL);
    oTrack.Note(0.24, 60, 0.4, MARIMBA);
    oTrack.Echo(0.11, 0.25);
    return oTrack.Finish("end_combo", 0.55f);
}

tt::ClipRef MakeShuffle() {
    Track oTrack(0.75, false);
    // Tiles tumbling: a quick run of plucks up and back down.
    static constexpr std::array<int, 10> arRun = {60, 64, 67, 72, 76, 79, 76, 72, 67, 64};
    for (size_t i = 0; i < arRun.size(); ++i) {
        oTrack.Note(0.045 * static_cast<double>(i), arRun[i], i % 2 == 0 ? 0.8 : 0.6, PLUCK);
    }
    return oTrack.Finish("shuffle", 0.5f);
}

tt::ClipRef MakeWin() {
    Track oTrack(1.9, false);
    static constexpr std::array<int, 4> arRise = {72, 76, 79, 84};
    for (size_t i = 0; i < arRise.size(); ++i)
        oTrack.Note(0.11 * static_cast<double>(i), arRise[i], 0.8, BELL);
    for (int nNote : {72, 76, 79, 84, 88})
        oTrack.Note(0.5, nNote, 0.5, BELL);
    oTrack.Note(0.5, 48, 0.6, BASS);
    oTrack.Note(0.5, 60, 0.5, MARIMBA);
    oTrack.Echo(0.13, 0.3);
    return oTrack.Finish("win", 0.6f);
}

tt::ClipRef MakeTimeout() {
    Track oTrack(1.5, false);
    static constexpr std::array<int, 3> arFall = {67, 63, 60};
    for (size_t i = 0; i < arFall.size(); ++i)
        oTrack.Note(0.22 * static_cast<double>(i), arFall[i], 0.8, MARIMBA);
    oTrack.Note(0.44, 48, 0.6, BASS, -1.0);
    oTrack.Note(0.44, 55, 0.3, PAD);
    oTrack.Echo(0.15, 0.25);
    return oTrack.Finish("timeout", 0.55f);
}

tt::ClipRef MakePrize() {
    Track oTrack(1.3, false);
    static constexpr std::array<int, 6> arSparkle = {79, 83, 86, 91, 95, 98};
    for (size_t i = 0; i < arSparkle.size(); ++i) {
        oTrack.Note(0.06 * static_cast<double>(i), arSparkle[i], 0.7, BELL);
    }
    for (int nNote : {67, 71, 74, 79})
        oTrack.Note(0.36, nNote, 0.45, MARIMBA);
    oTrack.Echo(0.1, 0.3);
    return oTrack.Finish("prize", 0.55f);
}

std::function<tt::ClipRef()> MakerFor(const std::string& p_sName) {
    if (p_sName == "music_intro") return MakeIntroMusic;
    if (p_sName == "music_menu") return MakeMenuMusic;
    if (p_sName == "music_game") return MakeGameMusic;
    if (p_sName == "click") return MakeClick;
    if (p_sName == "end_combo") return MakeEndCombo;
    if (p_sName == "shuffle") return MakeShuffle;
    if (p_sName == "win") return MakeWin;
    if (p_sName == "timeout") return MakeTimeout;
    if (p_sName == "prize") return MakePrize;
    if (p_sName.size() == 7 && p_sName.compare(0, 6, "combo_") == 0 && p_sName[6] >= '0' &&
        p_sName[6] <= '7') {
        const int nStep = p_sName[6] - '0';
        return [nStep]() { return MakeCombo(nStep); };
    }
    return nullptr;
}

}  // namespace

tt::ClipRef GetClip(const std::string& p_sName) {
    // The short effects are kept for the whole run. A music (more than a megabyte each)
    // lives while a scene or the player holds it and is made again when next asked for,
    // so the intro's and the menu's are not kept through a game.
    static std::map<std::string, tt::ClipRef> s_mKept;
    static std::map<std::string, std::weak_ptr<const tt::AudioClip>> s_mMusic;
    const bool bMusic = p_sName.compare(0, 6, "music_") == 0;
    if (auto it = s_mKept.find(p_sName); it != s_mKept.end()) return it->second;
    if (auto it = s_mMusic.find(p_sName); it != s_mMusic.end()) {
        if (tt::ClipRef p = it->second.lock()) return p;
    }
    auto fnMake = MakerFor(p_sName);
    if (!fnMake) return nullptr;
    tt::ClipRef pClip = fnMake();
    if (bMusic) {
        s_mMusic[p_sName] = pClip;
    } else {
        s_mKept.emplace(p_sName, pClip);
    }
    return pClip;
}

const std::vector<std::string>& ClipNames() {
    static const std::vector<std::string> s_vNames = {
        "music_intro", "music_menu", "music_game", "click",   "combo_0", "combo_1",
        "combo_2",     "combo_3",    "combo_4",    "combo_5", "combo_6", "combo_7",
        "end_combo",   "shuffle",    "win",        "timeout", "prize"};
    return s_vNames;
}

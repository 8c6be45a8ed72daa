#include "shell/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// Four floats worked on side by side (one partial each): every lane does exactly the
// arithmetic one float would, so the samples are the same as one partial after another.
typedef float Lanes __attribute__((vector_size(16)));
constexpr size_t LANES = 4;

// One note at level 1, made a piece at a time: the partials summed, with a short rise and
// fall at the ends. A glide bends the pitch by that many semitones over the note. Every
// piece comes out as the same stretch of the note made in one go would.
class NoteWave {
public:
    NoteWave(double p_fHz, const Timbre& p_oTimbre, double p_fGlide)
        : m_nLength(static_cast<size_t>(std::lround(p_oTimbre.m_fLength * SAMPLE_RATE))), m_bGlide(p_fGlide != 0.0) {
        for (int k = 0; k < p_oTimbre.m_nPartials; ++k) {
            const Partial& oPartial = p_oTimbre.m_arPartials[static_cast<size_t>(k)];
            const double fHz = p_fHz * oPartial.m_fRatio;
            if (fHz >= SAMPLE_RATE * 0.45) continue;  // above what the clip can hold
            const size_t j = m_nSines++;
            m_vDecay[j] = static_cast<float>(std::exp(-1.0 / (oPartial.m_fDecay * SAMPLE_RATE)));
            // The partial is cut once it has fallen below -60 dB.
            m_arAudible[j] = std::min(
                m_nLength,
                static_cast<size_t>(oPartial.m_fDecay * std::log(oPartial.m_fLevel * 1e3) * SAMPLE_RATE) + 1);
            m_vEnvelope[j] = static_cast<float>(oPartial.m_fLevel);
            if (!m_bGlide) {
                const double fStep = 2.0 * tt::PI_DOUBLE * fHz / SAMPLE_RATE;
                m_vStepRe[j] = static_cast<float>(std::cos(fStep));
                m_vStepIm[j] = static_cast<float>(std::sin(fStep));
            } else {
                m_arBend[j] = std::pow(2.0, p_fGlide / 12.0 / static_cast<double>(m_nLength));
                m_arPhaseStep[j] = 2.0 * tt::PI_DOUBLE * fHz / SAMPLE_RATE;
            }
        }
        m_nAttack = std::min(m_nLength, std::max<size_t>(1, std::lround(p_oTimbre.m_fAttack * SAMPLE_RATE)));
        m_nRelease = std::min(m_nLength / 4, static_cast<size_t>(0.05 * SAMPLE_RATE));
        // The partials are summed longest first (the game's timbres list them so): then the
        // ones still sounding are always the first few.
        for (size_t j = 1; j < m_nSines; ++j) {
            for (size_t k = j; k > 0 && m_arAudible[k - 1] < m_arAudible[k]; --k) {
                std::swap(m_arAudible[k - 1], m_arAudible[k]);
                for (Lanes* pLanes : {&m_vDecay, &m_vEnvelope, &m_vStepRe, &m_vStepIm}) {
                    const float f = (*pLanes)[k - 1];
                    (*pLanes)[k - 1] = (*pLanes)[k];
                    (*pLanes)[k] = f;
                }
                std::swap(m_arBend[k - 1], m_arBend[k]);
                std::swap(m_arPhaseStep[k - 1], m_arPhaseStep[k]);
            }
        }
    }

    size_t Length() const { return m_nLength; }

    // The next p_nCount samples of the note (no more than are left), written to p_pOut.
    void Next(float* p_pOut, size_t p_nCount) {
        if (m_bGlide) {
            std::fill(p_pOut, p_pOut + p_nCount, 0.0f);
            Glide(p_pOut, m_nAt, m_nAt + p_nCount);
        } else {
            SoundAlone(p_pOut, 0, p_nCount);
        }
        Edges(p_pOut, p_nCount);
    }

    // Up to four notes at once, one a lane, none gliding: lane k (p_arWaves[k], null when
    // unused) sounds p_arCount[k] samples from sample p_arFrom[k] of a stretch of p_nCount.
    // p_pOut[i][k] is its sample i of the stretch, as Next makes it (the partials summed in
    // the same order, then its edges), and 0 where it does not sound. Partial j of all four
    // notes is one vector, so a sample is a few vector operations for the four of them.
    static void NextFour(const std::array<NoteWave*, LANES>& p_arWaves, const std::array<size_t, LANES>& p_arFrom,
                         const std::array<size_t, LANES>& p_arCount, size_t p_nCount, Lanes* p_pOut) {
        Bank oBank;
        for (size_t k = 0; k < LANES; ++k) {
            const NoteWave* pWave = p_arWaves[k];
            if (pWave == nullptr) continue;
            for (size_t j = 0; j < LANES; ++j) {
                oBank.m_arStepRe[j][k] = pWave->m_vStepRe[j];
                oBank.m_arStepIm[j][k] = pWave->m_vStepIm[j];
                oBank.m_arDecay[j][k] = pWave->m_vDecay[j];
            }
        }
        // From one change of any lane (a note starts or ends, a partial is cut, a rotation is
        // brought back onto the circle) to the next, the lanes go on together.
        for (size_t nAt = 0;;) {
            size_t nNext = p_nCount, nSounding = 0;
            for (size_t k = 0; k < LANES; ++k) {
                if (p_arWaves[k] == nullptr) continue;
                const Lane oLane = p_arWaves[k]->LaneAt(nAt, p_arFrom[k], p_arCount[k]);
                oBank.Change(*p_arWaves[k], k, nAt, p_arFrom[k], p_arCount[k], oLane, nAt == p_nCount);
                nNext = std::min(nNext, oLane.m_nNext);
                nSounding = std::max(nSounding, oLane.m_nSounding);
            }
            if (nAt == p_nCount) break;
            using Fn = void (*)(Bank&, Lanes*, size_t);
            static constexpr Fn arSound[] = {SoundFour<0>, SoundFour<1>, SoundFour<2>, SoundFour<3>, SoundFour<4>};
            arSound[nSounding](oBank, p_pOut + nAt, nNext - nAt);
            nAt = nNext;
        }
        for (size_t k = 0; k < LANES; ++k) {
            NoteWave* pWave = p_arWaves[k];
            if (pWave == nullptr) continue;
            for (size_t j = 0; j < LANES; ++j) {
                pWave->m_vRe[j] = oBank.m_arRe[j][k];
                pWave->m_vIm[j] = oBank.m_arIm[j][k];
                pWave->m_vEnvelope[j] = oBank.m_arEnvelope[j][k];
            }
            const size_t nCount = p_arCount[k], nFrom = p_arFrom[k];
            if (pWave->m_nRotated < pWave->m_arAudible[0])
                pWave->m_nRotated = std::min(pWave->m_nRotated + nCount, pWave->m_arAudible[0]);
            // The edges, on this lane's samples alone.
            const size_t nNoteFrom = pWave->m_nAt, nNoteTo = pWave->m_nAt + nCount;
            for (size_t n = nNoteFrom; n < std::min(nNoteTo, pWave->m_nAttack); ++n)
                p_pOut[nFrom + n - nNoteFrom][k] *= static_cast<float>(n) / static_cast<float>(pWave->m_nAttack);
            for (size_t n = std::max(nNoteFrom, pWave->m_nLength - pWave->m_nRelease); n < nNoteTo; ++n) {
                p_pOut[nFrom + n - nNoteFrom][k] *=
                    static_cast<float>(pWave->m_nLength - 1 - n) / static_cast<float>(pWave->m_nRelease);
            }
            pWave->m_nAt = nNoteTo;
        }
    }

    // Moves on p_nCount samples.
    void Skip(size_t p_nCount) {
        std::array<float, 512> arDrop;
        while (p_nCount > 0) {
            const size_t n = std::min(p_nCount, arDrop.size());
            Next(arDrop.data(), n);
            p_nCount -= n;
        }
    }

private:
    // Sines by rotation: a few multiplies a sample instead of a call to sin, all partials at
    // once; back onto the unit circle every 512 samples of the note. A partial adds to the
    // samples until it is cut. The samples go in runs over which the same partials sound.
    struct Run {
        size_t m_nLength = 0;
        size_t m_nSounding = 0;  // the first so many partials
    };

    // The run from the rotation's place on (at most p_nLimit samples); false when every
    // partial has been cut (silence to the end).
    bool NextRun(size_t p_nLimit, Run& p_oRun) const {
        const size_t n = m_nRotated;
        size_t nEnd = std::min(n + p_nLimit, (n / 512 + 1) * 512);
        p_oRun.m_nSounding = 0;
        while (p_oRun.m_nSounding < m_nSines && n < m_arAudible[p_oRun.m_nSounding]) {
            nEnd = std::min(nEnd, m_arAudible[p_oRun.m_nSounding]);
            ++p_oRun.m_nSounding;
        }
        p_oRun.m_nLength = nEnd - n;
        return p_oRun.m_nSounding > 0;
    }

    // Samples p_nFrom to p_nTo of the p_pOut the last Next asked for (zeros once all the
    // partials are cut).
    void SoundAlone(float* p_pOut, size_t p_nFrom, size_t p_nTo) {
        size_t nDone = p_nFrom;
        for (Run oRun; nDone < p_nTo && NextRun(p_nTo - nDone, oRun);) {
            Sound(p_pOut + nDone, oRun);
            nDone += oRun.m_nLength;
            Advance(oRun.m_nLength);
        }
        std::fill(p_pOut + nDone, p_pOut + p_nTo, 0.0f);
    }

    // The first M partials summed, as one after another would add them to a silent sample
    // (0 + x is x, up to the sign of a zero).
    template <size_t M>
    static float Sum(Lanes p_vPart) {
        float f = p_vPart[0];
        if constexpr (M > 1) f += p_vPart[1];
        if constexpr (M > 2) f += p_vPart[2];
        if constexpr (M > 3) f += p_vPart[3];
        return f;
    }

    template <size_t M>
    static void SoundOne(NoteWave& p_oWave, float* p_pOut, size_t p_nLength) {
        Lanes vRe = p_oWave.m_vRe, vIm = p_oWave.m_vIm, vEnvelope = p_oWave.m_vEnvelope;
        const Lanes vStepRe = p_oWave.m_vStepRe, vStepIm = p_oWave.m_vStepIm, vDecay = p_oWave.m_vDecay;
        for (size_t i = 0; i < p_nLength; ++i) {
            p_pOut[i] = Sum<M>(vEnvelope * vIm);
            const Lanes vRe2 = vRe * vStepRe - vIm * vStepIm;
            vIm = vRe * vStepIm + vIm * vStepRe;
            vRe = vRe2;
            vEnvelope *= vDecay;
        }
        p_oWave.m_vRe = vRe;
        p_oWave.m_vIm = vIm;
        p_oWave.m_vEnvelope = vEnvelope;
    }

    // A lane at sample p_nAt of a stretch in which its note sounds p_nCount samples from
    // p_nFrom: the partials sounding there (the first so many), whether the rotation is to be
    // brought back onto the circle there, and where the next change comes.
    struct Lane {
        size_t m_nSounding = 0;
        bool m_bRound = false;
        size_t m_nNext = 0;
    };
    Lane LaneAt(size_t p_nAt, size_t p_nFrom, size_t p_nCount) const {
        Lane oLane;
        const size_t nEnd = p_nFrom + p_nCount;
        if (p_nAt < p_nFrom) {
            oLane.m_nNext = p_nFrom;
            return oLane;
        }
        oLane.m_nNext = p_nAt < nEnd ? nEnd : SIZE_MAX;
        if (p_nAt > nEnd) return oLane;
        // The rotation's place there (it stops once every partial is cut).
        const size_t nRotated = m_nRotated + (p_nAt - p_nFrom);
        if (m_nRotated >= m_arAudible[0] || nRotated >= m_arAudible[0]) return oLane;
        // Back onto the circle as the rotation passes every 512th sample, the last of the
        // stretch too.
        oLane.m_bRound = p_nAt > p_nFrom && nRotated % 512 == 0;
        if (p_nAt == nEnd) return oLane;
        oLane.m_nNext = std::min(oLane.m_nNext, p_nAt + (512 - nRotated % 512));
        while (oLane.m_nSounding < m_nSines && nRotated < m_arAudible[oLane.m_nSounding]) {
            oLane.m_nNext = std::min(oLane.m_nNext, p_nAt + (m_arAudible[oLane.m_nSounding] - nRotated));
            ++oLane.m_nSounding;
        }
        return oLane;
    }

    // Four notes' partials side by side: m_arRe[j][k] is partial j of lane k's note.
    struct Bank {
        std::array<Lanes, LANES> m_arRe{}, m_arIm{}, m_arEnvelope{}, m_arStepRe{}, m_arStepIm{}, m_arDecay{};

        // What changes for lane k at sample p_nAt of the stretch (p_bLast: its end).
        void Change(const NoteWave& p_oWave, size_t p_nLane, size_t p_nAt, size_t p_nFrom, size_t p_nCount,
                    const Lane& p_oLane, bool p_bLast) {
            if (p_nAt == p_nFrom) {
                // The note joins where it has got to.
                for (size_t j = 0; j < LANES; ++j) {
                    m_arRe[j][p_nLane] = p_oWave.m_vRe[j];
                    m_arIm[j][p_nLane] = p_oWave.m_vIm[j];
                    m_arEnvelope[j][p_nLane] = p_oWave.m_vEnvelope[j];
                }
            } else if (p_oLane.m_bRound) {
                for (size_t j = 0; j < LANES; ++j) {
                    const float fRe = m_arRe[j][p_nLane], fIm = m_arIm[j][p_nLane];
                    const float fNorm = 1.0f / std::sqrt(fRe * fRe + fIm * fIm);
                    m_arRe[j][p_nLane] = fRe * fNorm;
                    m_arIm[j][p_nLane] = fIm * fNorm;
                }
            }
            if (p_bLast) return;  // the note goes on in the next stretch as it is
            // Partials cut (all of them once the note is over) add nothing more.
            const size_t nSounding = p_nAt >= p_nFrom + p_nCount ? 0 : p_oLane.m_nSounding;
            for (size_t j = nSounding; j < LANES; ++j)
                m_arEnvelope[j][p_nLane] = 0.0f;
        }
    };

    // p_nLength samples of the four lanes, with the first M partials (the others are cut in
    // every lane). Written out partial by partial so that everything stays in registers.
    template <size_t M>
    static void SoundFour(Bank& p_oBank, Lanes* __restrict p_pOut, size_t p_nLength) {
        if constexpr (M == 0) {
            std::fill(p_pOut, p_pOut + p_nLength, Lanes{});
            return;
        } else {
            const auto fnAt = [](const std::array<Lanes, LANES>& p_ar, size_t p_j) {
                return p_j < M ? p_ar[p_j] : Lanes{};
            };
            Lanes vRe0 = fnAt(p_oBank.m_arRe, 0), vRe1 = fnAt(p_oBank.m_arRe, 1), vRe2 = fnAt(p_oBank.m_arRe, 2),
                  vRe3 = fnAt(p_oBank.m_arRe, 3);
            Lanes vIm0 = fnAt(p_oBank.m_arIm, 0), vIm1 = fnAt(p_oBank.m_arIm, 1), vIm2 = fnAt(p_oBank.m_arIm, 2),
                  vIm3 = fnAt(p_oBank.m_arIm, 3);
            Lanes vEnv0 = fnAt(p_oBank.m_arEnvelope, 0), vEnv1 = fnAt(p_oBank.m_arEnvelope, 1),
                  vEnv2 = fnAt(p_oBank.m_arEnvelope, 2), vEnv3 = fnAt(p_oBank.m_arEnvelope, 3);
            const Lanes vSr0 = fnAt(p_oBank.m_arStepRe, 0), vSr1 = fnAt(p_oBank.m_arStepRe, 1),
                        vSr2 = fnAt(p_oBank.m_arStepRe, 2), vSr3 = fnAt(p_oBank.m_arStepRe, 3);
            const Lanes vSi0 = fnAt(p_oBank.m_arStepIm, 0), vSi1 = fnAt(p_oBank.m_arStepIm, 1),
                        vSi2 = fnAt(p_oBank.m_arStepIm, 2), vSi3 = fnAt(p_oBank.m_arStepIm, 3);
            const Lanes vD0 = fnAt(p_oBank.m_arDecay, 0), vD1 = fnAt(p_oBank.m_arDecay, 1),
                        vD2 = fnAt(p_oBank.m_arDecay, 2), vD3 = fnAt(p_oBank.m_arDecay, 3);
            // One partial's sample, then its rotation and decay.
            const auto fnTurn = [](Lanes& p_vRe, Lanes& p_vIm, Lanes& p_vEnv, Lanes p_vSr, Lanes p_vSi, Lanes p_vD) {
                const Lanes vRe = p_vRe * p_vSr - p_vIm * p_vSi;
                p_vIm = p_vRe * p_vSi + p_vIm * p_vSr;
                p_vRe = vRe;
                p_vEnv *= p_vD;
            };
            for (size_t i = 0; i < p_nLength; ++i) {
                Lanes vSum = vEnv0 * vIm0;
                if constexpr (M > 1) vSum += vEnv1 * vIm1;
                if constexpr (M > 2) vSum += vEnv2 * vIm2;
                if constexpr (M > 3) vSum += vEnv3 * vIm3;
                p_pOut[i] = vSum;
                fnTurn(vRe0, vIm0, vEnv0, vSr0, vSi0, vD0);
                if constexpr (M > 1) fnTurn(vRe1, vIm1, vEnv1, vSr1, vSi1, vD1);
                if constexpr (M > 2) fnTurn(vRe2, vIm2, vEnv2, vSr2, vSi2, vD2);
                if constexpr (M > 3) fnTurn(vRe3, vIm3, vEnv3, vSr3, vSi3, vD3);
            }
            const std::array<Lanes, LANES> arRe{vRe0, vRe1, vRe2, vRe3}, arIm{vIm0, vIm1, vIm2, vIm3},
                arEnvelope{vEnv0, vEnv1, vEnv2, vEnv3};
            for (size_t j = 0; j < M; ++j) {
                p_oBank.m_arRe[j] = arRe[j];
                p_oBank.m_arIm[j] = arIm[j];
                p_oBank.m_arEnvelope[j] = arEnvelope[j];
            }
        }
    }

    // A run's samples, written to p_pOut.
    void Sound(float* p_pOut, const Run& p_oRun) {
        using Fn = void (*)(NoteWave&, float*, size_t);
        static constexpr Fn arSound[] = {SoundOne<1>, SoundOne<2>, SoundOne<3>, SoundOne<4>};
        arSound[p_oRun.m_nSounding - 1](*this, p_pOut, p_oRun.m_nLength);
    }

    // The rotation moves on past a run; at every 512th sample back onto the unit circle.
    void Advance(size_t p_nCount) {
        m_nRotated += p_nCount;
        if (m_nRotated % 512 != 0) return;
        for (size_t j = 0; j < LANES; ++j) {
            const float fNorm = 1.0f / std::sqrt(m_vRe[j] * m_vRe[j] + m_vIm[j] * m_vIm[j]);
            m_vRe[j] *= fNorm;
            m_vIm[j] *= fNorm;
        }
    }

    // The rise at the start and the fall at the end, over the p_nCount samples from m_nAt on
    // (then m_nAt moves past them).
    void Edges(float* p_pOut, size_t p_nCount) {
        const size_t nFrom = m_nAt, nTo = m_nAt + p_nCount;
        for (size_t n = nFrom; n < std::min(nTo, m_nAttack); ++n)
            p_pOut[n - nFrom] *= static_cast<float>(n) / static_cast<float>(m_nAttack);
        for (size_t n = std::max(nFrom, m_nLength - m_nRelease); n < nTo; ++n)
            p_pOut[n - nFrom] *= static_cast<float>(m_nLength - 1 - n) / static_cast<float>(m_nRelease);
        m_nAt = nTo;
    }

    void Glide(float* p_pOut, size_t p_nFrom, size_t p_nTo) {
        for (size_t j = 0; j < m_nSines; ++j) {
            const size_t nEnd = std::min(p_nTo, m_arAudible[j]);
            for (size_t n = p_nFrom; n < nEnd; ++n) {
                p_pOut[n - p_nFrom] += m_vEnvelope[j] * static_cast<float>(std::sin(m_arPhase[j]));
                m_arPhase[j] += m_arPhaseStep[j];
                m_arPhaseStep[j] *= m_arBend[j];
                m_vEnvelope[j] *= m_vDecay[j];
            }
        }
    }

    size_t m_nLength;
    bool m_bGlide;
    size_t m_nSines = 0;  // partials (lanes) in use
    Lanes m_vDecay{1.0f, 1.0f, 1.0f, 1.0f};
    Lanes m_vEnvelope{};
    Lanes m_vRe{1.0f, 1.0f, 1.0f, 1.0f}, m_vIm{}, m_vStepRe{1.0f, 1.0f, 1.0f, 1.0f}, m_vStepIm{};
    std::array<size_t, LANES> m_arAudible{};
    std::array<double, LANES> m_arPhase{}, m_arPhaseStep{}, m_arBend{1.0, 1.0, 1.0, 1.0};
    size_t m_nAttack = 1;
    size_t m_nRelease = 0;
    size_t m_nAt = 0;       // samples made so far
    size_t m_nRotated = 0;  // samples the rotation has gone through (up to m_nAt; it stops once all are cut)
};

// A whole note at once.
std::vector<float> RenderNote(double p_fHz, const Timbre& p_oTimbre, double p_fGlide) {
    NoteWave oWave(p_fHz, p_oTimbre, p_fGlide);
    std::vector<float> vWave(oWave.Length());
    oWave.Next(vWave.data(), vWave.size());
    return vWave;
}

// A mono buffer that notes are added to. A looping buffer wraps the tails of late notes
// around to its start so the loop joins without a seam. Notes of the same pitch and
// timbre are rendered once and copied.
size_t SamplesIn(double p_fSeconds) { return static_cast<size_t>(std::max(1.0, p_fSeconds * SAMPLE_RATE)); }
long SampleAt(double p_fSeconds) { return std::lround(p_fSeconds * SAMPLE_RATE); }

class Track {
public:
    Track(size_t p_nSamples, bool p_bLoop) : m_vSamples(p_nSamples, 0.0f), m_bLoop(p_bLoop) {}
    Track(double p_fSeconds, bool p_bLoop) : Track(SamplesIn(p_fSeconds), p_bLoop) {}

    void Note(double p_fStart, double p_fMidi, double p_fLevel, const Timbre& p_oTimbre,
              double p_fGlide = 0.0) {
        Tone(p_fStart, MidiToHz(p_fMidi), p_fLevel, p_oTimbre, p_fGlide);
    }

    void Tone(double p_fStart, double p_fHz, double p_fLevel, const Timbre& p_oTimbre,
              double p_fGlide = 0.0) {
        ToneAt(SampleAt(p_fStart), p_fHz, static_cast<float>(p_fLevel), p_oTimbre, p_fGlide);
    }

    void ToneAt(long p_nStart, double p_fHz, float p_fGain, const Timbre& p_oTimbre, double p_fGlide) {
        const auto oKey =
            std::make_tuple(std::lround(p_fHz * 100.0), &p_oTimbre, std::lround(p_fGlide * 100.0));
        if (auto it = m_mWaves.find(oKey); it != m_mWaves.end()) {
            Add(it->second, p_nStart, p_fGain);
            return;
        }
        std::vector<float> vWave = RenderNote(p_fHz, p_oTimbre, p_fGlide);
        Add(vWave, p_nStart, p_fGain);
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
        EchoBy(SampleAt(p_fDelay), static_cast<float>(p_fLevel), static_cast<float>(p_fLevel * p_fLevel));
    }

    // The same with the delay in samples and the gains of the two copies.
    void EchoBy(long p_nDelay, float p_fGain1, float p_fGain2) {
        const long nSize = static_cast<long>(m_vSamples.size());
        const long nDelay = p_nDelay;
        if (nDelay <= 0) return;
        const float fGain1 = p_fGain1, fGain2 = p_fGain2;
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

// A song written down: a loop of notes in the order they were written, and the echo over
// them. Made whole (a Track) or a piece at a time as it plays (SongMaker), it sounds the same.
struct Score {
    struct Note {
        size_t m_nStart;  // first sample in the loop
        double m_fHz;
        const Timbre* m_pTimbre;
        float m_fGain;
        size_t m_nLength;  // samples
    };
    size_t m_nSize = 1;  // samples in the loop
    std::vector<Note> m_vNotes;
    long m_nEchoDelay = 0;  // samples; twice that is shorter than the loop
    float m_fEcho1 = 0.0f, m_fEcho2 = 0.0f;
    float m_fPeak = 0.55f;  // the loudest sample of the song
    float m_fGain = 1.0f;   // what brings the loudest sample to m_fPeak

    void Write(double p_fStart, double p_fMidi, double p_fLevel, const Timbre& p_oTimbre) {
        const double fHz = MidiToHz(p_fMidi);
        const size_t nStart = static_cast<size_t>(std::max(0L, SampleAt(p_fStart))) % m_nSize;
        m_vNotes.push_back({nStart, fHz, &p_oTimbre, static_cast<float>(p_fLevel), NoteWave(fHz, p_oTimbre, 0.0).Length()});
    }
};

Score WriteSong(const Song& p_oSong) {
    const double fBeat = 60.0 / p_oSong.m_fBeatsPerMinute;
    const double fBar = 4.0 * fBeat;
    const double fEighth = fBeat / 2.0;
    Score oScore;
    oScore.m_nSize = SamplesIn(fBar * static_cast<double>(p_oSong.m_vChords.size()));
    for (size_t nBar = 0; nBar < p_oSong.m_vChords.size(); ++nBar) {
        const Chord& oChord = p_oSong.m_vChords[nBar];
        const double fStart = fBar * static_cast<double>(nBar);
        for (int i = 0; i < 3; ++i)
            oScore.Write(fStart, oChord.m_arNotes[static_cast<size_t>(i)], p_oSong.m_fPadLevel, PAD);
        oScore.Write(fStart, oChord.m_nRoot, p_oSong.m_fBassLevel, BASS);
        oScore.Write(fStart + 2.0 * fBeat, oChord.m_nRoot + (nBar % 2 == 0 ? 7 : 12),
                     p_oSong.m_fBassLevel * 0.8, BASS);
        for (size_t e = 0; e < 8; ++e) {
            const int nIndex = p_oSong.m_arArpeggio[e];
            if (nIndex < 0) continue;
            const int nNote = oChord.m_arNotes[static_cast<size_t>(nIndex % 4)] + 12 * (nIndex / 4);
            // A little accent on the beat keeps the pattern alive.
            const double fAccent = e % 2 == 0 ? 1.0 : 0.75;
            oScore.Write(fStart + fEighth * static_cast<double>(e), nNote, p_oSong.m_fArpLevel * fAccent,
                         *p_oSong.m_pArpTimbre);
        }
        if (!p_oSong.m_vMelody.empty()) {
            const auto& arLine = p_oSong.m_vMelody[nBar % p_oSong.m_vMelody.size()];
            for (size_t e = 0; e < 8; ++e) {
                if (arLine[e] > 0) {
                    oScore.Write(fStart + fEighth * static_cast<double>(e), arLine[e], p_oSong.m_fMelodyLevel,
                                 BELL);
                }
            }
        }
    }
    const double fEcho = 0.28;
    oScore.m_nEchoDelay = SampleAt(fEighth * 3.0);
    oScore.m_fEcho1 = static_cast<float>(fEcho);
    oScore.m_fEcho2 = static_cast<float>(fEcho * fEcho);
    return oScore;
}

// The whole loop at once.
tt::ClipRef MakeWhole(const std::string& p_sName, const Score& p_oScore) {
    Track oTrack(p_oScore.m_nSize, true);
    for (const Score::Note& oNote : p_oScore.m_vNotes)
        oTrack.ToneAt(static_cast<long>(oNote.m_nStart), oNote.m_fHz, oNote.m_fGain, *oNote.m_pTimbre, 0.0);
    oTrack.EchoBy(p_oScore.m_nEchoDelay, p_oScore.m_fEcho1, p_oScore.m_fEcho2);
    return oTrack.Finish(p_sName, p_oScore.m_fPeak);
}

// A song made a piece at a time as it plays. It keeps the notes sounding now, each where it
// has got to, and the last stretch of the song before its echo (twice the echo's delay), so
// going on costs only the new samples; starting anywhere else first makes that stretch.
// The samples are the whole loop's (MakeWhole), sample for sample: the notes are added in
// the order they were written and the echo is summed as the whole loop sums it.
class SongMaker final : public tt::ISampleMaker {
public:
    explicit SongMaker(std::shared_ptr<const Score> p_pScore)
        : m_pScore(std::move(p_pScore)),
          m_nEcho(static_cast<size_t>(m_pScore->m_nEchoDelay)),
          m_vHistory(2 * m_nEcho + PIECE, 0.0f) {
        const size_t nNotes = m_pScore->m_vNotes.size();
        for (size_t i = 0; i < nNotes; ++i)
            m_vByStart.push_back(i);
        std::stable_sort(m_vByStart.begin(), m_vByStart.end(), [this](size_t a, size_t b) {
            return m_pScore->m_vNotes[a].m_nStart < m_pScore->m_vNotes[b].m_nStart;
        });
    }

    void Make(size_t p_nFrom, float* p_pOut, size_t p_nCount) override {
        Echoed(p_nFrom, p_pOut, p_nCount, m_pScore->m_fGain);
    }

    // The samples times p_fGain (1: before they are brought to the song's loudness).
    void Echoed(size_t p_nFrom, float* p_pOut, size_t p_nCount, float p_fGain) {
        const size_t nSize = m_pScore->m_nSize;
        if (!m_bStarted || p_nFrom % nSize != m_nAt % nSize) MoveTo(p_nFrom % nSize);
        const size_t nHistory = m_vHistory.size();
        const size_t nTwice = 2 * m_nEcho;
        while (p_nCount > 0) {
            const size_t nPiece = std::min(p_nCount, PIECE);
            DryTo(m_nAt + nPiece);
            size_t nDry = static_cast<size_t>(m_nAt % nHistory);
            size_t nOnce = static_cast<size_t>((m_nAt - m_nEcho) % nHistory);
            size_t nTwiceAt = static_cast<size_t>((m_nAt - nTwice) % nHistory);
            size_t nInLoop = static_cast<size_t>(m_nAt % nSize);
            // In runs over which no place wraps round.
            for (size_t i = 0; i < nPiece;) {
                const bool bLate = nInLoop >= nTwice;
                const size_t nRun = std::min({nPiece - i, nHistory - nDry, nHistory - nOnce, nHistory - nTwiceAt,
                                              bLate ? nSize - nInLoop : nTwice - nInLoop});
                EchoRun(p_pOut + i, m_vHistory.data() + nDry, m_vHistory.data() + nOnce, m_vHistory.data() + nTwiceAt,
                        nRun, bLate, p_fGain);
                const auto fnOn = [nRun](size_t& p_nAt, size_t p_nSize) { p_nAt = p_nAt + nRun == p_nSize ? 0 : p_nAt + nRun; };
                fnOn(nDry, nHistory);
                fnOn(nOnce, nHistory);
                fnOn(nTwiceAt, nHistory);
                fnOn(nInLoop, nSize);
                i += nRun;
            }
            m_nAt += nPiece;
            p_pOut += nPiece;
            p_nCount -= nPiece;
        }
    }

private:
    static constexpr size_t PIECE = 512;

    // p_nCount samples of the song: the dry one and its two echoes, times p_fGain; four at a
    // time. The same sums as the whole loop's: its echo goes from the end backwards and adds
    // the copies of the loop's end to its start afterwards (p_bLate: past those).
    void EchoRun(float* __restrict p_pOut, const float* p_pDry, const float* p_pOnce, const float* p_pTwice,
                 size_t p_nCount, bool p_bLate, float p_fGain) const {
        const float fGain1 = m_pScore->m_fEcho1, fGain2 = m_pScore->m_fEcho2;
        const Lanes vGain1{fGain1, fGain1, fGain1, fGain1}, vGain2{fGain2, fGain2, fGain2, fGain2},
            vGain{p_fGain, p_fGain, p_fGain, p_fGain};
        size_t i = 0;
        for (; i + LANES <= p_nCount; i += LANES) {
            Lanes vDry, vOnce, vTwice;
            std::memcpy(&vDry, p_pDry + i, sizeof vDry);
            std::memcpy(&vOnce, p_pOnce + i, sizeof vOnce);
            std::memcpy(&vTwice, p_pTwice + i, sizeof vTwice);
            const Lanes vOut = (p_bLate ? vDry + (vGain1 * vOnce + vGain2 * vTwice)
                                        : (vDry + vGain1 * vOnce) + vGain2 * vTwice) * vGain;
            std::memcpy(p_pOut + i, &vOut, sizeof vOut);
        }
        for (; i < p_nCount; ++i) {
            const float fOnce = fGain1 * p_pOnce[i], fTwice = fGain2 * p_pTwice[i];
            p_pOut[i] = (p_bLate ? p_pDry[i] + (fOnce + fTwice) : (p_pDry[i] + fOnce) + fTwice) * p_fGain;
        }
    }

    struct Sounding {
        size_t m_nNote;    // in the order written
        uint64_t m_nFrom;  // its first sample, on the maker's clock
        NoteWave m_oWave;
    };

    // Starts at sample p_nAt of the loop: the notes sounding twice the echo's delay before,
    // then that stretch made.
    void MoveTo(size_t p_nAt) {
        const size_t nSize = m_pScore->m_nSize;
        // The maker's clock counts samples from a start two loops back, so it never runs
        // below zero.
        m_nAt = 2 * static_cast<uint64_t>(nSize) + p_nAt;
        m_nDryAt = m_nAt - 2 * m_nEcho;
        m_vSounding.clear();
        const size_t nLoopAt = static_cast<size_t>(m_nDryAt % nSize);
        for (size_t i = 0; i < m_pScore->m_vNotes.size(); ++i) {
            const Score::Note& oNote = m_pScore->m_vNotes[i];
            const size_t nInto = (nLoopAt + nSize - oNote.m_nStart) % nSize;
            // (A note starting just there joins as the stretch is made.)
            if (nInto == 0 || nInto >= oNote.m_nLength) continue;
            Sounding oSounding{i, m_nDryAt - nInto, NoteWave(oNote.m_fHz, *oNote.m_pTimbre, 0.0)};
            oSounding.m_oWave.Skip(nInto);
            m_vSounding.push_back(std::move(oSounding));
        }
        m_bStarted = true;
        while (m_nDryAt < m_nAt)
            DryTo(std::min(m_nAt, m_nDryAt + PIECE));
    }

    // Makes the song without its echo on to p_nTo (at most PIECE samples), into the history.
    void DryTo(uint64_t p_nTo) {
        const uint64_t nTo = p_nTo;
        if (m_nDryAt >= nTo) return;
        const size_t n = static_cast<size_t>(nTo - m_nDryAt);
        const size_t nSize = m_pScore->m_nSize;
        // The notes that start in this stretch join, in the order written.
        const size_t nLoopFrom = static_cast<size_t>(m_nDryAt % nSize);
        const auto fnJoin = [&](size_t p_nFromInLoop, size_t p_nToInLoop, uint64_t p_nLoopStart) {
            const auto itFrom = std::lower_bound(m_vByStart.begin(), m_vByStart.end(), p_nFromInLoop,
                                                 [this](size_t i, size_t at) { return m_pScore->m_vNotes[i].m_nStart < at; });
            for (auto it = itFrom; it != m_vByStart.end() && m_pScore->m_vNotes[*it].m_nStart < p_nToInLoop; ++it) {
                const Score::Note& oNote = m_pScore->m_vNotes[*it];
                Sounding oSounding{*it, p_nLoopStart + oNote.m_nStart, NoteWave(oNote.m_fHz, *oNote.m_pTimbre, 0.0)};
                const auto itAt = std::upper_bound(m_vSounding.begin(), m_vSounding.end(), *it,
                                                   [](size_t i, const Sounding& o) { return i < o.m_nNote; });
                m_vSounding.insert(itAt, std::move(oSounding));
            }
        };
        const uint64_t nLoopStart = m_nDryAt - nLoopFrom;
        fnJoin(nLoopFrom, std::min(nSize, nLoopFrom + n), nLoopStart);
        if (nLoopFrom + n > nSize) fnJoin(0, nLoopFrom + n - nSize, nLoopStart + nSize);

        // The notes four at a time, in the order written; each sample's notes are then added
        // up in that order.
        std::fill(m_arDry.begin(), m_arDry.begin() + static_cast<long>(n), 0.0f);
        std::array<NoteWave*, LANES> arWaves{};
        std::array<size_t, LANES> arFrom{}, arCount{};
        Lanes vGain{};
        size_t nLanes = 0;
        const auto fnAddFour = [&] {
            NoteWave::NextFour(arWaves, arFrom, arCount, n, m_arFour.data());
            size_t i = 0;
            for (; i + LANES <= n; i += LANES) {
                // Four samples of the four notes turned round, so that each vector holds one
                // note's four samples: added to the four samples one note after another.
                const Lanes v0 = m_arFour[i] * vGain, v1 = m_arFour[i + 1] * vGain, v2 = m_arFour[i + 2] * vGain,
                            v3 = m_arFour[i + 3] * vGain;
                const Lanes vLow01 = __builtin_shufflevector(v0, v1, 0, 4, 1, 5);
                const Lanes vLow23 = __builtin_shufflevector(v2, v3, 0, 4, 1, 5);
                const Lanes vHigh01 = __builtin_shufflevector(v0, v1, 2, 6, 3, 7);
                const Lanes vHigh23 = __builtin_shufflevector(v2, v3, 2, 6, 3, 7);
                Lanes vDry;
                std::memcpy(&vDry, m_arDry.data() + i, sizeof vDry);
                vDry += __builtin_shufflevector(vLow01, vLow23, 0, 1, 4, 5);
                vDry += __builtin_shufflevector(vLow01, vLow23, 2, 3, 6, 7);
                vDry += __builtin_shufflevector(vHigh01, vHigh23, 0, 1, 4, 5);
                vDry += __builtin_shufflevector(vHigh01, vHigh23, 2, 3, 6, 7);
                std::memcpy(m_arDry.data() + i, &vDry, sizeof vDry);
            }
            for (; i < n; ++i) {
                const Lanes v = m_arFour[i] * vGain;
                float f = m_arDry[i];
                f += v[0];
                f += v[1];
                f += v[2];
                f += v[3];
                m_arDry[i] = f;
            }
            arWaves = {};
            vGain = Lanes{};
            nLanes = 0;
        };
        for (Sounding& o : m_vSounding) {
            const auto [nFrom, nCount] = Stretch(o, nTo);
            if (nCount == 0) continue;
            arWaves[nLanes] = &o.m_oWave;
            arFrom[nLanes] = nFrom;
            arCount[nLanes] = nCount;
            vGain[nLanes] = m_pScore->m_vNotes[o.m_nNote].m_fGain;
            if (++nLanes == LANES) fnAddFour();
        }
        if (nLanes > 0) fnAddFour();
        m_vSounding.erase(std::remove_if(m_vSounding.begin(), m_vSounding.end(),
                                         [&](const Sounding& o) {
                                             return o.m_nFrom + m_pScore->m_vNotes[o.m_nNote].m_nLength <= nTo;
                                         }),
                          m_vSounding.end());
        const size_t nHistory = m_vHistory.size();
        const size_t nAt = static_cast<size_t>(m_nDryAt % nHistory);
        const size_t nFirst = std::min(n, nHistory - nAt);
        std::copy(m_arDry.begin(), m_arDry.begin() + static_cast<long>(nFirst), m_vHistory.begin() + static_cast<long>(nAt));
        std::copy(m_arDry.begin() + static_cast<long>(nFirst), m_arDry.begin() + static_cast<long>(n), m_vHistory.begin());
        m_nDryAt = nTo;
    }

    // Where a sounding note's samples fall in the stretch from m_nDryAt to p_nTo: the first
    // (from m_nDryAt) and how many.
    std::pair<size_t, size_t> Stretch(const Sounding& p_oSounding, uint64_t p_nTo) const {
        const uint64_t nFrom = std::max(m_nDryAt, p_oSounding.m_nFrom);
        const uint64_t nEnd = std::min(p_nTo, p_oSounding.m_nFrom + m_pScore->m_vNotes[p_oSounding.m_nNote].m_nLength);
        if (nFrom >= nEnd) return {0, 0};
        return {static_cast<size_t>(nFrom - m_nDryAt), static_cast<size_t>(nEnd - nFrom)};
    }

    std::shared_ptr<const Score> m_pScore;
    size_t m_nEcho;
    std::vector<float> m_vHistory;  // the song without its echo, by its clock modulo the size
    std::vector<size_t> m_vByStart; // the notes by their first sample
    std::vector<Sounding> m_vSounding;  // in the order written
    std::array<float, PIECE> m_arDry{};
    std::array<Lanes, PIECE> m_arFour{};  // a stretch of four sounding notes, one a lane
    bool m_bStarted = false;
    uint64_t m_nAt = 0;     // the next sample to give, on the maker's clock
    uint64_t m_nDryAt = 0;  // the next sample to make without echo
};

// A song as a clip made as it plays: brought to its loudness once, by making it through.
tt::ClipRef MakeSong(const std::string& p_sName, Score p_oScore) {
    auto pScore = std::make_shared<Score>(std::move(p_oScore));
    {
        SongMaker oMaker(pScore);
        std::array<float, 4096> arPiece;
        float fMax = 0.0f;
        for (size_t nAt = 0; nAt < pScore->m_nSize; nAt += arPiece.size()) {
            const size_t n = std::min(arPiece.size(), pScore->m_nSize - nAt);
            oMaker.Echoed(nAt, arPiece.data(), n, 1.0f);
            for (size_t i = 0; i < n; ++i)
                fMax = std::max(fMax, std::fabs(arPiece[i]));
        }
        if (fMax > 0.0f) pScore->m_fGain = pScore->m_fPeak / fMax;
    }
    auto pClip = std::make_shared<tt::AudioClip>();
    pClip->m_sName = p_sName;
    pClip->m_nSampleRate = SAMPLE_RATE;
    pClip->m_nMadeSize = pScore->m_nSize;
    std::shared_ptr<const Score> pKept = pScore;
    pClip->m_fnMaker = [pKept]() -> std::unique_ptr<tt::ISampleMaker> { return std::make_unique<SongMaker>(pKept); };
    return pClip;
}

// Note numbers: C4 = 60.
Song IntroSong() {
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
    return oSong;
}

Song MenuSong() {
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
    return oSong;
}

Song GameSong() {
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
    return oSong;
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

// The song of a music's name (none for another name).
std::function<Song()> SongFor(const std::string& p_sName) {
    if (p_sName == "music_intro") return IntroSong;
    if (p_sName == "music_menu") return MenuSong;
    if (p_sName == "music_game") return GameSong;
    return nullptr;
}

std::function<tt::ClipRef()> MakerFor(const std::string& p_sName) {
    if (auto fnSong = SongFor(p_sName)) {
        return [p_sName, fnSong]() { return MakeSong(p_sName, WriteSong(fnSong())); };
    }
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
    // Made once for the whole run: the effects are small, and a music holds only its notes
    // (its samples are made as it plays).
    static std::map<std::string, tt::ClipRef> s_mKept;
    if (auto it = s_mKept.find(p_sName); it != s_mKept.end()) return it->second;
    auto fnMake = MakerFor(p_sName);
    if (!fnMake) return nullptr;
    tt::ClipRef pClip = fnMake();
    s_mKept.emplace(p_sName, pClip);
    return pClip;
}

tt::ClipRef MakeWholeMusic(const std::string& p_sName) {
    auto fnSong = SongFor(p_sName);
    return fnSong ? MakeWhole(p_sName, WriteSong(fnSong())) : nullptr;
}

const std::vector<std::string>& ClipNames() {
    static const std::vector<std::string> s_vNames = {
        "music_intro", "music_menu", "music_game", "click",   "combo_0", "combo_1",
        "combo_2",     "combo_3",    "combo_4",    "combo_5", "combo_6", "combo_7",
        "end_combo",   "shuffle",    "win",        "timeout", "prize"};
    return s_vNames;
}

#include "platform/sdl/AudioSdl.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define TT_CAN_HUSH_STDERR 1
#endif

namespace tt {

namespace {

// Volume glide per output sample: about 5 ms from one level to the next at 44.1 kHz.
constexpr float GLIDE = 1.0f / 220.0f;

// Some audio libraries print pages of diagnostics when there is no sound card. While
// looking for a device, their stderr goes nowhere; our own one line comes after.
class HushStderr {
public:
    explicit HushStderr(bool p_bActive) {
#ifdef TT_CAN_HUSH_STDERR
        if (!p_bActive) return;
        std::fflush(stderr);
        m_nSaved = dup(STDERR_FILENO);
        const int nNull = open("/dev/null", O_WRONLY);
        if (m_nSaved >= 0 && nNull >= 0) dup2(nNull, STDERR_FILENO);
        if (nNull >= 0) close(nNull);
#else
        (void)p_bActive;
#endif
    }
    ~HushStderr() {
#ifdef TT_CAN_HUSH_STDERR
        if (m_nSaved < 0) return;
        std::fflush(stderr);
        dup2(m_nSaved, STDERR_FILENO);
        close(m_nSaved);
#endif
    }
    HushStderr(const HushStderr&) = delete;
    HushStderr& operator=(const HushStderr&) = delete;

private:
    int m_nSaved = -1;
};

float EffectiveGain(float p_fVolume, bool p_bMute) {
    if (p_bMute || !std::isfinite(p_fVolume)) return 0.0f;
    return std::clamp(p_fVolume, 0.0f, 1.0f);
}

// Loud sums bend smoothly instead of clipping hard.
float SoftLimit(float p_f) {
    const float fAbs = std::fabs(p_f);
    if (fAbs <= 0.8f) return p_f;
    const float fBent = 0.8f + 0.2f * std::tanh((fAbs - 0.8f) / 0.2f);
    return p_f < 0.0f ? -fBent : fBent;
}

}  // namespace

SdlAudioOutput::~SdlAudioOutput() { Close(); }

bool SdlAudioOutput::TryOpenDevice(bool p_bQuiet, std::string& p_sError) {
    HushStderr oHush(p_bQuiet);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        p_sError = SDL_GetError();
        return false;
    }
    m_bSubsystem = true;
    if (!OpenDevice()) {
        p_sError = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_bSubsystem = false;
        return false;
    }
    const char* sDriver = SDL_GetCurrentAudioDriver();
    m_sDriver = sDriver != nullptr ? sDriver : "";
    return true;
}

bool SdlAudioOutput::OpenDevice() {
    SDL_AudioSpec oWant{};
    oWant.freq = PREFERRED_RATE;
    oWant.format = AUDIO_F32SYS;
    oWant.channels = 1;
    // 1024 samples: 46 ms at 22.05 kHz, quick enough for a tap's click, and half the
    // wake-ups of the audio thread of 512 while the music plays on a still screen.
    oWant.samples = 1024;
    oWant.callback = &SdlAudioOutput::Callback;
    oWant.userdata = this;
    SDL_AudioSpec oHave{};
    // SDL converts our mono floats to whatever the device takes; the rate we follow.
    m_nDevice = SDL_OpenAudioDevice(nullptr, 0, &oWant, &oHave, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_nDevice == 0) return false;
    const int nRate = oHave.freq > 0 ? oHave.freq : PREFERRED_RATE;
    if (nRate != m_nRate) {
        // Voices kept from before go on at the same speed.
        for (Voice& v : m_vVoices)
            v.m_fStep *= static_cast<double>(m_nRate) / static_cast<double>(nRate);
        m_nRate = nRate;
    }
    return true;
}

bool SdlAudioOutput::Open() {
    if (IsOpen()) return true;
    std::string sError;
    bool bOpen = TryOpenDevice(true, sError);
    if (!bOpen) {
        // No sound card: SDL's dummy driver consumes the sound in real time, silently.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string sDummyError;
        bOpen = TryOpenDevice(false, sDummyError);
#if SDL_VERSION_ATLEAST(2, 24, 0)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
#endif
        std::fprintf(stderr, "No audio device (%s): playing without sound.\n", sError.c_str());
    }
    m_bSilent = !bOpen || m_sDriver == "dummy";
    if (bOpen) SDL_PauseAudioDevice(m_nDevice, 0);
    SetAudioOutput(this);
    return bOpen;
}

void SdlAudioOutput::Close() {
    if (&GetAudioOutput() == this) SetAudioOutput(nullptr);
    if (m_nDevice != 0) {
        SDL_CloseAudioDevice(m_nDevice);  // waits for the callback to finish
        m_nDevice = 0;
    }
    m_bPaused = false;
    m_bRestClosed = false;
    m_fSilentSince = -1.0;
    if (m_bSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_bSubsystem = false;
    }
    m_vVoices.clear();
    m_sDriver.clear();
    m_bSilent = true;
}

double SdlAudioOutput::Now() const {
    if (m_fnClock) return m_fnClock();
    return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

bool SdlAudioOutput::AnyAudible() const {
    return std::any_of(m_vVoices.begin(), m_vVoices.end(),
                       [](const Voice& v) { return !v.m_bDone && (v.m_fGain > 0.0f || v.m_fTarget > 0.0f); });
}

void SdlAudioOutput::Rest() {
    if (m_nDevice == 0) return;
    Lock();
    Sweep();
    const bool bAudible = AnyAudible();
    Unlock();
    const double fNow = Now();
    if (bAudible) {
        m_fSilentSince = -1.0;
        return;
    }
    if (!m_bPaused) {
        // Nothing to hear: the callback stops being called.
        SDL_PauseAudioDevice(m_nDevice, 1);
        m_bPaused = true;
        m_fSilentSince = fNow;
        return;
    }
    if (fNow - m_fSilentSince >= CLOSE_AFTER_SILENCE) {
        // A paused device still has its thread wake for every buffer: closed, nothing runs.
        SDL_CloseAudioDevice(m_nDevice);
        m_nDevice = 0;
        m_bRestClosed = true;
    }
}

void SdlAudioOutput::Wake() {
    if (!m_bPaused && !m_bRestClosed) return;
    if (m_bRestClosed) {
        HushStderr oHush(true);
        m_bRestClosed = false;
        if (!OpenDevice()) {
            // The card went away meanwhile: silence from now on, as without one.
            m_bPaused = false;
            m_bSilent = true;
            return;
        }
    }
    // Voices kept meanwhile (a muted music) move on by the time that passed, as they would
    // have while mixed: by whole output samples, so a voice at its clip's own rate stays on
    // a clip sample.
    const double fSamples = std::round(std::max(0.0, Now() - m_fSilentSince) * static_cast<double>(m_nRate));
    for (Voice& v : m_vVoices) {
        if (v.m_bDone) continue;
        v.m_fPosition += fSamples * v.m_fStep;
        const double fSize = static_cast<double>(v.m_pClip->Size());
        if (v.m_fPosition >= fSize) {
            if (v.m_bLoop) {
                v.m_fPosition = std::fmod(v.m_fPosition, fSize);
            } else {
                v.m_bDone = true;
            }
        }
    }
    m_bPaused = false;
    m_fSilentSince = -1.0;
    SDL_PauseAudioDevice(m_nDevice, 0);
}

void SdlAudioOutput::Lock() const {
    if (m_nDevice != 0) SDL_LockAudioDevice(m_nDevice);
}

void SdlAudioOutput::Unlock() const {
    if (m_nDevice != 0) SDL_UnlockAudioDevice(m_nDevice);
}

size_t SdlAudioOutput::VoiceCount() const {
    Lock();
    const size_t n = static_cast<size_t>(
        std::count_if(m_vVoices.begin(), m_vVoices.end(), [](const Voice& v) { return !v.m_bDone; }));
    Unlock();
    return n;
}

void SdlAudioOutput::SetMixRate(int p_nRate) {
    if (!IsOpen() && p_nRate > 0) m_nRate = p_nRate;
}

SdlAudioOutput::Voice* SdlAudioOutput::Find(VoiceId p_nVoice) {
    for (Voice& v : m_vVoices) {
        if (v.m_nId == p_nVoice && !v.m_bDone) return &v;
    }
    return nullptr;
}

void SdlAudioOutput::Sweep() {
    m_vVoices.erase(
        std::remove_if(m_vVoices.begin(), m_vVoices.end(), [](const Voice& v) { return v.m_bDone; }),
        m_vVoices.end());
}

IAudioOutput::VoiceId SdlAudioOutput::Play(const ClipRef& p_pClip, bool p_bLoop, float p_fVolume,
                                           float p_fPitch, bool p_bMute) {
    if (!p_pClip || p_pClip->Size() == 0 || p_pClip->m_nSampleRate <= 0) return 0;
    const float fPitch = (std::isfinite(p_fPitch) && p_fPitch > 0.0f) ? p_fPitch : 1.0f;
    Voice oVoice;
    oVoice.m_pClip = p_pClip;
    oVoice.m_fStep = static_cast<double>(p_pClip->m_nSampleRate) / static_cast<double>(m_nRate) * fPitch;
    oVoice.m_bLoop = p_bLoop;
    oVoice.m_fTarget = EffectiveGain(p_fVolume, p_bMute);
    oVoice.m_fGain = oVoice.m_fTarget;  // clips start on their own (silent) first sample
    if (p_pClip->IsMade()) {
        oVoice.m_pMaker = p_pClip->m_fnMaker();
        oVoice.m_vPiece.assign(PIECE, 0.0f);
        if (oVoice.m_fTarget > 0.0f) {
            // The first piece is made here rather than by the device's thread: starting a
            // clip costs more than going on with one.
            oVoice.m_pMaker->Make(0, oVoice.m_vPiece.data(), PIECE);
            oVoice.m_nPieceCount = PIECE;
        }
    }
    if (oVoice.m_fTarget > 0.0f) Wake();
    Lock();
    Sweep();
    oVoice.m_nId = m_nNextId++;
    const VoiceId nId = oVoice.m_nId;
    m_vVoices.push_back(std::move(oVoice));
    Unlock();
    return nId;
}

void SdlAudioOutput::Stop(VoiceId p_nVoice) {
    Lock();
    if (Voice* pVoice = Find(p_nVoice)) {
        // A short fade instead of a cut, so a stop never clicks.
        pVoice->m_bStopping = true;
        pVoice->m_fTarget = 0.0f;
    }
    Unlock();
}

void SdlAudioOutput::SetVolume(VoiceId p_nVoice, float p_fVolume, bool p_bMute) {
    if (EffectiveGain(p_fVolume, p_bMute) > 0.0f) Wake();
    Lock();
    if (Voice* pVoice = Find(p_nVoice); pVoice != nullptr && !pVoice->m_bStopping) {
        pVoice->m_fTarget = EffectiveGain(p_fVolume, p_bMute);
    }
    Unlock();
}

SdlAudioOutput::Run SdlAudioOutput::MadeRun(Voice& p_oVoice, size_t p_nIndex, size_t p_nSize) {
    if (p_nIndex >= p_nSize) p_nIndex -= p_nSize;  // a loop's start again
    for (;;) {
        const size_t nEnd = p_oVoice.m_nPieceAt + p_oVoice.m_nPieceCount;
        for (const size_t nAt : {p_nIndex, p_nIndex + p_nSize}) {
            if (nAt >= p_oVoice.m_nPieceAt && nAt < nEnd) {
                return {p_oVoice.m_vPiece.data() + (nAt - p_oVoice.m_nPieceAt), nEnd - nAt};
            }
        }
        float* pPiece = p_oVoice.m_vPiece.data();
        if (p_oVoice.m_nPieceCount > 0 && (p_nIndex == nEnd || p_nIndex + p_nSize == nEnd)) {
            // The next piece, keeping the last sample of this one: the sample before is read
            // again while the output runs faster than the clip.
            pPiece[0] = pPiece[p_oVoice.m_nPieceCount - 1];
            p_oVoice.m_pMaker->Make(nEnd, pPiece + 1, PIECE - 1);
            p_oVoice.m_nPieceAt = nEnd - 1;
        } else {
            p_oVoice.m_pMaker->Make(p_nIndex, pPiece, PIECE);
            p_oVoice.m_nPieceAt = p_nIndex;
        }
        p_oVoice.m_nPieceCount = PIECE;
        if (p_oVoice.m_nPieceAt >= p_nSize) p_oVoice.m_nPieceAt -= p_nSize;
    }
}

void SdlAudioOutput::Mix(float* p_pOut, int p_nFrames) {
    if (p_pOut == nullptr || p_nFrames <= 0) return;
    std::fill(p_pOut, p_pOut + p_nFrames, 0.0f);
    for (Voice& oVoice : m_vVoices) {
        if (oVoice.m_bDone) continue;
        const std::vector<float>& vSamples = oVoice.m_pClip->m_vSamples;
        const size_t nSize = oVoice.m_pClip->Size();
        const double fSize = static_cast<double>(nSize);
        if (oVoice.m_fGain <= 0.0f && oVoice.m_fTarget <= 0.0f) {
            // Silent (muted, or faded out by a stop): it only moves on.
            if (oVoice.m_bStopping) {
                oVoice.m_bDone = true;
                continue;
            }
            oVoice.m_fPosition += oVoice.m_fStep * static_cast<double>(p_nFrames);
            if (oVoice.m_fPosition >= fSize) {
                if (oVoice.m_bLoop) {
                    oVoice.m_fPosition = std::fmod(oVoice.m_fPosition, fSize);
                } else {
                    oVoice.m_bDone = true;
                }
            }
            continue;
        }
        const size_t nLast = nSize - 1;
        const bool bMade = oVoice.m_pMaker != nullptr;
        // Worked on in locals: the output's floats could otherwise be the voice's for all
        // the compiler knows, and every sample would read them again.
        double fPosition = oVoice.m_fPosition;
        const double fStep = oVoice.m_fStep;
        float fGain = oVoice.m_fGain;
        const float fTarget = oVoice.m_fTarget;
        if (fStep == 1.0 && fPosition == std::floor(fPosition)) {
            // At the clip's own rate, on a clip sample: every output sample is the next clip
            // sample (what the interpolation below gives there), added a run at a time.
            size_t nIndex = static_cast<size_t>(fPosition);
            for (int i = 0; i < p_nFrames && !oVoice.m_bDone;) {
                if (nIndex >= nSize) {
                    if (!oVoice.m_bLoop) {
                        oVoice.m_bDone = true;
                        break;
                    }
                    nIndex = 0;
                }
                Run oRun = bMade ? MadeRun(oVoice, nIndex, nSize) : Run{vSamples.data() + nIndex, nSize - nIndex};
                const size_t nCount = std::min({oRun.m_nCount, nSize - nIndex, static_cast<size_t>(p_nFrames - i)});
                float* __restrict pOut = p_pOut + i;
                const float* __restrict pIn = oRun.m_pSamples;
                size_t k = 0;
                if (fGain == fTarget) {
                    for (; k < nCount; ++k)
                        pOut[k] += fGain * pIn[k];
                } else {
                    for (; k < nCount; ++k) {
                        fGain = fGain < fTarget ? std::min(fTarget, fGain + GLIDE) : std::max(fTarget, fGain - GLIDE);
                        pOut[k] += fGain * pIn[k];
                        if (oVoice.m_bStopping && fGain <= 0.0f) {
                            oVoice.m_bDone = true;
                            ++k;
                            break;
                        }
                    }
                }
                i += static_cast<int>(k);
                nIndex += k;
            }
            oVoice.m_fPosition = static_cast<double>(nIndex);
            oVoice.m_fGain = fGain;
            continue;
        }
        for (int i = 0; i < p_nFrames; ++i) {
            if (fPosition >= fSize) {
                if (!oVoice.m_bLoop) {
                    oVoice.m_bDone = true;
                    break;
                }
                fPosition = std::fmod(fPosition, fSize);
            }
            // Linear interpolation between neighbouring clip samples (a loop joins its end
            // to its start).
            const size_t nIndex = static_cast<size_t>(fPosition);
            const float fFraction = static_cast<float>(fPosition - static_cast<double>(nIndex));
            float fA, fB;
            if (bMade) {
                // Mostly both are in the piece made last.
                const size_t nInPiece = nIndex - oVoice.m_nPieceAt;
                if (nIndex >= oVoice.m_nPieceAt && nInPiece + 1 < oVoice.m_nPieceCount) {
                    fA = oVoice.m_vPiece[nInPiece];
                    fB = oVoice.m_vPiece[nInPiece + 1];
                } else {
                    fA = *MadeRun(oVoice, nIndex, nSize).m_pSamples;
                    fB = nIndex < nLast || oVoice.m_bLoop ? *MadeRun(oVoice, nIndex + 1, nSize).m_pSamples : 0.0f;
                }
            } else {
                fA = vSamples[nIndex];
                fB = nIndex < nLast ? vSamples[nIndex + 1] : (oVoice.m_bLoop ? vSamples[0] : 0.0f);
            }
            if (fGain < fTarget) {
                fGain = std::min(fTarget, fGain + GLIDE);
            } else if (fGain > fTarget) {
                fGain = std::max(fTarget, fGain - GLIDE);
            }
            p_pOut[i] += fGain * (fA + (fB - fA) * fFraction);
            fPosition += fStep;
            if (oVoice.m_bStopping && fGain <= 0.0f) {
                oVoice.m_bDone = true;
                break;
            }
        }
        oVoice.m_fPosition = fPosition;
        oVoice.m_fGain = fGain;
    }
    for (int i = 0; i < p_nFrames; ++i)
        p_pOut[i] = SoftLimit(p_pOut[i]);
}

void SdlAudioOutput::Callback(void* p_pSelf, uint8_t* p_pStream, int p_nBytes) {
    auto* pSelf = static_cast<SdlAudioOutput*>(p_pSelf);
    pSelf->Mix(reinterpret_cast<float*>(p_pStream), p_nBytes / static_cast<int>(sizeof(float)));
}

}  // namespace tt

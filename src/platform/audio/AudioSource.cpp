#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace tt {

namespace {
SilentAudioOutput g_oSilent;
IAudioOutput* g_pOutput = nullptr;
uint64_t g_nOutput = 0;  // counts the outputs installed
}  // namespace

void SetAudioOutput(IAudioOutput* p_pOutput) {
    g_pOutput = p_pOutput;
    ++g_nOutput;
}
IAudioOutput& GetAudioOutput() { return g_pOutput != nullptr ? *g_pOutput : g_oSilent; }

std::string AudioSource::ClipName() const { return m_pClip ? m_pClip->m_sName : std::string(); }

void AudioSource::SetVolume(float p_fVolume) {
    m_fVolume = std::isfinite(p_fVolume) ? std::clamp(p_fVolume, 0.0f, 1.0f) : 0.0f;
    if (m_bPlaying && m_nOutput == g_nOutput) GetAudioOutput().SetVolume(m_nVoice, m_fVolume, m_bMute);
}

void AudioSource::SetPitch(float p_fPitch) {
    m_fPitch = (std::isfinite(p_fPitch) && p_fPitch > 0.0f) ? p_fPitch : 1.0f;
}

void AudioSource::SetMute(bool p_bMute) {
    m_bMute = p_bMute;
    if (m_bPlaying && m_nOutput == g_nOutput) GetAudioOutput().SetVolume(m_nVoice, m_fVolume, m_bMute);
}

void AudioSource::Play() {
    Stop();
    if (!m_pClip || m_pClip->Size() == 0) return;
    m_nVoice = GetAudioOutput().Play(m_pClip, m_bLoop, m_fVolume, m_fPitch, m_bMute);
    m_nOutput = g_nOutput;
    m_bPlaying = true;
    m_fTime = 0.0f;
}

void AudioSource::Stop() {
    if (m_nVoice != 0 && m_nOutput == g_nOutput) GetAudioOutput().Stop(m_nVoice);
    m_nVoice = 0;
    m_bPlaying = false;
    m_fTime = 0.0f;
}

void AudioSource::Update(float p_fDeltaTime) {
    if (!m_bPlaying || !m_pClip) return;
    if (m_nOutput != g_nOutput) {
        if (m_bLoop) {
            Play();  // the music goes on where it can now be heard
            return;
        }
        m_nVoice = 0;  // a one-shot plays out its time silently
        m_nOutput = g_nOutput;
    }
    const float fLength = m_pClip->Length();
    m_fTime += std::max(0.0f, p_fDeltaTime) * m_fPitch;
    if (m_fTime < fLength) return;
    if (m_bLoop && fLength > 0.0f) {
        m_fTime = std::fmod(m_fTime, fLength);
    } else {
        // Played through: the device voice has ended (or is about to) on its own.
        m_nVoice = 0;
        m_bPlaying = false;
        m_fTime = fLength;
    }
}

}  // namespace tt

#pragma once
#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Node.h"

namespace tt {

// Where sounds go. The window installs a device-backed output at start-up; without one
// every sound plays silently (headless runs, tests, machines without a sound card).
// A voice is one playing clip; id 0 means "no voice".
class IAudioOutput {
public:
    using VoiceId = uint64_t;

    virtual ~IAudioOutput() = default;
    // Starts the clip from its beginning. p_fVolume is 0..1; a muted voice plays on but
    // is silent; p_fPitch scales the playback speed (2 = an octave up, twice as short).
    virtual VoiceId Play(const ClipRef& p_pClip, bool p_bLoop, float p_fVolume, float p_fPitch,
                         bool p_bMute) = 0;
    virtual void Stop(VoiceId p_nVoice) = 0;
    virtual void SetVolume(VoiceId p_nVoice, float p_fVolume, bool p_bMute) = 0;
};

// The output that does nothing (the default).
class SilentAudioOutput final : public IAudioOutput {
public:
    VoiceId Play(const ClipRef&, bool, float, float, bool) override { return 0; }
    void Stop(VoiceId) override {}
    void SetVolume(VoiceId, float, bool) override {}
};

// The installed output (not owned); null puts the silent one back. A looping clip that is
// playing when the output changes goes on from its start on the new one at its next
// update (a device that opens late: a browser gives sound only after the first tap); a
// one-shot sound is not played again.
void SetAudioOutput(IAudioOutput* p_pOutput);
IAudioOutput& GetAudioOutput();

// Plays one clip on its node: the music player (looping) and the one-shot sound players.
// Playback time is tracked in Update, so IsPlaying() turns false when a one-shot clip has
// played through, with or without a device behind it.
class AudioSource final : public Component {
public:
    const ClipRef& Clip() const { return m_pClip; }
    // The clip's name, or "" without a clip.
    std::string ClipName() const;
    void SetClip(ClipRef p_pClip) { m_pClip = std::move(p_pClip); }

    bool Loop() const { return m_bLoop; }
    void SetLoop(bool p_bLoop) { m_bLoop = p_bLoop; }
    float Volume() const { return m_fVolume; }
    void SetVolume(float p_fVolume);  // clamped to 0..1
    float Pitch() const { return m_fPitch; }
    void SetPitch(float p_fPitch);  // a pitch at or below 0 counts as 1
    bool Mute() const { return m_bMute; }
    void SetMute(bool p_bMute);

    // Plays the clip from its beginning (restarts it when already playing). Without a
    // clip nothing plays.
    void Play();
    void Stop();
    bool IsPlaying() const { return m_bPlaying; }
    // Seconds of the clip played so far (wrapped for a looping clip).
    float Time() const { return m_fTime; }

    void Update(float p_fDeltaTime) override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    ClipRef m_pClip;
    bool m_bLoop = false;
    float m_fVolume = 1.0f;
    float m_fPitch = 1.0f;
    bool m_bMute = false;
    bool m_bPlaying = false;
    float m_fTime = 0.0f;
    IAudioOutput::VoiceId m_nVoice = 0;
    // Which output the voice plays on (a count of SetAudioOutput calls): a voice id means
    // nothing to another output.
    uint64_t m_nOutput = 0;
};

}  // namespace tt

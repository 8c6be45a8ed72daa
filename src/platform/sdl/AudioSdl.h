#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"

namespace tt {

// Sound through SDL's audio device. Clips stay as they are (mono floats at their own
// rate); the device callback resamples every voice to the device rate, applying pitch
// and volume on the way, and mixes them. Volume changes glide over a few milliseconds so
// fades and mutes never click.
//
// Open() never fails the game: without a sound card it says so in one line on stderr and
// goes on with SDL's "dummy" driver (or, if even that cannot start, with no device), so
// every clip is silent but playback timing is unchanged.
//
// Nothing to hear costs nothing: while no voice can be heard (none playing, or only muted
// ones) Rest() pauses the device, so nothing is mixed, and after a few seconds of that
// closes it, so no audio thread wakes either. The next sound that can be heard opens it
// again; voices kept meanwhile (a muted music) move on by the time that passed.
class SdlAudioOutput final : public IAudioOutput {
public:
    // The game's clips are made at 22.05 kHz: mixing at that rate loses nothing and does
    // half the work of 44.1 kHz (the sound system resamples for the card).
    static constexpr int PREFERRED_RATE = 22050;
    // Seconds of silence after which the device closes.
    static constexpr double CLOSE_AFTER_SILENCE = 3.0;

    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Opens the device and installs this output (SetAudioOutput). True when a device
    // takes the sound, even the dummy one.
    bool Open();
    // Stops every voice, closes the device and puts the silent output back.
    void Close();

    // True from Open() to Close(), also while the device rests.
    bool IsOpen() const { return m_nDevice != 0 || m_bRestClosed; }
    // The device runs (open and not paused): sound is being mixed.
    bool IsMixing() const { return m_nDevice != 0 && !m_bPaused; }
    // True when nothing can be heard: the dummy driver, or no device at all.
    bool IsSilent() const { return m_bSilent; }
    // The SDL audio driver in use ("" with no device).
    const std::string& DriverName() const { return m_sDriver; }
    int DeviceRate() const { return m_nRate; }
    // Voices still playing (or fading out after a stop).
    size_t VoiceCount() const;

    VoiceId Play(const ClipRef& p_pClip, bool p_bLoop, float p_fVolume, float p_fPitch,
                 bool p_bMute) override;
    void Stop(VoiceId p_nVoice) override;
    void SetVolume(VoiceId p_nVoice, float p_fVolume, bool p_bMute) override;

    // Called by the window once a frame, on the thread that plays the sounds: pauses the
    // device when nothing can be heard and closes it after CLOSE_AFTER_SILENCE seconds of
    // that.
    void Rest();
    // The clock Rest and the catching up of kept voices go by, in seconds (SDL's ticks
    // when not set); for tests.
    void SetClock(std::function<double()> p_fnNow) { m_fnClock = std::move(p_fnNow); }

    // Mixes the next p_nFrames mono samples into p_pOut (overwriting it): what the device
    // callback does. Usable without a device, which is how the mixing is tested.
    void Mix(float* p_pOut, int p_nFrames);
    // The rate Mix works at when no device is open.
    void SetMixRate(int p_nRate);

private:
    struct Voice {
        VoiceId m_nId = 0;
        ClipRef m_pClip;
        double m_fPosition = 0.0;  // in clip samples
        double m_fStep = 1.0;      // clip samples per output sample
        bool m_bLoop = false;
        float m_fGain = 0.0f;    // current
        float m_fTarget = 0.0f;  // where the gain is gliding to
        bool m_bStopping = false;
        bool m_bDone = false;
        // A clip made as it plays: this voice's maker, and the piece of the clip it made
        // last (m_nPieceCount samples from m_nPieceAt on; m_nPieceAt lies in the clip, the
        // piece may run on past a loop's end into its start).
        std::unique_ptr<ISampleMaker> m_pMaker;
        std::vector<float> m_vPiece;
        size_t m_nPieceAt = 0;
        size_t m_nPieceCount = 0;
    };
    // Samples a voice makes of a made clip at a time: 23 ms at 22.05 kHz.
    static constexpr size_t PIECE = 512;

    static void Callback(void* p_pSelf, uint8_t* p_pStream, int p_nBytes);
    bool TryOpenDevice(bool p_bQuiet, std::string& p_sError);
    void Lock() const;
    void Unlock() const;
    Voice* Find(VoiceId p_nVoice);
    // Samples in a row of a clip: m_nCount of them from m_pSamples on.
    struct Run {
        const float* m_pSamples;
        size_t m_nCount;
    };
    // Sample p_nIndex (0 to the clip's size, the size standing for a loop's start again) of a
    // voice's made clip and those after it in the same piece, making the next piece when the
    // sample is not in the last one.
    static Run MadeRun(Voice& p_oVoice, size_t p_nIndex, size_t p_nSize);
    void Sweep();  // drops finished voices (main thread, under the lock)
    bool OpenDevice();
    bool AnyAudible() const;  // under the lock
    // Before a voice that can be heard: the device runs again (main thread).
    void Wake();
    double Now() const;

    uint32_t m_nDevice = 0;
    bool m_bSubsystem = false;
    bool m_bSilent = true;
    std::string m_sDriver;
    int m_nRate = PREFERRED_RATE;
    std::vector<Voice> m_vVoices;
    VoiceId m_nNextId = 1;
    bool m_bPaused = false;        // the device is open but paused
    bool m_bRestClosed = false;    // closed for silence; opens again for the next sound
    double m_fSilentSince = -1.0;  // when the device was paused (Now's clock)
    std::function<double()> m_fnClock;
};

}  // namespace tt

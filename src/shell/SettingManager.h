#pragma once
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"

// Plays every sound of the game and keeps the two audio switches (music, sound effects),
// stored under "MUSIC" and "SOUND", and the language switch ("LANGUAGE"). Owns the looping music player (a node "Music" beside
// this one) and starts one short-lived "Sound" node per sound effect under its own node,
// so effects play on across scene changes. Also animates the small settings panel.
class SettingManager final : public tt::Component {
public:
    enum class STATE { IDLE = 0, SHOWING = 1, HIDING = 2 };

    // Seconds the settings panel takes to open or close.
    static constexpr float PANEL_TIME = 0.15f;

    // The one settings object; null when there is none (or it has been destroyed).
    static SettingManager* Instance() { return ms_hInstance.Get(); }

    // Wired by the scene: the settings button, its close button, the panel, the marks
    // shown on the switches while music or sound is off.
    tt::Handle<tt::Node> g_goButtonSetting;
    tt::Handle<tt::Node> g_goButtonCloseSetting;
    tt::Handle<tt::Node> g_tfMiniSettingPanel;
    tt::Handle<tt::Node> g_goNoMusic;
    tt::Handle<tt::Node> g_goNoSound;

    // Switches the music player to the clip and plays it from the start at the volume.
    // The mute state is kept: with music off the clip plays silently.
    void PlayMusic(const tt::ClipRef& p_acAudioClip, float p_fMaxMusicVolume = 1.0f);
    void StopMusic();
    // Music volume <- the current full level x p_fVolume (the scene fades use this).
    void SetMusicVolume(float p_fVolume);
    // Plays one sound effect; returns its "Sound" node, or nothing when no clip was given
    // or sound effects are off. The node is destroyed once the clip has played.
    tt::Handle<tt::Node> PlaySound(const tt::ClipRef& p_acAudioClip, float p_fVolume = 1.0f,
                                   bool p_bFadeIn = false, float p_fPitch = 1.0f);
    void TurnMusic();
    void TurnSound();
    // Changes to the next language: every text on screen is written again in it (a scene
    // built later reads it as it is built).
    void TurnLanguage();
    void ShowMiniSettingPanel();
    void HideMiniSettingPanel();
    // Whether the little panel is open (or opening): its close button shows.
    bool IsPanelOpen() const;
    // Destroys every node under this one, which ends every sound effect.
    void StopAllSound();

    STATE State() const { return m_oState; }
    float Scale() const { return m_fScale; }
    float MaxMusicVolume() const { return m_fMaxMusicVolume; }
    bool IsMusicOn() const { return m_bMusicOn; }
    bool IsSoundOn() const { return m_bSoundOn; }
    // The music player (null before the first frame).
    tt::AudioSource* MusicPlayer() const;
    tt::Node* MusicNode() const { return m_goMusic.Get(); }
    std::string MusicClipName() const;
    float MusicVolume() const;
    bool MusicMuted() const;

    void Awake() override;
    void Start() override;
    void Update(float p_fDeltaTime) override;

private:
    void Initialize();
    void UpdateMarks();
    void ApplyPanelScale();

    static inline tt::Handle<SettingManager> ms_hInstance;
    bool m_bInitialized = false;
    STATE m_oState = STATE::IDLE;
    float m_fMaxMusicVolume = 1.0f;
    float m_fScale = 0.0f;
    bool m_bMusicOn = true;
    bool m_bSoundOn = true;
    tt::Handle<tt::Node> m_goMusic;
    tt::DimCoverWatch m_oCovers;
};

/*
 * Plays the game's music and sound effects, remembers whether each is switched on, and opens and
 * closes the small settings panel. The switches are read from the store once, in Initialize, and
 * written back when TurnMusic or TurnSound flips them. Music goes through one lasting player that
 * is muted while music is off, whereas an effect gets a node of its own that is removed after its
 * playing time. Showing or hiding the panel only swaps its buttons and sets a state; Update then
 * moves the scale frame by frame.
 */
#include "shell/SettingManager.h"

#include <vector>

#include "levels/Constants.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Widgets.h"
#include "texts/Texts.h"

void SettingManager::Awake() {
    // A second settings object (under a second cross-scene root that is going away)
    // never takes the place of the one that is running.
    if (!ms_hInstance) ms_hInstance = this;
}

void SettingManager::Start() { Initialize(); }

// Runs its body once, from Start or from an earlier call such as PlayMusic, so callers need not
// wait for the first frame.
void SettingManager::Initialize() {
    if (m_bInitialized) return;
    m_bInitialized = true;
    m_oState = STATE::IDLE;
    m_fMaxMusicVolume = 1.0f;
    m_fScale = 0.0f;
    ApplyPanelScale();

    const tt::ISettingsStore& oStore = tt::Services::Store();
    // A switch never stored counts as on; a stored value other than 1 counts as off.
    m_bMusicOn = oStore.GetInt(Constants::MUSIC, 1) == 1;
    m_bSoundOn = oStore.GetInt(Constants::SOUND, 1) == 1;
    UpdateMarks();

    // The music player sits beside this object, so StopAllSound leaves it alone.
    tt::Node* pNode = GetNode();
    tt::Node* pParent = pNode->Parent() != nullptr ? pNode->Parent() : pNode;
    tt::Node* pMusic = pParent->CreateChild("Music");
    auto* pSource = pMusic->AddComponent<tt::AudioSource>();
    pSource->SetLoop(true);
    // PlayMusic does not look at the switch, so this mute is what keeps a clip silent while music
    // is off.
    pSource->SetMute(!m_bMusicOn);
    m_goMusic = pMusic;
}

tt::AudioSource* SettingManager::MusicPlayer() const {
    tt::Node* pMusic = m_goMusic.Get();
    return pMusic != nullptr ? pMusic->GetComponent<tt::AudioSource>() : nullptr;
}

std::string SettingManager::MusicClipName() const {
    const tt::AudioSource* pSource = MusicPlayer();
    return pSource != nullptr ? pSource->ClipName() : std::string();
}

float SettingManager::MusicVolume() const {
    const tt::AudioSource* pSource = MusicPlayer();
    return pSource != nullptr ? pSource->Volume() : 0.0f;
}

// Without a player the answer comes from the switch alone.
bool SettingManager::MusicMuted() const {
    const tt::AudioSource* pSource = MusicPlayer();
    return pSource != nullptr ? pSource->Mute() : !m_bMusicOn;
}

void SettingManager::UpdateMarks() {
    if (tt::Node* pMark = g_goNoMusic.Get()) pMark->SetActive(!m_bMusicOn);
    if (tt::Node* pMark = g_goNoSound.Get()) pMark->SetActive(!m_bSoundOn);
}

void SettingManager::ApplyPanelScale() {
    if (tt::Node* pPanel = g_tfMiniSettingPanel.Get()) pPanel->SetScale({m_fScale, m_fScale, m_fScale});
}

void SettingManager::PlayMusic(const tt::ClipRef& p_acAudioClip, float p_fMaxMusicVolume) {
    Initialize();
    tt::AudioSource* pSource = MusicPlayer();
    if (pSource == nullptr) return;
    if (pSource->IsPlaying()) pSource->Stop();
    pSource->SetClip(p_acAudioClip);
    pSource->Play();
    pSource->SetVolume(p_fMaxMusicVolume);
    // Kept apart from the player's own volume, which fades change, so that a fade can find its way
    // back to the full level.
    m_fMaxMusicVolume = p_fMaxMusicVolume;
}

void SettingManager::StopMusic() {
    Initialize();
    tt::AudioSource* pSource = MusicPlayer();
    if (pSource != nullptr && pSource->IsPlaying()) pSource->Stop();
}

void SettingManager::SetMusicVolume(float p_fVolume) {
    Initialize();
    // Scales the level given to PlayMusic, not the present volume, so repeated calls don't add up:
    // after PlayMusic at 0.6, a factor of 0.5 gives 0.3 and a factor of 1 gives 0.6 again.
    if (tt::AudioSource* pSource = MusicPlayer()) pSource->SetVolume(m_fMaxMusicVolume * p_fVolume);
}

tt::Handle<tt::Node> SettingManager::PlaySound(const tt::ClipRef& p_acAudioClip, float p_fVolume,
                                               bool /*p_bFadeIn*/, float p_fPitch) {
    Initialize();
    if (!p_acAudioClip || !m_bSoundOn) return {};
    tt::Node* pSound = GetNode()->CreateChild("Sound");
    auto* pSource = pSound->AddComponent<tt::AudioSource>();
    pSource->SetClip(p_acAudioClip);
    pSource->SetLoop(false);
    pSource->SetVolume(p_fVolume);
    pSource->SetPitch(p_fPitch);
    pSource->Play();
    // A clip played faster ends sooner and one played slower later: the node lives as
    // long as the sound is heard.
    const float fLength = p_acAudioClip->Length() / pSource->Pitch();
    // A clip of 2 seconds at pitch 2 is kept for 1 second; a length that is not above zero becomes
    // no delay.
    if (tt::Engine* pEngine = tt::Engine::Current())
        pEngine->Destroy(pSound, fLength > 0.0f ? fLength : 0.0f);
    return pSound;
}

void SettingManager::TurnMusic() {
    Initialize();
    m_bMusicOn = !m_bMusicOn;
    tt::Services::Store().SetInt(Constants::MUSIC, m_bMusicOn ? 1 : 0);
    if (tt::AudioSource* pSource = MusicPlayer()) {
        pSource->SetMute(!m_bMusicOn);
        if (m_bMusicOn) {
            pSource->Stop();
            pSource->Play();
        }
    }
    UpdateMarks();
}

// Only later PlaySound calls see the switch; effects already sounding play to their end.
void SettingManager::TurnSound() {
    Initialize();
    m_bSoundOn = !m_bSoundOn;
    tt::Services::Store().SetInt(Constants::SOUND, m_bSoundOn ? 1 : 0);
    UpdateMarks();
}

void SettingManager::TurnLanguage() { Texts::Choose(Texts::NextLanguage()); }

void SettingManager::ShowMiniSettingPanel() {
    Initialize();
    m_oState = STATE::SHOWING;
    if (tt::Node* pButton = g_goButtonSetting.Get()) pButton->SetActive(false);
    if (tt::Node* pButton = g_goButtonCloseSetting.Get()) pButton->SetActive(true);
}

// Goes by the button, not the scale, so it turns false as soon as hiding starts, while the panel
// is still shrinking.
bool SettingManager::IsPanelOpen() const {
    const tt::Node* pClose = g_goButtonCloseSetting.Get();
    return pClose != nullptr && pClose->ActiveSelf();
}

void SettingManager::HideMiniSettingPanel() {
    Initialize();
    m_oState = STATE::HIDING;
    if (tt::Node* pButton = g_goButtonSetting.Get()) pButton->SetActive(true);
    if (tt::Node* pButton = g_goButtonCloseSetting.Get()) pButton->SetActive(false);
}

void SettingManager::StopAllSound() {
    tt::Engine* pEngine = tt::Engine::Current();
    if (pEngine == nullptr) return;
    // Handles are gathered first so that the second loop doesn't walk the child list while nodes
    // are being destroyed.
    std::vector<tt::Handle<tt::Node>> vChildren;
    for (const auto& pChild : GetNode()->Children())
        vChildren.emplace_back(pChild.get());
    for (auto& hChild : vChildren) {
        if (tt::Node* pChild = hChild.Get()) {
            // Silence at once; the node itself goes at the end of the frame.
            if (auto* pSource = pChild->GetComponent<tt::AudioSource>()) pSource->Stop();
            pEngine->Destroy(pChild);
        }
    }
}

void SettingManager::Update(float p_fDeltaTime) {
    // Under a scene's panel the settings are out of reach, as every button under its dim
    // cover is: drawn faded, taking no taps. (The scene fade is drawn over them and takes
    // the taps itself.)
    const tt::Engine* pEngine = tt::Engine::Current();
    const bool bCovered = pEngine != nullptr && m_oCovers.Shown(*pEngine);
    // The open check keeps this from restarting the hiding on each covered frame.
    if (bCovered && IsPanelOpen()) HideMiniSettingPanel();
    tt::ShowCovered(g_goButtonSetting.Get(), bCovered);
    tt::ShowCovered(g_goButtonCloseSetting.Get(), bCovered);
    switch (m_oState) {
        case STATE::IDLE:
            return;
        case STATE::SHOWING:
            if (m_fScale < 1.0f) {
                // The step is a share of PANEL_TIME: a frame of 0.05 s adds a third. A panel
                // caught half closed goes on from 0.5 and needs 0.075 s.
                m_fScale += p_fDeltaTime / PANEL_TIME;
                if (m_fScale >= 1.0f) {
                    m_fScale = 1.0f;
                    m_oState = STATE::IDLE;
                }
            } else {
                m_fScale = 1.0f;
                m_oState = STATE::IDLE;
            }
            break;
        case STATE::HIDING:
            if (m_fScale > 0.0f) {
                m_fScale -= p_fDeltaTime / PANEL_TIME;
                if (m_fScale <= 0.0f) {
                    m_fScale = 0.0f;
                    m_oState = STATE::IDLE;
                }
            } else {
                m_fScale = 0.0f;
                m_oState = STATE::IDLE;
            }
            break;
    }
    // Also reached on the frame that ends the movement, so the exact 1 or 0 gets to the panel
    // before IDLE returns early.
    ApplyPanelScale();
}

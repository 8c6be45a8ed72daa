#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Engine.h"

// Moves between scenes behind a full-screen fade cover: the cover darkens by a fixed step
// per frame, the next scene is loaded when it is opaque, and it clears again once the new
// scene asks for it (HideFade). The music volume follows the cover. Lives under the
// cross-scene root, so one controller serves the whole run.
class SceneController final : public tt::Component {
public:
    enum class STATE { IDLE = 0, SHOWING = 1, HIDING = 2, WAITING = 3 };

    // Opacity change per frame, and the countdown before the loading indicator shows.
    static constexpr float FADE_STEP = 0.04f;
    static constexpr float DELAY_SHOW_LABEL_LOADING = 0.3f;

    // The one scene controller; null when there is none (or it has been destroyed).
    static SceneController* Instance() { return ms_hInstance.Get(); }

    // The fade cover, and the loading indicator on it.
    tt::Handle<tt::FadingGroup> g_oFade;
    tt::Handle<tt::Node> g_goLoadingIndicator;  // shown when a scene is slow to start

    // Starts a move to the named scene, whatever the current state.
    void GotoScene(const std::string& p_sSceneName);
    // Asks for the cover to be removed (each scene's controller, on its first frame).
    void HideFade();
    // For a run that starts straight in a scene other than the intro: no scene change
    // is under way, so the clear cover lets taps through from the first frame.
    void StartUncovered();

    STATE State() const { return m_oState; }
    const std::string& DestinationSceneName() const { return m_sDestinationSceneName; }
    float DelayShowLabelLoading() const { return m_fDelayShowLabelLoading; }
    // Opacity of the cover: 0 clear, 1 opaque.
    float FadeAlpha() const;
    bool LoadingIndicatorShown() const;
    // Number of GotoScene requests taken so far.
    uint32_t RequestCount() const { return m_nRequestCount; }

    void Awake() override;
    void Start() override;
    void Update(float p_fDeltaTime) override;

private:
    void Initialize();
    void SetLoadingIndicator(bool p_bShown);
    void LoadDestination();
    void FollowMusic();

    static inline tt::Handle<SceneController> ms_hInstance;
    bool m_bInitialized = false;
    STATE m_oState = STATE::IDLE;
    std::string m_sDestinationSceneName;
    float m_fDelayShowLabelLoading = DELAY_SHOW_LABEL_LOADING;
    uint32_t m_nRequestCount = 0;
};

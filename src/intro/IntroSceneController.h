#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"

// The intro scene: starts the services, shows the loading text, runs the daily check of
// the profile, and one second later starts the intro music and moves on to the menu.
class IntroSceneController final : public tt::Component {
public:
    enum class STATE { LOADING = 0, READY = 1 };

    static IntroSceneController* Instance() { return ms_hInstance.Get(); }

    // Seconds of the intro, and the rounding left over that still counts as "time is up".
    static constexpr float INTRO_TIME = 1.0f;
    static constexpr float INTRO_TIME_TOLERANCE = 1e-5f;

    tt::ClipRef g_acIntroMusic;
    tt::Handle<tt::Label> g_uiStatus;

    STATE State() const { return m_oState; }
    float IntroTime() const { return m_fIntroTime; }
    bool GoToMenuSceneRequested() const { return bGoToMenuScene; }

    void Awake() override;
    void Start() override;
    void Update(float p_fDeltaTime) override;

private:
    // Starts the advertising services and loads the first adverts.
    void SetupSDKs();
    void LoadVariables();
    void HideFade();
    void GoToMenuScene();

    static inline tt::Handle<IntroSceneController> ms_hInstance;
    STATE m_oState = STATE::LOADING;
    float m_fIntroTime = 1.0f;
    bool bGoToMenuScene = false;
};

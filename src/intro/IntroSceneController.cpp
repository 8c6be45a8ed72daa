/*
 * Runs the intro as a two-state countdown. Start resets the clock and then lifts the fade; Update
 * counts down in LOADING, and when time is up it starts the music and switches to READY. The menu
 * is requested from the next Update, not the one that ends the countdown.
 */
#include "intro/IntroSceneController.h"

#include "ads/AdsController.h"
#include "levels/Constants.h"
#include "progress/PlayerRole.h"
#include "shell/SceneController.h"
#include "shell/SettingManager.h"

void IntroSceneController::Awake() { ms_hInstance = this; }

void IntroSceneController::Start() {
    SetupSDKs();
    LoadVariables();
    HideFade();
}

void IntroSceneController::SetupSDKs() { AdsController::Instance()->Init(); }

void IntroSceneController::LoadVariables() {
    bGoToMenuScene = false;
    // The loading line follows a change of language made while it shows.
    if (tt::Label* pStatus = g_uiStatus.Get()) pStatus->SetTextSource([] { return StringValue::LOADING(); });
    m_oState = STATE::LOADING;
    m_fIntroTime = INTRO_TIME;
    PlayerRole::Instance()->CheckNewDay();
}

void IntroSceneController::HideFade() {
    if (SceneController* pController = SceneController::Instance()) pController->HideFade();
}

void IntroSceneController::GoToMenuScene() {
    SceneController* pController = SceneController::Instance();
    // With no SceneController the flag stays false, so the next READY frame tries again. Once set,
    // it keeps later frames from requesting the scene twice.
    if (pController == nullptr || bGoToMenuScene) return;
    bGoToMenuScene = true;
    pController->GotoScene(SceneName::MENU_SCENE);
}

void IntroSceneController::Update(float p_fDeltaTime) {
    switch (m_oState) {
        case STATE::LOADING:
            if (m_fIntroTime > 0.0f) {
                // With frames of 0.25 s the fourth call reaches 0 and the fifth requests the menu.
                m_fIntroTime -= p_fDeltaTime;
                // Sixty frames of 1/60 s leave a rounding crumb above 0: that is a second too.
                if (m_fIntroTime <= INTRO_TIME_TOLERANCE) {
                    m_fIntroTime = 0.0f;
                    if (SettingManager* pSetting = SettingManager::Instance())
                        pSetting->PlayMusic(g_acIntroMusic, 1.0f);
                    m_oState = STATE::READY;
                }
            }
            return;
        case STATE::READY:
            GoToMenuScene();
            return;
    }
}

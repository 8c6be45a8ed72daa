#include "shell/SceneController.h"

#include "shell/SettingManager.h"

void SceneController::Awake() {
    // A second controller (under a second cross-scene root that is going away) never
    // takes the place of the one that is running.
    if (!ms_hInstance) ms_hInstance = this;
}

void SceneController::Start() { Initialize(); }

void SceneController::Initialize() {
    if (m_bInitialized) return;
    m_bInitialized = true;
    if (tt::FadingGroup* pFade = g_oFade.Get()) {
        pFade->SetAlpha(0.0f);
        pFade->SetBlocksInput(true);
    }
    m_fDelayShowLabelLoading = DELAY_SHOW_LABEL_LOADING;
    // The state stays as it is: a request made before the first frame is kept.
}

float SceneController::FadeAlpha() const {
    const tt::FadingGroup* pFade = g_oFade.Get();
    return pFade != nullptr ? pFade->Alpha() : 0.0f;
}

bool SceneController::LoadingIndicatorShown() const {
    const tt::Node* pIndicator = g_goLoadingIndicator.Get();
    return pIndicator != nullptr && pIndicator->ActiveSelf();
}

void SceneController::SetLoadingIndicator(bool p_bShown) {
    if (tt::Node* pIndicator = g_goLoadingIndicator.Get()) pIndicator->SetActive(p_bShown);
}

void SceneController::GotoScene(const std::string& p_sSceneName) {
    Initialize();
    if (SettingManager* pSetting = SettingManager::Instance()) pSetting->HideMiniSettingPanel();
    m_oState = STATE::SHOWING;
    m_sDestinationSceneName = p_sSceneName;
    ++m_nRequestCount;
}

void SceneController::HideFade() {
    Initialize();
    m_oState = STATE::HIDING;
    m_fDelayShowLabelLoading = DELAY_SHOW_LABEL_LOADING;
}

void SceneController::StartUncovered() {
    Initialize();
    if (tt::FadingGroup* pFade = g_oFade.Get()) pFade->SetBlocksInput(false);
    m_oState = STATE::IDLE;
}

void SceneController::FollowMusic() {
    if (SettingManager* pSetting = SettingManager::Instance()) pSetting->SetMusicVolume(1.0f - FadeAlpha());
}

void SceneController::LoadDestination() {
    tt::Engine* pEngine = tt::Engine::Current();
    if (pEngine != nullptr && pEngine->LoadScene(m_sDestinationSceneName)) {
        m_oState = STATE::WAITING;
        return;
    }
    // No such scene: uncover the scene that is still there rather than stay dark.
    m_oState = STATE::HIDING;
    m_fDelayShowLabelLoading = DELAY_SHOW_LABEL_LOADING;
}

void SceneController::Update(float /*p_fDeltaTime*/) {
    tt::FadingGroup* pFade = g_oFade.Get();
    switch (m_oState) {
        case STATE::IDLE:
            return;
        case STATE::WAITING:
            if (m_fDelayShowLabelLoading > 0.0f) {
                m_fDelayShowLabelLoading -= FADE_STEP;
                if (m_fDelayShowLabelLoading <= 0.0f) {
                    SetLoadingIndicator(true);
                    m_oState = STATE::IDLE;
                }
            }
            return;
        case STATE::SHOWING: {
            SetLoadingIndicator(false);
            if (pFade == nullptr) {
                LoadDestination();  // no cover to darken: move on at once
                return;
            }
            pFade->SetBlocksInput(true);
            if (pFade->Alpha() >= 1.0f) {
                // Already opaque (a request that came while the next scene had not yet
                // asked to uncover): load it anyway, or the screen would stay dark.
                pFade->SetAlpha(1.0f);
                LoadDestination();
                FollowMusic();
                return;
            }
            const float fAlpha = pFade->Alpha() + FADE_STEP;
            if (fAlpha >= 1.0f) {
                pFade->SetAlpha(1.0f);
                LoadDestination();
            } else {
                pFade->SetAlpha(fAlpha);
            }
            FollowMusic();
            return;
        }
        case STATE::HIDING: {
            SetLoadingIndicator(false);
            if (pFade == nullptr) {
                m_oState = STATE::IDLE;
                return;
            }
            if (pFade->Alpha() <= 0.0f) return;
            const float fAlpha = pFade->Alpha() - FADE_STEP;
            if (fAlpha <= 0.0f) {
                pFade->SetAlpha(0.0f);
                pFade->SetBlocksInput(false);
                m_oState = STATE::IDLE;
            } else {
                pFade->SetAlpha(fAlpha);
            }
            FollowMusic();
            return;
        }
    }
}

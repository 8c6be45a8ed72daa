/*
 * Builds a simple menu in which each mode button stores its mode and then asks for the game scene.
 * The builder puts the picture, the logo and the buttons under the root and adds the controller
 * last. A button looks the controller up when it is clicked, so it can be wired before the
 * controller exists.
 */
#include "scenes/PlaceholderMenu.h"

#include "levels/Constants.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Widgets.h"
#include "scenes/CrossScene.h"
#include "scenes/SceneKit.h"
#include "scenes/Sounds.h"
#include "shell/SceneController.h"
#include "shell/SettingManager.h"

void PlaceholderMenuController::Start() {
    // The fade cover stays over a new scene until that scene asks for it to clear.
    if (SceneController* pController = SceneController::Instance()) pController->HideFade();
    if (SettingManager* pSetting = SettingManager::Instance())
        pSetting->PlayMusic(GetClip("music_menu"), 1.0f);
}

void PlaceholderMenuController::ChooseMode(int32_t p_nMode) {
    // The mode is stored before the move, so it is already in the store when the game scene loads.
    tt::Services::Store().SetInt(Config::GAME_MODE, p_nMode);
    if (SceneController* pController = SceneController::Instance())
        pController->GotoScene(SceneName::GAME_SCENE);
}

void BuildPlaceholderMenu(tt::Node& p_oRoot) {
    EnsureCrossSceneObjects(p_oRoot);
    MakeBackground(p_oRoot, "background_menu");
    MakeSprite(p_oRoot, "Logo", "logo", {0, 110}, {560, 280});

    struct ModeButton {
        const char* m_sName;
        const char* m_sSprite;
        const char* m_sMode;
        int32_t m_nMode;
        float m_fX;
    };
    const ModeButton arButtons[] = {
        {"ButtonPlayClassic", "button_green", "Classic", Constants::CLASSIC_MODE, -300.0f},
        {"ButtonPlayTimer", "button_orange", "Timer", Constants::TIME_MODE, 0.0f},
        {"ButtonPlayEndless", "button_blue", "Endless", Constants::ENDLESS_MODE, 300.0f},
    };
    for (const ModeButton& oButton : arButtons) {
        // Copied out of the table, which is gone by the time the button is clicked.
        const int32_t nMode = oButton.m_nMode;
        tt::Node* pPlay = MakeButton(
            p_oRoot, oButton.m_sName, oButton.m_sSprite, {oButton.m_fX, -150}, {270, 120}, [nMode]() {
                if (PlaceholderMenuController* p = PlaceholderMenuController::Instance())
                    p->ChooseMode(nMode);
            });
        MakeLabel(*pPlay, "Caption", "PLAY", {0, 6}, 48, tt::Color::Hex(0xffffff), true);
        MakeLabel(*pPlay, "Mode", oButton.m_sMode, {0, -34}, 24, tt::Color::Hex(0xf4f8ff), false);
    }

    p_oRoot.CreateChild("MenuSceneController")->AddComponent<PlaceholderMenuController>();
}

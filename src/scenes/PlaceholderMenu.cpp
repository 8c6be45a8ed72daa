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
    if (SceneController* pController = SceneController::Instance()) pController->HideFade();
    if (SettingManager* pSetting = SettingManager::Instance())
        pSetting->PlayMusic(GetClip("music_menu"), 1.0f);
}

void PlaceholderMenuController::PlayClassic() {
    tt::Services::Store().SetInt(Config::GAME_MODE, Constants::CLASSIC_MODE);
    if (SceneController* pController = SceneController::Instance())
        pController->GotoScene(SceneName::GAME_SCENE);
}

void BuildPlaceholderMenu(tt::Node& p_oRoot) {
    MakeBackground(p_oRoot, "background_menu");
    MakeSprite(p_oRoot, "Logo", "logo", {0, 110}, {560, 280});

    tt::Node* pPlay = MakeButton(p_oRoot, "ButtonPlayClassic", "button_green", {0, -150}, {420, 120}, []() {
        if (PlaceholderMenuController* p = PlaceholderMenuController::Instance()) p->PlayClassic();
    });
    MakeLabel(*pPlay, "Caption", "PLAY", {0, 6}, 52, tt::Color::Hex(0xffffff), true);
    MakeLabel(*pPlay, "Mode", "Classic", {0, -34}, 24, tt::Color::Hex(0xeaffea), false);

    p_oRoot.CreateChild("MenuSceneController")->AddComponent<PlaceholderMenuController>();
}

#include "scenes/CrossScene.h"
#include "shell/SceneKit.h"

#include "ads/AdsController.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Widgets.h"
#include "shell/BackgroundFitScreen.h"
#include "shell/CrossSceneObjects.h"
#include "shell/ScaleOnPointer.h"
#include "shell/SceneController.h"
#include "shell/SettingManager.h"
#include "shell/Sounds.h"

namespace {

// Where the settings button sits: the bottom right corner, clear of the game's controls.
constexpr tt::Vec2 SETTING_BUTTON_POSITION{584, -306};
constexpr float SETTING_BUTTON_SIZE = 76.0f;

void BuildSettings(tt::Node& p_oRoot, SettingManager& p_oSetting) {
    tt::Node* pUi = p_oRoot.CreateChild("SettingsUI");

    tt::Node* pOpen = MakeButton(*pUi, "ButtonSetting", "button_round", SETTING_BUTTON_POSITION,
                                 {SETTING_BUTTON_SIZE, SETTING_BUTTON_SIZE}, []() {
                                     if (SettingManager* p = SettingManager::Instance())
                                         p->ShowMiniSettingPanel();
                                 });
    MakeSprite(*pOpen, "Icon", "icon_settings", {0, 0}, {46, 46});

    tt::Node* pClose = MakeButton(*pUi, "ButtonCloseSetting", "button_round", SETTING_BUTTON_POSITION,
                                  {SETTING_BUTTON_SIZE, SETTING_BUTTON_SIZE}, []() {
                                      if (SettingManager* p = SettingManager::Instance())
                                          p->HideMiniSettingPanel();
                                  });
    MakeSprite(*pClose, "Icon", "icon_close", {0, 0}, {40, 40});
    pClose->SetActive(false);

    // The panel opens out of the button, to its left: its pivot is its right edge.
    tt::Node* pPanel =
        MakeSprite(*pUi, "MiniSettingPanel", "panel",
                   {SETTING_BUTTON_POSITION.x - SETTING_BUTTON_SIZE * 0.5f - 6.0f, SETTING_BUTTON_POSITION.y},
                   {312, 96});
    pPanel->SetPivot({1.0f, 0.5f});
    pPanel->SetBlocksTaps(true);  // taps on the panel's frame stop there
    pPanel->SetScale({0, 0, 0});

    tt::Node* pMusic = MakeButton(*pPanel, "ButtonMusic", "button_blue", {-156, 0}, {76, 76}, []() {
        if (SettingManager* p = SettingManager::Instance()) p->TurnMusic();
    });
    MakeSprite(*pMusic, "Icon", "icon_music", {0, 0}, {46, 46});
    tt::Node* pNoMusic = MakeSprite(*pMusic, "NoMusic", "icon_no", {0, 0}, {60, 60});

    tt::Node* pSound = MakeButton(*pPanel, "ButtonSound", "button_blue", {-60, 0}, {76, 76}, []() {
        if (SettingManager* p = SettingManager::Instance()) p->TurnSound();
    });
    MakeSprite(*pSound, "Icon", "icon_sound", {0, 0}, {46, 46});
    tt::Node* pNoSound = MakeSprite(*pSound, "NoSound", "icon_no", {0, 0}, {60, 60});

    // The language switch shows the language in use; a press changes to the next one.
    tt::Node* pLanguage = MakeButton(*pPanel, "ButtonLanguage", "button_blue", {-252, 0}, {76, 76}, []() {
        if (SettingManager* p = SettingManager::Instance()) p->TurnLanguage();
    });
    MakeLabel(*pLanguage, "Caption", Txt::LANGUAGE_CODE, {0, 0}, 30, tt::Color::Hex(0xffffff), true);

    p_oSetting.g_goButtonSetting = pOpen;
    p_oSetting.g_goButtonCloseSetting = pClose;
    p_oSetting.g_tfMiniSettingPanel = pPanel;
    p_oSetting.g_goNoMusic = pNoMusic;
    p_oSetting.g_goNoSound = pNoSound;
}

void BuildFade(tt::Node& p_oRoot, SceneController& p_oController) {
    tt::Node* pCover = MakeSprite(p_oRoot, "Fade", "white", {0, 0}, {1280, 720});
    pCover->GetComponent<tt::Sprite>()->SetTint(tt::Color::Hex(0x141a26));
    auto* pFade = pCover->AddComponent<tt::FadingGroup>();
    pFade->SetAlpha(0.0f);
    pFade->SetBlocksInput(true);

    // First child: the loading indicator, shown when a scene is slow to start.
    tt::Node* pIndicator = pCover->CreateChild("LoadingIndicator");
    pIndicator->SetPosition({0, -40});
    pIndicator->SetSize({120, 120});
    // The spinner turns clockwise by itself while it is shown.
    MakeSprite(*pIndicator, "Spinner", "loading_spinner", {0, 40}, {88, 88})
        ->AddComponent<tt::Spin>()
        ->SetSpeed(-300);
    MakeLabel(*pIndicator, "Text", Txt::LOADING, {0, -40}, 30, tt::Color::Hex(0xe8ecf4), false);
    pIndicator->SetActive(false);

    p_oController.g_oFade = pFade;
    p_oController.g_goLoadingIndicator = pIndicator;
}

}  // namespace

tt::Node* BuildCrossSceneObjects(tt::Node& p_oParent) {
    tt::Node* pRoot = p_oParent.CreateChild("CrossSceneObjects");
    pRoot->SetSize({1280, 720});
    pRoot->AddComponent<CrossSceneObjects>();

    tt::Node* pSettingNode = pRoot->CreateChild("SettingManager");
    auto* pSetting = pSettingNode->AddComponent<SettingManager>();
    BuildSettings(*pRoot, *pSetting);

    // The keyboard focus frame, above every scene's buttons and the settings, under the fade.
    tt::Node* pFocus = pRoot->CreateChild("KeyboardFocus");
    pFocus->AddComponent<tt::KeyboardFocus>();
    MakeSprite(*pFocus, "FocusFrame", "focus_frame", {0, 0}, {0, 0})->SetActive(false);

    // Last, so the cover is drawn over every other object and catches taps first.
    tt::Node* pControllerNode = pRoot->CreateChild("SceneController");
    pControllerNode->SetSize({1280, 720});
    auto* pController = pControllerNode->AddComponent<SceneController>();
    BuildFade(*pControllerNode, *pController);
    return pRoot;
}

void EnsureCrossSceneObjects(tt::Node& p_oParent) {
    if (CrossSceneObjects::Instance() != nullptr) return;
    tt::Node* pRoot = BuildCrossSceneObjects(p_oParent);
    if (tt::Node* pNode = pRoot->FindChild("SceneController")) {
        if (auto* pController = pNode->GetComponent<SceneController>()) pController->StartUncovered();
    }
    // The intro starts the advertising services; a run that skipped it starts them here.
    AdsController::Instance()->Init();
}

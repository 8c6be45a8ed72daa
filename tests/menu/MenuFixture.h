#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "ads/AdvertWait.h"
#include "levels/Constants.h"
#include "menu/MenuSceneController.h"
#include "menu/MenuTreeOrder.h"
#include "platform/ads/ScriptedAds.h"
#include "platform/core/Services.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Widgets.h"
#include "play/GameSceneController.h"
#include "play/GameSceneTestAccess.h"
#include "progress/PlayerRole.h"
#include "progress/Singleton.h"
#include "scenes/MenuScene.h"
#include "scenes/Scenes.h"
#include "shell/SceneController.h"
#include "shell/ShellFixture.h"  // RecordingAudioOutput

// A headless application with every real scene: a memory store, a seeded random source,
// a fixed date, the scripted advertising services and a recording audio output. A test
// starts the menu as the n-th start of the application would show it, steps frames with
// a fixed time, taps nodes by their position under the root panel and reads labels and
// the store.
class MenuFixture : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    void SetUp() override {
        tt::SetAudioOutput(&m_oAudio);
        ResetAllSingletons();
        AdvertWait::Reset();
        tt::AdServices::Set(&m_oAds.Primary(), &m_oAds.Fallback());
    }
    void TearDown() override {
        m_pEngine.reset();
        ResetAllSingletons();
        tt::AdServices::Set(nullptr, nullptr);
        tt::SetAudioOutput(nullptr);
        AdvertWait::Reset();
    }

    // A new process: the single objects forgotten, the store kept, the engine new with
    // every scene registered.
    void NewProcess() {
        m_pEngine.reset();
        ResetAllSingletons();
        AdvertWait::Reset();
        m_pEngine = std::make_unique<tt::Engine>();
        RegisterAllScenes(*m_pEngine);
    }

    // The menu as the p_nStart-th application start shows it (the launch counter is
    // stored as one less before the profile counts this start): what the intro does first
    // (the daily check, the advertising services), then the menu's first frame.
    MenuSceneController& StartMenu(int32_t p_nStart = 1) {
        if (p_nStart > 1) m_oStore.SetInt(Config::COUNT_LAUNCH, p_nStart - 1);
        NewProcess();
        PlayerRole::Instance()->CheckNewDay();
        AdsController::Instance()->Init();
        m_pEngine->LoadScene(SceneName::MENU_SCENE);
        Step();
        MenuSceneController* pMenu = MenuSceneController::Instance();
        EXPECT_NE(pMenu, nullptr);
        return *pMenu;
    }
    // The menu after its first second, when it takes taps.
    MenuSceneController& StartMenuReady(int32_t p_nStart = 1) {
        MenuSceneController& oMenu = StartMenu(p_nStart);
        Wait(1.05f);
        return oMenu;
    }

    void Step(int p_nFrames = 1, float p_fDelta = DT) {
        for (int i = 0; i < p_nFrames; ++i)
            m_pEngine->Step(p_fDelta);
    }
    void Wait(float p_fSeconds) { Step(static_cast<int>(p_fSeconds / DT + 0.5f)); }
    // Frames until the scene is loaded and uncovered (at most ten seconds).
    bool StepUntilScene(const std::string& p_sScene) {
        for (int i = 0; i < 600; ++i) {
            if (m_pEngine->ActiveSceneName() == p_sScene && SceneController::Instance() != nullptr &&
                SceneController::Instance()->State() == SceneController::STATE::IDLE) {
                return true;
            }
            Step();
        }
        return false;
    }

    MenuSceneController& Menu() { return *MenuSceneController::Instance(); }

    // From the menu (taking taps): a tap on a mode button, a game whose clock runs out at
    // once, its menu button, and back in the menu. False when a step does not come.
    bool PlayGameToTheEnd(MenuRootChild p_eModeButton) {
        if (!Tap({p_eModeButton}) || !StepUntilScene(SceneName::GAME_SCENE)) return false;
        GameSceneController* pGame = GameSceneController::Instance();
        if (pGame == nullptr) return false;
        for (int i = 0; i < 120 && pGame->State() != GameSceneController::PLAYING; ++i)
            Step();
        GameSceneTestAccess::Clock(*pGame).m_fTimeLeft = 0.0f;
        tt::Node* pToMenu = m_pEngine->FindNode("ButtonGoToMenu");
        for (int i = 0; i < 900 && pToMenu != nullptr && !pToMenu->ActiveInHierarchy(); ++i) {
            Step();
            if (tt::Node* pRate = m_pEngine->FindNode("ButtonCloseRate");
                pRate != nullptr && pRate->ActiveInHierarchy()) {
                m_pEngine->Press(pRate);
            }
        }
        if (pToMenu == nullptr || !Tap(pToMenu) || !StepUntilScene(SceneName::MENU_SCENE)) return false;
        Wait(1.05f);  // the menu takes taps again
        return MenuSceneController::Instance() != nullptr;
    }

    // The node at a path of child positions under the menu's root panel ({4, 5, 1}).
    tt::Node* Ui(std::initializer_list<size_t> p_vPath) {
        MenuSceneController* pMenu = MenuSceneController::Instance();
        tt::Node* pNode = pMenu != nullptr ? pMenu->g_UIRootPanel.Get() : nullptr;
        for (size_t n : p_vPath) {
            if (pNode == nullptr) return nullptr;
            pNode = pNode->Child(n);
        }
        return pNode;
    }
    std::string Text(tt::Node* p_pNode) {
        const auto* pLabel = p_pNode != nullptr ? p_pNode->GetComponent<tt::Label>() : nullptr;
        return pLabel != nullptr ? pLabel->Text() : "<no label>";
    }
    std::string Text(std::initializer_list<size_t> p_vPath) { return Text(Ui(p_vPath)); }
    bool Shown(std::initializer_list<size_t> p_vPath) {
        tt::Node* p = Ui(p_vPath);
        return p != nullptr && p->ActiveInHierarchy();
    }
    // A player's tap on the node (through the hit test): false when it does not reach it.
    bool Tap(tt::Node* p_pNode) { return m_pEngine->Press(p_pNode); }
    bool Tap(std::initializer_list<size_t> p_vPath) { return Tap(Ui(p_vPath)); }
    bool Press(const std::string& p_sName) { return m_pEngine->Press(m_pEngine->FindNode(p_sName)); }

    // Header and panels.
    std::string RankLabel() { return Text({MENU_ROOT_HEADER, HEADER_RANK, 0}); }
    std::string ResultLabel() { return Text({MENU_ROOT_HEADER, HEADER_RESULT}); }
    std::string WelcomeLabel() { return Text({MENU_ROOT_HEADER, HEADER_WELCOME}); }
    std::string HintLabel() { return Text({MENU_ROOT_HEADER, HEADER_HINT, STOCK_COUNT}); }
    std::string ShuffleLabel() { return Text({MENU_ROOT_HEADER, HEADER_SHUFFLE, STOCK_COUNT}); }
    tt::Node* Badge() { return Ui({MENU_ROOT_HEADER, HEADER_DAILY_MISSION, 0}); }
    tt::Node* TopGrid(size_t p_nList) { return Ui({MENU_ROOT_LEADERBOARD, BOARD_TABS, p_nList, LIST_GRID}); }
    tt::Node* MissionGrid() {
        return Ui({MENU_ROOT_DAILY_MISSION, PANEL_BOARD, MISSION_BOARD_LIST, LIST_GRID});
    }
    tt::Node* NameField() { return Ui({MENU_ROOT_EDIT_NAME, PANEL_BOARD, EDIT_NAME_FIELD}); }
    tt::TextInput* NameInput() {
        tt::Node* p = NameField();
        return p != nullptr ? p->GetComponent<tt::TextInput>() : nullptr;
    }
    std::string ToastText() { return Text({MENU_ROOT_TOAST, 0, 0}); }
    bool ToastShown() { return Shown({MENU_ROOT_TOAST}); }

    tt::MemoryStore m_oStore;
    tt::SeededRandom m_oRandom{5};
    tt::FixedDateSource m_oDate{tt::LocalDate{2026, 6, 1}};
    tt::ServicesScope m_oServices{&m_oStore, &m_oRandom, &m_oDate};
    tt::ScriptedAds m_oAds;
    RecordingAudioOutput m_oAudio;
    std::unique_ptr<tt::Engine> m_pEngine;
};

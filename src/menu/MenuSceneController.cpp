// The menu scene's controller: set-up, the header, the mode buttons, help, toasts and
// the frame step.
#include "menu/MenuSceneController.h"

#include <algorithm>

#include "ads/AdvertWait.h"
#include "levels/Constants.h"
#include "levels/Maps.h"
#include "modes/ModeTable.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Markup.h"
#include "platform/ui/Widgets.h"
#include "progress/LeaderBoard.h"
#include "progress/MissionManager.h"
#include "progress/PlayerRole.h"
#include "shell/ScaleOnPointer.h"
#include "shell/SceneController.h"
#include "shell/SceneKit.h"
#include "shell/SettingManager.h"

// Null until Awake has run, and again once the handle no longer finds its controller; callers have
// to check.
MenuSceneController* MenuSceneController::Instance() { return s_hInstance.Get(); }

void MenuSceneController::Awake() { s_hInstance = this; }

// ---------------------------------------------------------------------------------------
// Set-up

void MenuSceneController::Start() {
    HideFade();
    PlayMusic();
    InitButton();

    // One fresh state per tab, so each list is built anew on its first showing. This has to come
    // before ShowLeaderBoard: ShowTop returns early for a tab without a state and would leave the
    // list empty.
    m_vTopTabs.assign(g_oWidgets.g_oLeaderBoard.g_vTabs.size(), TopTabState{});
    m_oShop.Reset();

    for (const ModeRow& oRow : ModeTable::Rows()) {
        // Boards are set up before ShowLeaderBoard reads their players. Modes without a
        // leaderboard are skipped.
        if (oRow.leaderBoard != nullptr) LeaderBoard::Of(*oRow.leaderBoard).Init();
    }

    ShowLeaderBoard();

    tt::ISettingsStore& oStore = tt::Services::Store();
    // The name is asked for only while none is stored and the launch count has reached 4; a
    // missing count reads as 0.
    if (!Config::GetNickName() && oStore.GetInt(Config::COUNT_LAUNCH, 0) >= 4) {
        OnShowEditName();
    }

    // The callback holds a handle, not a pointer, because the guard may be gone by the time the
    // second has passed.
    DelayAction(1.0f, [hGuard = g_oWidgets.g_goStartUpGuard]() {
        if (tt::Node* pGuard = hGuard.Get()) tt::Destroy(pGuard);
    });
}

void MenuSceneController::InitButton() {
    // The level to play next, of all the Classic levels; Relaxed keeps its own.
    auto LevelText = [](Txt p_eText, const std::string& p_sKey) {
        // A missing level reads as 1, and a stored one outside 1 to MAX_LEVEL is brought to the
        // nearest end, so the button cannot show a level that does not exist.
        return Phrase(p_eText, Config::GetClamped(p_sKey, 1, 1, Maps::MAX_LEVEL), Maps::MAX_LEVEL);
    };
    const MenuModeButtons& oModes = g_oWidgets.g_oModes;
    SetText(oModes.g_uiClassicLevel.Get(), LevelText(Txt::LEVEL_OF, Config::CLASSIC_LEVEL));
    SetText(oModes.g_uiRelaxedLevel.Get(), LevelText(Txt::LEVEL_OF_NO_CLOCK, Config::RELAXED_LEVEL));
    for (const MenuModeWidget& oButton : oModes.g_vButtons)
        Wire(oButton.g_goButton.Get(), &MenuSceneController::OnPlayMode);

    const MenuHeader& oHeader = g_oWidgets.g_oHeader;
    ShowWelcome();
    Wire(oHeader.g_uiWelcome.Get(), &MenuSceneController::OnEditName);

    SetActive(g_oWidgets.g_oDailyMission.g_goPanel.Get(), false);
    Wire(oHeader.g_goDailyMission.Get(), &MenuSceneController::OnShowDailyMission);
    ShowPrizeBadge();  // the first use of the daily missions in a process creates them
    Wire(g_oWidgets.g_oDailyMission.g_goClose.Get(), &MenuSceneController::OnHideDailyMission);

    ShowStock();

    // The shop tells its offer by the name of the button that opened it.
    for (auto [pButton, sName] :
         {std::pair{oHeader.g_goHintShop.Get(), "Hint"}, std::pair{oHeader.g_goShuffleShop.Get(), "Shuffle"}}) {
        if (pButton == nullptr) continue;
        // The name has to be exactly one of these two words, since it carries the choice of offer
        // to the shop. Renaming the button elsewhere would break that link.
        pButton->SetName(sName);
        Wire(pButton, &MenuSceneController::OnShowShop);
    }

    Wire(oHeader.g_goHelp.Get(), &MenuSceneController::OnShowHelp);
    Wire(g_oWidgets.g_oLeaderBoard.g_goMyBest.Get(), &MenuSceneController::OnShowMyBest);
}

void MenuSceneController::ShowWelcome() {
    tt::Node* pWelcome = g_oWidgets.g_oHeader.g_uiWelcome.Get();
    if (pWelcome == nullptr) return;
    // The name is the player's own text: shown as typed, never read as markup.
    const std::optional<std::string> sName = Config::GetNickName();
    // The name is shortened before it is escaped. The other way round, the characters added by
    // escaping would count towards the length, and the cut could fall inside an escape.
    SetText(pWelcome, sName ? Phrase(Txt::WELCOME_NAME, tt::EscapeMarkup(ShortName(*sName))) : Phrase(Txt::WELCOME_YOU));
    // Fitted after the text is set, because the size depends on the width of the new greeting.
    FitText(pWelcome, WELCOME_WIDTH, WELCOME_FONT_SIZE);
}

std::string MenuSceneController::ShortName(const std::string& p_sName) {
    // A stored name longer than the editor allows (written by an older version, or by
    // hand) is shown cut to that length, so the greeting keeps clear of the stock.
    if (tt::Utf8Length(p_sName) <= static_cast<size_t>(MAX_NICK_NAME_LENGTH)) return p_sName;
    // nAt counts bytes while the loop counts characters, so the cut never splits a valid
    // character. With a limit of 3, "añbc" moves nAt through 1, 3 and 4, and the result is "añb"
    // followed by an ellipsis.
    size_t nAt = 0;
    for (int i = 0; i < MAX_NICK_NAME_LENGTH && nAt < p_sName.size(); ++i) {
        char32_t nCode = 0;
        const size_t nLen = tt::DecodeUtf8At(p_sName, nAt, nCode);
        // A byte that cannot be decoded counts as one character of one byte, so the loop moves on
        // past it.
        nAt += nLen > 0 ? nLen : 1;
    }
    return p_sName.substr(0, nAt) + "\u2026";
}

void MenuSceneController::ShowStock() {
    const PlayerRole& oPlayer = *PlayerRole::Instance();
    const MenuHeader& oHeader = g_oWidgets.g_oHeader;
    for (auto [pCount, nCount] : {std::pair{oHeader.g_uiHintCount.Get(), oPlayer.GetHint()},
                                  std::pair{oHeader.g_uiShuffleCount.Get(), oPlayer.GetShuffle()}}) {
        // A missing node is passed on as a null label, so one absent counter does not keep the
        // other from being shown.
        ShowStockCount(pCount != nullptr ? pCount->GetComponent<tt::Label>() : nullptr, nCount, STOCK_COUNT_WIDTH,
                       STOCK_COUNT_FONT_SIZE);
    }
}

void MenuSceneController::ShowPrizeBadge() {
    tt::Node* pBadge = g_oWidgets.g_oHeader.g_goMissionBadge.Get();
    if (pBadge == nullptr) return;
    // This also creates the daily missions on first use, but only when the scene has a badge,
    // since the method returns earlier without one.
    const int32_t nPrizes = MissionManager::Instance()->GetNumberRecievedPrize();
    if (nPrizes <= 0) {
        pBadge->SetActive(false);
        return;
    }
    pBadge->SetActive(true);
    SetText(g_oWidgets.g_oHeader.g_uiMissionBadgeCount.Get(), std::to_string(nPrizes));
}

void MenuSceneController::HideFade() {
    // The scene changer and the sound manager are looked up on each use and may be absent; the
    // menu then works without fades or sound.
    if (SceneController* pScenes = SceneController::Instance()) pScenes->HideFade();
}

void MenuSceneController::PlayMusic() {
    if (SettingManager* pSound = SettingManager::Instance()) pSound->PlayMusic(g_acMenuMusic, 1.0f);
}

// Returns false only when there is no sound manager; true means the sound was handed over, not
// that it was heard.
bool MenuSceneController::PlaySound(const tt::ClipRef& p_acSound) {
    SettingManager* pSound = SettingManager::Instance();
    if (pSound == nullptr) return false;
    pSound->PlaySound(p_acSound, 1.0f, false, 1.0f);
    return true;
}

void MenuSceneController::PlayClick(tt::Node* p_pGo) {
    // The press feedback clicks once it runs (from the button's first frame on); a tap
    // that came before it gets the handler's click.
    const auto* pFeedback = p_pGo != nullptr ? p_pGo->GetComponent<ScaleOnPointer>() : nullptr;
    // The handler stays silent only when the button's feedback makes sounds, exists and has
    // started. A null node, as when Enter confirms the nickname, gets the click here.
    if (!ScaleOnPointer::Sounds(p_pGo) || pFeedback == nullptr || !pFeedback->HasStarted()) {
        PlaySound(g_acSoundClick);
    }
}

// ---------------------------------------------------------------------------------------
// Mode buttons

void MenuSceneController::OnPlayMode(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    for (const MenuModeWidget& oButton : g_oWidgets.g_oModes.g_vButtons) {
        if (p_pGo != nullptr && oButton.g_goButton.Get() == p_pGo) ChooseMode(oButton.g_nMode);
    }
}

void MenuSceneController::ChooseMode(int32_t p_nMode) {
    // Stored before the scene change is asked for, so that whatever reads the mode in the next
    // scene finds the new choice.
    tt::Services::Store().SetInt(Config::GAME_MODE, p_nMode);
    GoToGameScene();
}

void MenuSceneController::GoToGameScene() {
    // Without a scene changer nothing happens, though the chosen mode stays stored.
    if (SceneController* pScenes = SceneController::Instance()) pScenes->GotoScene(SceneName::GAME_SCENE);
}

// ---------------------------------------------------------------------------------------
// The frame step

void MenuSceneController::Update(float p_fDeltaTime) {
    // The Endless button is drawn over the nickname editor's cover: it shows covered while
    // the editor is open (kept each frame, as its press feedback sets it up on its first).
    tt::ShowCovered(g_oWidgets.g_oModes.g_goEndless.Get(), IsOpen(g_oWidgets.g_oEditName.g_goPanel.Get()));
    UpdateShop();
    AdvertWait::Step(p_fDeltaTime);
}

// ---------------------------------------------------------------------------------------
// Help and toasts

void MenuSceneController::OnShowHelp(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    tt::Node* pPanel = g_oWidgets.g_oHelp.g_goPanel.Get();
    if (pPanel == nullptr) return;
    pPanel->SetActive(true);
    Wire(g_oWidgets.g_oHelp.g_goClose.Get(), &MenuSceneController::OnHideHelp);
}

void MenuSceneController::OnHideHelp(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    SetActive(g_oWidgets.g_oHelp.g_goPanel.Get(), false);
}

bool MenuSceneController::OnKeyDown(tt::Key p_eKey) {
    tt::KeyboardFocus* pFocus = tt::KeyboardFocus::Instance();
    tt::Engine* pEngine = tt::Engine::Current();
    switch (p_eKey) {
        case tt::Key::Escape:
            // The topmost panel closes; with none open, Escape does nothing.
            return CloseTopmostPanel(
                *this, {{g_oWidgets.g_oMyBest.g_goPanel.Get(), &MenuSceneController::OnHideMyBest},
                        {g_oWidgets.g_oHelp.g_goPanel.Get(), &MenuSceneController::OnHideHelp},
                        {g_oWidgets.g_oShop.g_goPanel.Get(), &MenuSceneController::OnHideShop},
                        {g_oWidgets.g_oDailyMission.g_goPanel.Get(), &MenuSceneController::OnHideDailyMission},
                        {Config::GetNickName() ? g_oWidgets.g_oEditName.g_goPanel.Get() : nullptr,
                         &MenuSceneController::OnCancelEditName}});
        case tt::Key::Tab:
        case tt::Key::BackTab:
        case tt::Key::Up:
        case tt::Key::Down:
        case tt::Key::Left:
        case tt::Key::Right:
            // The result tells the caller whether the key was used, so without a keyboard focus
            // these keys count as unused.
            return pFocus != nullptr && pFocus->Move(p_eKey);
        case tt::Key::Confirm:
            if (pFocus == nullptr) return false;
            // The first press with nothing focused only brings the focus into view; the next one
            // presses the focused control. This avoids setting off a button the player has not
            // seen selected.
            return pFocus->Focused() != nullptr ? pFocus->Press() : pFocus->Show();
        case tt::Key::PageUp:
        case tt::Key::PageDown: {
            // The leaderboard's page buttons, while nothing covers them.
            const MenuLeaderBoard& oBoard = g_oWidgets.g_oLeaderBoard;
            // The key presses the real button, so paging runs through that button's own handler. A
            // button that ListPager has made non-interactable, as on the first or last page,
            // leaves the key unused.
            tt::Node* pButton = (p_eKey == tt::Key::PageUp ? oBoard.g_goPageUp : oBoard.g_goPageDown).Get();
            const auto* pClick = pButton != nullptr ? pButton->GetComponent<tt::Button>() : nullptr;
            return pClick != nullptr && pClick->Interactable() && pEngine != nullptr &&
                   pEngine->PressByKey(pButton);
        }
        case tt::Key::Hint:
        case tt::Key::Shuffle:
        case tt::Key::Pause:
        case tt::Key::Quit:
            // These keys have no action in the menu and are reported as unused.
            return false;
    }
    return false;
}

void MenuSceneController::Toast(const Phrase& p_oMessage) {
    ShowToast(*this, g_oWidgets.g_goToast.Get(), p_oMessage, TOAST_SECONDS);
}

void MenuSceneController::DelayAction(float p_fTime, std::function<void()> p_fnCallback) {
    // The delay is tied to this controller by passing it as the owner of the scheduled call.
    tt::Schedule(*this, p_fTime, std::move(p_fnCallback));
}

// ---------------------------------------------------------------------------------------
// Helpers

std::function<void(tt::Node*)> MenuSceneController::ClickHandler(
    void (MenuSceneController::*p_fnHandler)(tt::Node*)) {
    // Buttons keep this function for later, so it holds a handle to the controller. A tap that
    // arrives after the controller is gone finds null and does nothing.
    tt::Handle<MenuSceneController> hSelf(this);
    return [hSelf, p_fnHandler](tt::Node* p_pGo) {
        if (MenuSceneController* pSelf = hSelf.Get()) (pSelf->*p_fnHandler)(p_pGo);
    };
}

void MenuSceneController::Wire(tt::Node* p_pButton, void (MenuSceneController::*p_fnHandler)(tt::Node*)) {
    if (p_pButton == nullptr) return;
    // A missing node or one without a Button is passed over, so callers can wire optional widgets
    // without checking them first.
    if (auto* pButton = p_pButton->GetComponent<tt::Button>()) pButton->SetOnClick(ClickHandler(p_fnHandler));
}

void MenuSceneController::SetText(tt::Node* p_pNode, const std::string& p_sText) {
    if (p_pNode == nullptr) return;
    // For text that is the same in every language, such as counts. Wording that has to be
    // translated goes through the Phrase overload.
    if (auto* pLabel = p_pNode->GetComponent<tt::Label>()) pLabel->SetText(p_sText);
}

void MenuSceneController::SetText(tt::Node* p_pNode, const Phrase& p_oText) {
    if (p_pNode == nullptr) return;
    // ShowPhrase gives the label the phrase itself and not just its present text, so the label can
    // follow a change of language.
    if (auto* pLabel = p_pNode->GetComponent<tt::Label>()) ShowPhrase(*pLabel, p_oText);
}

void MenuSceneController::FitText(tt::Node* p_pNode, float p_fMaxWidth, int p_nFontSize) {
    if (p_pNode == nullptr) return;
    // The wanted size is passed together with MIN_FONT_SIZE as the lower bound, so a long text is
    // not shrunk beyond reading.
    if (auto* pLabel = p_pNode->GetComponent<tt::Label>())
        pLabel->FitWidth(p_fMaxWidth, p_nFontSize, MIN_FONT_SIZE);
}

void MenuSceneController::SetActive(tt::Node* p_pNode, bool p_bActive) {
    if (p_pNode != nullptr) p_pNode->SetActive(p_bActive);
}

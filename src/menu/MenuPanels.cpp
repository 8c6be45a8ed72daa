// The menu's daily mission panel and nickname editor.
#include <algorithm>

#include "levels/Constants.h"
#include "menu/MenuSceneController.h"
#include "modes/ModeTable.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Markup.h"
#include "platform/ui/Widgets.h"
#include "progress/MissionManager.h"
#include "progress/PlayerRole.h"
#include "progress/Record.h"

namespace {

constexpr float MIN_MISSION_FILL = 0.06f;  // an untouched mission still shows a sliver

// The mission id carried in a button's name ("Mission_3", "PlayMission_1"): the name
// must be exactly two parts around one "_", the second a decimal id from 0 to 4.
bool MissionIdOf(const tt::Node* p_pButton, int32_t& p_nId) {
    if (p_pButton == nullptr) return false;
    const std::vector<std::string> vParts = Record::Split(p_pButton->Name(), '_');
    int32_t nId = 0;
    if (vParts.size() != 2 || !Record::ParseInt(vParts[1], nId)) return false;
    if (nId < 0 || nId >= MissionManager::MAX_DAILYMISSION) return false;
    p_nId = nId;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Daily missions

void MenuSceneController::OnShowDailyMission(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    const MenuDailyMission& oMission = g_oWidgets.g_oDailyMission;
    tt::Node* pPanel = oMission.g_goPanel.Get();
    if (pPanel == nullptr) return;
    pPanel->SetActive(true);
    tt::Node* pGrid = oMission.g_goGrid.Get();
    tt::Node* pTemplate = oMission.g_goRowTemplate.Get();
    ClearGridChild(pGrid);
    if (pGrid == nullptr || pTemplate == nullptr) return;

    for (const MissionItem& oItem : MissionManager::Instance()->GetListDailyMissions()) {
        tt::Node* pRow = tt::Instantiate(*pTemplate, pGrid);
        if (pRow == nullptr) break;
        pRow->SetName("MissionRow" + std::to_string(oItem.g_Id));
        pRow->SetScale({1, 1, 1});
        pRow->SetActive(true);

        // A mission of a mode names it ("Play 2 match mode Classic").
        const ModeRow* pMode = ModeTable::Find(oItem.g_Mode);
        SetText(pRow->FindChild("Content"),
                pMode != nullptr ? Phrase(oItem.g_Content, pMode->title) : Phrase(oItem.g_Content));
        SetText(pRow->FindChild("ProgressLabel"),
                std::to_string(oItem.g_CurValue) + "/" + std::to_string(oItem.g_MaxValue));
        if (tt::Node* pFillNode = pRow->FindDescendant("ProgressFill")) {
            if (auto* pFill = pFillNode->GetComponent<tt::FilledImage>()) {
                const float fDone = oItem.g_MaxValue > 0 ? static_cast<float>(oItem.g_CurValue) /
                                                               static_cast<float>(oItem.g_MaxValue)
                                                         : 1.0f;
                pFill->SetFill(std::clamp(fDone, MIN_MISSION_FILL, 1.0f));
            }
        }

        const bool bHint = oItem.g_HintPrize != 0;
        SetActive(pRow->FindChild("HintPrizeIcon"), bHint);
        SetActive(pRow->FindChild("HintPrize"), bHint);
        if (bHint) SetText(pRow->FindChild("HintPrize"), "+" + std::to_string(oItem.g_HintPrize));
        const bool bShuffle = oItem.g_ShufflePrize != 0;
        SetActive(pRow->FindChild("ShufflePrizeIcon"), bShuffle);
        SetActive(pRow->FindChild("ShufflePrize"), bShuffle);
        if (bShuffle) SetText(pRow->FindChild("ShufflePrize"), "+" + std::to_string(oItem.g_ShufflePrize));

        tt::Node* pCollect = pRow->FindChild("ButtonCollect");
        tt::Node* pPlay = pRow->FindChild("ButtonPlayMission");
        tt::Node* pDone = pRow->FindChild("DoneMark");
        if (oItem.g_Status == MissionManager::STATUS_RECEIVE_PRIZE) {
            SetActive(pCollect, true);
            SetActive(pPlay, false);
            SetActive(pDone, false);
            if (pCollect != nullptr) {
                pCollect->SetName("Mission_" + std::to_string(oItem.g_Id));
                Wire(pCollect, &MenuSceneController::ReceivePrizeDailyMission);
            }
        } else if (oItem.g_Status == MissionManager::STATUS_DONE) {
            SetActive(pCollect, false);
            SetActive(pPlay, false);
            SetActive(pDone, true);
        } else if (oItem.g_Status == MissionManager::STATUS_NOT_COMPLETE) {
            SetActive(pCollect, false);
            SetActive(pPlay, false);
            SetActive(pDone, false);
            // The mission over all the others belongs to no mode: it has nothing to play.
            if (oItem.g_Mode != 0 && pPlay != nullptr) {
                SetActive(pPlay, true);
                pPlay->SetName("PlayMission_" + std::to_string(oItem.g_Id));
                Wire(pPlay, &MenuSceneController::PlayMission);
            }
        }
    }
    if (auto* pLayout = pGrid->GetComponent<tt::GridLayout>()) pLayout->Reposition();
}

void MenuSceneController::OnHideDailyMission(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    SetActive(g_oWidgets.g_oDailyMission.g_goPanel.Get(), false);
}

void MenuSceneController::PlayMission(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    int32_t nId = 0;
    if (!MissionIdOf(p_pGo, nId)) return;
    for (const MissionItem& oItem : MissionManager::Instance()->GetListDailyMissions()) {
        if (oItem.g_Id != nId) continue;
        // A mission of a mode the game plays opens that mode.
        if (ModeTable::Find(oItem.g_Mode) != nullptr) ChooseMode(oItem.g_Mode);
        return;
    }
}

void MenuSceneController::ReceivePrizeDailyMission(tt::Node* p_pGo) {
    PlaySound(g_acSoundGift);
    if (p_pGo == nullptr) return;
    if (tt::Node* pRow = p_pGo->Parent()) SetActive(pRow->FindChild("DoneMark"), true);
    p_pGo->SetActive(false);

    int32_t nId = 0;
    if (!MissionIdOf(p_pGo, nId)) return;
    // Marks it collected, adds its hints and shuffles to the stock and stores both at once.
    if (!MissionManager::Instance()->ReceivePrize(nId)) return;
    ShowStock();
    ShowPrizeBadge();
}

// ---------------------------------------------------------------------------------------
// Nickname

void MenuSceneController::OnShowEditName() {
    const MenuEditName& oEditName = g_oWidgets.g_oEditName;
    tt::Node* pPanel = oEditName.g_goPanel.Get();
    if (pPanel == nullptr) return;
    pPanel->SetActive(true);
    // The menu stays in sight, dimmed, while the name is asked for: the Endless button
    // comes after the editor among the root panel's children, so it is shown covered as
    // the buttons under the editor's cover look, and takes no tap.
    tt::ShowCovered(g_oWidgets.g_oModes.g_goEndless.Get(), true);
    Wire(oEditName.g_goConfirm.Get(), &MenuSceneController::OnHideEditName);
    if (tt::Node* pField = oEditName.g_goField.Get()) {
        if (auto* pInput = pField->GetComponent<tt::TextInput>()) {
            // The name as it stands, to change (nothing the first time).
            pInput->SetValue(Config::GetNickName().value_or(""));
            // Ready to type at once; Enter confirms as the button does.
            pInput->SetFocused(true);
            tt::Handle<MenuSceneController> hSelf(this);
            pInput->SetOnSubmit([hSelf]() {
                if (MenuSceneController* pSelf = hSelf.Get()) pSelf->OnHideEditName(nullptr);
            });
            pInput->SetOnRefused([hSelf]() {
                if (MenuSceneController* pSelf = hSelf.Get())
                    pSelf->Toast(Txt::NAME_LETTERS_LEFT_OUT);
            });
        }
    }
}

void MenuSceneController::OnHideEditName(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    tt::Node* pField = g_oWidgets.g_oEditName.g_goField.Get();
    auto* pInput = pField != nullptr ? pField->GetComponent<tt::TextInput>() : nullptr;
    if (pInput == nullptr) return;
    // Stored exactly as typed; only an empty field is refused (the editor stays open).
    const std::string sName = pInput->Value();
    if (sName.empty()) {
        // The tap on OK took the typing away from the field: it goes back there, so the
        // next letters are not lost.
        pInput->SetFocused(true);
        return;
    }
    CloseEditName();
    tt::Services::Store().SetText(Config::NICK_NAME, sName);
    ShowWelcome();
}

void MenuSceneController::OnEditName(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    OnShowEditName();
}

void MenuSceneController::OnCancelEditName(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    // Only a name already stored can be kept: the first time, a name must be given.
    if (!Config::GetNickName()) return;
    CloseEditName();
}

void MenuSceneController::CloseEditName() {
    tt::Node* pPanel = g_oWidgets.g_oEditName.g_goPanel.Get();
    if (pPanel == nullptr) return;
    tt::Node* pField = g_oWidgets.g_oEditName.g_goField.Get();
    if (auto* pInput = pField != nullptr ? pField->GetComponent<tt::TextInput>() : nullptr)
        pInput->SetFocused(false);
    pPanel->SetActive(false);
    tt::ShowCovered(g_oWidgets.g_oModes.g_goEndless.Get(), false);
}

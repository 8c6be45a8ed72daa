// The menu's panel of the player's own best games, one tab per mode.
#include <cstdio>

#include "levels/Quests.h"
#include "menu/FormatNumber.h"
#include "menu/MenuSceneController.h"
#include "platform/core/Services.h"
#include "platform/ui/Widgets.h"
#include "progress/PlayerRecords.h"

namespace {

constexpr int32_t CLASSIC = 1;
constexpr int32_t TIMER = 2;
constexpr int32_t ENDLESS = 3;

std::string Seconds(int32_t p_nMs, int p_nDecimals) {
    char sText[32];
    std::snprintf(sText, sizeof sText, "%.*fs", p_nDecimals, static_cast<double>(p_nMs) / 1000.0);
    return sText;
}

// The record's figures as its row shows them: what ranks it, then the rest.
std::pair<std::string, std::string> RowTexts(const GameRecord& p_oGame) {
    const FormatNumber& oFormat = *FormatNumber::Instance();
    switch (p_oGame.m_nMode) {
        case CLASSIC:
            return {oFormat.FormatPlusChar(p_oGame.m_nScore, ","),
                    "Level " + std::to_string(p_oGame.m_nLevel) + " in " + Seconds(p_oGame.m_nTimeMs, 0)};
        case TIMER:
            return {Seconds(p_oGame.m_nTimeMs, 2), std::to_string(p_oGame.m_nLevel) + " of " +
                                                       std::to_string(Quests::MAX_QUEST) + " quests"};
        case ENDLESS:
            return {oFormat.FormatPlusChar(p_oGame.m_nScore, ","), "lasted " + Seconds(p_oGame.m_nTimeMs, 0)};
        default:
            return {p_oGame.m_nHelps == 0   ? std::string("No help")
                    : p_oGame.m_nHelps == 1 ? std::string("1 help")
                                            : std::to_string(p_oGame.m_nHelps) + " helps",
                    "Level " + std::to_string(p_oGame.m_nLevel) + " in " + Seconds(p_oGame.m_nTimeMs, 0)};
    }
}

std::string DateText(int32_t p_nDate) {
    char sText[16];
    std::snprintf(sText, sizeof sText, "%04d-%02d-%02d", p_nDate / 10000, p_nDate / 100 % 100, p_nDate % 100);
    return sText;
}

}  // namespace

void MenuSceneController::OnShowMyBest(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    const MenuMyBest& oMyBest = g_oWidgets.g_oMyBest;
    tt::Node* pPanel = oMyBest.g_goPanel.Get();
    if (pPanel == nullptr) return;
    pPanel->SetActive(true);
    Wire(oMyBest.g_goClose.Get(), &MenuSceneController::OnHideMyBest);
    for (const tt::Handle<tt::Node>& hTab : oMyBest.g_vTabs)
        Wire(hTab.Get(), &MenuSceneController::OnMyBestTab);
    // The mode of the leaderboard tab on display.
    ShowMyBest(m_ShowTopState + 1);
}

void MenuSceneController::OnHideMyBest(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    SetActive(g_oWidgets.g_oMyBest.g_goPanel.Get(), false);
}

void MenuSceneController::OnMyBestTab(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    if (p_pGo == nullptr) return;
    const std::vector<tt::Handle<tt::Node>>& vTabs = g_oWidgets.g_oMyBest.g_vTabs;
    for (size_t i = 0; i < vTabs.size(); ++i) {
        if (vTabs[i].Get() == p_pGo) ShowMyBest(static_cast<int32_t>(i) + PlayerRecords::FIRST_MODE);
    }
}

void MenuSceneController::ShowMyBest(int32_t p_nMode) {
    const MenuMyBest& oMyBest = g_oWidgets.g_oMyBest;
    if (oMyBest.g_goPanel.Get() == nullptr) return;
    m_nMyBestMode = p_nMode;
    for (size_t i = 0; i < oMyBest.g_vTabs.size(); ++i) {
        const bool bThis = static_cast<int32_t>(i) + PlayerRecords::FIRST_MODE == p_nMode;
        tt::Node* pTab = oMyBest.g_vTabs[i].Get();
        if (auto* pSprite = pTab != nullptr ? pTab->GetComponent<tt::Sprite>() : nullptr)
            pSprite->SetSprite(bThis ? "tab_select" : "tab_unselect");
    }
    const PlayerRecords oRecords = PlayerRecords::Load(tt::Services::Store());
    const std::vector<GameRecord>& vGames = oRecords.Of(p_nMode);
    SetActive(oMyBest.g_uiEmpty.Get(), vGames.empty());
    for (size_t i = 0; i < oMyBest.g_vRows.size(); ++i) {
        tt::Node* pRow = oMyBest.g_vRows[i].Get();
        if (pRow == nullptr) continue;
        const bool bShown = i < vGames.size();
        pRow->SetActive(bShown);
        if (!bShown) continue;
        const auto [sValue, sDetail] = RowTexts(vGames[i]);
        SetText(pRow->FindChild("Value"), sValue);
        SetText(pRow->FindChild("Detail"), sDetail);
        SetText(pRow->FindChild("Date"), DateText(vGames[i].m_nDate));
    }
}

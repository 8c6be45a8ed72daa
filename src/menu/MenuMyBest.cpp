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
    tt::Node* pPanel = RootPanelChild(MENU_ROOT_MY_BEST);
    if (pPanel == nullptr) return;
    pPanel->SetActive(true);
    tt::Node* pBoard = pPanel->Child(PANEL_BOARD);
    if (pBoard == nullptr) return;
    Wire(pBoard->Child(MY_BEST_BOARD_CLOSE), &MenuSceneController::OnHideMyBest);
    if (tt::Node* pTabs = pBoard->Child(MY_BEST_BOARD_TABS)) {
        for (size_t i = 0; i < pTabs->ChildCount(); ++i)
            Wire(pTabs->Child(i), &MenuSceneController::OnMyBestTab);
    }
    // The mode of the leaderboard tab on display.
    ShowMyBest(m_ShowTopState + 1);
}

void MenuSceneController::OnHideMyBest(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    SetActive(RootPanelChild(MENU_ROOT_MY_BEST), false);
}

void MenuSceneController::OnMyBestTab(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    if (p_pGo == nullptr || p_pGo->Parent() == nullptr) return;
    const tt::Node* pTabs = p_pGo->Parent();
    for (size_t i = 0; i < pTabs->ChildCount(); ++i) {
        if (pTabs->Child(i) == p_pGo) ShowMyBest(static_cast<int32_t>(i) + PlayerRecords::FIRST_MODE);
    }
}

void MenuSceneController::ShowMyBest(int32_t p_nMode) {
    tt::Node* pPanel = RootPanelChild(MENU_ROOT_MY_BEST);
    tt::Node* pBoard = pPanel != nullptr ? pPanel->Child(PANEL_BOARD) : nullptr;
    if (pBoard == nullptr) return;
    m_nMyBestMode = p_nMode;
    if (tt::Node* pTabs = pBoard->Child(MY_BEST_BOARD_TABS)) {
        for (size_t i = 0; i < pTabs->ChildCount(); ++i) {
            const bool bThis = static_cast<int32_t>(i) + PlayerRecords::FIRST_MODE == p_nMode;
            if (auto* pSprite = pTabs->Child(i)->GetComponent<tt::Sprite>())
                pSprite->SetSprite(bThis ? "tab_select" : "tab_unselect");
        }
    }
    const PlayerRecords oRecords = PlayerRecords::Load(tt::Services::Store());
    const std::vector<GameRecord>& vGames = oRecords.Of(p_nMode);
    SetActive(pBoard->Child(MY_BEST_BOARD_EMPTY), vGames.empty());
    tt::Node* pRows = pBoard->Child(MY_BEST_BOARD_ROWS);
    if (pRows == nullptr) return;
    for (size_t i = 0; i < pRows->ChildCount(); ++i) {
        tt::Node* pRow = pRows->Child(i);
        const bool bShown = i < vGames.size();
        pRow->SetActive(bShown);
        if (!bShown) continue;
        const auto [sValue, sDetail] = RowTexts(vGames[i]);
        SetText(pRow->Child(MY_BEST_ROW_VALUE), sValue);
        SetText(pRow->Child(MY_BEST_ROW_DETAIL), sDetail);
        SetText(pRow->Child(MY_BEST_ROW_DATE), DateText(vGames[i].m_nDate));
    }
}

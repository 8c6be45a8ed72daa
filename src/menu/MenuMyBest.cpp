// The menu's panel of the player's own best games, one tab per mode of the mode table.
#include <cstdio>

#include "levels/Quests.h"
#include "menu/MenuSceneController.h"
#include "platform/core/Services.h"
#include "platform/ui/Widgets.h"
#include "progress/PlayerRecords.h"

namespace {

constexpr int32_t CLASSIC = 1;
constexpr int32_t TIMER = 2;
constexpr int32_t ENDLESS = 3;

// Times are kept in milliseconds: 41250 with two decimals reads 41.25.
Phrase Seconds(int32_t p_nMs, int p_nDecimals) {
    return {Txt::SECONDS_SHORT, Arg::Fixed(static_cast<double>(p_nMs) / 1000.0, p_nDecimals)};
}

// The record's figures as its row shows them: what ranks it, then the rest.
std::pair<Phrase, Phrase> RowTexts(const GameRecord& p_oGame) {
    // The first phrase goes to the row's Value label and the second to its Detail label, so each
    // case puts the ranking figure first.
    switch (p_oGame.m_nMode) {
        case CLASSIC:
            return {{Txt::AS_IS, Arg::Grouped(p_oGame.m_nScore)},
                    {Txt::LEVEL_IN_TIME, p_oGame.m_nLevel, Seconds(p_oGame.m_nTimeMs, 0)}};
        case TIMER:
            // The time ranks a Timer game, hence the two decimals here against none where time is
            // only a detail. The level field is shown as the number of quests out of MAX_QUEST.
            return {Seconds(p_oGame.m_nTimeMs, 2), {Txt::QUESTS_OF, p_oGame.m_nLevel, Quests::MAX_QUEST}};
        case ENDLESS:
            return {{Txt::AS_IS, Arg::Grouped(p_oGame.m_nScore)},
                    {Txt::LASTED, Seconds(p_oGame.m_nTimeMs, 0)}};
        default:
            // Modes without a case of their own show the number of helps first. Counts of 0 and 1
            // have wordings of their own; other counts are passed into N_HELPS.
            return {p_oGame.m_nHelps == 0   ? Phrase(Txt::NO_HELP)
                    : p_oGame.m_nHelps == 1 ? Phrase(Txt::ONE_HELP)
                                            : Phrase(Txt::N_HELPS, p_oGame.m_nHelps),
                    {Txt::LEVEL_IN_TIME, p_oGame.m_nLevel, Seconds(p_oGame.m_nTimeMs, 0)}};
    }
}

// The date as the language writes it, from its YYYYMMDD number.
Phrase DateText(int32_t p_nDate) {
    // Pads with zeros on the left to the given width, so month 3 becomes 03. The parts are passed
    // as text because a plain number would lose that zero.
    auto fnDigits = [](int32_t p_nValue, int p_nWidth) {
        char sText[16];
        std::snprintf(sText, sizeof sText, "%0*d", p_nWidth, p_nValue);
        return std::string(sText);
    };
    // 20240307 splits into 2024, then 202403 % 100 = 03, then 07. The language's phrase decides
    // how the three are arranged.
    return {Txt::DATE, fnDigits(p_nDate / 10000, 4), fnDigits(p_nDate / 100 % 100, 2), fnDigits(p_nDate % 100, 2)};
}

}  // namespace

void MenuSceneController::OnShowMyBest(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    const MenuMyBest& oMyBest = g_oWidgets.g_oMyBest;
    tt::Node* pPanel = oMyBest.g_goPanel.Get();
    if (pPanel == nullptr) return;
    pPanel->SetActive(true);
    Wire(oMyBest.g_goClose.Get(), &MenuSceneController::OnHideMyBest);
    for (const MenuModeWidget& oTab : oMyBest.g_vTabs)
        Wire(oTab.g_goButton.Get(), &MenuSceneController::OnMyBestTab);
    // The mode of the leaderboard tab on display.
    const std::vector<MenuTopTab>& vTops = g_oWidgets.g_oLeaderBoard.g_vTabs;
    // The panel opens on the same mode as the leaderboard behind it. If the leaderboard's tab
    // index is past the end, the panel opens with its rows as they were.
    if (m_ShowTopState < vTops.size()) ShowMyBest(vTops[m_ShowTopState].g_nMode);
}

void MenuSceneController::OnHideMyBest(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    SetActive(g_oWidgets.g_oMyBest.g_goPanel.Get(), false);
}

void MenuSceneController::OnMyBestTab(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    if (p_pGo == nullptr) return;
    for (const MenuModeWidget& oTab : g_oWidgets.g_oMyBest.g_vTabs) {
        // The tapped node itself identifies the tab, so two tabs must not share a button.
        if (oTab.g_goButton.Get() == p_pGo) ShowMyBest(oTab.g_nMode);
    }
}

void MenuSceneController::ShowMyBest(int32_t p_nMode) {
    const MenuMyBest& oMyBest = g_oWidgets.g_oMyBest;
    if (oMyBest.g_goPanel.Get() == nullptr) return;
    m_nMyBestMode = p_nMode;
    for (const MenuModeWidget& oTab : oMyBest.g_vTabs) {
        tt::Node* pTab = oTab.g_goButton.Get();
        if (auto* pSprite = pTab != nullptr ? pTab->GetComponent<tt::Sprite>() : nullptr)
            pSprite->SetSprite(oTab.g_nMode == p_nMode ? "tab_select" : "tab_unselect");
    }
    // Loaded afresh on each showing, so the rows match what the store holds at that moment.
    const PlayerRecords oRecords = PlayerRecords::Load(tt::Services::Store());
    const std::vector<GameRecord>& vGames = oRecords.Of(p_nMode);
    SetActive(oMyBest.g_uiEmpty.Get(), vGames.empty());
    // The row nodes are a fixed set that is filled again for each mode. Rows beyond the number of
    // games are hidden, and games beyond the number of rows are not shown.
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

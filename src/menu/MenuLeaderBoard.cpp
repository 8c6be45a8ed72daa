// The menu's leaderboard panel: a tab for each mode with a leaderboard, each listing the
// first 50 simulated players with the player's own best result placed among them.
#include <algorithm>

#include "levels/Constants.h"
#include "menu/ListPager.h"
#include "menu/MenuSceneController.h"
#include "modes/ModeTable.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Markup.h"
#include "platform/ui/Widgets.h"
#include "progress/LeaderBoard.h"

namespace {

constexpr int32_t SIZE_UI_LEADERBOARD = LeaderBoard::SIZE_UI_LEADERBOARD;
constexpr int32_t NO_TIMER_RUN = INT32_MAX;
const char* const PLAYER_ROW_NAME = "You";
const tt::Color PLAYER_NAME_COLOUR = tt::Color::Hex(0xd9541e);
const tt::Color OTHER_NAME_COLOUR = tt::Color::Hex(0x5a3a1a);

// The rows of a tab: the first SIZE_UI_LEADERBOARD entries of the board (best first) with
// the player placed among them by value, ahead of every entry of an equal value; the
// entry pushed off the end is not shown. p_nRank becomes the player's 1-based place, or
// -1 when the player does not reach the last row.
std::vector<TopRow> PlacePlayer(const LeaderBoard& p_oBoard, int32_t p_nPlayer, int32_t& p_nRank) {
    const std::vector<LeaderEntry>& vEntries = p_oBoard.GetPlayers();
    const size_t N = std::min(static_cast<size_t>(SIZE_UI_LEADERBOARD), vEntries.size());
    std::vector<TopRow> vRows;
    p_nRank = -1;
    if (N == 0) return vRows;
    auto fnReaches = [&](const LeaderEntry& p_oEntry) { return p_oBoard.Compare(p_nPlayer, p_oEntry.g_Value) <= 0; };
    auto fnEntry = [&](size_t i, size_t p_nPlace) {
        vRows.emplace_back(static_cast<int32_t>(p_nPlace), vEntries[i].g_Name, vEntries[i].g_Value);
    };
    // The checks run in this order, so a stored board that is not in order still gives
    // exactly N rows: the first place, or no place, or the first entry reached.
    size_t k = 0;
    if (!fnReaches(vEntries[0])) {
        if (!fnReaches(vEntries[N - 1])) {
            for (size_t i = 0; i < N; ++i)
                fnEntry(i, i + 1);
            return vRows;
        }
        while (k < N && !fnReaches(vEntries[k]))
            ++k;
    }
    for (size_t i = 0; i < k; ++i)
        fnEntry(i, i + 1);
    vRows.emplace_back(static_cast<int32_t>(k + 1), PLAYER_ROW_NAME, p_nPlayer);
    for (size_t i = k; i + 1 < N; ++i)
        fnEntry(i, i + 2);
    p_nRank = static_cast<int32_t>(k + 1);
    return vRows;
}


// The player's own result on a board. A stored value out of range reads as the nearest
// meaningful one; a time of 0 or less is no finished run.
int32_t PlayerResult(const LeaderBoard& p_oBoard) {
    const bool bTimes = p_oBoard.Config().m_bTimes;
    const int32_t nPlayer = Config::GetClamped(p_oBoard.Config().m_sPlayerKey, bTimes ? NO_TIMER_RUN : 0, 0, INT32_MAX);
    return bTimes && nPlayer == 0 ? NO_TIMER_RUN : nPlayer;
}

// A result as a row or the header shows it: "Total score : 1,234", "Best time : 41.250 s";
// the header says "Best time : N/A" before the first finished run.
Phrase ValueText(const ModeRow& p_oMode, bool p_bTimes, int32_t p_nValue, bool p_bHeader) {
    if (!p_bTimes) return {Txt::RANKED_VALUE, p_oMode.rankedBy, Arg::Grouped(p_nValue)};
    if (p_bHeader && p_nValue == NO_TIMER_RUN) return {Txt::RANKED_NONE, p_oMode.rankedBy};
    return {Txt::RANKED_SECONDS, p_oMode.rankedBy,
            Arg::Fixed(static_cast<double>(static_cast<float>(p_nValue) / 1000.0f), 3)};
}

}  // namespace

void MenuSceneController::ShowLeaderBoard() {
    ShowTop(0);
    for (const MenuTopTab& oTab : g_oWidgets.g_oLeaderBoard.g_vTabs)
        Wire(oTab.g_goButton.Get(), &MenuSceneController::OnShowTop);
}

void MenuSceneController::OnShowTop(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    const std::vector<MenuTopTab>& vTabs = g_oWidgets.g_oLeaderBoard.g_vTabs;
    for (size_t i = 0; i < vTabs.size(); ++i) {
        if (p_pGo != nullptr && vTabs[i].g_goButton.Get() == p_pGo && m_ShowTopState != i) ShowTop(i);
    }
}

void MenuSceneController::ShowTop(size_t p_nTab) {
    m_ShowTopState = p_nTab;
    SetActive(g_oWidgets.g_oLeaderBoard.g_goBoard.Get(), true);
    const std::vector<MenuTopTab>& vTabs = g_oWidgets.g_oLeaderBoard.g_vTabs;
    if (p_nTab >= vTabs.size() || p_nTab >= m_vTopTabs.size()) return;
    SelectTopTab(p_nTab);
    const MenuTopTab& oTab = vTabs[p_nTab];
    const ModeRow* pMode = ModeTable::Find(oTab.g_nMode);
    if (pMode == nullptr || pMode->leaderBoard == nullptr) return;
    const LeaderBoard& oBoard = LeaderBoard::Of(*pMode->leaderBoard);
    const bool bTimes = oBoard.Config().m_bTimes;
    const int32_t nPlayer = PlayerResult(oBoard);
    TopTabState& oState = m_vTopTabs[p_nTab];
    // The rows are made on the tab's first showing; the player's place comes with them.
    if (!oState.m_bBuilt) {
        oState.m_bBuilt = true;
        const std::vector<TopRow> vRows = PlacePlayer(oBoard, nPlayer, oState.m_nRank);
        FillTopList(oTab, pMode->name + "Row", vRows, oState.m_nRank,
                    [&](int32_t p_nValue) { return ValueText(*pMode, bTimes, p_nValue, false); });
    }
    if (oState.m_nRank == RANK_NOT_COMPUTED) return;
    SetText(g_oWidgets.g_oHeader.g_uiRank.Get(), oState.m_nRank == -1 ? std::to_string(SIZE_UI_LEADERBOARD) + "+"
                                                                      : std::to_string(oState.m_nRank));
    SetText(g_oWidgets.g_oHeader.g_uiResult.Get(), ValueText(*pMode, bTimes, nPlayer, true));
}

void MenuSceneController::SelectTopTab(size_t p_nTab) {
    const std::vector<MenuTopTab>& vTabs = g_oWidgets.g_oLeaderBoard.g_vTabs;
    for (size_t i = 0; i < vTabs.size(); ++i) {
        const bool bThis = i == p_nTab;
        if (tt::Node* pButton = vTabs[i].g_goButton.Get()) {
            if (auto* pSprite = pButton->GetComponent<tt::Sprite>()) {
                pSprite->SetSprite(bThis ? "tab_select" : "tab_unselect");
            }
        }
        SetActive(vTabs[i].g_goList.Get(), bThis);
    }
}

void MenuSceneController::FillTopList(const MenuTopTab& p_oTab, const std::string& p_sRowName,
                                      const std::vector<TopRow>& p_vRows, int32_t p_nRank,
                                      const std::function<Phrase(int32_t)>& p_fnValueText) {
    tt::Node* pGrid = p_oTab.g_goGrid.Get();
    tt::Node* pTemplate = p_oTab.g_goRowTemplate.Get();
    ClearGridChild(pGrid);
    if (pGrid != nullptr && pTemplate != nullptr) {
        for (size_t i = 0; i < p_vRows.size(); ++i) {
            const TopRow& oRow = p_vRows[i];
            const int32_t r = static_cast<int32_t>(i) + 1;
            tt::Node* pRow = tt::Instantiate(*pTemplate, pGrid);
            if (pRow == nullptr) break;
            pRow->SetName(p_sRowName + std::to_string(r));
            const bool bPlayer = oRow.g_Rank == p_nRank && oRow.g_Name == PLAYER_ROW_NAME;
            FillTopRow(*pRow, r, oRow.g_Name, bPlayer, p_fnValueText(oRow.g_Value));
        }
        if (auto* pLayout = pGrid->GetComponent<tt::GridLayout>()) pLayout->Reposition();
    }
    if (tt::Node* pList = p_oTab.g_goList.Get()) {
        // The list opens on the page with the player's row (the first page without one).
        if (auto* pPager = pList->GetComponent<ListPager>()) pPager->ShowRow(p_nRank >= 1 ? p_nRank - 1 : 0);
    }
}

void MenuSceneController::FillTopRow(tt::Node& p_oRow, int32_t p_nPlace, const std::string& p_sName, bool p_bPlayer,
                                     const Phrase& p_oValue) {
    p_oRow.SetScale({1, 1, 1});
    p_oRow.SetActive(true);
    // A medal for the first three places, the number for the others.
    tt::Node* pMedal = p_oRow.FindChild("Medal");
    tt::Node* pPlace = p_oRow.FindChild("Place");
    const bool bMedal = p_nPlace <= 3;
    SetActive(pMedal, bMedal);
    SetActive(pPlace, !bMedal);
    if (bMedal && pMedal != nullptr) {
        if (auto* pSprite = pMedal->GetComponent<tt::Sprite>()) pSprite->SetSprite("top_" + std::to_string(p_nPlace));
    }
    if (!bMedal) SetText(pPlace, std::to_string(p_nPlace) + ".");
    if (auto* pBackground = p_oRow.GetComponent<tt::Sprite>()) {
        pBackground->SetSprite(p_nPlace % 2 == 1 ? "item_bg_1" : "item_bg_2");
    }
    // Names are text, never markup; the player's own row reads "You" in the language of the
    // moment.
    tt::Node* pName = p_oRow.FindChild("Name");
    if (p_bPlayer) {
        SetText(pName, Phrase(Txt::YOU));
    } else {
        SetText(pName, tt::EscapeMarkup(p_sName));
    }
    FitText(pName, TOP_NAME_WIDTH, TOP_NAME_FONT_SIZE);
    if (pName != nullptr) {
        if (auto* pLabel = pName->GetComponent<tt::Label>()) {
            pLabel->SetColor(p_bPlayer ? PLAYER_NAME_COLOUR : OTHER_NAME_COLOUR);
        }
    }
    SetText(p_oRow.FindChild("Value"), p_oValue);
}

void MenuSceneController::ClearGridChild(tt::Node* p_pGrid) {
    if (p_pGrid == nullptr) return;
    std::vector<tt::Handle<tt::Node>> vChildren;
    for (const auto& pChild : p_pGrid->Children())
        vChildren.emplace_back(pChild.get());
    for (auto& h : vChildren) {
        if (tt::Node* p = h.Get()) tt::DestroyImmediate(p);
    }
    // Whatever is still there (no engine to destroy it) leaves the grid all the same.
    while (p_pGrid->ChildCount() > 0)
        p_pGrid->Child(0)->Detach();
}

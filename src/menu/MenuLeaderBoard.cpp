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
    for (size_t i = 0; i < vTabs.size(); ++i) {
        const bool bThis = i == p_nTab;
        if (tt::Node* pButton = vTabs[i].g_goButton.Get()) {
            if (auto* pSprite = pButton->GetComponent<tt::Sprite>()) {
                pSprite->SetSprite(bThis ? "tab_select" : "tab_unselect");
            }
        }
        SetActive(vTabs[i].g_goList.Get(), bThis);
    }
    const MenuTopTab& oTab = vTabs[p_nTab];
    const ModeRow* pMode = ModeTable::Find(oTab.g_nMode);
    if (pMode == nullptr || pMode->leaderBoard == nullptr) return;
    const LeaderBoard& oBoard = LeaderBoard::Of(*pMode->leaderBoard);
    const bool bTimes = oBoard.Config().m_bTimes;

    // The player's own result for this tab.
    // (A stored value out of range reads as the nearest meaningful one; a Timer time of 0
    // or less is no finished run.)
    const std::string& sKey = oBoard.Config().m_sPlayerKey;
    int32_t nPlayer = Config::GetClamped(sKey, bTimes ? NO_TIMER_RUN : 0, 0, INT32_MAX);
    if (bTimes && nPlayer == 0) nPlayer = NO_TIMER_RUN;
    auto fnValueText = [&](int32_t p_nValue, bool p_bHeader) -> Phrase {
        if (!bTimes) return {Txt::RANKED_VALUE, pMode->rankedBy, Arg::Grouped(p_nValue)};
        if (p_bHeader && p_nValue == NO_TIMER_RUN) return {Txt::RANKED_NONE, pMode->rankedBy};
        return {Txt::RANKED_SECONDS, pMode->rankedBy,
                Arg::Fixed(static_cast<double>(static_cast<float>(p_nValue) / 1000.0f), 3)};
    };
    int32_t& nRank = m_vTopTabs[p_nTab].m_nRank;
    bool& bBuilt = m_vTopTabs[p_nTab].m_bBuilt;
    auto fnHeader = [&]() {
        SetText(g_oWidgets.g_oHeader.g_uiRank.Get(),
                nRank == -1 ? std::to_string(SIZE_UI_LEADERBOARD) + "+" : std::to_string(nRank));
        SetText(g_oWidgets.g_oHeader.g_uiResult.Get(), fnValueText(nPlayer, true));
    };

    if (nRank != RANK_NOT_COMPUTED) fnHeader();
    if (bBuilt) return;
    bBuilt = true;

    tt::Node* pList = oTab.g_goList.Get();
    tt::Node* pGrid = oTab.g_goGrid.Get();
    tt::Node* pTemplate = oTab.g_goRowTemplate.Get();
    ClearGridChild(pGrid);

    const std::vector<TopRow> vRows = PlacePlayer(oBoard, nPlayer, nRank);

    if (pGrid != nullptr && pTemplate != nullptr) {
        for (size_t i = 0; i < vRows.size(); ++i) {
            const TopRow& oRow = vRows[i];
            const int32_t r = static_cast<int32_t>(i) + 1;
            tt::Node* pRow = tt::Instantiate(*pTemplate, pGrid);
            if (pRow == nullptr) break;
            pRow->SetName(pMode->name + "Row" + std::to_string(r));
            pRow->SetScale({1, 1, 1});
            pRow->SetActive(true);
            tt::Node* pMedal = pRow->FindChild("Medal");
            tt::Node* pPlace = pRow->FindChild("Place");
            if (r <= 3) {
                SetActive(pMedal, true);
                if (pMedal != nullptr) {
                    if (auto* pSprite = pMedal->GetComponent<tt::Sprite>())
                        pSprite->SetSprite("top_" + std::to_string(r));
                }
                SetActive(pPlace, false);
            } else {
                SetActive(pMedal, false);
                SetActive(pPlace, true);
                SetText(pPlace, std::to_string(r) + ".");
            }
            if (auto* pBackground = pRow->GetComponent<tt::Sprite>()) {
                pBackground->SetSprite(r % 2 == 1 ? "item_bg_1" : "item_bg_2");
            }
            // Names are text, never markup.
            tt::Node* pName = pRow->FindChild("Name");
            // The player's own row reads "You" in the language of the moment.
            const bool bPlayer = oRow.g_Rank == nRank && oRow.g_Name == PLAYER_ROW_NAME;
            if (bPlayer) {
                SetText(pName, Phrase(Txt::YOU));
            } else {
                SetText(pName, tt::EscapeMarkup(oRow.g_Name));
            }
            FitText(pName, TOP_NAME_WIDTH, TOP_NAME_FONT_SIZE);
            if (pName != nullptr) {
                if (auto* pLabel = pName->GetComponent<tt::Label>()) {
                    pLabel->SetColor(bPlayer ? PLAYER_NAME_COLOUR : OTHER_NAME_COLOUR);
                }
            }
            SetText(pRow->FindChild("Value"), fnValueText(oRow.g_Value, false));
        }
        if (auto* pLayout = pGrid->GetComponent<tt::GridLayout>()) pLayout->Reposition();
    }
    if (pList != nullptr) {
        // The list opens on the page with the player's row (the first page without one).
        if (auto* pPager = pList->GetComponent<ListPager>()) pPager->ShowRow(nRank >= 1 ? nRank - 1 : 0);
    }
    fnHeader();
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

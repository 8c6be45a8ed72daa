// The menu's leaderboard panel: three tabs, each listing the first 50 simulated players
// with the player's own best result placed among them.
#include <algorithm>
#include <cstdio>

#include "levels/Constants.h"
#include "menu/ListPager.h"
#include "menu/MenuSceneController.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Markup.h"
#include "platform/ui/Widgets.h"
#include "progress/LeaderBoard.h"

namespace {

constexpr int32_t SIZE_UI_LEADERBOARD = LeaderBoardClassic::SIZE_UI_LEADERBOARD;
constexpr int32_t NO_TIMER_RUN = INT32_MAX;
const char* const PLAYER_ROW_NAME = "You";
const tt::Color PLAYER_NAME_COLOUR = tt::Color::Hex(0xd9541e);
const tt::Color OTHER_NAME_COLOUR = tt::Color::Hex(0x5a3a1a);

// The rows of a tab: the first SIZE_UI_LEADERBOARD entries of the board (best first) with
// the player placed among them by value, ahead of every entry of an equal value; the
// entry pushed off the end is not shown. p_nRank becomes the player's 1-based place, or
// -1 when the player does not reach the last row.
template <class TTop, class TEntry, class FValue>
std::vector<TTop> PlacePlayer(const std::vector<TEntry>& p_vEntries, int32_t p_nPlayer, bool p_bLowerIsBetter,
                              FValue p_fnValue, int32_t& p_nRank) {
    const size_t N = std::min(static_cast<size_t>(SIZE_UI_LEADERBOARD), p_vEntries.size());
    std::vector<TTop> vRows;
    p_nRank = -1;
    if (N == 0) return vRows;
    auto fnReaches = [&](const TEntry& p_oEntry) {
        const int32_t nValue = p_fnValue(p_oEntry);
        return p_bLowerIsBetter ? p_nPlayer <= nValue : p_nPlayer >= nValue;
    };
    auto fnEntry = [&](size_t i, size_t p_nPlace) {
        vRows.emplace_back(static_cast<int32_t>(p_nPlace), p_vEntries[i].g_Name, p_fnValue(p_vEntries[i]));
    };
    // The checks run in this order, so a stored board that is not in order still gives
    // exactly N rows: the first place, or no place, or the first entry reached.
    size_t k = 0;
    if (!fnReaches(p_vEntries[0])) {
        if (!fnReaches(p_vEntries[N - 1])) {
            for (size_t i = 0; i < N; ++i)
                fnEntry(i, i + 1);
            return vRows;
        }
        while (k < N && !fnReaches(p_vEntries[k]))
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

// A row as the panel shows it, whatever the tab.
struct ShownRow {
    int32_t m_nRank;
    std::string m_sName;
    int32_t m_nValue;
};

template <class TTop, class FValue>
std::vector<ShownRow> Shown(const std::vector<TTop>& p_vRows, FValue p_fnValue) {
    std::vector<ShownRow> v;
    v.reserve(p_vRows.size());
    for (const TTop& o : p_vRows)
        v.push_back({o.g_Rank, o.g_Name, p_fnValue(o)});
    return v;
}

}  // namespace

void MenuSceneController::ShowLeaderBoard() {
    m_ShowTopState = TOP_CLASSIC;
    ShowTopClassic();
    const std::vector<MenuTopTab>& vTabs = g_oWidgets.g_oLeaderBoard.g_vTabs;
    if (vTabs.size() < 3) return;
    Wire(vTabs[TOP_CLASSIC].g_goButton.Get(), &MenuSceneController::OnShowTopClassic);
    Wire(vTabs[TOP_TIMER].g_goButton.Get(), &MenuSceneController::OnShowTopTimer);
    Wire(vTabs[TOP_ENDLESS].g_goButton.Get(), &MenuSceneController::OnShowTopEndless);
}

void MenuSceneController::OnShowTopClassic(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    if (m_ShowTopState != TOP_CLASSIC) ShowTopClassic();
}

void MenuSceneController::OnShowTopTimer(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    if (m_ShowTopState != TOP_TIMER) ShowTopTimer();
}

void MenuSceneController::OnShowTopEndless(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    if (m_ShowTopState != TOP_ENDLESS) ShowTopEndless();
}

void MenuSceneController::ShowTopClassic() { ShowTop(TOP_CLASSIC); }
void MenuSceneController::ShowTopTimer() { ShowTop(TOP_TIMER); }
void MenuSceneController::ShowTopEndless() { ShowTop(TOP_ENDLESS); }

void MenuSceneController::ShowTop(int32_t p_nTab) {
    m_ShowTopState = p_nTab;
    SetActive(g_oWidgets.g_oLeaderBoard.g_goBoard.Get(), true);
    const std::vector<MenuTopTab>& vTabs = g_oWidgets.g_oLeaderBoard.g_vTabs;
    if (p_nTab < 0 || static_cast<size_t>(p_nTab) >= vTabs.size()) return;
    static constexpr const char* arRowNames[] = {"ClassicRow", "TimerRow", "EndlessRow"};
    for (size_t i = 0; i < vTabs.size(); ++i) {
        const bool bThis = static_cast<int32_t>(i) == p_nTab;
        if (tt::Node* pButton = vTabs[i].g_goButton.Get()) {
            if (auto* pSprite = pButton->GetComponent<tt::Sprite>()) {
                pSprite->SetSprite(bThis ? "tab_select" : "tab_unselect");
            }
        }
        SetActive(vTabs[i].g_goList.Get(), bThis);
    }
    const MenuTopTab& oTab = vTabs[static_cast<size_t>(p_nTab)];

    // The player's own result for this tab.
    // (A stored value out of range reads as the nearest meaningful one; a Timer time of 0
    // or less is no finished run.)
    int32_t nPlayer = 0;
    if (p_nTab == TOP_CLASSIC) nPlayer = Config::GetClamped(Config::CLASSIC_TOTAL_SCORE, 0, 0, INT32_MAX);
    if (p_nTab == TOP_TIMER) {
        nPlayer = Config::GetClamped(Config::TIMER_BEST_TIME, NO_TIMER_RUN, 0, INT32_MAX);
        if (nPlayer == 0) nPlayer = NO_TIMER_RUN;
    }
    if (p_nTab == TOP_ENDLESS) nPlayer = Config::GetClamped(Config::ENDLESS_BEST_SCORE, 0, 0, INT32_MAX);
    auto fnValueText = [&](int32_t p_nValue, bool p_bHeader) -> Phrase {
        if (p_nTab == TOP_CLASSIC) return {Txt::TOTAL_SCORE, Arg::Grouped(p_nValue)};
        if (p_nTab == TOP_ENDLESS) return {Txt::BEST_SCORE, Arg::Grouped(p_nValue)};
        if (p_bHeader && p_nValue == NO_TIMER_RUN) return Txt::BEST_TIME_NONE;
        return {Txt::BEST_TIME, Arg::Fixed(static_cast<double>(static_cast<float>(p_nValue) / 1000.0f), 3)};
    };
    int32_t& nRank = p_nTab == TOP_CLASSIC ? rankClassic : (p_nTab == TOP_TIMER ? rankTimer : rankEndless);
    bool& bBuilt = p_nTab == TOP_CLASSIC
                       ? hadShowLeaderBoardClassic
                       : (p_nTab == TOP_TIMER ? hadShowLeaderBoardTimer : hadShowLeaderBoardEndless);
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

    std::vector<ShownRow> vRows;
    if (p_nTab == TOP_CLASSIC) {
        const auto vTop = PlacePlayer<TopClassic>(
            LeaderBoardClassic::Instance()->GetPlayers(), nPlayer, false,
            [](const LeaderClassic& e) { return e.g_Score; }, nRank);
        vRows = Shown(vTop, [](const TopClassic& o) { return o.g_Score; });
    } else if (p_nTab == TOP_TIMER) {
        const auto vTop = PlacePlayer<TopTimer>(
            LeaderBoardTimer::Instance()->GetPlayers(), nPlayer, true,
            [](const LeaderTimer& e) { return e.g_Time; }, nRank);
        vRows = Shown(vTop, [](const TopTimer& o) { return o.g_Time; });
    } else {
        const auto vTop = PlacePlayer<TopEndless>(
            LeaderBoardEndless::Instance()->GetPlayers(), nPlayer, false,
            [](const LeaderEndless& e) { return e.g_Score; }, nRank);
        vRows = Shown(vTop, [](const TopEndless& o) { return o.g_Score; });
    }

    if (pGrid != nullptr && pTemplate != nullptr) {
        for (size_t i = 0; i < vRows.size(); ++i) {
            const ShownRow& oRow = vRows[i];
            const int32_t r = static_cast<int32_t>(i) + 1;
            tt::Node* pRow = tt::Instantiate(*pTemplate, pGrid);
            if (pRow == nullptr) break;
            pRow->SetName(arRowNames[p_nTab] + std::to_string(r));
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
            // The player's own row reads "You" in the language of the moment.
            tt::Node* pName = pRow->FindChild("Name");
            const bool bPlayer = oRow.m_nRank == nRank && oRow.m_sName == PLAYER_ROW_NAME;
            if (bPlayer) {
                SetText(pName, Phrase(Txt::YOU));
            } else {
                SetText(pName, tt::EscapeMarkup(oRow.m_sName));
            }
            FitText(pName, TOP_NAME_WIDTH, TOP_NAME_FONT_SIZE);
            if (pName != nullptr) {
                if (auto* pLabel = pName->GetComponent<tt::Label>()) {
                    pLabel->SetColor(bPlayer ? PLAYER_NAME_COLOUR : OTHER_NAME_COLOUR);
                }
            }
            SetText(pRow->FindChild("Value"), fnValueText(oRow.m_nValue, false));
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

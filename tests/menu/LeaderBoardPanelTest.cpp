/*
 * Checks the menu's leaderboard against a store filled beforehand: the place the player gets among
 * fifty rows, the texts and pictures of those rows, the header and the pager. A test writes
 * results to the memory store, starts the menu, switches tab by a tap when needed, and reads the
 * nodes back through the helpers. The store has to be filled before the menu starts. Tabs are
 * named by their TOP_ value, and ListOf and ButtonOf turn that into the child positions the node
 * paths need.
 */
#include <optional>

#include "menu/ListPager.h"
#include "menu/MenuFixture.h"
#include "platform/ui/Markup.h"
#include "progress/LeaderBoard.h"

namespace {

// Anything that is neither TOP_CLASSIC nor TOP_TIMER falls through to the Endless list, so a
// further tab would need its own case here and in ButtonOf.
size_t ListOf(size_t p_nTab) {
    return p_nTab == TOP_CLASSIC
               ? TAB_CLASSIC_LIST
               : (p_nTab == TOP_TIMER ? TAB_TIMER_LIST : TAB_ENDLESS_LIST);
}
size_t ButtonOf(size_t p_nTab) {
    return p_nTab == TOP_CLASSIC
               ? TAB_CLASSIC_BUTTON
               : (p_nTab == TOP_TIMER ? TAB_TIMER_BUTTON : TAB_ENDLESS_BUTTON);
}

// Helpers that address the board by tab and by place counted from 1, as a player reads it, and not
// by child position.
class LeaderBoardPanelTest : public MenuFixture {
protected:
    // Shows the tab as a player would: a tap on its button.
    void ShowTab(size_t p_nTab) {
        // The tab on display is not tapped again, since a tap would add a click sound and is
        // pointless here. A failed ASSERT leaves only this method, so a caller that depends on the
        // switch has to check m_ShowTopState itself.
        if (Menu().m_ShowTopState != p_nTab) {
            ASSERT_TRUE(Tap({MENU_ROOT_LEADERBOARD, BOARD_TABS, ButtonOf(p_nTab)}));
        }
    }
    // Place 1 is child 0. The grid of a tab that has not been shown yet is empty, so ShowTab has
    // to come before this for the Timer and Endless tabs.
    tt::Node* Row(size_t p_nTab, int p_nPlace) { return TopGrid(ListOf(p_nTab))->Child(p_nPlace - 1); }
    // The text comes back as the label holds it, with markup escaped; compare it with an escaped
    // name or strip it first.
    std::string Name(size_t p_nTab, int p_nPlace) {
        return Text(Row(p_nTab, p_nPlace)->Child(TOP_ROW_NAME));
    }
    std::string Value(size_t p_nTab, int p_nPlace) {
        return Text(Row(p_nTab, p_nPlace)->Child(TOP_ROW_VALUE));
    }
    // The place of the "You" row, if there is one.
    std::optional<int> PlayerPlace(size_t p_nTab) {
        // The row is recognised by the English word "You", so this works only while the menu is in
        // English. An empty grid gives no place, the same answer as a board without the player.
        tt::Node* pGrid = TopGrid(ListOf(p_nTab));
        for (size_t i = 0; i < pGrid->ChildCount(); ++i) {
            if (Text(pGrid->Child(i)->Child(TOP_ROW_NAME)) == "You") return static_cast<int>(i) + 1;
        }
        return std::nullopt;
    }
    // Only for nodes that carry a sprite: the component is used without a null check.
    std::string Sprite(tt::Node* p_pNode) { return p_pNode->GetComponent<tt::Sprite>()->SpriteName(); }
};

TEST_F(LeaderBoardPanelTest, FreshStoreClassicTabListsTheFirstFiftyWithoutThePlayer) {
    // One frame after the start is enough here, because nothing is tapped; the tests that tap wait
    // with StartMenuReady.
    StartMenu();
    const size_t C = TOP_CLASSIC;
    const auto& vPlayers = LeaderBoard::Of(LeaderBoard::Classic()).GetPlayers();
    ASSERT_EQ(TopGrid(TAB_CLASSIC_LIST)->ChildCount(), 50u);
    EXPECT_FALSE(PlayerPlace(C));
    EXPECT_EQ(RankLabel(), "50+");
    EXPECT_EQ(ResultLabel(), "Total score : 0");
    // No place is kept as rank -1, which the header shows as "50+".
    EXPECT_EQ(Menu().m_vTopTabs.at(TOP_CLASSIC).m_nRank, -1);
    // Row 1: the best entry with the gold medal and no place label.
    EXPECT_EQ(Name(C, 1), tt::EscapeMarkup(vPlayers[0].g_Name));
    EXPECT_EQ(Value(C, 1), "Total score : 418,870");
    EXPECT_TRUE(Row(C, 1)->Child(TOP_ROW_MEDAL)->ActiveSelf());
    EXPECT_EQ(Sprite(Row(C, 1)->Child(TOP_ROW_MEDAL)), "top_1");
    EXPECT_FALSE(Row(C, 1)->Child(TOP_ROW_PLACE)->ActiveSelf());
    EXPECT_EQ(Sprite(Row(C, 2)->Child(TOP_ROW_MEDAL)), "top_2");
    EXPECT_EQ(Sprite(Row(C, 3)->Child(TOP_ROW_MEDAL)), "top_3");
    EXPECT_EQ(Sprite(Row(C, 1)), "item_bg_1");
    // From row 4 on: a place label and no medal; the backgrounds alternate.
    EXPECT_FALSE(Row(C, 4)->Child(TOP_ROW_MEDAL)->ActiveSelf());
    EXPECT_TRUE(Row(C, 4)->Child(TOP_ROW_PLACE)->ActiveSelf());
    EXPECT_EQ(Text(Row(C, 4)->Child(TOP_ROW_PLACE)), "4.");
    EXPECT_EQ(Sprite(Row(C, 4)), "item_bg_2");
    EXPECT_EQ(Sprite(Row(C, 5)), "item_bg_1");
    EXPECT_EQ(Text(Row(C, 50)->Child(TOP_ROW_PLACE)), "50.");
    EXPECT_EQ(Value(C, 50), "Total score : 400,270");
    // All fifty rows are active, although the pager shows seven at a time: rows off the page are
    // told apart by their alpha, not by their active state.
    for (int r = 1; r <= 50; ++r) {
        EXPECT_TRUE(Row(C, r)->ActiveSelf()) << r;
        EXPECT_EQ(Row(C, r)->Scale().x, 1.0f) << r;
    }
    // The template stays hidden and apart from the grid.
    EXPECT_FALSE(Ui({MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_CLASSIC_LIST, LIST_ROW_TEMPLATE})->ActiveSelf());
    // Only the tab on display is built.
    EXPECT_EQ(TopGrid(TAB_TIMER_LIST)->ChildCount(), 0u);
    EXPECT_EQ(TopGrid(TAB_ENDLESS_LIST)->ChildCount(), 0u);
}

// One stored result and what the board has to make of it. Without a key m_nValue is ignored, and
// without a place m_sPlayerValue is never compared, so those cases leave it empty.
struct PlacementCase {
    const char* m_sName;
    size_t m_nTab;
    const char* m_sKey;  // nullptr: nothing stored
    int32_t m_nValue;
    std::optional<int> m_oPlace;  // the "You" row
    const char* m_sRank;
    const char* m_sResult;
    const char* m_sPlayerValue;  // the value shown on the player's row
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlacementCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* p_pOut) { *p_pOut << c.m_sName; }

// The base fixture already derives from ::testing::Test, so only the parameter interface is added,
// which provides GetParam.
class PlacementTest : public LeaderBoardPanelTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, PlacesThePlayerAheadOfEqualValuesAndKeepsFiftyRows) {
    const PlacementCase& c = GetParam();
    // Stored before the menu starts, because the rows of a tab are built once per visit.
    if (c.m_sKey != nullptr) m_oStore.SetInt(c.m_sKey, c.m_nValue);
    StartMenuReady();
    ShowTab(c.m_nTab);
    ASSERT_EQ(Menu().m_ShowTopState, c.m_nTab);
    ASSERT_EQ(TopGrid(ListOf(c.m_nTab))->ChildCount(), 50u);
    // Two optionals are compared, so an expected nullopt also proves that no "You" row exists.
    EXPECT_EQ(PlayerPlace(c.m_nTab), c.m_oPlace);
    EXPECT_EQ(RankLabel(), c.m_sRank);
    EXPECT_EQ(ResultLabel(), c.m_sResult);

    // The entries around the player, in board order, each place filled once.
    std::vector<std::string> vNames;
    std::vector<int32_t> vValues;
    if (c.m_nTab == TOP_CLASSIC) {
        for (const auto& e : LeaderBoard::Of(LeaderBoard::Classic()).GetPlayers())
            vNames.push_back(e.g_Name);
    } else if (c.m_nTab == TOP_TIMER) {
        for (const auto& e : LeaderBoard::Of(LeaderBoard::Timer()).GetPlayers())
            vNames.push_back(e.g_Name);
    } else {
        for (const auto& e : LeaderBoard::Of(LeaderBoard::Endless()).GetPlayers())
            vNames.push_back(e.g_Name);
    }
    // Walks the stored entries beside the rows and stands still on the player's row. With the
    // player at place 2, row 1 shows entry 0, row 2 is skipped and row 3 shows entry 1; a doubled
    // or missing entry would shift every name after it.
    size_t nEntry = 0;
    for (int r = 1; r <= 50; ++r) {
        if (c.m_oPlace && r == *c.m_oPlace) {
            EXPECT_EQ(Value(c.m_nTab, r), c.m_sPlayerValue);
            continue;
        }
        EXPECT_EQ(Name(c.m_nTab, r), tt::EscapeMarkup(vNames[nEntry])) << "place " << r;
        ++nEntry;
    }
    // The entry pushed off the end is not shown.
    EXPECT_EQ(nEntry, c.m_oPlace ? 49u : 50u);
}

// The cases sit on the edges of the board. A tie goes to the player: 400270 equals the fiftieth
// Classic value and takes place 50, while 400269 gets none. In Timer the lower value wins and is
// stored in milliseconds, so 97935 is shown as 97.935 s and 97936 is already too slow. The case
// names become part of the test names, so they have to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    ::testing::Values(PlacementCase{"ClassicEqualToTheFiftieth", TOP_CLASSIC, "qz_cts",
                                    400270, 50, "50", "Total score : 400,270", "Total score : 400,270"},
                      PlacementCase{"ClassicJustBelowTheFiftieth", TOP_CLASSIC, "qz_cts",
                                    400269, std::nullopt, "50+", "Total score : 400,269", ""},
                      PlacementCase{"ClassicAboveTheFirst", TOP_CLASSIC, "qz_cts",
                                    500000, 1, "1", "Total score : 500,000", "Total score : 500,000"},
                      PlacementCase{"ClassicTiedWithTheSecond", TOP_CLASSIC, "qz_cts",
                                    417200, 2, "2", "Total score : 417,200", "Total score : 417,200"},
                      PlacementCase{"TimerTiedWithTheFirst", TOP_TIMER, "qz_tbt", 83269,
                                    1, "1", "Best time : 83.269 s", "Best time : 83.269 s"},
                      PlacementCase{"TimerEqualToTheFiftieth", TOP_TIMER, "qz_tbt",
                                    97935, 50, "50", "Best time : 97.935 s", "Best time : 97.935 s"},
                      PlacementCase{"TimerJustSlowerThanTheFiftieth", TOP_TIMER,
                                    "qz_tbt", 97936, std::nullopt, "50+", "Best time : 97.936 s", ""},
                      PlacementCase{"TimerNoFinishedRun", TOP_TIMER, nullptr, 0,
                                    std::nullopt, "50+", "Best time : N/A", ""},
                      PlacementCase{"EndlessTiedWithTheFirst", TOP_ENDLESS, "qz_ebs",
                                    34790, 1, "1", "Best score : 34,790", "Best score : 34,790"},
                      PlacementCase{"EndlessNothingStored", TOP_ENDLESS, nullptr, 0,
                                    std::nullopt, "50+", "Best score : 0", ""},
                      PlacementCase{"EndlessMidTable", TOP_ENDLESS, "qz_ebs", 33900, 19,
                                    "19", "Best score : 33,900", "Best score : 33,900"},
                      // Stored values out of range read as the nearest meaningful one; a
                      // Timer time of 0 or less is no finished run.
                      PlacementCase{"ClassicNegativeTotal", TOP_CLASSIC, "qz_cts", -5,
                                    std::nullopt, "50+", "Total score : 0", ""},
                      PlacementCase{"TimerZeroTime", TOP_TIMER, "qz_tbt", 0,
                                    std::nullopt, "50+", "Best time : N/A", ""},
                      PlacementCase{"TimerNegativeTime", TOP_TIMER, "qz_tbt", -83269,
                                    std::nullopt, "50+", "Best time : N/A", ""},
                      PlacementCase{"EndlessNegativeBest", TOP_ENDLESS, "qz_ebs", -1,
                                    std::nullopt, "50+", "Best score : 0", ""}),
    [](const ::testing::TestParamInfo<PlacementCase>& p) { return std::string(p.param.m_sName); });

TEST_F(LeaderBoardPanelTest, TimerRowsShowSecondsWithThreeDecimals) {
    StartMenuReady();
    ShowTab(TOP_TIMER);
    EXPECT_EQ(Value(TOP_TIMER, 1), "Best time : 83.269 s");
    EXPECT_EQ(Value(TOP_TIMER, 2), "Best time : 84.125 s");
    EXPECT_EQ(Value(TOP_TIMER, 50), "Best time : 97.935 s");
}

TEST_F(LeaderBoardPanelTest, RowsAreBuiltOncePerTabPerVisit) {
    m_oStore.SetInt(Config::CLASSIC_TOTAL_SCORE, 410000);
    m_oStore.SetInt(Config::TIMER_BEST_TIME, 90000);
    StartMenuReady();
    const size_t C = TOP_CLASSIC, T = TOP_TIMER;
    // Handles to the first rows are kept across the tab changes, so that a rebuilt list would show
    // up as a different node even if its texts were the same.
    tt::Handle<tt::Node> hClassicRow(Row(C, 1));
    EXPECT_EQ(RankLabel(), "19");

    ShowTab(T);
    EXPECT_EQ(Sprite(Ui({MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_TIMER_BUTTON})), "tab_select");
    EXPECT_EQ(Sprite(Ui({MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_CLASSIC_BUTTON})), "tab_unselect");
    EXPECT_EQ(Sprite(Ui({MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_ENDLESS_BUTTON})), "tab_unselect");
    EXPECT_FALSE(Shown({MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_CLASSIC_LIST}));
    EXPECT_TRUE(Shown({MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_TIMER_LIST}));
    EXPECT_EQ(RankLabel(), "7");
    EXPECT_EQ(ResultLabel(), "Best time : 90.000 s");
    tt::Handle<tt::Node> hTimerRow(Row(T, 1));

    ShowTab(C);
    // The Classic rows are the same objects: nothing was built again, the header is back.
    EXPECT_TRUE(hClassicRow);
    EXPECT_EQ(hClassicRow.Get(), Row(C, 1));
    EXPECT_EQ(TopGrid(TAB_CLASSIC_LIST)->ChildCount(), 50u);
    EXPECT_EQ(RankLabel(), "19");
    EXPECT_EQ(ResultLabel(), "Total score : 410,000");
    ShowTab(T);
    EXPECT_EQ(hTimerRow.Get(), Row(T, 1));

    // The tab on display: a click and nothing else.
    const size_t nClicks = m_oAudio.CountOf("click");
    // Tapped directly, because ShowTab does nothing for the tab already on display.
    ASSERT_TRUE(Tap({MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_TIMER_BUTTON}));
    EXPECT_EQ(m_oAudio.CountOf("click"), nClicks + 1);
    EXPECT_EQ(hTimerRow.Get(), Row(T, 1));
    EXPECT_EQ(TopGrid(TAB_TIMER_LIST)->ChildCount(), 50u);
}

TEST_F(LeaderBoardPanelTest, ANewVisitBuildsAfreshWithTheNewResult) {
    StartMenuReady();
    EXPECT_EQ(RankLabel(), "50+");
    m_oStore.SetInt(Config::CLASSIC_TOTAL_SCORE, 500000);  // as a won game would store it
    // The second start makes a new engine and new single objects but keeps the store, so the
    // 500000 written above is all that carries over. It beats the best entry, 418,870, and gives
    // place 1.
    StartMenuReady(2);
    EXPECT_EQ(Menu().m_vTopTabs.at(TOP_CLASSIC).m_nRank, 1);
    EXPECT_EQ(RankLabel(), "1");
    EXPECT_EQ(Name(TOP_CLASSIC, 1), "You");
}

TEST_F(LeaderBoardPanelTest, ThePagerShowsSevenRowsAtATimeAndOpensOnThePlayersPage) {
    m_oStore.SetInt(Config::CLASSIC_TOTAL_SCORE, 404000);  // place 44
    StartMenuReady();
    tt::Node* pList = Ui({MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_CLASSIC_LIST});
    ListPager* pPager = pList->GetComponent<ListPager>();
    ASSERT_NE(pPager, nullptr);
    ASSERT_EQ(Menu().m_vTopTabs.at(TOP_CLASSIC).m_nRank, 44);
    // FirstRow counts from 0. Place 44 has index 43, and 43 / 7 = 6 whole pages lie before it, so
    // the page begins at index 6 * 7 = 42.
    EXPECT_EQ(pPager->FirstRow(), 42);  // the page of rows 43-49
    auto fnShownRows = [&]() {
        std::vector<int> v;
        tt::Node* pGrid = TopGrid(TAB_CLASSIC_LIST);
        for (size_t i = 0; i < pGrid->ChildCount(); ++i) {
            // Visibility is read from the alpha, since the rows off the page stay active.
            if (pGrid->Child(i)->Alpha() > 0.0f) v.push_back(static_cast<int>(i) + 1);
        }
        return v;
    };
    EXPECT_EQ(fnShownRows(), (std::vector<int>{43, 44, 45, 46, 47, 48, 49}));
    // A full page down from index 42 would be 49 and leave a single row; the last start allowed is
    // 50 - 7 = 43, which shows rows 44 to 50.
    ASSERT_TRUE(Press("ButtonPageDown"));
    EXPECT_EQ(fnShownRows(), (std::vector<int>{44, 45, 46, 47, 48, 49, 50}));  // held at the end
    // The page label is read after a further frame, while the rows are already right when the
    // press returns.
    Step();
    EXPECT_EQ(Text(m_pEngine->FindNode("PageLabel")), "44 \u2013 50  of  50");
    // Nothing below: the button is dimmed and does nothing.
    EXPECT_FALSE(m_pEngine->FindNode("ButtonPageDown")->GetComponent<tt::Button>()->Interactable());
    // The result of the press is left unchecked; what counts is that the rows stay where they are.
    Press("ButtonPageDown");
    EXPECT_EQ(fnShownRows(), (std::vector<int>{44, 45, 46, 47, 48, 49, 50}));
    ASSERT_TRUE(Press("ButtonPageUp"));
    // Paging up counts from the held position, not from the page the list opened on: 43 - 7 = 36,
    // so row 37 comes first.
    EXPECT_EQ(fnShownRows(), (std::vector<int>{37, 38, 39, 40, 41, 42, 43}));
    // Six presses reach the top from index 36 (29, 22, 15, 8, 1, then held at 0); the others check
    // that the list stays there.
    for (int i = 0; i < 10; ++i)
        Press("ButtonPageUp");
    EXPECT_EQ(fnShownRows(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    Step();
    EXPECT_EQ(Text(m_pEngine->FindNode("PageLabel")), "1 \u2013 7  of  50");
}

TEST_F(LeaderBoardPanelTest, NamesAreShownAsTextNeverAsMarkup) {
    // A stored board is read back as stored; its names come from the fixed tables, but the
    // rows escape whatever they show, so no name can switch the label's style.
    StartMenuReady();
    // The store is fresh, so no "You" row shifts the places and row r shows entry r - 1. Stripping
    // the shown text has to give back the exact stored name.
    for (int r = 1; r <= 50; ++r) {
        const std::string sShown = Name(TOP_CLASSIC, r);
        EXPECT_EQ(tt::StripMarkup(sShown),
                  LeaderBoard::Of(LeaderBoard::Classic()).GetPlayers()[static_cast<size_t>(r - 1)].g_Name);
    }
}

}  // namespace

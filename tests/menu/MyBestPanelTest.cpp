// The menu's panel of the player's own best games: it opens on the leaderboard tab's mode,
// shows each mode's records in its own words, and closes by its button or Escape.
#include "MenuFixture.h"
#include "progress/PlayerRecords.h"

// Reads the panel through tree positions. A row or tab that isn't found yields a placeholder text,
// so the comparison fails with a readable message instead of a null pointer.
class MyBestPanelTest : public MenuFixture {
protected:
    tt::Node* Row(size_t p_nRow) { return Ui({MENU_ROOT_MY_BEST, PANEL_BOARD, MY_BEST_BOARD_ROWS, p_nRow}); }
    std::string RowText(size_t p_nRow, size_t p_nField) {
        tt::Node* pRow = Row(p_nRow);
        return pRow != nullptr ? Text(pRow->Child(p_nField)) : "<no row>";
    }
    // The selected tab is told apart only by its sprite, "tab_select" against "tab_unselect".
    std::string TabSprite(size_t p_nTab) {
        tt::Node* pTab = Ui({MENU_ROOT_MY_BEST, PANEL_BOARD, MY_BEST_BOARD_TABS, p_nTab});
        return pTab != nullptr ? pTab->GetComponent<tt::Sprite>()->SpriteName() : "<no tab>";
    }
    bool EmptyShown() { return Shown({MENU_ROOT_MY_BEST, PANEL_BOARD, MY_BEST_BOARD_EMPTY}); }
};

// A stored record starts with mode, score, milliseconds, and level or quests, and ends with the
// date. Timer shows 98765 ms as "98.77s"; Endless rounds 214600 ms to "215s".
TEST_F(MyBestPanelTest, EachModeShowsItsRecordsInItsOwnWords) {
    struct Case {
        const char* m_sStored;
        size_t m_nLeaderBoardTab;
        const char* m_sValue;
        const char* m_sDetail;
    } arCases[] = {
        {"1-12340-45000-37-1-20261201", TAB_CLASSIC_BUTTON, "12,340", "Level 37 in 45s"},
        {"2-300-98765-8-0-20261130", TAB_TIMER_BUTTON, "98.77s", "8 of 8 quests"},
        {"2-300-41000-5-0-20261130", TAB_TIMER_BUTTON, "41.00s", "5 of 8 quests"},
        {"3-2450-214600-0-3-20261129", TAB_ENDLESS_BUTTON, "2,450", "lasted 215s"},
    };
    m_oStore.SetText(Config::NICK_NAME, "Tiler7");  // no name editor over the menu
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_sStored);
        m_oStore.SetText(PlayerRecords::KEY, c.m_sStored);
        // Started again for each case after the record is stored, so the menu comes up with that
        // record.
        StartMenuReady();
        // Chosen before the panel opens, because the panel takes its mode from this tab.
        ASSERT_TRUE(Tap({MENU_ROOT_LEADERBOARD, BOARD_TABS, c.m_nLeaderBoardTab}));
        ASSERT_TRUE(Press("ButtonMyBest"));
        ASSERT_TRUE(Shown({MENU_ROOT_MY_BEST}));
        EXPECT_EQ(RowText(0, MY_BEST_ROW_PLACE), "1.");
        EXPECT_EQ(RowText(0, MY_BEST_ROW_VALUE), c.m_sValue);
        EXPECT_EQ(RowText(0, MY_BEST_ROW_DETAIL), c.m_sDetail);
        EXPECT_EQ(RowText(0, MY_BEST_ROW_DATE).size(), 10u);  // YYYY-MM-DD
        // Unused rows exist but are inactive, so with one record the second row can be asked for
        // and must be hidden.
        EXPECT_FALSE(Row(1)->ActiveSelf());
        EXPECT_FALSE(EmptyShown());
    }
}

TEST_F(MyBestPanelTest, TabsSwitchModesAndThePanelClosesByButtonOrEscape) {
    // Records are joined by "#": two for Classic, one for Endless and none for Timer, which gives
    // the empty case.
    m_oStore.SetText(PlayerRecords::KEY,
                     "1-500-1000-2-0-20261201#1-400-1000-1-0-20261130#3-90-5000-0-0-20261201");
    StartMenuReady();
    ASSERT_TRUE(Press("ButtonMyBest"));
    EXPECT_EQ(TabSprite(0), "tab_select");
    EXPECT_EQ(RowText(1, MY_BEST_ROW_VALUE), "400");
    EXPECT_EQ(RowText(1, MY_BEST_ROW_DATE), "2026-11-30");
    EXPECT_TRUE(Row(1)->ActiveSelf());
    EXPECT_FALSE(Row(2)->ActiveSelf());

    ASSERT_TRUE(Press("MyBestTimer"));
    EXPECT_EQ(TabSprite(0), "tab_unselect");
    EXPECT_EQ(TabSprite(1), "tab_select");
    // The row filled for Classic must be hidden again, or old records would show under Timer.
    EXPECT_FALSE(Row(0)->ActiveSelf());
    EXPECT_TRUE(EmptyShown());
    ASSERT_TRUE(Press("MyBestEndless"));
    EXPECT_EQ(RowText(0, MY_BEST_ROW_VALUE), "90");
    EXPECT_FALSE(EmptyShown());

    ASSERT_TRUE(Press("ButtonCloseMyBest"));
    EXPECT_FALSE(Shown({MENU_ROOT_MY_BEST}));
    ASSERT_TRUE(Press("ButtonMyBest"));
    // The key press must report that it was handled, as well as close the reopened panel.
    EXPECT_TRUE(m_pEngine->KeyDown(tt::Key::Escape));
    EXPECT_FALSE(Shown({MENU_ROOT_MY_BEST}));
}

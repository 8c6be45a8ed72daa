// The menu by keyboard alone: the focus over the buttons in reach, Enter or Space on the
// focused button, Escape, Page Up and Page Down.
#include "MenuFixture.h"
#include "menu/ListPager.h"
#include "platform/ui/Focus.h"

// The tests send keys straight to the engine and read the outcome from the shared keyboard focus
// and from the frame node. The focus moves inside the key call itself, while the frame and a
// change of panel are checked only after a Step.
class MenuKeysTest : public MenuFixture {
protected:
    // The result tells whether the key had an effect: Escape with no panel open and Page Up on the
    // first page both give false.
    bool Key(tt::Key p_eKey) { return m_pEngine->KeyDown(p_eKey); }
    std::string Focused() {
        const tt::Node* p = tt::KeyboardFocus::Instance()->Focused();
        return p != nullptr ? p->Name() : "<none>";
    }
    tt::Node* Frame() { return m_pEngine->FindNode("FocusFrame"); }
};

TEST_F(MenuKeysTest, TheFirstKeyShowsTheFocusOnClassicAndTheKeysWalkTheButtons) {
    StartMenuReady();
    EXPECT_EQ(Focused(), "<none>");
    EXPECT_FALSE(Frame()->ActiveSelf()) << "a frame shows before any key";
    ASSERT_TRUE(Key(tt::Key::Tab));
    EXPECT_EQ(Focused(), "ButtonPlayClassic");
    Step();
    ASSERT_TRUE(Frame()->ActiveInHierarchy());
    EXPECT_EQ(Frame()->Position(), Ui({MENU_ROOT_CLASSIC})->Position()) << "the frame is not on the button";
    // Each row starts where the row above ended, beginning on ButtonPlayClassic, so the order
    // matters: a row added or moved changes what every later row should expect.
    struct Move {
        tt::Key m_eKey;
        const char* m_sFocus;
    } arMoves[] = {
        {tt::Key::Down, "ButtonPlayTimer"},
        {tt::Key::Down, "ButtonPlayEndless"},
        {tt::Key::Down, "ButtonPlayRelaxed"},
        {tt::Key::Down, "ButtonPlayRelaxed"},  // nothing below: it stays
        {tt::Key::Up, "ButtonPlayEndless"},
        {tt::Key::Up, "ButtonPlayTimer"},
        {tt::Key::Tab, "ButtonPlayEndless"},
        {tt::Key::BackTab, "ButtonPlayTimer"},
        {tt::Key::BackTab, "ButtonPlayClassic"},
        {tt::Key::Up, "WelcomeLabel"},  // the greeting: Enter on it changes the name
        {tt::Key::Right, "Hint"},       // the header's hint shop button, named for its offer
        {tt::Key::Down, "TabTimer"},
        {tt::Key::Left, "TabClassic"},
        {tt::Key::Up, "Hint"},
    };
    // The result of Key goes unchecked here, because one of the moves is meant to stay where it
    // is.
    for (const Move& o : arMoves) {
        Key(o.m_eKey);
        EXPECT_EQ(Focused(), o.m_sFocus) << "after " << tt::KeyName(o.m_eKey);
    }
    // Tab goes round every button in reach and comes back.
    const std::string sStart = Focused();
    // The count is taken before the loop: with n buttons in the ring, n presses of Tab must end on
    // the starting one.
    const size_t nButtons = tt::KeyboardFocus::Candidates().size();
    for (size_t i = 0; i < nButtons; ++i)
        Key(tt::Key::Tab);
    EXPECT_EQ(Focused(), sStart);
}

// The first Enter lands on Classic and only shows the focus, so no destination scene is set yet.
// Down then moves to the timer button, and the stored TIME_MODE proves that the second Enter
// pressed the focused button and not the first one.
TEST_F(MenuKeysTest, EnterPressesTheFocusedButtonAndStartsAGameByKeysAlone) {
    StartMenuReady();
    ASSERT_TRUE(Key(tt::Key::Confirm));
    EXPECT_EQ(Focused(), "ButtonPlayClassic") << "the first Enter shows the focus only";
    EXPECT_EQ(SceneController::Instance()->DestinationSceneName(), "");
    Key(tt::Key::Down);
    ASSERT_TRUE(Key(tt::Key::Confirm));
    EXPECT_EQ(m_oStore.GetInt(Config::GAME_MODE, 0), Constants::TIME_MODE);
    ASSERT_TRUE(StepUntilScene(SceneName::GAME_SCENE));
    EXPECT_EQ(Focused(), "<none>") << "the new scene starts without a focus";
}

TEST_F(MenuKeysTest, APanelKeepsTheFocusOnItsButtonsAndEscapeGivesItBack) {
    StartMenuReady();
    // The route is the one walked in the first test: Tab shows Classic, Up goes to the greeting,
    // Right to the hint shop button.
    for (tt::Key eKey : {tt::Key::Tab, tt::Key::Up, tt::Key::Right})
        Key(eKey);
    ASSERT_EQ(Focused(), "Hint");
    Key(tt::Key::Confirm);  // the shop opens
    ASSERT_TRUE(Shown({MENU_ROOT_SHOP}));
    // The focus is read one step after the panel opens, and again one step after it closes.
    Step();
    EXPECT_EQ(Focused(), "ButtonWatch");
    // Three Tabs are more than the shop's two buttons, so the ring has to wrap inside the panel.
    // The arrows then try to leave it towards the menu buttons behind.
    for (tt::Key eKey :
         {tt::Key::Tab, tt::Key::Tab, tt::Key::Tab, tt::Key::Up, tt::Key::Left, tt::Key::Down}) {
        Key(eKey);
        const std::string sFocus = Focused();
        EXPECT_TRUE(sFocus == "ButtonWatch" || sFocus == "ButtonCloseShop")
            << "the focus left the shop for " << sFocus;
    }
    ASSERT_TRUE(Key(tt::Key::Escape));
    EXPECT_FALSE(Shown({MENU_ROOT_SHOP}));
    Step();
    EXPECT_EQ(Focused(), "Hint") << "the focus goes back to the button that opened the panel";
    EXPECT_FALSE(Key(tt::Key::Escape)) << "with no panel, Escape does nothing";
    EXPECT_EQ(SceneController::Instance()->DestinationSceneName(), "");
}

TEST_F(MenuKeysTest, AMouseTapPutsTheFocusAway) {
    StartMenuReady();
    Key(tt::Key::Tab);
    ASSERT_EQ(Focused(), "ButtonPlayClassic");
    // The tap lands on a leaderboard tab, not on the focused button, so it is the tap itself that
    // drops the focus and hides the frame.
    ASSERT_TRUE(Tap({MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_TIMER_BUTTON}));
    Step();
    EXPECT_EQ(Focused(), "<none>");
    EXPECT_FALSE(Frame()->ActiveSelf());
}

TEST_F(MenuKeysTest, PageKeysTurnTheLeaderboardUnlessAPanelCoversIt) {
    StartMenuReady();
    // The Classic list is the one on display when the menu starts, so the page keys act on its
    // pager.
    auto* pPager = Ui({MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_CLASSIC_LIST})->GetComponent<ListPager>();
    ASSERT_NE(pPager, nullptr);
    ASSERT_EQ(pPager->FirstRow(), 0);
    EXPECT_TRUE(Key(tt::Key::PageDown));
    Step();
    // FirstRow counts rows, not pages: one page down goes from 0 to TOP_ROWS_PER_PAGE.
    EXPECT_EQ(pPager->FirstRow(), TOP_ROWS_PER_PAGE);
    EXPECT_TRUE(Key(tt::Key::PageUp));
    Step();
    EXPECT_EQ(pPager->FirstRow(), 0);
    EXPECT_FALSE(Key(tt::Key::PageUp)) << "there is no page above the first";
    ASSERT_TRUE(Tap({MENU_ROOT_HEADER, HEADER_HELP}));
    Step();
    // The key must be refused and, after a further step, the first row must still be 0, so a late
    // page turn would show as well.
    EXPECT_FALSE(Key(tt::Key::PageDown));
    Step();
    EXPECT_EQ(pPager->FirstRow(), 0) << "the board turned under the help panel";
}

TEST_F(MenuKeysTest, QuitIsAskedFromAnyScene) {
    StartMenuReady();
    EXPECT_FALSE(m_pEngine->QuitRequested());
    // The request is read right after the key, with no step in between.
    ASSERT_TRUE(Key(tt::Key::Quit));
    EXPECT_TRUE(m_pEngine->QuitRequested());
}

TEST_F(MenuKeysTest, TheSettingsButtonUnderAPanelLooksCoveredAndTakesNoTap) {
    StartMenuReady();
    // The same node is watched throughout: full alpha at first, under 0.5 while the help panel
    // covers it, and exactly 1 again after Escape.
    tt::Node* pGear = m_pEngine->FindNode("ButtonSetting");
    ASSERT_TRUE(m_pEngine->Reachable(pGear));
    EXPECT_EQ(pGear->Alpha(), 1.0f);
    ASSERT_TRUE(Tap({MENU_ROOT_HEADER, HEADER_HELP}));
    Step();
    EXPECT_FALSE(Tap(pGear)) << "the settings open through the help panel's cover";
    EXPECT_LT(pGear->Alpha(), 0.5f) << "the settings button stays bright above the cover";
    // The close button of the settings serves as the sign that they are open: inactive after the
    // refused tap, active after the later one that counts.
    EXPECT_EQ(m_pEngine->FindNode("ButtonCloseSetting")->ActiveSelf(), false);
    ASSERT_TRUE(Key(tt::Key::Escape));
    Step();
    EXPECT_EQ(pGear->Alpha(), 1.0f);
    EXPECT_TRUE(Tap(pGear)) << "the settings button is back once the panel closed";
    // Settings left open close when a panel comes over them.
    Step();
    ASSERT_TRUE(m_pEngine->FindNode("ButtonCloseSetting")->ActiveSelf());
    ASSERT_TRUE(Tap({MENU_ROOT_HEADER, HEADER_HELP}));
    Step();
    EXPECT_FALSE(m_pEngine->FindNode("ButtonCloseSetting")->ActiveSelf());
}

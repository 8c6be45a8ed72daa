/*
 * Runs the menu scene as a player meets it: what it shows from the stored values, where its
 * widgets sit, and what its buttons, panels and toasts do. A test first writes to the store
 * whatever the menu should find, then starts the menu, and then taps nodes and reads labels by
 * their path of child indexes from the root panel. Tests that tap buttons begin with
 * StartMenuReady, because for its first second a started menu has a guard that takes every tap.
 * Mode buttons hand the chosen mode to the game through the store, and two tests follow that path
 * into the game scene and one of them back again.
 */
#include <utility>
#include <vector>

#include "ads/AdvertWait.h"
#include "menu/MenuFixture.h"
#include "play/GameSceneTestAccess.h"
#include "progress/LeaderBoard.h"
#include "progress/MissionManager.h"
#include "shell/SettingManager.h"

namespace {

// Nothing is written to the store beforehand, so every number here is a default: level 1, ten
// hints, five shuffles, a total score of 0 and a rank past the listed ones, shown as "50+".
TEST_F(MenuFixture, FirstStartShowsLevelOneTheGreetingTheStockAndNoBadgeOrEditor) {
    MenuSceneController& oMenu = StartMenu();
    EXPECT_EQ(PlayerRole::Instance()->g_CountLaunch, 1);
    EXPECT_EQ(Text({MENU_ROOT_CLASSIC, 1}), "Lv. 1 / 240");
    EXPECT_EQ(WelcomeLabel(), "Welcome, you!");
    EXPECT_EQ(HintLabel(), "10");
    EXPECT_EQ(ShuffleLabel(), "5");
    // The badge node has to exist even with no prize waiting; only its active flag says whether it
    // shows.
    ASSERT_NE(Badge(), nullptr);
    EXPECT_FALSE(Badge()->ActiveSelf());
    EXPECT_FALSE(Shown({MENU_ROOT_EDIT_NAME}));
    EXPECT_FALSE(Shown({MENU_ROOT_DAILY_MISSION}));
    EXPECT_FALSE(Shown({MENU_ROOT_SHOP}));
    EXPECT_FALSE(Shown({MENU_ROOT_HELP}));
    // The daily missions exist from the first menu on; the boards are built and stored.
    EXPECT_TRUE(MissionManager::Exists());
    // The Classic board is checked by its 100 players, the other two by their keys in the store,
    // which must be written although their tabs have not been opened.
    EXPECT_EQ(LeaderBoard::Of(LeaderBoard::Classic()).GetPlayers().size(), 100u);
    EXPECT_TRUE(m_oStore.HasKey(LeaderBoard::Timer().m_sKey));
    EXPECT_TRUE(m_oStore.HasKey(LeaderBoard::Endless().m_sKey));
    // The Classic tab is on display.
    EXPECT_EQ(oMenu.m_ShowTopState, TOP_CLASSIC);
    EXPECT_EQ(RankLabel(), "50+");
    EXPECT_EQ(ResultLabel(), "Total score : 0");
    EXPECT_FALSE(oMenu.Shop().OutcomeWaiting());
    EXPECT_EQ(oMenu.Shop().Offer(), 0);
    // Each offer gives both kinds of help but more of its own: the hint offer 4 hints and 1
    // shuffle, the shuffle offer 1 hint and 3 shuffles.
    EXPECT_EQ(ShopFlow::Bundle(Constants::SHOP_HINT).hint, 4);
    EXPECT_EQ(ShopFlow::Bundle(Constants::SHOP_HINT).shuffle, 1);
    EXPECT_EQ(ShopFlow::Bundle(Constants::SHOP_SHUFFLE).hint, 1);
    EXPECT_EQ(ShopFlow::Bundle(Constants::SHOP_SHUFFLE).shuffle, 3);
    // The menu uncovers itself and plays its music.
    EXPECT_EQ(SceneController::Instance()->State(), SceneController::STATE::HIDING);
    EXPECT_EQ(SettingManager::Instance()->MusicClipName(), "music_menu");
    // Only "qz_game_mode" is ever written by the menu's own buttons: nothing yet.
    EXPECT_FALSE(m_oStore.HasKey(Config::GAME_MODE));
}

TEST_F(MenuFixture, HeaderShowsTheStoredLevelStockAndWaitingPrizes) {
    // The values go into the store before StartMenu, since the header takes its first texts from
    // there.
    m_oStore.SetInt(Config::CLASSIC_LEVEL, 5);
    m_oStore.SetInt(Config::HINT, 3);
    m_oStore.SetInt(Config::SHUFFLE, 0);
    // Two prizes waiting today (missions 1 and 3).
    m_oStore.SetText(MissionManager::KEY_DAILY_MISSION, "0-2-1#1-2-0#2-1-1#3-2-0#4-0-1");
    m_oStore.SetText(PlayerRole::KEY_LAST_LOGIN, "2026-152");  // today: no new day
    StartMenu(2);
    EXPECT_EQ(Text({MENU_ROOT_CLASSIC, 1}), "Lv. 5 / 240");
    EXPECT_EQ(HintLabel(), "3");
    EXPECT_EQ(ShuffleLabel(), "0");
    ASSERT_TRUE(Badge()->ActiveSelf());
    // The stored text holds five missions split by "#", each with three numbers. Missions 1 and 3
    // read 2 then 0 after their index and are the two counted. Mission 0 reads 2 then 1 and is
    // left out, as are 2 and 4, so the badge shows 2.
    EXPECT_EQ(Text(Badge()->Child(0)), "2");
}

TEST_F(MenuFixture, AStoredLevelOutOfRangeShowsTheNearestLevel) {
    // The shown level is held within 1 to 240. The cases are the value next to each end (0 and
    // 241) and one far beyond it; INT32_MAX would also overflow if anything were added to it
    // before the limit is applied.
    for (const auto& [nStored, sShown] : std::vector<std::pair<int32_t, std::string>>{
             {0, "Lv. 1 / 240"}, {-7, "Lv. 1 / 240"}, {241, "Lv. 240 / 240"}, {INT32_MAX, "Lv. 240 / 240"}}) {
        m_oStore.SetInt(Config::CLASSIC_LEVEL, nStored);
        // The menu is started anew for each case, so the label comes from the value just stored
        // and not from the previous round.
        StartMenu(2);
        EXPECT_EQ(Text({MENU_ROOT_CLASSIC, 1}), sShown) << nStored;
    }
}

// Widgets are reached by child index, so a child inserted or moved in the root panel without the
// same change in MenuRootChild shifts the places after it. This test names the first child that is
// out of place.
TEST_F(MenuFixture, TheRootPanelHasItsChildrenInTheirPlaces) {
    StartMenu();
    tt::Node* pRoot = Menu().g_UIRootPanel.Get();
    ASSERT_NE(pRoot, nullptr);
    // The count is asserted before the children are read by index, so a short tree stops the test
    // here.
    ASSERT_EQ(pRoot->ChildCount(), static_cast<size_t>(MENU_ROOT_CHILD_COUNT));
    // The tagline and the My Best panel are not in this list of names; the tagline is reached by
    // path further down, and My Best in the next test.
    struct Place {
        MenuRootChild m_eChild;
        const char* m_sName;
    } arPlaces[] = {
        {MENU_ROOT_CLASSIC, "ButtonPlayClassic"},
        {MENU_ROOT_LEADERBOARD, "LeaderBoard"},
        {MENU_ROOT_HEADER, "Header"},
        {MENU_ROOT_TIMER, "ButtonPlayTimer"},
        {MENU_ROOT_EDIT_NAME, "EditNamePanel"},
        {MENU_ROOT_ENDLESS, "ButtonPlayEndless"},
        {MENU_ROOT_DAILY_MISSION, "DailyMissionPanel"},
        {MENU_ROOT_SHOP, "ShopPanel"},
        {MENU_ROOT_TOAST, "Toast"},
        {MENU_ROOT_HELP, "HelpPanel"},
        {MENU_ROOT_START_UP, "StartUp"},
    };
    for (const Place& o : arPlaces)
        EXPECT_EQ(pRoot->Child(o.m_eChild)->Name(), o.m_sName) << o.m_eChild;
    // Every button the controller wires is where it looks for it.
    const std::vector<std::vector<size_t>> vButtons = {
        {MENU_ROOT_CLASSIC},
        {MENU_ROOT_TIMER},
        {MENU_ROOT_ENDLESS},
        {MENU_ROOT_TAGLINE, TAGLINE_RELAXED},
        {MENU_ROOT_HEADER, HEADER_DAILY_MISSION},
        {MENU_ROOT_HEADER, HEADER_HINT, STOCK_SHOP_BUTTON},
        {MENU_ROOT_HEADER, HEADER_SHUFFLE, STOCK_SHOP_BUTTON},
        {MENU_ROOT_HEADER, HEADER_HELP},
        {MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_CLASSIC_BUTTON},
        {MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_TIMER_BUTTON},
        {MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_ENDLESS_BUTTON},
        {MENU_ROOT_EDIT_NAME, PANEL_BOARD, EDIT_NAME_CONFIRM},
        {MENU_ROOT_DAILY_MISSION, PANEL_BOARD, MISSION_BOARD_CLOSE},
        {MENU_ROOT_SHOP, PANEL_BOARD, SHOP_BOARD_CLOSE},
        {MENU_ROOT_SHOP, PANEL_BOARD, SHOP_BOARD_WATCH},
        {MENU_ROOT_HELP, PANEL_BOARD, HELP_BOARD_CLOSE},
    };
    for (const auto& vPath : vButtons) {
        // The walk starts at the root and takes one child per index, so the hint shop button is
        // three steps deep. Once a step finds no node, null is carried to the end and the assert
        // reports it, instead of the loop reading through a null pointer.
        tt::Node* pNode = pRoot;
        for (size_t n : vPath)
            pNode = pNode != nullptr ? pNode->Child(n) : nullptr;
        ASSERT_NE(pNode, nullptr) << vPath.size();
        EXPECT_NE(pNode->GetComponent<tt::Button>(), nullptr) << pNode->Name();
    }
    // Labels the controller writes.
    for (tt::Node* pLabel :
         {Ui({MENU_ROOT_CLASSIC, 1}), Ui({MENU_ROOT_TAGLINE, TAGLINE_RELAXED, 1}),
          Ui({MENU_ROOT_HEADER, HEADER_RANK, 0}), Ui({MENU_ROOT_HEADER, HEADER_WELCOME}),
          Ui({MENU_ROOT_HEADER, HEADER_RESULT}), Ui({MENU_ROOT_HEADER, HEADER_DAILY_MISSION, 0, 0}),
          Ui({MENU_ROOT_TOAST, 0, 0}), Ui({MENU_ROOT_SHOP, PANEL_BOARD, SHOP_BOARD_OFFER}),
          Ui({MENU_ROOT_SHOP, PANEL_BOARD, SHOP_BOARD_BONUS}), Ui({MENU_ROOT_EDIT_NAME, 1, 3, 0})}) {
        ASSERT_NE(pLabel, nullptr);
        EXPECT_NE(pLabel->GetComponent<tt::Label>(), nullptr) << pLabel->Name();
    }
    EXPECT_NE(NameInput(), nullptr);
    EXPECT_EQ(NameInput()->MaxLength(), MAX_NICK_NAME_LENGTH);
    // The shop buttons are named for their offer.
    EXPECT_EQ(Ui({MENU_ROOT_HEADER, HEADER_HINT, STOCK_SHOP_BUTTON})->Name(), "Hint");
    EXPECT_EQ(Ui({MENU_ROOT_HEADER, HEADER_SHUFFLE, STOCK_SHOP_BUTTON})->Name(), "Shuffle");
}

// The builder hands the controller every widget it reaches: each handle is the node at its
// place in the tree (a handle wired to the wrong node would show a text or take a tap in
// the wrong place).
TEST_F(MenuFixture, TheControllerHoldsTheWidgetsAtTheirPlaces) {
    StartMenu();
    // This is a reference into the running controller, and the table below keeps references to its
    // handles, so the menu scene has to stay loaded for the whole test.
    const MenuWidgets& w = Menu().g_oWidgets;
    struct Held {
        const tt::Handle<tt::Node>& m_hHeld;
        std::vector<size_t> m_vPath;
    };
    // The tabs are held in the order Classic, Timer, Endless. The at() call throws on a list that
    // is too short, where plain indexing would read past its end.
    const MenuTopTab& oClassic = w.g_oLeaderBoard.g_vTabs.at(0);
    const MenuTopTab& oTimer = w.g_oLeaderBoard.g_vTabs.at(1);
    const MenuTopTab& oEndless = w.g_oLeaderBoard.g_vTabs.at(2);
    const Held arHeld[] = {
        {w.g_oModes.g_goEndless, {MENU_ROOT_ENDLESS}},
        {w.g_oModes.g_uiClassicLevel, {MENU_ROOT_CLASSIC, 1}},
        {w.g_oModes.g_uiRelaxedLevel, {MENU_ROOT_TAGLINE, TAGLINE_RELAXED, 1}},
        {w.g_oHeader.g_uiRank, {MENU_ROOT_HEADER, HEADER_RANK, 0}},
        {w.g_oHeader.g_uiWelcome, {MENU_ROOT_HEADER, HEADER_WELCOME}},
        {w.g_oHeader.g_uiResult, {MENU_ROOT_HEADER, HEADER_RESULT}},
        {w.g_oHeader.g_goDailyMission, {MENU_ROOT_HEADER, HEADER_DAILY_MISSION}},
        {w.g_oHeader.g_goMissionBadge, {MENU_ROOT_HEADER, HEADER_DAILY_MISSION, 0}},
        {w.g_oHeader.g_uiMissionBadgeCount, {MENU_ROOT_HEADER, HEADER_DAILY_MISSION, 0, 0}},
        {w.g_oHeader.g_uiHintCount, {MENU_ROOT_HEADER, HEADER_HINT, STOCK_COUNT}},
        {w.g_oHeader.g_uiShuffleCount, {MENU_ROOT_HEADER, HEADER_SHUFFLE, STOCK_COUNT}},
        {w.g_oHeader.g_goHintShop, {MENU_ROOT_HEADER, HEADER_HINT, STOCK_SHOP_BUTTON}},
        {w.g_oHeader.g_goShuffleShop, {MENU_ROOT_HEADER, HEADER_SHUFFLE, STOCK_SHOP_BUTTON}},
        {w.g_oHeader.g_goHelp, {MENU_ROOT_HEADER, HEADER_HELP}},
        {w.g_oLeaderBoard.g_goBoard, {MENU_ROOT_LEADERBOARD}},
        {w.g_oLeaderBoard.g_goPageUp, {MENU_ROOT_LEADERBOARD, BOARD_PAGE_UP}},
        {w.g_oLeaderBoard.g_goPageDown, {MENU_ROOT_LEADERBOARD, BOARD_PAGE_DOWN}},
        {w.g_oLeaderBoard.g_goMyBest, {MENU_ROOT_LEADERBOARD, BOARD_MY_BEST}},
        {oClassic.g_goButton, {MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_CLASSIC_BUTTON}},
        {oClassic.g_goList, {MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_CLASSIC_LIST}},
        {oClassic.g_goGrid, {MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_CLASSIC_LIST, LIST_GRID}},
        {oClassic.g_goRowTemplate, {MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_CLASSIC_LIST, LIST_ROW_TEMPLATE}},
        {oTimer.g_goButton, {MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_TIMER_BUTTON}},
        {oTimer.g_goList, {MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_TIMER_LIST}},
        {oTimer.g_goGrid, {MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_TIMER_LIST, LIST_GRID}},
        {oTimer.g_goRowTemplate, {MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_TIMER_LIST, LIST_ROW_TEMPLATE}},
        {oEndless.g_goButton, {MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_ENDLESS_BUTTON}},
        {oEndless.g_goList, {MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_ENDLESS_LIST}},
        {oEndless.g_goGrid, {MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_ENDLESS_LIST, LIST_GRID}},
        {oEndless.g_goRowTemplate, {MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_ENDLESS_LIST, LIST_ROW_TEMPLATE}},
        {w.g_oEditName.g_goPanel, {MENU_ROOT_EDIT_NAME}},
        {w.g_oEditName.g_goConfirm, {MENU_ROOT_EDIT_NAME, PANEL_BOARD, EDIT_NAME_CONFIRM}},
        {w.g_oEditName.g_goField, {MENU_ROOT_EDIT_NAME, PANEL_BOARD, EDIT_NAME_FIELD}},
        {w.g_oDailyMission.g_goPanel, {MENU_ROOT_DAILY_MISSION}},
        {w.g_oDailyMission.g_goClose, {MENU_ROOT_DAILY_MISSION, PANEL_BOARD, MISSION_BOARD_CLOSE}},
        {w.g_oDailyMission.g_goGrid, {MENU_ROOT_DAILY_MISSION, PANEL_BOARD, MISSION_BOARD_LIST, LIST_GRID}},
        {w.g_oDailyMission.g_goRowTemplate,
         {MENU_ROOT_DAILY_MISSION, PANEL_BOARD, MISSION_BOARD_LIST, LIST_ROW_TEMPLATE}},
        {w.g_oShop.g_goPanel, {MENU_ROOT_SHOP}},
        {w.g_oShop.g_goBoard, {MENU_ROOT_SHOP, PANEL_BOARD}},
        {w.g_oHelp.g_goPanel, {MENU_ROOT_HELP}},
        {w.g_oHelp.g_goClose, {MENU_ROOT_HELP, PANEL_BOARD, HELP_BOARD_CLOSE}},
        {w.g_oMyBest.g_goPanel, {MENU_ROOT_MY_BEST}},
        {w.g_oMyBest.g_goClose, {MENU_ROOT_MY_BEST, PANEL_BOARD, MY_BEST_BOARD_CLOSE}},
        {w.g_oMyBest.g_uiEmpty, {MENU_ROOT_MY_BEST, PANEL_BOARD, MY_BEST_BOARD_EMPTY}},
        {w.g_goToast, {MENU_ROOT_TOAST}},
        {w.g_goStartUpGuard, {MENU_ROOT_START_UP, 0}},
    };
    // Finds a node afresh from the root panel, so the expected side of each comparison owes
    // nothing to the handles under test. As in the test above, a missing step gives null.
    auto fnAt = [this](const std::vector<size_t>& p_vPath) {
        tt::Node* pNode = Menu().g_UIRootPanel.Get();
        for (size_t n : p_vPath)
            pNode = pNode != nullptr ? pNode->Child(n) : nullptr;
        return pNode;
    };
    for (const Held& o : arHeld) {
        tt::Node* pAt = fnAt(o.m_vPath);
        ASSERT_NE(pAt, nullptr);
        // Both names go into the message, so a swapped pair can be read off the failure. The
        // handle is tested first because an empty one has no node to ask for a name.
        EXPECT_EQ(o.m_hHeld.Get(), pAt) << "held: " << (o.m_hHeld ? o.m_hHeld->Name() : "nothing")
                                        << ", in its place: " << pAt->Name();
    }
    // Each mode button and tab stands for its mode.
    const struct {
        // The buttons are held as Classic, Relaxed, Timer, Endless, while the leaderboard tabs
        // have no Relaxed. Index 1 is therefore Relaxed among the buttons but Timer among the
        // tabs, and an index must not be carried from one list to the other.
        const MenuModeWidget& m_oHeld;
        int32_t m_nMode;
        std::vector<size_t> m_vPath;
    } arModes[] = {
        {w.g_oModes.g_vButtons.at(0), Constants::CLASSIC_MODE, {MENU_ROOT_CLASSIC}},
        {w.g_oModes.g_vButtons.at(1), Constants::RELAXED_MODE, {MENU_ROOT_TAGLINE, TAGLINE_RELAXED}},
        {w.g_oModes.g_vButtons.at(2), Constants::TIME_MODE, {MENU_ROOT_TIMER}},
        {w.g_oModes.g_vButtons.at(3), Constants::ENDLESS_MODE, {MENU_ROOT_ENDLESS}},
    };
    // The at() calls above already prove that there are four entries; this rules out a fifth that
    // no row would check.
    ASSERT_EQ(w.g_oModes.g_vButtons.size(), 4u);
    for (const auto& o : arModes) {
        EXPECT_EQ(o.m_oHeld.g_goButton.Get(), fnAt(o.m_vPath)) << o.m_nMode;
        EXPECT_EQ(o.m_oHeld.g_nMode, o.m_nMode);
    }
    EXPECT_EQ(oClassic.g_nMode, Constants::CLASSIC_MODE);
    EXPECT_EQ(oTimer.g_nMode, Constants::TIME_MODE);
    EXPECT_EQ(oEndless.g_nMode, Constants::ENDLESS_MODE);
    const tt::Node* pTabs = fnAt({MENU_ROOT_MY_BEST, PANEL_BOARD, MY_BEST_BOARD_TABS});
    const tt::Node* pRows = fnAt({MENU_ROOT_MY_BEST, PANEL_BOARD, MY_BEST_BOARD_ROWS});
    // The held tabs and the nodes in the tree must agree in number before the loop uses one index
    // for both. The rows below follow the same rule.
    ASSERT_EQ(w.g_oMyBest.g_vTabs.size(), pTabs->ChildCount());
    for (size_t i = 0; i < pTabs->ChildCount(); ++i) {
        EXPECT_EQ(w.g_oMyBest.g_vTabs[i].g_goButton.Get(), pTabs->Child(i)) << i;
        // The mode of a tab is its index plus one, so the first tab stands for mode 1. The tabs
        // have to stay in the numeric order of the modes.
        EXPECT_EQ(w.g_oMyBest.g_vTabs[i].g_nMode, static_cast<int32_t>(i) + 1);
    }
    ASSERT_EQ(w.g_oMyBest.g_vRows.size(), pRows->ChildCount());
    for (size_t i = 0; i < pRows->ChildCount(); ++i)
        EXPECT_EQ(w.g_oMyBest.g_vRows[i].Get(), pRows->Child(i)) << i;
}

TEST_F(MenuFixture, TheStartUpObjectGoesOneSecondAfterTheMenuStarts) {
    StartMenu();
    // A handle is used and not a plain pointer, because the guard is destroyed during the test:
    // the handle then turns false, where a pointer would be left dangling.
    tt::Handle<tt::Node> hGuard(Ui({MENU_ROOT_START_UP, 0}));
    ASSERT_TRUE(hGuard);
    EXPECT_FALSE(Tap({MENU_ROOT_CLASSIC}));  // the guard takes the tap
    // The two waits bracket the second: the guard is still there at 0.9 and gone at 1.05.
    Wait(0.9f);
    EXPECT_TRUE(hGuard);
    Wait(0.15f);
    EXPECT_FALSE(hGuard);
    EXPECT_EQ(Ui({MENU_ROOT_START_UP})->ChildCount(), 0u);
}

// One case of the parameterised test below: the button to tap, as a direct child of the root
// panel, and the mode it must store.
struct ModeCase {
    MenuRootChild m_eButton;
    int32_t m_nMode;
};

// GoogleTest finds this function through the namespace of ModeCase and uses it to print the
// parameter. Without it, a failing case would be shown as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* p_pOut) { *p_pOut << "mode " << c.m_nMode; }

// Joins the menu fixture with GoogleTest's parameter interface, so each TEST_P body has both the
// menu helpers and GetParam.
class MenuModeTest : public MenuFixture, public ::testing::WithParamInterface<ModeCase> {};

// The store is read straight after the tap, while the cover is still closing and the game scene is
// only the destination. The mode has to be there by then, since the game scene is loaded later and
// must come up in that mode.
TEST_P(MenuModeTest, StoresTheModeBeforeTheSceneChangeAndTheGamePlaysIt) {
    StartMenuReady();
    ASSERT_TRUE(Tap({GetParam().m_eButton}));
    EXPECT_EQ(m_oStore.GetInt(Config::GAME_MODE), GetParam().m_nMode);
    EXPECT_EQ(SceneController::Instance()->State(), SceneController::STATE::SHOWING);
    EXPECT_EQ(SceneController::Instance()->DestinationSceneName(), SceneName::GAME_SCENE);
    EXPECT_EQ(m_oAudio.CountOf("click"), 1u);  // one press, one click
    ASSERT_TRUE(StepUntilScene(SceneName::GAME_SCENE));
    ASSERT_NE(GameSceneController::Instance(), nullptr);
    EXPECT_EQ(GameSceneController::Instance()->BoardState().m_GameMode, GetParam().m_nMode);
}

// Relaxed is not among these cases: its button hangs under the tagline, two steps from the root,
// and a ModeCase holds one step only. It has a test of its own at the end.
INSTANTIATE_TEST_SUITE_P(Modes, MenuModeTest,
                         ::testing::Values(ModeCase{MENU_ROOT_CLASSIC, Constants::CLASSIC_MODE},
                                           ModeCase{MENU_ROOT_TIMER, Constants::TIME_MODE},
                                           ModeCase{MENU_ROOT_ENDLESS, Constants::ENDLESS_MODE}));

TEST_F(MenuFixture, AFinishedGameReturnsToTheMenu) {
    StartMenuReady();
    ASSERT_TRUE(Tap({MENU_ROOT_CLASSIC}));
    ASSERT_TRUE(StepUntilScene(SceneName::GAME_SCENE));
    GameSceneController& oGame = *GameSceneController::Instance();
    // Emptying the clock lets the game end through its own steps, without waiting out the level's
    // time.
    GameSceneTestAccess::Clock(oGame).m_fTimeLeft = 0.0f;  // the clock runs out
    tt::Node* pToMenu = m_pEngine->FindNode("ButtonGoToMenu");
    ASSERT_NE(pToMenu, nullptr);
    // The button counts as shown only when its parents are active too. The limit of 600 steps
    // keeps a game that never ends from hanging the test; the tap below then fails instead.
    for (int i = 0; i < 600 && !pToMenu->ActiveInHierarchy(); ++i)
        Step();
    ASSERT_TRUE(Tap(pToMenu));
    ASSERT_TRUE(StepUntilScene(SceneName::MENU_SCENE));
    // The controller is asked for again because the menu scene has been loaded a second time; the
    // reference to the game's controller must not be used from here on.
    ASSERT_NE(MenuSceneController::Instance(), nullptr);
    EXPECT_EQ(Text({MENU_ROOT_CLASSIC, 1}), "Lv. 1 / 240");  // a lost level stays to play
    EXPECT_EQ(SettingManager::Instance()->MusicClipName(), "music_menu");
}

TEST_F(MenuFixture, HelpOpensAndClosesWithOneClickPerPress) {
    StartMenuReady();
    ASSERT_TRUE(Tap({MENU_ROOT_HEADER, HEADER_HELP}));
    EXPECT_TRUE(Shown({MENU_ROOT_HELP}));
    EXPECT_EQ(m_oAudio.CountOf("click"), 1u);
    // The panel covers the menu: a mode button under it takes no tap.
    EXPECT_FALSE(Tap({MENU_ROOT_CLASSIC}));
    Step(20);  // the board has popped up
    // The comparison is exact, so the pop-up has to finish on a scale of 1 and not merely close to
    // it. The same holds for the alphas in the next test.
    EXPECT_EQ(Ui({MENU_ROOT_HELP, PANEL_BOARD})->Scale().x, 1.0f);
    ASSERT_TRUE(Tap({MENU_ROOT_HELP, PANEL_BOARD, HELP_BOARD_CLOSE}));
    EXPECT_FALSE(Shown({MENU_ROOT_HELP}));
    EXPECT_EQ(m_oAudio.CountOf("click"), 2u);
    // With no mode in the store, the tap on the covered Classic button is shown to have had no
    // late effect either.
    EXPECT_FALSE(m_oStore.HasKey(Config::GAME_MODE));
}

// The board is already small and the dim clear right after the tap, before any step, so the panel
// never shows a frame at full size first. After 3 steps both are on their way, and after 18 they
// have arrived.
TEST_F(MenuFixture, PanelsPopUpWhenTheyOpen) {
    StartMenuReady();
    ASSERT_TRUE(Tap({MENU_ROOT_HEADER, HEADER_HELP}));
    tt::Node* pBoard = Ui({MENU_ROOT_HELP, PANEL_BOARD});
    tt::Node* pDim = Ui({MENU_ROOT_HELP, PANEL_DIM});
    EXPECT_LT(pBoard->Scale().x, 0.9f);
    EXPECT_EQ(pDim->Alpha(), 0.0f);
    Step(3);
    EXPECT_GT(pBoard->Scale().x, 0.85f);
    EXPECT_GT(pDim->Alpha(), 0.0f);
    Step(15);
    EXPECT_EQ(pBoard->Scale().x, 1.0f);
    EXPECT_EQ(pBoard->Alpha(), 1.0f);
    EXPECT_EQ(pDim->Alpha(), 1.0f);
    // Opened again, it pops up again.
    ASSERT_TRUE(Tap({MENU_ROOT_HELP, PANEL_BOARD, HELP_BOARD_CLOSE}));
    ASSERT_TRUE(Tap({MENU_ROOT_HEADER, HEADER_HELP}));
    // No step is taken between closing and opening again, so it is the opening itself that sets
    // the board back to small.
    EXPECT_LT(pBoard->Scale().x, 0.9f);
}

// Counted from the first toast, the second comes at 2.0 and so is due to go at 5.0. The checks
// fall at 2.95 and 3.05, around the first toast's hide, and at 4.85 and 5.05, around the second's.
// A hide that did not know its own toast would cut the second one short at 3.0.
TEST_F(MenuFixture, EveryToastStaysItsWholeThreeSeconds) {
    StartMenu();
    Menu().Toast(Txt::ADS_NOT_COMPLETED);
    EXPECT_TRUE(ToastShown());
    EXPECT_EQ(ToastText(), "You have not completed the ads!");
    tt::Node* pBack = Ui({MENU_ROOT_TOAST, 0});
    const float fLabel = Ui({MENU_ROOT_TOAST, 0, 0})->GetComponent<tt::Label>()->RenderedWidth();
    // The back is as wide as the rendered text plus 100, and it is fitted again for each toast:
    // the longer second text must make it wider than the first.
    EXPECT_FLOAT_EQ(pBack->Size().x, fLabel + 100.0f);
    Wait(2.0f);
    Menu().Toast(Txt::ADS_UNABLE);
    EXPECT_EQ(ToastText(), "Sorry, currently unable to load ads, please try again!");
    EXPECT_GT(pBack->Size().x, fLabel + 100.0f);
    Wait(0.95f);
    EXPECT_TRUE(ToastShown());
    Wait(0.1f);  // the first toast's hide came due: the second one stays
    EXPECT_TRUE(ToastShown());
    EXPECT_EQ(ToastText(), "Sorry, currently unable to load ads, please try again!");
    Wait(1.8f);
    EXPECT_TRUE(ToastShown());
    Wait(0.2f);  // three seconds after the second: its own hide
    EXPECT_FALSE(ToastShown());
    // A toast shown again after that is hidden by its own hide only.
    Menu().Toast(Txt::ADS_NOT_COMPLETED);
    // The earlier hides are spent by now, so this toast is still up at 2.95 and gone at 3.05,
    // counted from its own start.
    Wait(2.95f);
    EXPECT_TRUE(ToastShown());
    Wait(0.1f);
    EXPECT_FALSE(ToastShown());
}

TEST_F(MenuFixture, TheAdvertWaitRunsDownInTheMenu) {
    StartMenu();
    AdvertWait::Reset(1.0f);
    Wait(0.5f);
    EXPECT_NEAR(AdvertWait::Seconds(), 0.5f, 1e-3f);
    Wait(1.0f);
    EXPECT_LE(AdvertWait::Seconds(), 0.0f);
    // After 1.5 seconds, a wait of 1 that went on counting would stand near -0.5. It may pass zero
    // by one frame at most, because the last step takes off a whole DT; the small extra allows for
    // rounding.
    EXPECT_GT(AdvertWait::Seconds(), -DT - 1e-4f);  // it stops once at 0
}

}  // namespace

// Each panel is opened by its own button and must be closed as soon as the key returns, with no
// step in between. The last Escape, with all of them closed, must report that it did nothing.
TEST_F(MenuFixture, EscapeClosesTheOpenPanel) {
    StartMenuReady();
    auto Open = [this](size_t p_nChild) {
        return m_pEngine->FindNode("UIRootPanel")->Child(p_nChild)->ActiveSelf();
    };
    const struct {
        const char* m_sButton;
        size_t m_nPanel;
    } arCases[] = {{"ButtonDailyMission", MENU_ROOT_DAILY_MISSION},
                   {"HelpButton", MENU_ROOT_HELP},
                   {"Hint", MENU_ROOT_SHOP}};
    for (const auto& c : arCases) {
        // Adds the button's name to any failure inside the loop, since the checks themselves look
        // the same for each case.
        SCOPED_TRACE(c.m_sButton);
        ASSERT_TRUE(Press(c.m_sButton));
        ASSERT_TRUE(Open(c.m_nPanel));
        EXPECT_TRUE(m_pEngine->KeyDown(tt::Key::Escape));
        EXPECT_FALSE(Open(c.m_nPanel));
        Wait(0.5f);
    }
    EXPECT_FALSE(m_pEngine->KeyDown(tt::Key::Escape)) << "nothing left to close";
}

// Classic and Relaxed keep separate levels in the store. The two values differ, 37 and 5, so a
// label or a game that read the wrong key would show at once.
TEST_F(MenuFixture, TheRelaxedButtonShowsItsOwnLevelAndPlaysRelaxed) {
    m_oStore.SetInt(Config::CLASSIC_LEVEL, 37);
    m_oStore.SetInt(Config::RELAXED_LEVEL, 5);
    StartMenuReady();
    EXPECT_EQ(Text(Ui({MENU_ROOT_CLASSIC, 1})), "Lv. 37 / 240");
    EXPECT_EQ(Text(Ui({MENU_ROOT_TAGLINE, TAGLINE_RELAXED, 1})), "Lv. 5 / 240  -  no clock");
    ASSERT_TRUE(Press("ButtonPlayRelaxed"));
    EXPECT_EQ(m_oStore.GetInt(Config::GAME_MODE), Constants::RELAXED_MODE);
    ASSERT_TRUE(StepUntilScene(SceneName::GAME_SCENE));
    ASSERT_NE(GameSceneController::Instance(), nullptr);
    EXPECT_EQ(GameSceneController::Instance()->BoardState().m_GameMode, Constants::RELAXED_MODE);
    // The level is checked inside the game as well as on the button: Relaxed has to start at its
    // own level 5, not at the Classic 37.
    EXPECT_EQ(GameSceneController::Instance()->BoardState().m_CurrentLevel, 5);
}

#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/Engine.h"

// The widgets of the menu scene that its controller reaches, held by handle: the scene
// builder makes them, one part per panel, and hands them over. The rows copied from a
// template (leaderboard and mission rows) are found by their children's names instead.

// A widget that stands for one mode of the mode table: a mode button or a tab.
struct MenuModeWidget {
    int32_t g_nMode = 0;  // the mode's number in the mode table
    tt::Handle<tt::Node> g_goButton;
};

// The mode buttons of the left column, and the line under a mode's name that shows its
// level.
struct MenuModeButtons {
    std::vector<MenuModeWidget> g_vButtons;  // one per mode that has a button
    tt::Handle<tt::Node> g_goEndless;        // shown covered while the name editor is open
    tt::Handle<tt::Node> g_uiClassicLevel;
    tt::Handle<tt::Node> g_uiRelaxedLevel;
};

// The header along the top: rank, greeting, result, missions, stock and help.
struct MenuHeader {
    tt::Handle<tt::Node> g_uiRank;
    tt::Handle<tt::Node> g_uiWelcome;  // a tap on it opens the name editor
    tt::Handle<tt::Node> g_uiResult;   // the result of the leaderboard tab on display
    tt::Handle<tt::Node> g_goDailyMission;
    tt::Handle<tt::Node> g_goMissionBadge;  // the waiting prizes, hidden while there are none
    tt::Handle<tt::Node> g_uiMissionBadgeCount;
    tt::Handle<tt::Node> g_uiHintCount;
    tt::Handle<tt::Node> g_uiShuffleCount;
    tt::Handle<tt::Node> g_goHintShop;     // the "+" beside the hints: opens the shop
    tt::Handle<tt::Node> g_goShuffleShop;  // the "+" beside the shuffles
    tt::Handle<tt::Node> g_goHelp;
};

// One tab of the leaderboard, for a mode with a leaderboard: its button and its list (a
// grid of rows and the hidden row template the rows are copied from).
struct MenuTopTab {
    int32_t g_nMode = 0;
    tt::Handle<tt::Node> g_goButton;
    tt::Handle<tt::Node> g_goList;
    tt::Handle<tt::Node> g_goGrid;
    tt::Handle<tt::Node> g_goRowTemplate;
};

struct MenuLeaderBoard {
    tt::Handle<tt::Node> g_goBoard;
    std::vector<MenuTopTab> g_vTabs;  // in the order of the mode table
    tt::Handle<tt::Node> g_goPageUp;
    tt::Handle<tt::Node> g_goPageDown;
    tt::Handle<tt::Node> g_goMyBest;  // opens the player's own best games
};

struct MenuEditName {
    tt::Handle<tt::Node> g_goPanel;
    tt::Handle<tt::Node> g_goConfirm;
    tt::Handle<tt::Node> g_goField;  // carries the text input
};

struct MenuDailyMission {
    tt::Handle<tt::Node> g_goPanel;
    tt::Handle<tt::Node> g_goClose;
    tt::Handle<tt::Node> g_goGrid;
    tt::Handle<tt::Node> g_goRowTemplate;
};

// The reward shop, shared with the game's: its children are found by name.
struct MenuShop {
    tt::Handle<tt::Node> g_goPanel;
    tt::Handle<tt::Node> g_goBoard;
};

struct MenuHelp {
    tt::Handle<tt::Node> g_goPanel;
    tt::Handle<tt::Node> g_goClose;
};

struct MenuMyBest {
    tt::Handle<tt::Node> g_goPanel;
    tt::Handle<tt::Node> g_goClose;
    std::vector<MenuModeWidget> g_vTabs;        // one per mode, in the order of the mode table
    std::vector<tt::Handle<tt::Node>> g_vRows;  // MY_BEST_ROWS rows, best first
    tt::Handle<tt::Node> g_uiEmpty;             // shown while the mode has no record
};

struct MenuWidgets {
    MenuModeButtons g_oModes;
    MenuHeader g_oHeader;
    MenuLeaderBoard g_oLeaderBoard;
    MenuEditName g_oEditName;
    MenuDailyMission g_oDailyMission;
    MenuShop g_oShop;
    MenuHelp g_oHelp;
    MenuMyBest g_oMyBest;
    tt::Handle<tt::Node> g_goToast;
    tt::Handle<tt::Node> g_goStartUpGuard;  // takes every tap while the menu fades in
};

// The longest nickname the editor takes, in characters.
constexpr int MAX_NICK_NAME_LENGTH = 20;
// The greeting's width: a longer one is written smaller; taps on it open the name editor.
constexpr float WELCOME_WIDTH = 480.0f;
// Leaderboard rows on display at a time.
constexpr int TOP_ROWS_PER_PAGE = 7;
// Rows of the player's own best games: every record of a mode.
constexpr int MY_BEST_ROWS = 10;

#pragma once
#include <cstddef>

#include "menu/MenuWidgets.h"  // MY_BEST_ROWS, TOP_ROWS_PER_PAGE

// The order of the menu scene's tree, as the tests walk it: the children of the root
// panel and of its panels by position. The game reaches its widgets by handle and name;
// the order is what the drawing (later children over earlier ones) and the scenario
// runner's "dump ui PATH" rely on, so the tests hold it here and fail when it moves.
enum MenuRootChild : size_t {
    MENU_ROOT_LOGO = 0,           // the game's logo (decoration)
    MENU_ROOT_CLASSIC = 1,        // Classic mode button; its child 1 is the level label
    MENU_ROOT_TAGLINE = 2,        // the line under the logo (decoration)
    MENU_ROOT_LEADERBOARD = 3,    // the leaderboard panel
    MENU_ROOT_HEADER = 4,         // rank, greeting, result, missions, stock, help
    MENU_ROOT_TIMER = 5,          // Timer mode button
    MENU_ROOT_EDIT_NAME = 6,      // the nickname editor
    MENU_ROOT_ENDLESS = 7,        // Endless mode button
    MENU_ROOT_DAILY_MISSION = 8,  // the daily mission panel
    MENU_ROOT_SHOP = 9,           // the reward shop
    MENU_ROOT_TOAST = 10,         // the toast message
    MENU_ROOT_HELP = 11,          // the help panel
    MENU_ROOT_START_UP = 12,      // the start-up object: its child 0 goes after a second
    MENU_ROOT_MY_BEST = 13,       // the player's own best games
    MENU_ROOT_CHILD_COUNT = 14,
};

// Children of the tagline (root child 2).
enum MenuTaglineChild : size_t {
    TAGLINE_RELAXED = 0,  // Relaxed mode button; its child 1 is its level label
};

// Children of the header (root child 4).
enum MenuHeaderChild : size_t {
    HEADER_RANK = 0,           // rank box; its child 0 is the rank label
    HEADER_PLAYER_CARD = 1,    // the card behind the greeting and the result (decoration)
    HEADER_WELCOME = 2,        // the greeting
    HEADER_RESULT = 3,         // the result of the leaderboard tab on display
    HEADER_DAILY_MISSION = 4,  // daily mission button; child 0 the prize badge, its child 0 the count
    HEADER_HINT = 5,           // hint box
    HEADER_SHUFFLE = 6,        // shuffle box
    HEADER_HELP = 7,           // help button
};

// Children of the hint and shuffle boxes.
enum MenuStockChild : size_t {
    STOCK_ICON = 0,         // the hint or shuffle picture
    STOCK_SHOP_BUTTON = 1,  // opens the reward shop (named "Hint" or "Shuffle" by the menu)
    STOCK_COUNT = 2,        // the stock
};

// Children of the leaderboard's tab container (leaderboard panel child 0).
enum MenuTopTabChild : size_t {
    TAB_CLASSIC_BUTTON = 0,
    TAB_TIMER_BUTTON = 1,
    TAB_CLASSIC_LIST = 2,
    TAB_TIMER_LIST = 3,
    TAB_ENDLESS_BUTTON = 4,
    TAB_ENDLESS_LIST = 5,
};

// Children of the leaderboard panel (root child 3).
enum MenuLeaderBoardChild : size_t {
    BOARD_TABS = 0,        // the tab container
    BOARD_PAGE_UP = 1,     // shows the rows above
    BOARD_PAGE_DOWN = 2,   // shows the rows below
    BOARD_PAGE_LABEL = 3,  // which rows are on display
    BOARD_MY_BEST = 4,     // opens the player's own best games
};

// Children of a list (a leaderboard list, the daily mission list).
enum MenuListChild : size_t {
    LIST_GRID = 0,          // lays the rows out in order
    LIST_ROW_TEMPLATE = 1,  // a hidden row, copied for every row
};

// Children of a leaderboard row.
enum MenuTopRowChild : size_t {
    TOP_ROW_MEDAL = 0,   // medal of the first three places
    TOP_ROW_PLACE = 1,   // the place from 4 on ("4.")
    TOP_ROW_AVATAR = 2,  // decoration
    TOP_ROW_NAME = 3,
    TOP_ROW_VALUE = 4,
};

// Children of a daily mission row.
enum MenuMissionRowChild : size_t {
    MISSION_ROW_BAR = 0,       // progress bar; its child 0 is the fill
    MISSION_ROW_PROGRESS = 1,  // "1/2"
    MISSION_ROW_CONTENT = 2,   // the mission's text
    MISSION_ROW_HINT_ICON = 3,
    MISSION_ROW_HINT_PRIZE = 4,  // "+5"
    MISSION_ROW_SHUFFLE_ICON = 5,
    MISSION_ROW_SHUFFLE_PRIZE = 6,  // "+2"
    MISSION_ROW_COLLECT = 7,        // collect button ("Mission_" + id)
    MISSION_ROW_PLAY = 8,           // play button ("PlayMission_" + id)
    MISSION_ROW_DONE = 9,           // done mark
};

// Children of the boards of the modal panels (child 1 of the name editor, the daily
// mission panel, the shop and the help panel; child 0 of each is its dim cover).
enum MenuPanelChild : size_t {
    PANEL_DIM = 0,
    PANEL_BOARD = 1,
};
enum MenuEditNameChild : size_t {
    EDIT_NAME_TITLE = 0,
    EDIT_NAME_CONFIRM = 1,  // confirm button
    EDIT_NAME_NOTE = 2,     // how long a name may be
    EDIT_NAME_FIELD = 3,    // the text field; its child 0 shows what is typed
};
enum MenuMissionBoardChild : size_t {
    MISSION_BOARD_CLOSE = 0,
    MISSION_BOARD_TITLE = 1,
    MISSION_BOARD_LIST = 2,  // child 0 the grid, child 1 the row template
};
enum MenuShopBoardChild : size_t {
    SHOP_BOARD_CLOSE = 0,
    SHOP_BOARD_TITLE = 1,
    SHOP_BOARD_OFFER = 2,      // "Get extra +4 hint!"
    SHOP_BOARD_WATCH = 3,      // asks for a rewarded video
    SHOP_BOARD_BONUS = 4,      // "BONUS +1 shuffle!"
    SHOP_BOARD_COUNTDOWN = 5,  // seconds before the next video may be asked for
};
enum MenuMyBestBoardChild : size_t {
    MY_BEST_BOARD_CLOSE = 0,
    MY_BEST_BOARD_TITLE = 1,
    MY_BEST_BOARD_TABS = 2,   // one button per mode, in mode order (Classic first)
    MY_BEST_BOARD_ROWS = 3,   // MY_BEST_ROWS rows, best first
    MY_BEST_BOARD_EMPTY = 4,  // shown while the mode has no record
};
enum MenuMyBestRowChild : size_t {
    MY_BEST_ROW_PLACE = 0,
    MY_BEST_ROW_VALUE = 1,   // what ranks the game: its score, time or help used
    MY_BEST_ROW_DETAIL = 2,  // the level or quests, and the time
    MY_BEST_ROW_DATE = 3,
};
enum MenuHelpBoardChild : size_t {
    HELP_BOARD_CLOSE = 0,
    HELP_BOARD_TITLE = 1,
};

// The leaderboard's tabs, in order (MenuSceneController::m_ShowTopState).
constexpr size_t TOP_CLASSIC = 0;
constexpr size_t TOP_TIMER = 1;
constexpr size_t TOP_ENDLESS = 2;

#pragma once
#include <array>
#include <cstdint>

#include "board/Grid.h"

// Everything Classic mode knows about its numbered levels: the starting layout (1 where a tile
// is dealt), the number of tile kinds, the move type and the time limit. All tables are
// constant and filled before any code of the program runs, so they are safe to read from
// anywhere, including other static objects' constructors.
class Maps {
public:
    Maps() = delete;

    // Tile kinds given to a level above MAX_LEVEL; no level's entry exceeds it.
    static constexpr int32_t MAX_ITEM = 32;
    // The last Classic level.
    static constexpr int32_t MAX_LEVEL = 240;

    // Layout for a level number outside 1 .. MAX_LEVEL: the whole board filled.
    static const tt::Grid MAP_DEFAULT;
    // MAP_LEVEL[n] is the starting layout of level n, each level its own array. Entry 0
    // serves no level; it holds the full board, like MAP_DEFAULT.
    static const std::array<tt::Grid, MAX_LEVEL + 1> MAP_LEVEL;
    // Tile kinds and move type per level, indexed by level; entry 0 is 0 and serves no level.
    static const std::array<int32_t, MAX_LEVEL + 1> g_NumberItemPerLevel;
    static const std::array<int32_t, MAX_LEVEL + 1> g_MoveTypePerLevel;

    // MAP_LEVEL[p_Level] for levels 1 .. MAX_LEVEL, MAP_DEFAULT for every other number.
    static const tt::Grid& GetMap(int32_t p_Level);
    // The level's entry up to MAX_LEVEL, MAX_ITEM above it; 0 for a negative number.
    static int32_t GetNumberItem(int32_t p_Level);
    // The level's entry up to MAX_LEVEL, TYPE_NORMAL above it; 0 for a negative number.
    static int32_t GetMoveType(int32_t p_Level);
    // Seconds: 90 below level 12, 120 below 23, 150 below 71, 180 up to MAX_LEVEL, 300 above.
    static float GetTime(int32_t p_Level);
};

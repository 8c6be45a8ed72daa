#pragma once
#include <array>
#include <cstdint>

#include "board/Grid.h"

// The Timer mode's chain of quests: for each quest a starting layout (1 where a tile is
// dealt), a number of tile kinds and a time limit. All tables are constant and filled before
// any code of the program runs.
class Quests {
public:
    Quests() = delete;

    // Tile kinds given to a quest number above MAX_QUEST.
    static constexpr int32_t MAX_ITEM = 32;
    // Number of quests in the chain, played from 1 to MAX_QUEST.
    static constexpr int32_t MAX_QUEST = 8;

    // Layout for a quest number outside 1 .. MAX_QUEST: the whole board filled.
    static const tt::Grid QUEST_DEFAULT;
    static const tt::Grid QUEST_1;
    static const tt::Grid QUEST_2;
    static const tt::Grid QUEST_3;
    static const tt::Grid QUEST_4;
    static const tt::Grid QUEST_5;
    static const tt::Grid QUEST_6;
    static const tt::Grid QUEST_7;
    static const tt::Grid QUEST_8;
    // Tile kinds and time limit in seconds per quest, indexed by quest number; entry 0 is 0
    // and serves no quest.
    static const std::array<int32_t, MAX_QUEST + 1> g_NumberItemPerQuest;
    static const std::array<float, MAX_QUEST + 1> g_TimePerQuest;

    // QUEST_1 .. QUEST_8 for quests 1 .. 8, QUEST_DEFAULT for every other number.
    static const tt::Grid& GetQuest(int32_t p_Quest);
    // The quest's entry up to MAX_QUEST, MAX_ITEM above it; 0 for a negative number.
    static int32_t GetQuestNumberItem(int32_t p_Quest);
    // The quest's entry up to MAX_QUEST, 120 above it; 0 for a negative number.
    static float GetQuestTime(int32_t p_Quest);
};

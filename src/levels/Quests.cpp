/*
 * Holds the layouts, tile kind counts and times of the eight quests and looks them up by quest
 * number. The layouts are parsed while the program is compiled, so a malformed one stops the
 * build. Layouts are separate constants chosen by a switch, while the counts and times are tables
 * indexed by quest, with an unused entry 0.
 */
#include "levels/Quests.h"

#include "levels/LayoutText.h"

constinit const tt::Grid Quests::QUEST_DEFAULT = LayoutText::Parse(LayoutText::FULL_BOARD);

// 8 tiles
constinit const tt::Grid Quests::QUEST_1 = LayoutText::Parse(
    "0000000 0000000 0000000 0000000 0011100 0010100 0011100 0000000 0000000 0000000 0000000 0000000");
// 12 tiles
constinit const tt::Grid Quests::QUEST_2 = LayoutText::Parse(
    "0000000 0000000 0000000 0011100 0010100 0010100 0010100 0011100 0000000 0000000 0000000 0000000");
// 16 tiles
constinit const tt::Grid Quests::QUEST_3 = LayoutText::Parse(
    "0000000 0000000 0000000 0011100 0010100 0011100 0011100 0010100 0011100 0000000 0000000 0000000");
// 28 tiles
constinit const tt::Grid Quests::QUEST_4 = LayoutText::Parse(
    "0000000 0000000 0111100 0111100 0100100 0111100 0111100 0100100 0111100 0111100 0000000 0000000");
// 24 tiles
constinit const tt::Grid Quests::QUEST_5 = LayoutText::Parse(
    "0000000 0000000 0000000 0111100 0111100 0111100 0111100 0111100 0111100 0000000 0000000 0000000");
// 28 tiles
constinit const tt::Grid Quests::QUEST_6 = LayoutText::Parse(
    "0000000 0000000 0111100 0111100 0111100 0100100 0100100 0111100 0111100 0111100 0000000 0000000");
// 32 tiles
constinit const tt::Grid Quests::QUEST_7 = LayoutText::Parse(
    "0000000 0000000 0111100 0111100 0111100 0111100 0111100 0111100 0111100 0111100 0000000 0000000");
// 40 tiles
constinit const tt::Grid Quests::QUEST_8 = LayoutText::Parse(
    "0000000 0000000 0111110 0111110 0111110 0111110 0111110 0111110 0111110 0111110 0000000 0000000");

// A table of the wrong length does not compile.
constinit const std::array<int32_t, Quests::MAX_QUEST + 1> Quests::g_NumberItemPerQuest =
    std::to_array<int32_t>({0, 4, 6, 8, 7, 12, 10, 16, 20});

// Indexed like g_NumberItemPerQuest, so both tables must grow together with MAX_QUEST. Quest 4 has
// 7 kinds and a time of 22.
constinit const std::array<float, Quests::MAX_QUEST + 1> Quests::g_TimePerQuest =
    std::to_array<float>({0.0f, 12.0f, 16.0f, 20.0f, 22.0f, 24.0f, 25.0f, 26.0f, 30.0f});

// Returns a reference to a constant that lives as long as the program. A new quest needs its own
// case here: raising MAX_QUEST and extending the tables alone would leave it with the full board.
const tt::Grid& Quests::GetQuest(int32_t p_Quest) {
    switch (p_Quest) {
        case 1:
            return QUEST_1;
        case 2:
            return QUEST_2;
        case 3:
            return QUEST_3;
        case 4:
            return QUEST_4;
        case 5:
            return QUEST_5;
        case 6:
            return QUEST_6;
        case 7:
            return QUEST_7;
        case 8:
            return QUEST_8;
        default:
            return QUEST_DEFAULT;
    }
}

int32_t Quests::GetQuestNumberItem(int32_t p_Quest) {
    if (p_Quest > MAX_QUEST) {
        return MAX_ITEM;
    }
    // The chain never reaches a negative quest; answer 0 rather than read outside the table.
    if (p_Quest < 0) {
        return 0;
    }
    return g_NumberItemPerQuest[p_Quest];
}

float Quests::GetQuestTime(int32_t p_Quest) {
    // Quests above 8 are played on the full board of 84 tiles, against 40 in quest 8, and get 120
    // instead of its 30.
    if (p_Quest > MAX_QUEST) {
        return 120.0f;
    }
    if (p_Quest < 0) {
        return 0.0f;
    }
    return g_TimePerQuest[p_Quest];
}

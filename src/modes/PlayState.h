#pragma once
#include <cstdint>
#include <vector>

#include "board/Grid.h"
#include "platform/scene/Math.h"

// The state of a game in play, by topic: what the rules read and change. What is only
// shown (the end panel's count-up, whether its advert was asked for) stays with the
// controller that shows it.

// The board: mode, level or quest, the grid and its tiles' rules.
struct GameBoardState {
    int32_t m_GameMode = 0;
    int32_t m_CurrentLevel = 1;
    int32_t m_CurrentQuest = 1;
    int32_t moveType = 1;
    int32_t m_nFieldWidth = tt::FIELD_WIDTH;
    int32_t m_nFieldHeight = tt::FIELD_HEIGHT;
    float m_fTileWidth = tt::TILE_SIZE;
    float m_fTileHeight = tt::TILE_SIZE;
    tt::Grid m_arMap{};
    tt::Grid m_arSampleMap{};
    tt::Vec2 m_v2FirstAngle;
    tt::Vec2 m_v2SecondAngle;
    bool ableToShuffle = true;  // no tile is sliding
    float m_fTimeDelayShuffle = 0.0f;
    bool m_bForceShuffle = false;
};

// The clocks: the countdown, the connection display, the pause between rounds, the
// stopwatch of a run and the time played.
struct GameClockState {
    float m_fTimeOfTheGame = 0.0f;
    float m_fTimeLeft = 0.0f;
    float m_fShowConnectTimeLeft = 0.0f;
    float m_fTimeNextQuest = 0.0f;
    float m_fTimeTimerMode = 0.0f;
    float m_TotalTime = 0.0f;
    int32_t m_Factor = 0;
};

// Score and the combo chain.
struct GameComboState {
    int32_t m_nScore = 0;
    int32_t m_nCombo = 0;
    int32_t m_nMaxCombo = 0;
    float m_fTimeCombo = 0.0f;
    float m_fTimeComboLeft = 0.0f;
    int32_t m_nHelpsUsed = 0;  // hints and shuffles used in this game
};

// Tiles added during play: when the next ones are announced and placed, and how fast.
struct GameEndlessState {
    int32_t MAX_ADD_TILE = 16;
    float m_TimeAddItem = 4.0f;
    float m_TimeWaitAddItem = 10.0f;
    bool bAddItem = false;
    bool bWaitAddItem = false;
    std::vector<IntVector2> m_ListVecPosCanAdd;
    int32_t acceleration = -1;
    int32_t m_CountNumberMinimum = 0;
};

struct PlayState {
    GameBoardState board;
    GameClockState clock;
    GameComboState combo;
    GameEndlessState endless;
    int32_t m_nRecordPlace = 0;  // the finished game's place among the player's own records, 0 for none
};

#pragma once
#include "play/GameSceneController.h"

// For tests and benchmarks only: sets up a position the game would take long to reach (a
// clock about to run out, the last Timer quest). Game code never includes this.
struct GameSceneTestAccess {
    static GameBoardState& BoardState(GameSceneController& p_oGame) { return p_oGame.m_oPlay.board; }
    static GameClockState& Clock(GameSceneController& p_oGame) { return p_oGame.m_oPlay.clock; }
    static GameComboState& Combo(GameSceneController& p_oGame) { return p_oGame.m_oPlay.combo; }
    static GameEndlessState& EndlessState(GameSceneController& p_oGame) { return p_oGame.m_oPlay.endless; }
};

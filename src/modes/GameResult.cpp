/*
 * Gathers a finished game's figures and today's date into a GameRecord, and keeps the place
 * RecordGame returns in the play state.
 */
#include <algorithm>

#include "modes/GameRules.h"
#include "platform/core/Date.h"
#include "progress/PlayerRecords.h"

int32_t MilliSeconds(float p_fSeconds) {
    const double dMillis = static_cast<double>(p_fSeconds) * 1000.0;
    // The clamp comes before the cast, because converting an out-of-range double to int32_t is
    // undefined; 1.5 s gives 1500.
    return static_cast<int32_t>(std::clamp(dMillis, 0.0, 2147483647.0));
}

void RecordFinishedGame(PlayState& p_oPlay, RulesContext& p_oContext, int32_t p_nLevel, float p_fSeconds) {
    GameRecord oGame;
    oGame.m_nMode = p_oPlay.board.m_GameMode;
    oGame.m_nScore = p_oPlay.combo.m_nScore;
    oGame.m_nTimeMs = MilliSeconds(p_fSeconds);
    oGame.m_nLevel = p_nLevel;
    oGame.m_nHelps = p_oPlay.combo.m_nHelpsUsed;
    oGame.m_nDate = PlayerRecords::DateNumber(p_oContext.date.Today());
    p_oPlay.m_nRecordPlace = RecordGame(p_oContext.store, oGame);
}

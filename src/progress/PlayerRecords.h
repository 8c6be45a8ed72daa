#pragma once
#include <array>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Date.h"
#include "texts/Texts.h"

namespace tt {
class ISettingsStore;
}

// One finished game the player may want to see again: what it scored, how long it took,
// where it was played and when. Which of these decides the order depends on the mode.
struct GameRecord {
    int32_t m_nMode = 0;
    int32_t m_nScore = 0;   // points (Classic, Endless; 0 where a mode has none)
    int32_t m_nTimeMs = 0;  // play time, milliseconds
    int32_t m_nLevel = 0;   // the Classic or Relaxed level, or Timer's quests cleared
    int32_t m_nHelps = 0;   // hints and shuffles used
    int32_t m_nDate = 0;    // the day it was played, as YYYYMMDD
    bool operator==(const GameRecord&) const = default;
};

// The player's own ten best games of each mode, kept in the store under "qz_my_best":
// records joined by "#", each "mode-score-time-level-helps-date" in decimal (the date as
// YYYYMMDD). Reading takes what it can: a piece that is not such a record is skipped, a
// text longer than the game ever writes is read only up to that length, and each mode's
// records are put back in order and cut to ten.
class PlayerRecords {
public:
    static inline const std::string KEY = "qz_my_best";
    static constexpr size_t MAX_PER_MODE = 10;
    // Modes with a table of their own: Classic, Timer, Endless and Relaxed (1 to 4).
    static constexpr int32_t FIRST_MODE = 1;
    static constexpr int32_t LAST_MODE = 4;
    // Four full tables come to about 1800 characters.
    static constexpr size_t MAX_TEXT_LENGTH = 4096;

    static PlayerRecords Parse(std::string_view p_sText);
    static PlayerRecords Load(const tt::ISettingsStore& p_oStore);
    std::string Text() const;

    // The mode's records, best first (empty for a mode without a table).
    const std::vector<GameRecord>& Of(int32_t p_nMode) const;
    // Enters a finished game: its place in its mode's table, 1 to 10, or 0 when it does
    // not make the table or counts as no result (see Counts). A game equal to one already
    // there ranks after it.
    int32_t Add(const GameRecord& p_oGame);

    // The game counts for a table at all: a mode with a table, a date, no negative
    // figure, and something achieved (a point in Classic and Endless, a quest cleared in
    // Timer, a level in Relaxed). Which games end with a result is the game's to say:
    // it records Classic and Relaxed levels won, and every Timer and Endless game.
    static bool Counts(const GameRecord& p_oGame);
    // p_oA ranks above p_oB in their mode's table: Classic and Endless the higher score,
    // then the shorter time; Timer more quests cleared, then the shorter time; Relaxed
    // fewer hints and shuffles, then the shorter time.
    static bool Better(const GameRecord& p_oA, const GameRecord& p_oB);
    // A day as a record keeps it: YYYYMMDD.
    static int32_t DateNumber(const tt::LocalDate& p_oDate);
    // "classic", "timer", "endless", "relaxed" (the scenario runner's names), or "".
    static const char* ModeName(int32_t p_nMode);

private:
    std::array<std::vector<GameRecord>, LAST_MODE - FIRST_MODE + 1> m_arTables;
};

// Reads the stored records, enters the game and stores them again when it made the table;
// returns its place (0 when it did not). Call it inside the same WriteTogether as the
// result it comes from, so that a game killed half-way keeps both or neither.
int32_t RecordGame(tt::ISettingsStore& p_oStore, const GameRecord& p_oGame);

// "New best!" for the first place, "2nd best", "3rd best" ... for the others; nothing for 0.
std::optional<Phrase> RecordPlace(int32_t p_nPlace);

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modes/GameRules.h"

struct LeaderBoardConfig;

// One row of the mode table: the number stored for the mode ("qz_game_mode", the
// scenario dump's "mode"), its name, how its rules are made and what the menu shows of it.
// The name also names the mode's widgets in the menu ("TabClassic", "MyBestClassic").
struct ModeRow {
    int32_t id = 0;
    std::string name;
    std::unique_ptr<GameRules> (*make)() = nullptr;
    Phrase caption{Txt::AS_IS, ""};  // the name on its button and tabs ("CLASSIC")
    // The mode's leaderboard and what it ranks by ("Total score"); none for a mode that
    // ranks nothing.
    const LeaderBoardConfig* leaderBoard = nullptr;
    Phrase rankedBy{Txt::AS_IS, ""};
    Phrase title{Txt::AS_IS, ""};  // its name in a line ("Play 2 match mode Classic")
};

// Every mode the game plays, in the menu's order. The first row is the mode of a store
// that names none (or a mode no row has).
class ModeTable {
public:
    ModeTable() = delete;

    static const std::vector<ModeRow>& Rows();
    // The row of p_nId, or null.
    static const ModeRow* Find(int32_t p_nId);
    // The row of p_nId, or the first row.
    static const ModeRow& FindOrFirst(int32_t p_nId);

    // A row added for this object's life, after the others (a mode tried out in a test);
    // its number must be new.
    class ExtraRow {
    public:
        explicit ExtraRow(ModeRow p_oRow);
        ~ExtraRow();
        ExtraRow(const ExtraRow&) = delete;
        ExtraRow& operator=(const ExtraRow&) = delete;

    private:
        int32_t m_nId;
    };
};

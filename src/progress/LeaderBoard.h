#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The local leaderboards of 100 simulated players, one per mode that ranks its games (the
// mode table says which). Their entries come from fixed tables of names and values, are
// kept in the settings store and never change; the player's own result is placed among
// them by the menu when it shows a board. One class, one configuration per board.

// One simulated player of a board. g_IDName and g_Rank are both the entry's 0-based place
// on its board (0 is the best).
struct LeaderEntry {
    LeaderEntry(int32_t p_nRank, int32_t p_nIdName, std::string p_sName, int32_t p_nValue)
        : g_IDName(p_nIdName), g_Rank(p_nRank), g_Name(std::move(p_sName)), g_Value(p_nValue) {}
    int32_t g_IDName;
    int32_t g_Rank;
    std::string g_Name;
    int32_t g_Value;  // a score, or a time in milliseconds
};

// One row of a shown board, the player's own row included; g_Rank is the 1-based place.
struct TopRow {
    TopRow(int32_t p_nRank, std::string p_sName, int32_t p_nValue)
        : g_Rank(p_nRank), g_Name(std::move(p_sName)), g_Value(p_nValue) {}
    int32_t g_Rank;
    std::string g_Name;
    int32_t g_Value;
};

// What sets one board apart from the others.
struct LeaderBoardConfig {
    static constexpr size_t NAMED_PLACES = 50;

    std::string m_sKey;  // the stored board ("qz_top_classic")
    // The display names of the first 50 places; the boards share no name. The places after
    // them are "Player 50" ... "Player 99".
    std::array<std::string_view, NAMED_PLACES> m_arNames;
    // The values are times in milliseconds, the shortest first; otherwise scores, the
    // highest first.
    bool m_bTimes;
    bool m_bKeepsStored;  // a sound stored board is read back; otherwise built afresh at every Init
    std::vector<int32_t> (*m_fnGenerate)();  // the 100 values of a board built afresh, best first
    std::string m_sPlayerKey;                // the store key of the player's own result
};

// Stored form of every board: "place-value" records joined by "#", best first
// (0-418870#1-417200#...#99-398010).
class LeaderBoard {
public:
    static constexpr int32_t SIZE_LEADERBOARD = 100;
    static constexpr int32_t SIZE_UI_LEADERBOARD = 50;

    // The three boards: Classic by the total score, highest first; Timer by the time of a
    // finished run, shortest first; Endless by the score, highest first, and built afresh
    // at every Init whatever is stored.
    static const LeaderBoardConfig& Classic();
    static const LeaderBoardConfig& Timer();
    static const LeaderBoardConfig& Endless();

    // The process-wide board of p_oConfig (one of the above, or any other configuration
    // that lives as long as the process), made empty on its first use.
    static LeaderBoard& Of(const LeaderBoardConfig& p_oConfig);

    explicit LeaderBoard(const LeaderBoardConfig& p_oConfig) : m_oConfig(p_oConfig) {}

    // Builds the board from the store, or from the configuration's generated values when
    // nothing sound is stored (or the board keeps nothing stored), and stores it. Each call
    // starts afresh.
    void Init();

    // The 100 entries, best first; empty until the first Init.
    const std::vector<LeaderEntry>& GetPlayers() const { return m_vPlayers; }
    const LeaderBoardConfig& Config() const { return m_oConfig; }
    // Board order of two values: below 0 when p_nA ranks first, 0 when both rank alike,
    // above 0 otherwise.
    int Compare(int32_t p_nA, int32_t p_nB) const;

private:
    std::vector<LeaderEntry> ReadStored() const;
    void Store() const;

    const LeaderBoardConfig& m_oConfig;
    std::vector<LeaderEntry> m_vPlayers;
};

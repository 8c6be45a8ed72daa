#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "progress/Singleton.h"

// The three local leaderboards of 100 simulated players, one per mode. Their entries come
// from fixed tables of names and values, are kept in the settings store and never change;
// the player's own result is placed among them by the menu when it shows a board.

// One simulated player of a board. g_IDName and g_Rank are both the entry's 0-based place
// on its board (0 is the best).
struct LeaderClassic {
    LeaderClassic(int32_t p_nRank, int32_t p_nIdName, std::string p_sName, int32_t p_nScore)
        : g_IDName(p_nIdName), g_Rank(p_nRank), g_Name(std::move(p_sName)), g_Score(p_nScore) {}
    int32_t g_IDName;
    int32_t g_Rank;
    std::string g_Name;
    int32_t g_Score;
};

struct LeaderTimer {
    LeaderTimer(int32_t p_nRank, int32_t p_nIdName, std::string p_sName, int32_t p_nTime)
        : g_IDName(p_nIdName), g_Rank(p_nRank), g_Name(std::move(p_sName)), g_Time(p_nTime) {}
    int32_t g_IDName;
    int32_t g_Rank;
    std::string g_Name;
    int32_t g_Time;  // milliseconds
};

struct LeaderEndless {
    LeaderEndless(int32_t p_nRank, int32_t p_nIdName, std::string p_sName, int32_t p_nScore)
        : g_IDName(p_nIdName), g_Rank(p_nRank), g_Name(std::move(p_sName)), g_Score(p_nScore) {}
    int32_t g_IDName;
    int32_t g_Rank;
    std::string g_Name;
    int32_t g_Score;
};

// Board order: below 0 when p_oA comes first, 0 when both rank alike, above 0 otherwise.
// Classic: the higher score first.
struct ComparatorLeaderClassic {
    int Compare(const LeaderClassic& p_oA, const LeaderClassic& p_oB) const {
        return p_oA.g_Score > p_oB.g_Score ? -1 : (p_oA.g_Score < p_oB.g_Score ? 1 : 0);
    }
};
// Timer: the shorter time first.
struct ComparatorLeaderTimer {
    int Compare(const LeaderTimer& p_oA, const LeaderTimer& p_oB) const {
        return p_oA.g_Time < p_oB.g_Time ? -1 : (p_oA.g_Time > p_oB.g_Time ? 1 : 0);
    }
};

// The display names of the first 50 places of each board; the three tables share no name.
struct LeaderClassicName {
    static const std::array<std::string_view, 50> g_Name;
};
struct LeaderTimerName {
    static const std::array<std::string_view, 50> g_Name;
};
struct LeaderEndlessName {
    static const std::array<std::string_view, 50> g_Name;
};

// One row of a shown board, the player's own row included; g_Rank is the 1-based place.
struct TopClassic {
    TopClassic(int32_t p_nRank, std::string p_sName, int32_t p_nScore)
        : g_Rank(p_nRank), g_Name(std::move(p_sName)), g_Score(p_nScore) {}
    int32_t g_Rank;
    std::string g_Name;
    int32_t g_Score;
};
struct TopTimer {
    TopTimer(int32_t p_nRank, std::string p_sName, int32_t p_nTime)
        : g_Rank(p_nRank), g_Name(std::move(p_sName)), g_Time(p_nTime) {}
    int32_t g_Rank;
    std::string g_Name;
    int32_t g_Time;
};
struct TopEndless {
    TopEndless(int32_t p_nRank, std::string p_sName, int32_t p_nScore)
        : g_Rank(p_nRank), g_Name(std::move(p_sName)), g_Score(p_nScore) {}
    int32_t g_Rank;
    std::string g_Name;
    int32_t g_Score;
};

// Stored form of every board: "place-value" records joined by "#", best first
// (0-418870#1-417200#...#99-398010).

// Ranked by the Classic total score, highest first.
class LeaderBoardClassic : public Singleton<LeaderBoardClassic> {
public:
    static constexpr int32_t SIZE_LEADERBOARD = 100;
    static constexpr int32_t SIZE_UI_LEADERBOARD = 50;
    static inline const std::string KEY_TOP_CLASSIC = "qz_top_classic";

    // Builds the board from the store, or from the fixed tables when nothing sound is
    // stored, and stores it. Each call starts afresh.
    void Init();

    // The 100 entries, best first; empty until the first Init.
    const std::vector<LeaderClassic>& GetPlayers() const { return g_Players; }

private:
    std::vector<int32_t> BaseGenerateTopScore() const;
    void SaveTop() const;

    ComparatorLeaderClassic com;
    std::vector<LeaderClassic> g_Players;
    std::vector<std::string> m_Names;
};

// Ranked by the time of a finished Timer run, shortest first.
class LeaderBoardTimer : public Singleton<LeaderBoardTimer> {
public:
    static constexpr int32_t SIZE_LEADERBOARD = 100;
    static constexpr int32_t SIZE_UI_LEADERBOARD = 50;
    static inline const std::string KEY_TOP_TIMER = "qz_top_timer";

    void Init();
    const std::vector<LeaderTimer>& GetPlayers() const { return g_Players; }

private:
    std::vector<int32_t> BaseGenerateTopTime() const;
    void SaveTop() const;

    ComparatorLeaderTimer com;
    std::vector<LeaderTimer> g_Players;
    std::vector<std::string> m_Names;
};

// Ranked by the Endless score, highest first. Built afresh from the tables at every Init,
// whatever is stored.
class LeaderBoardEndless : public Singleton<LeaderBoardEndless> {
public:
    static constexpr int32_t SIZE_LEADERBOARD = 100;
    static constexpr int32_t SIZE_UI_LEADERBOARD = 50;
    static inline const std::string KEY_TOP_ENDLESS = "qz_top_endless";

    void Init();
    const std::vector<LeaderEndless>& GetPlayers() const { return g_Players; }

private:
    std::vector<int32_t> BaseGenerateTopEndless() const;
    void SaveTop() const;

    std::vector<LeaderEndless> g_Players;
    std::vector<std::string> m_Names;
};

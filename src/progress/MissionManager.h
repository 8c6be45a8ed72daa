#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "progress/Singleton.h"
#include "texts/Texts.h"

// One daily mission as the rest of the game sees it.
struct MissionItem {
    MissionItem() = default;

    int32_t g_Id = 0;
    int32_t g_Type = 0;
    int32_t g_Mode = 0;
    Txt g_Content = Txt::MISSION_ALL;  // "{0}" in it is the mode's name  // what it asks; the menu adds the name of the mission's mode
    int32_t g_MaxValue = 0;
    int32_t g_CurValue = 0;
    int32_t g_Status = 0;
    int32_t g_HintPrize = 0;
    int32_t g_ShufflePrize = 0;
};

// The five daily missions: progress counted from finished games, prizes marked ready when a
// target is reached, everything stored under "QZ_DailyMission" at every change. The first
// use of a new calendar day (the profile's new-day flag) starts all five afresh.
class MissionManager : public Singleton<MissionManager> {
public:
    static inline const std::string KEY_DAILY_MISSION = "QZ_DailyMission";

    static constexpr int32_t MAX_DAILYMISSION = 5;

    static constexpr int32_t STATUS_RECEIVE_PRIZE = 0;
    static constexpr int32_t STATUS_NOT_COMPLETE = 1;
    static constexpr int32_t STATUS_DONE = 2;

    static constexpr int32_t TYPE_NUMBER_MATCH = 0;
    static constexpr int32_t TYPE_WIN_NUMBER_MATCH = 1;
    static constexpr int32_t TYPE_NUMBER_MISSION = 2;

    // Builds the five missions, reads today's progress back (or wipes it on a new day).
    // Must come after the profile's CheckNewDay of this start.
    MissionManager();

    // A finished game: p_nMode is the game mode, p_bWin true for a won game (a Classic level
    // cleared, a Timer run finished) and false for one lost on the clock; only Classic counts
    // wins. Advances the matching missions and stores them when anything changed. When the
    // calendar day has changed since these missions began (a game across midnight), the new
    // day begins first, as at a start (the profile's CheckNewDay runs again), then the game
    // counts for it; all of it is one group of writes.
    void Handle(int32_t p_nMode, bool p_bWin);

    // Hands out the prize of mission p_nId when it is waiting: marks it collected, adds its
    // hints and shuffles to the profile's stock, stores the missions and lowers the count
    // of waiting prizes. False, and nothing changes, when the id is not 0-4, its prize is
    // not waiting, or there is no profile.
    bool ReceivePrize(int32_t p_nId);

    // Writes the five missions under "QZ_DailyMission".
    void Save();

    // The five missions in id order: the live state.
    const std::vector<MissionItem>& GetListDailyMissions() const { return m_ListDailyMissions; }
    // How many missions have a prize waiting to be collected.
    int32_t GetNumberRecievedPrize() const { return g_NumberRecievedPrize; }
    // The calendar day these missions count for, as "year-day of year" (2024-7).
    const std::string& GetDay() const { return m_sDay; }

private:
    // Adds one to the item; at its target it holds there and its prize becomes waiting.
    // True when this step reached the target.
    bool Advance(MissionItem& p_oItem);
    // Reads the stored progress into the items' g_CurValue and g_Status, piece by piece.
    void Load(const std::string& p_sText);
    // Handle's work, inside its group of writes.
    void Count(int32_t p_nMode, bool p_bWin);
    // Starts the missions afresh when today is not m_sDay; true when it did.
    bool BeginTodayIfNewDay();
    // Today as "year-day of year".
    static std::string Today();
    // The stored form of the five items: id-current-status records joined by "#".
    std::string Text() const;

    // The five missions: the constant table's rows with today's progress.
    std::vector<MissionItem> m_ListDailyMissions;
    int32_t g_NumberRecievedPrize = 0;
    std::string m_sDay;
};

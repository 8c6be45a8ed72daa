#pragma once
#include <cstdint>
#include <string>

#include "progress/Singleton.h"

// The player's profile: the stock of hints and shuffles, the launch counter, two one-time
// flags and the new-day test. Every change is stored at once.
class PlayerRole : public Singleton<PlayerRole> {
public:
    static inline const std::string KEY_LAST_LOGIN = "qz_LastLogin";

    PlayerRole();

    // Compares today with the stored date of the previous start, sets g_bNewDay and
    // stores today. Called once per application start, by the intro.
    void CheckNewDay();

    void UpdateHint(int32_t p_nChange);
    void UpdateShuffle(int32_t p_nChange);
    // Both stocks changed and saved together: a killed game keeps both changes or neither.
    void UpdateStock(int32_t p_nHintChange, int32_t p_nShuffleChange);
    int32_t GetHint() const { return m_Hint; }
    int32_t GetShuffle() const { return m_Shuffle; }
    bool CanUseHint() const { return m_Hint > 0; }
    bool CanUseShuffle() const { return m_Shuffle > 0; }

    int32_t g_DayOfYearLastLogin = 0;
    int32_t g_YearLastLogin = 0;
    bool g_bNewDay = false;
    int32_t g_CountLaunch = 0;
    int32_t g_ShowRate = 0;
    int32_t g_ShowGuideEndless = 0;

private:
    void SaveHint();
    void SaveShuffle();

    int32_t m_Hint = 0;
    int32_t m_Shuffle = 0;
};

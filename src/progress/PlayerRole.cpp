/*
 * Loads the player's stocks and counters from the settings store when the object is created, and
 * writes each later change straight back. Creating it already counts one launch. The new-day flag
 * stays false until CheckNewDay compares the stored "year-day" text with today. Stock changes go
 * through UpdateHint and UpdateShuffle, which keep the member and its stored value in step.
 */
#include "progress/PlayerRole.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "levels/Constants.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "progress/Record.h"

PlayerRole::PlayerRole() {
    tt::ISettingsStore& oStore = tt::Services::Store();
    m_Hint = Config::GetClamped(Config::HINT, 10, 0, INT32_MAX);
    m_Shuffle = Config::GetClamped(Config::SHUFFLE, 5, 0, INT32_MAX);
    g_bNewDay = false;
    const int32_t nLaunches = Config::GetClamped(Config::COUNT_LAUNCH, 0, 0, INT32_MAX);
    // At INT32_MAX the counter stays there; wrapping to a negative would be out of the range read
    // back above.
    g_CountLaunch = Record::SaturatingAdd(nLaunches, 1);
    oStore.SetInt(Config::COUNT_LAUNCH, g_CountLaunch);
    g_ShowRate = Config::GetClamped(Config::SHOW_RATE, 0, 0, 1);
    g_ShowGuideEndless = Config::GetClamped(Config::SHOW_GUIDE_ENDLESS, 0, 0, 1);
}

void PlayerRole::CheckNewDay() {
    tt::ISettingsStore& oStore = tt::Services::Store();
    const tt::LocalDate oToday = tt::Services::Date().Today();
    const int32_t nDay = oToday.DayOfYear();
    const int32_t nYear = oToday.Year;
    const std::string sToday = std::to_string(nYear) + "-" + std::to_string(nDay);

    if (oStore.HasKey(KEY_LAST_LOGIN)) {
        // "2024-366" is 8 bytes; a text far longer is damaged, like one of the wrong shape.
        constexpr size_t MOST_BYTES = 32;
        const std::optional<std::string> sStored = Config::GetBoundedText(KEY_LAST_LOGIN, MOST_BYTES);
        const std::vector<std::string> vParts = Record::Split(sStored.value_or(""), '-');
        // "2024-366" gives two parts; "-5-3" gives three, so both fields keep their values.
        if (vParts.size() == 2) {
            // A part that is not a decimal number leaves its field as it was (0 in a fresh
            // profile), so a damaged date counts as a new day and is then replaced.
            int32_t nValue = 0;
            if (Record::ParseInt(vParts[0], nValue)) g_YearLastLogin = nValue;
            if (Record::ParseInt(vParts[1], nValue)) g_DayOfYearLastLogin = nValue;
        }
    } else {
        // With no stored date the fields take today's, so a first start is not a new day.
        g_YearLastLogin = nYear;
        g_DayOfYearLastLogin = nDay;
        oStore.SetText(KEY_LAST_LOGIN, sToday);
    }
    // Any difference counts, even an earlier date; the year matters because day numbers repeat
    // yearly.
    g_bNewDay = nDay != g_DayOfYearLastLogin || nYear != g_YearLastLogin;
    oStore.SetText(KEY_LAST_LOGIN, sToday);
}

void PlayerRole::UpdateHint(int32_t p_nChange) {
    // A stock never drops below zero: 3 changed by -5 leaves 0.
    m_Hint = std::max(0, Record::SaturatingAdd(m_Hint, p_nChange));
    SaveHint();
}

void PlayerRole::UpdateShuffle(int32_t p_nChange) {
    m_Shuffle = std::max(0, Record::SaturatingAdd(m_Shuffle, p_nChange));
    SaveShuffle();
}

void PlayerRole::UpdateStock(int32_t p_nHintChange, int32_t p_nShuffleChange) {
    tt::Services::Store().WriteTogether([&] {
        UpdateHint(p_nHintChange);
        UpdateShuffle(p_nShuffleChange);
    });
}

void PlayerRole::SaveHint() { tt::Services::Store().SetInt(Config::HINT, m_Hint); }
void PlayerRole::SaveShuffle() { tt::Services::Store().SetInt(Config::SHUFFLE, m_Shuffle); }

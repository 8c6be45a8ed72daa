#include "progress/PlayerRole.h"

#include <vector>

#include "levels/Constants.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "progress/Record.h"


PlayerRole::PlayerRole() {
    tt::ISettingsStore& oStore = tt::Services::Store();
    m_Hint = oStore.GetInt(Config::HINT, 10);
    m_Shuffle = oStore.GetInt(Config::SHUFFLE, 5);
    g_bNewDay = false;
    const int32_t nLaunches = oStore.GetInt(Config::__COUNT_LAUNCH__, 0);
    g_CountLaunch = nLaunches + 1;
    oStore.SetInt(Config::__COUNT_LAUNCH__, g_CountLaunch);
    g_ShowRate = oStore.GetInt(Config::__KEY_SHOW_RATE__, 0);
    g_ShowGuideEndless = oStore.GetInt(Config::__KEY_SHOW_GUIDE_ENDLESS__, 0);
}

void PlayerRole::CheckNewDay() {
    tt::ISettingsStore& oStore = tt::Services::Store();
    const tt::LocalDate oToday = tt::Services::Date().Today();
    const int32_t nDay = oToday.DayOfYear();
    const int32_t nYear = oToday.Year;
    const std::string sToday = std::to_string(nYear) + "-" + std::to_string(nDay);

    if (oStore.HasKey(__KEY_LAST_LOGIN__)) {
        const std::vector<std::string> vParts = Record::Split(oStore.GetText(__KEY_LAST_LOGIN__), '-');
        if (vParts.size() == 2) {
            // A part that is not a decimal number leaves its field as it was (0 in a fresh
            // profile), so a damaged date counts as a new day and is then replaced.
            int32_t nValue = 0;
            if (Record::ParseInt(vParts[0], nValue)) g_YearLastLogin = nValue;
            if (Record::ParseInt(vParts[1], nValue)) g_DayOfYearLastLogin = nValue;
        }
    } else {
        g_YearLastLogin = nYear;
        g_DayOfYearLastLogin = nDay;
        oStore.SetText(__KEY_LAST_LOGIN__, sToday);
    }
    g_bNewDay = nDay != g_DayOfYearLastLogin || nYear != g_YearLastLogin;
    oStore.SetText(__KEY_LAST_LOGIN__, sToday);
}

void PlayerRole::UpdateHint(int32_t p_nChange) {
    const int64_t nSum = static_cast<int64_t>(m_Hint) + p_nChange;
    m_Hint = nSum > 0 ? static_cast<int32_t>(std::min<int64_t>(nSum, INT32_MAX)) : 0;
    SaveHint();
}

void PlayerRole::UpdateShuffle(int32_t p_nChange) {
    const int64_t nSum = static_cast<int64_t>(m_Shuffle) + p_nChange;
    m_Shuffle = nSum > 0 ? static_cast<int32_t>(std::min<int64_t>(nSum, INT32_MAX)) : 0;
    SaveShuffle();
}

void PlayerRole::SaveHint() { tt::Services::Store().SetInt(Config::HINT, m_Hint); }
void PlayerRole::SaveShuffle() { tt::Services::Store().SetInt(Config::SHUFFLE, m_Shuffle); }

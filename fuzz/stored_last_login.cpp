// "qz_LastLogin" as the store may hold it, on any date: the new-day test decides without
// failing, a start stores today in the form the game writes, and a second start on the
// same day is never a new day. A new day starts the missions afresh.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "progress/MissionManager.h"
#include "progress/PlayerRole.h"
#include "progress/Record.h"
#include "progress/Singleton.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_pData, size_t p_nSize) {
    if (p_nSize < 3) return 0;
    // The first three bytes pick today's date, the rest is the stored text.
    const tt::LocalDate oToday{1970 + p_pData[0], 1 + p_pData[1] % 12, 1 + p_pData[2] % 28};
    const std::string sInput(fuzz::Text(p_pData + 3, p_nSize - 3));
    const std::string sToday = std::to_string(oToday.Year) + "-" + std::to_string(oToday.DayOfYear());

    tt::MemoryStore oStore;
    tt::SeededRandom oRandom(1);
    tt::FixedDateSource oDate(oToday);
    tt::ServicesScope oServices(&oStore, &oRandom, &oDate);
    oStore.SetText(PlayerRole::KEY_LAST_LOGIN, sInput);
    // Yesterday's missions, all done: a new day must start them afresh.
    const std::string sDone = "0-4-2#1-2-2#2-3-2#3-2-2#4-1-2";
    oStore.SetText(MissionManager::KEY_DAILY_MISSION, sDone);

    ResetAllSingletons();
    PlayerRole& oPlayer = *PlayerRole::Instance();
    oPlayer.CheckNewDay();
    FUZZ_CHECK(oStore.GetText(PlayerRole::KEY_LAST_LOGIN) == sToday, sInput);
    // Only a text that reads as today's year and day is the same day; one far longer than a
    // date (over 32 bytes) is damaged, however it reads.
    const std::vector<std::string> vParts = Record::Split(sInput, '-');
    int32_t nYear = 0, nDay = 0;
    const bool bToday = sInput.size() <= 32 && vParts.size() == 2 && Record::ParseInt(vParts[0], nYear) &&
                        Record::ParseInt(vParts[1], nDay) && nYear == oToday.Year &&
                        nDay == oToday.DayOfYear();
    FUZZ_CHECK(oPlayer.g_bNewDay == !bToday, sInput);
    if (sInput == sToday) FUZZ_CHECK(!oPlayer.g_bNewDay, sInput);

    const std::string sMissions = [&]() {
        MissionManager::Instance();
        return oStore.GetText(MissionManager::KEY_DAILY_MISSION);
    }();
    FUZZ_CHECK(sMissions == (oPlayer.g_bNewDay ? "0-0-1#1-0-1#2-0-1#3-0-1#4-0-1" : sDone),
               sInput + " -> " + sMissions);

    // The next start the same day.
    ResetAllSingletons();
    PlayerRole::Instance()->CheckNewDay();
    FUZZ_CHECK(!PlayerRole::Instance()->g_bNewDay, sInput);
    FUZZ_CHECK(oStore.GetText(MissionManager::KEY_DAILY_MISSION) == sMissions, sInput);
    ResetAllSingletons();
    return 0;
}

// "QZ_DailyMission" as the store may hold it (damaged, cut short, written by someone else):
// the missions read from it are five sound missions, the store holds five sound records
// afterwards, and reading them again changes nothing.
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

namespace {

std::vector<std::vector<int32_t>> Missions() {
    std::vector<std::vector<int32_t>> v;
    for (const MissionItem& o : MissionManager::Instance()->GetListDailyMissions())
        v.push_back({o.g_Id, o.g_CurValue, o.g_MaxValue, o.g_Status});
    return v;
}

void CheckSound(const tt::MemoryStore& p_oStore, const std::string& p_sInput) {
    const std::vector<std::vector<int32_t>> vMissions = Missions();
    FUZZ_CHECK(vMissions.size() == static_cast<size_t>(MissionManager::MAX_DAILYMISSION), p_sInput);
    int32_t nWaiting = 0;
    for (size_t i = 0; i < vMissions.size(); ++i) {
        const int32_t nId = vMissions[i][0], nCur = vMissions[i][1], nMax = vMissions[i][2],
                      nStatus = vMissions[i][3];
        FUZZ_CHECK(nId == static_cast<int32_t>(i), p_sInput);
        FUZZ_CHECK(nCur >= 0 && nCur <= nMax, p_sInput);
        FUZZ_CHECK(nStatus == MissionManager::STATUS_RECEIVE_PRIZE ||
                       nStatus == MissionManager::STATUS_NOT_COMPLETE ||
                       nStatus == MissionManager::STATUS_DONE,
                   p_sInput);
        // A mission with its prize waiting or collected has reached its target.
        FUZZ_CHECK(nStatus == MissionManager::STATUS_NOT_COMPLETE || nCur == nMax, p_sInput);
        if (nStatus == MissionManager::STATUS_RECEIVE_PRIZE) ++nWaiting;
    }
    FUZZ_CHECK(MissionManager::Instance()->GetNumberRecievedPrize() == nWaiting, p_sInput);

    // The store holds exactly these five, in the form the game writes.
    const std::string sStored = p_oStore.GetText(MissionManager::KEY_DAILY_MISSION, "<none>");
    const std::vector<std::string> vRecords = Record::Split(sStored, '#');
    FUZZ_CHECK(vRecords.size() == vMissions.size(), p_sInput + " -> " + sStored);
    for (size_t i = 0; i < vRecords.size(); ++i) {
        const std::vector<std::string> vParts = Record::Split(vRecords[i], '-');
        FUZZ_CHECK(vParts.size() == 3, sStored);
        FUZZ_CHECK(vParts[0] == std::to_string(vMissions[i][0]) &&
                       vParts[1] == std::to_string(vMissions[i][1]) &&
                       vParts[2] == std::to_string(vMissions[i][3]),
                   p_sInput + " -> " + sStored);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_pData, size_t p_nSize) {
    const std::string sInput(fuzz::Text(p_pData, p_nSize));
    tt::MemoryStore oStore;
    tt::SeededRandom oRandom(1);
    tt::FixedDateSource oDate(tt::LocalDate{2026, 3, 1});
    tt::ServicesScope oServices(&oStore, &oRandom, &oDate);
    oStore.SetText(MissionManager::KEY_DAILY_MISSION, sInput);
    oStore.SetText(PlayerRole::KEY_LAST_LOGIN, "2026-60");  // today: the stored missions count

    // The way the game starts: the profile's new-day test, then the missions.
    ResetAllSingletons();
    PlayerRole::Instance()->CheckNewDay();
    FUZZ_CHECK(!PlayerRole::Instance()->g_bNewDay, "the same day is a new day");
    CheckSound(oStore, sInput);
    const std::vector<std::vector<int32_t>> vFirst = Missions();
    const std::string sFirst = oStore.GetText(MissionManager::KEY_DAILY_MISSION);

    // A game finished, then the next start on the same day reads back what was stored.
    MissionManager::Instance()->Handle(1, true);
    CheckSound(oStore, sInput);
    const std::vector<std::vector<int32_t>> vAfterGame = Missions();
    ResetAllSingletons();
    PlayerRole::Instance()->CheckNewDay();
    FUZZ_CHECK(Missions() == vAfterGame, sInput);
    CheckSound(oStore, sInput);

    // Read without a game in between: nothing changes, in memory or in the store.
    oStore.SetText(MissionManager::KEY_DAILY_MISSION, sFirst);
    ResetAllSingletons();
    FUZZ_CHECK(Missions() == vFirst, sInput);
    FUZZ_CHECK(oStore.GetText(MissionManager::KEY_DAILY_MISSION) == sFirst, sInput);
    ResetAllSingletons();
    return 0;
}

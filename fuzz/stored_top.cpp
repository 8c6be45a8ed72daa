// "qz_top_classic", "qz_top_timer" and "qz_top_endless" as the store may hold them: every
// board built is 100 players in board order, the store holds that board in the form the
// game writes, and building it again from the store gives the same board.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "progress/LeaderBoard.h"
#include "progress/Record.h"
#include "progress/Singleton.h"

namespace {

struct Row {
    int32_t m_nRank, m_nId, m_nValue;
    std::string m_sName;
    bool operator==(const Row&) const = default;
};

std::vector<Row> Build(const LeaderBoardConfig& p_oConfig) {
    LeaderBoard& oBoard = LeaderBoard::Of(p_oConfig);
    oBoard.Init();
    std::vector<Row> v;
    for (const LeaderEntry& o : oBoard.GetPlayers())
        v.push_back({o.g_Rank, o.g_IDName, o.g_Value, o.g_Name});
    return v;
}

// p_nOrder: -1 when a smaller value ranks first, 1 when a larger one does.
void Check(tt::MemoryStore& p_oStore, const LeaderBoardConfig& p_oConfig, const std::string& p_sInput,
           int p_nOrder) {
    const std::string& sKey = p_oConfig.m_sKey;
    p_oStore.SetText(sKey, p_sInput);
    ResetAllSingletons();
    const std::vector<Row> vBoard = Build(p_oConfig);
    FUZZ_CHECK(vBoard.size() == 100, p_sInput);
    std::vector<std::string> vRecords;
    for (size_t i = 0; i < vBoard.size(); ++i) {
        FUZZ_CHECK(vBoard[i].m_nRank == static_cast<int32_t>(i) && vBoard[i].m_nId == static_cast<int32_t>(i),
                   p_sInput);
        FUZZ_CHECK(!vBoard[i].m_sName.empty(), p_sInput);
        if (i > 0) {
            const int32_t a = vBoard[i - 1].m_nValue, b = vBoard[i].m_nValue;
            FUZZ_CHECK(p_nOrder > 0 ? a >= b : a <= b, p_sInput);
        }
        vRecords.push_back(std::to_string(i) + "-" + std::to_string(vBoard[i].m_nValue));
    }
    FUZZ_CHECK(p_oStore.GetText(sKey) == Record::Join(vRecords, '#'), p_sInput);
    // The next run builds the same board from the store.
    ResetAllSingletons();
    FUZZ_CHECK(Build(p_oConfig) == vBoard, p_sInput);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_pData, size_t p_nSize) {
    const std::string sInput(fuzz::Text(p_pData, p_nSize));
    tt::MemoryStore oStore;
    tt::SeededRandom oRandom(1);
    tt::FixedDateSource oDate(tt::LocalDate{2026, 3, 1});
    tt::ServicesScope oServices(&oStore, &oRandom, &oDate);
    Check(oStore, LeaderBoard::Classic(), sInput, 1);
    Check(oStore, LeaderBoard::Timer(), sInput, -1);
    Check(oStore, LeaderBoard::Endless(), sInput, 1);
    ResetAllSingletons();
    return 0;
}

// "qz_my_best" as the store may hold it (damaged, cut short, overlong, written by someone
// else): the tables read from it are at most ten sound records per mode in order, writing
// them back and reading again changes nothing, and a game entered afterwards lands where
// its place says.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/store/SettingsStore.h"
#include "progress/PlayerRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_pData, size_t p_nSize) {
    const std::string sInput(fuzz::Text(p_pData, p_nSize));
    tt::MemoryStore oStore;
    oStore.SetText(PlayerRecords::KEY, sInput);
    const PlayerRecords oRead = PlayerRecords::Load(oStore);
    for (int32_t nMode = PlayerRecords::FIRST_MODE; nMode <= PlayerRecords::LAST_MODE; ++nMode) {
        const auto& vTable = oRead.Of(nMode);
        FUZZ_CHECK(vTable.size() <= PlayerRecords::MAX_PER_MODE, sInput);
        for (size_t i = 0; i < vTable.size(); ++i) {
            FUZZ_CHECK(vTable[i].m_nMode == nMode && PlayerRecords::Counts(vTable[i]), sInput);
            if (i > 0) FUZZ_CHECK(!PlayerRecords::Better(vTable[i], vTable[i - 1]), sInput);
        }
    }
    const std::string sText = oRead.Text();
    FUZZ_CHECK(sText.size() <= PlayerRecords::MAX_TEXT_LENGTH, sInput);
    FUZZ_CHECK(PlayerRecords::Parse(sText).Text() == sText, sInput);

    // A Classic win of 1000 points today: stored at the place it was given, the rest kept.
    const GameRecord oGame{1, 1000, 30000, 5, 0, 20260301};
    const int32_t nPlace = RecordGame(oStore, oGame);
    const PlayerRecords oAfter = PlayerRecords::Load(oStore);
    if (nPlace > 0) {
        FUZZ_CHECK(oAfter.Of(1).size() >= static_cast<size_t>(nPlace), sInput);
        FUZZ_CHECK(oAfter.Of(1)[static_cast<size_t>(nPlace) - 1] == oGame, sInput);
        for (int32_t nMode = 2; nMode <= PlayerRecords::LAST_MODE; ++nMode)
            FUZZ_CHECK(oAfter.Of(nMode) == oRead.Of(nMode), sInput);
    } else {
        FUZZ_CHECK(oRead.Of(1).size() == PlayerRecords::MAX_PER_MODE, sInput);
        FUZZ_CHECK(oStore.GetText(PlayerRecords::KEY) == sInput, sInput);
    }
    return 0;
}

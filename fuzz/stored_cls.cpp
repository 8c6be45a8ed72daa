// "qz_cls" (the best score of every Classic level) and "qz_cts" (their sum) as the store may
// hold them, through a real Classic win in a headless game scene: the win never fails; the
// record afterwards always holds all 241 entries, every entry that could be read kept and the
// level's raised to a better score, with the total the sum of the record; a sound record with
// no better score is left as it was. And a game killed at any write of the win keeps its
// result whole or not at all (the record, the total, the level and the missions).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../tests/store/DyingStore.h"
#include "FuzzCheck.h"
#include "ads/AdvertWait.h"
#include "levels/Constants.h"
#include "levels/Maps.h"
#include "platform/core/Services.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "play/GameSceneController.h"
#include "progress/MissionManager.h"
#include "progress/Record.h"
#include "progress/Singleton.h"
#include "scenes/GameScene.h"

namespace {

constexpr float DT = 1.0f / 60.0f;

// Steps frames until the game scene is in the state, at most p_nFrames.
bool StepUntil(tt::Engine& p_oEngine, GameSceneController::STATE p_eState, int p_nFrames) {
    for (int i = 0; i < p_nFrames; ++i) {
        GameSceneController* pGame = GameSceneController::Instance();
        if (pGame != nullptr && pGame->State() == p_eState) return true;
        p_oEngine.Step(DT);
    }
    GameSceneController* pGame = GameSceneController::Instance();
    return pGame != nullptr && pGame->State() == p_eState;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_pData, size_t p_nSize) {
    if (p_nSize < 6) return 0;
    // Bytes 0-1: the level; bytes 2-5: the stored total (or none when its top bit is set);
    // the rest: the stored text (or none when the input ends there).
    const int32_t nLevel = 1 + (p_pData[0] | (p_pData[1] << 8)) % Maps::MAX_LEVEL;
    const uint32_t nRawTotal = static_cast<uint32_t>(p_pData[2]) | (static_cast<uint32_t>(p_pData[3]) << 8) |
                               (static_cast<uint32_t>(p_pData[4]) << 16) |
                               (static_cast<uint32_t>(p_pData[5]) << 24);
    const bool bTotal = (nRawTotal & 0x80000000u) == 0;
    const int32_t nTotal = static_cast<int32_t>(nRawTotal & 0x7fffffffu) - (1 << 20);  // some below 0
    const bool bText = p_nSize > 6;
    const std::string sText(fuzz::Text(p_pData + 6, p_nSize - 6));

    tt::MemoryStore oStore;
    tt::SeededRandom oRandom(1);
    tt::FixedDateSource oDate(tt::LocalDate{2026, 3, 1});
    tt::ServicesScope oServices(&oStore, &oRandom, &oDate);
    oStore.SetInt(Config::GAME_MODE, Constants::CLASSIC_MODE);
    oStore.SetInt(Config::CLASSIC_LEVEL, nLevel);
    if (bTotal) oStore.SetInt(Config::CLASSIC_TOTAL_SCORE, nTotal);
    if (bText) oStore.SetText(Config::CLASSIC_LEVEL_SCORE, sText);

    ResetAllSingletons();
    AdvertWait::Reset();
    int32_t nScore = 0;
    const auto Result = [](const tt::ISettingsStore& p_oStore) {
        return std::to_string(p_oStore.GetInt(Config::CLASSIC_TOTAL_SCORE, -1)) + "|" +
               std::to_string(p_oStore.GetInt(Config::CLASSIC_LEVEL, -1)) + "|" +
               p_oStore.GetText(Config::CLASSIC_LEVEL_SCORE, "-") + "|" +
               p_oStore.GetText(MissionManager::KEY_DAILY_MISSION, "-");
    };
    std::string sBeforeWin;
    std::unique_ptr<storetest::DyingStore> pDying;
    {
        tt::Engine oEngine;
        RegisterGameScene(oEngine);
        oEngine.LoadScene(SceneName::GAME_SCENE);
        FUZZ_CHECK(StepUntil(oEngine, GameSceneController::PLAYING, 600), "the level never starts");
        // One pair side by side: two taps win the level.
        GameSceneController& oGame = *GameSceneController::Instance();
        tt::Grid arMap{};
        arMap[3][4] = 1;
        arMap[4][4] = 1;
        oGame.SetBoard(arMap);
        for (int x : {3, 4}) {
            TileController* pTile = oGame.TileAt(x, 4);
            FUZZ_CHECK(pTile != nullptr && oEngine.Press(pTile->GetNode()), "a tile does not take the tap");
        }
        // The win is saved into a store that dies after a number of writes, as a killed game's.
        sBeforeWin = Result(oStore);
        pDying = std::make_unique<storetest::DyingStore>(oStore, p_pData[0] >> 6);
        tt::Services::SetStore(pDying.get());
        FUZZ_CHECK(StepUntil(oEngine, GameSceneController::END_GAME, 600), "the level is not won");
        tt::Services::SetStore(&oStore);
        oStore = tt::MemoryStore(pDying->Entries());
        nScore = GameSceneController::Instance()->Combo().m_nScore;
        FUZZ_CHECK(nScore > 0, std::to_string(nScore));
    }
    ResetAllSingletons();

    FUZZ_CHECK(oStore.GetInt(Config::CLASSIC_LEVEL) == (nLevel % Maps::MAX_LEVEL) + 1, "the next level");
    const std::string sKept = Result(pDying->KeptFile());
    FUZZ_CHECK(sKept == sBeforeWin || sKept == Result(oStore), "a win kept in part: " + sKept);

    // What the record held before, entry by entry, as far as it can be read.
    constexpr size_t ENTRIES = static_cast<size_t>(Maps::MAX_LEVEL) + 1;
    const std::vector<std::string> vBefore =
        bText && sText.size() <= 4096 ? Record::Split(sText, '-') : std::vector<std::string>{};
    bool bSound = vBefore.size() == ENTRIES && vBefore[0] == "0";
    std::vector<int32_t> vReadable(ENTRIES, 0);
    for (size_t i = 1; i < ENTRIES && i < vBefore.size(); ++i) {
        int32_t n = 0;
        if (Record::ParseInt(vBefore[i], n) && n >= 0) {
            vReadable[i] = n;
        } else {
            bSound = false;
        }
    }
    const int32_t nBest = vReadable[static_cast<size_t>(nLevel)];
    const std::string sAfter = oStore.GetText(Config::CLASSIC_LEVEL_SCORE);
    const int32_t nTotalAfter = oStore.GetInt(Config::CLASSIC_TOTAL_SCORE, -1);
    if (bSound && nScore <= nBest) {
        FUZZ_CHECK(sAfter == sText, "a sound record changed without a better score");
        FUZZ_CHECK(bTotal ? nTotalAfter == nTotal : !oStore.HasKey(Config::CLASSIC_TOTAL_SCORE),
                   "the total changed without a better score");
        return 0;
    }
    const std::vector<std::string> vAfter = Record::Split(sAfter, '-');
    FUZZ_CHECK(vAfter.size() == ENTRIES, "not 241 entries: " + std::to_string(vAfter.size()));
    int64_t nSum = 0;
    for (size_t i = 0; i < ENTRIES; ++i) {
        const int32_t nWant = i == static_cast<size_t>(nLevel) ? std::max(nBest, nScore) : vReadable[i];
        FUZZ_CHECK(vAfter[i] == std::to_string(nWant), "entry " + std::to_string(i) + " is " + vAfter[i]);
        nSum += nWant;
    }
    FUZZ_CHECK(nTotalAfter == std::min<int64_t>(nSum, INT32_MAX),
               std::to_string(nTotalAfter) + " is not the sum " + std::to_string(nSum));
    return 0;
}

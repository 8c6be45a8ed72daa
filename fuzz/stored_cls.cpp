// "qz_cls" (the best score of every Classic level) and "qz_cts" (their sum) as the store may
// hold them, through a real Classic win in a headless game scene: the win never fails,
// and the two values change only as a better score of the level played asks, leaving
// every other entry as it was.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "ads/AdvertWait.h"
#include "levels/Constants.h"
#include "levels/Maps.h"
#include "platform/core/Services.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "play/GameSceneController.h"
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
        FUZZ_CHECK(StepUntil(oEngine, GameSceneController::END_GAME, 600), "the level is not won");
        nScore = GameSceneController::Instance()->Combo().m_nScore;
        FUZZ_CHECK(nScore > 0, std::to_string(nScore));
    }
    ResetAllSingletons();

    FUZZ_CHECK(oStore.GetInt(Config::CLASSIC_LEVEL) == (nLevel % Maps::MAX_LEVEL) + 1, "the next level");
    const int32_t nTotalBefore = bTotal ? std::max(0, nTotal) : 0;
    if (!bText) {
        // The first win: a fresh text of 241 entries.
        std::vector<std::string> vWant(static_cast<size_t>(Maps::MAX_LEVEL) + 1, "0");
        vWant[static_cast<size_t>(nLevel)] = std::to_string(nScore);
        FUZZ_CHECK(oStore.GetText(Config::CLASSIC_LEVEL_SCORE) == Record::Join(vWant, '-'), "a fresh text");
        FUZZ_CHECK(oStore.GetInt(Config::CLASSIC_TOTAL_SCORE) == nScore, "a fresh total");
        return 0;
    }
    const std::vector<std::string> vBefore = Record::Split(sText, '-');
    int32_t nBest = 0;
    const bool bRoom = vBefore.size() > static_cast<size_t>(nLevel);
    if (bRoom && (!Record::ParseInt(vBefore[static_cast<size_t>(nLevel)], nBest) || nBest < 0)) nBest = 0;
    const std::string sAfter = oStore.GetText(Config::CLASSIC_LEVEL_SCORE);
    const int32_t nTotalAfter = oStore.GetInt(Config::CLASSIC_TOTAL_SCORE, -1);
    if (!bRoom || nScore <= nBest) {
        // Too few entries for the level, or no better score: nothing changes.
        FUZZ_CHECK(sAfter == sText, "the text changed");
        FUZZ_CHECK(bTotal ? nTotalAfter == nTotal : !oStore.HasKey(Config::CLASSIC_TOTAL_SCORE),
                   "the total changed");
        return 0;
    }
    const std::vector<std::string> vAfter = Record::Split(sAfter, '-');
    FUZZ_CHECK(vAfter.size() == vBefore.size(), "entries lost or added");
    for (size_t i = 0; i < vAfter.size(); ++i) {
        if (i == static_cast<size_t>(nLevel)) {
            FUZZ_CHECK(vAfter[i] == std::to_string(nScore), "the level's best");
        } else if (i == 0) {
            FUZZ_CHECK(vAfter[i] == "0", "entry 0");
        } else {
            FUZZ_CHECK(vAfter[i] == vBefore[i], "another level's entry changed");
        }
    }
    const int64_t nWant = std::clamp<int64_t>(int64_t{nTotalBefore} + nScore - nBest, 0, INT32_MAX);
    FUZZ_CHECK(nTotalAfter == nWant, std::to_string(nTotalAfter) + " != " + std::to_string(nWant));
    return 0;
}

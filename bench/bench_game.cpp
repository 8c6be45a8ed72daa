// The game scene: the controller's hint search on a full board, and whole frame steps.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchBoards.h"
#include "levels/Constants.h"
#include "platform/core/Services.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "play/GameSceneController.h"
#include "play/GameSceneTestAccess.h"
#include "progress/Singleton.h"
#include "scenes/GameScene.h"

namespace {

// A headless game scene in Classic mode on the full-board level 240.
class GameBench {
public:
    GameBench() {
        ResetAllSingletons();
        m_oStore.SetInt(Config::GAME_MODE, Constants::CLASSIC_MODE);
        m_oStore.SetInt(Config::CLASSIC_LEVEL, 240);
        m_pEngine = std::make_unique<tt::Engine>();
        RegisterGameScene(*m_pEngine);
        m_pEngine->LoadScene(SceneName::GAME_SCENE);
        m_pEngine->Step(1.0f / 60.0f);
    }
    ~GameBench() {
        m_pEngine.reset();
        ResetAllSingletons();
    }
    GameSceneController& Game() { return *GameSceneController::Instance(); }
    tt::Engine& Engine() { return *m_pEngine; }

private:
    tt::MemoryStore m_oStore;
    tt::SeededRandom m_oRandom{1};
    tt::ServicesScope m_oServices{&m_oStore, &m_oRandom, nullptr};
    std::unique_ptr<tt::Engine> m_pEngine;
};

void RunControllerSearch(benchmark::State& p_oState, const tt::Grid& p_arMap, bool p_bExpectFound) {
    GameBench oBench;
    oBench.Game().SetBoard(p_arMap);
    if (oBench.Game().GetMoveableForHint() != p_bExpectFound) {
        p_oState.SkipWithError("the board was not built as wanted");
        return;
    }
    for (auto _ : p_oState)
        benchmark::DoNotOptimize(oBench.Game().GetMoveableForHint());
}

// The only joinable pair is the last one in list order.
void BM_GetMoveableForHintPairFoundLast(benchmark::State& p_oState) {
    static const tt::Grid s_arMap = bench::MakeBoard(82, 83, 5);
    RunControllerSearch(p_oState, s_arMap, true);
}
BENCHMARK(BM_GetMoveableForHintPairFoundLast);

// No pair is joinable: every pair is tried.
void BM_GetMoveableForHintBlocked(benchmark::State& p_oState) {
    static const tt::Grid s_arMap = bench::MakeBoard(static_cast<size_t>(-1), 0, 9);
    RunControllerSearch(p_oState, s_arMap, false);
}
BENCHMARK(BM_GetMoveableForHintBlocked);

// One frame of a full board in play with nothing happening: clocks, combo, the slide driver.
void BM_GameFrameStepIdle(benchmark::State& p_oState) {
    GameBench oBench;
    for (auto _ : p_oState) {
        GameSceneTestAccess::Clock(oBench.Game()).m_fTimeLeft = 100.0f;  // never time out
        oBench.Engine().Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_GameFrameStepIdle);

// Frames of busy play on a full board: a pair is taken every time the game is back in
// play, so frames include the line, the removal with its pop-ups, the hint search, slides
// and, once cleared, a fresh board. Reported per frame.
void BM_GameFrameStepPlaying(benchmark::State& p_oState) {
    GameBench oBench;
    oBench.Game().SetMoveType(Constants::TYPE_SPECIAL_RIGHT_AND_LEFT);
    for (auto _ : p_oState) {
        GameSceneController& oGame = oBench.Game();
        GameSceneTestAccess::Clock(oGame).m_fTimeLeft = 100.0f;
        if (oGame.State() == GameSceneController::END_GAME) {
            p_oState.PauseTiming();
            oGame.SetBoard(tt::AssignPairs(bench::FullLayout(), 32));
            oGame.SetState(GameSceneController::PLAYING);
            p_oState.ResumeTiming();
        }
        if (oGame.State() == GameSceneController::PLAYING && oGame.FirstTile() == nullptr &&
            oGame.FirstHintTile() != nullptr && oGame.SecondHintTile() != nullptr) {
            oGame.FirstHintTile()->OnClickTile();
            oGame.SecondHintTile()->OnClickTile();
        }
        oBench.Engine().Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_GameFrameStepPlaying);

}  // namespace

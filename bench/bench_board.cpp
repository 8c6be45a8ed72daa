// Board rules: building a full board and the hint search over it.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "BenchBoards.h"
#include "board/Board.h"
#include "board/Connect.h"

namespace {

using bench::FullLayout;
using bench::MakeBoard;
using bench::TilesOf;
using tt::Grid;
using tt::TileRef;

void BM_GenerateAndShuffleFullBoard(benchmark::State& p_oState) {
    const Grid arLayout = FullLayout();
    tt::SeededRandom oRandom(1);
    for (auto _ : p_oState) {
        Grid arMap = tt::AssignPairs(arLayout, 20);
        tt::ShuffleMap(arMap, oRandom);
        benchmark::DoNotOptimize(arMap);
    }
}
BENCHMARK(BM_GenerateAndShuffleFullBoard);

void RunHintSearch(benchmark::State& p_oState, const Grid& p_arMap,
                   std::optional<tt::PairIndex> p_oExpected) {
    const std::vector<TileRef> arTiles = TilesOf(p_arMap);
    if (tt::FindFirstJoinablePair(p_arMap, arTiles) != p_oExpected) {
        p_oState.SkipWithError("the board was not built as wanted");
        return;
    }
    for (auto _ : p_oState) {
        std::optional<tt::PairIndex> oFound = tt::FindFirstJoinablePair(p_arMap, arTiles);
        benchmark::DoNotOptimize(oFound);
    }
}

// The only joinable pair is the last pair in list order: tiles 82 and 83, cells (12, 6) and (12, 7).
void BM_HintSearchFullBoardPairFoundLast(benchmark::State& p_oState) {
    static const Grid s_arMap = MakeBoard(82, 83, 5);
    RunHintSearch(p_oState, s_arMap, tt::PairIndex{82, 83});
}
BENCHMARK(BM_HintSearchFullBoardPairFoundLast);

// A blocked full board: every pair is tried and none joins.
void BM_HintSearchFullBoardBlocked(benchmark::State& p_oState) {
    static const Grid s_arMap = MakeBoard(static_cast<size_t>(-1), 0, 9);
    RunHintSearch(p_oState, s_arMap, std::nullopt);
}
BENCHMARK(BM_HintSearchFullBoardBlocked);

}  // namespace

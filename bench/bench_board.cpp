// Board rules: building a full board and the hint search over it.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "board/Board.h"
#include "board/Connect.h"

namespace {

using tt::Grid;
using tt::TileRef;

Grid FullLayout() {
    Grid arLayout{};
    for (int x = 1; x <= tt::FIELD_WIDTH; ++x) {
        for (int y = 1; y <= tt::FIELD_HEIGHT; ++y)
            arLayout[x][y] = 1;
    }
    return arLayout;
}

// The tile list of a new board: occupied cells column by column.
std::vector<TileRef> TilesOf(const Grid& p_arMap) {
    std::vector<TileRef> arTiles;
    for (int x = 1; x <= tt::FIELD_WIDTH; ++x) {
        for (int y = 1; y <= tt::FIELD_HEIGHT; ++y) {
            if (p_arMap[x][y] != 0) arTiles.push_back({p_arMap[x][y], {x, y}, true});
        }
    }
    return arTiles;
}

// Number of joinable pairs, leaving out the pair (p_nKeepFirst, p_nKeepSecond), plus one when
// that pair is not joinable (no pair is kept when p_nKeepFirst is out of range).
int Cost(const Grid& p_arMap, size_t p_nKeepFirst, size_t p_nKeepSecond) {
    const std::vector<TileRef> arTiles = TilesOf(p_arMap);
    int nCost = 0;
    bool bKeptJoinable = false;
    for (size_t i = 0; i < arTiles.size(); ++i) {
        for (size_t j = i + 1; j < arTiles.size(); ++j) {
            tt::TurnCells oTurns;
            if (!tt::FindConnection(p_arMap, arTiles[i], arTiles[j], oTurns)) continue;
            if (i == p_nKeepFirst && j == p_nKeepSecond) {
                bKeptJoinable = true;
            } else {
                ++nCost;
            }
        }
    }
    if (p_nKeepFirst < arTiles.size() && !bKeptJoinable) ++nCost;
    return nCost;
}

// A full 84-tile board of 32 kinds on which the only joinable pair is the given one (or none),
// found by swapping values while the count of unwanted joinable pairs does not grow.
Grid MakeBoard(size_t p_nKeepFirst, size_t p_nKeepSecond, uint64_t p_nSeed) {
    tt::SeededRandom oRandom(p_nSeed);
    Grid arMap = tt::AssignPairs(FullLayout(), 32);
    tt::ShuffleMap(arMap, oRandom);
    int nCost = Cost(arMap, p_nKeepFirst, p_nKeepSecond);
    for (int nTry = 0; nTry < 200000 && nCost > 0; ++nTry) {
        const int nX1 = oRandom.Range(1, 13), nY1 = oRandom.Range(1, 8);
        const int nX2 = oRandom.Range(1, 13), nY2 = oRandom.Range(1, 8);
        std::swap(arMap[nX1][nY1], arMap[nX2][nY2]);
        const int nNewCost = Cost(arMap, p_nKeepFirst, p_nKeepSecond);
        if (nNewCost <= nCost) {
            nCost = nNewCost;
        } else {
            std::swap(arMap[nX1][nY1], arMap[nX2][nY2]);
        }
    }
    return arMap;
}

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

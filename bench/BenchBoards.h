#pragma once
// Boards for the benchmarks: a full 84-tile board arranged so that exactly one chosen pair
// (or none) is joinable.
#include <optional>
#include <vector>

#include "board/Board.h"
#include "board/Connect.h"

namespace bench {

using tt::Grid;

inline tt::Grid FullLayout() {
    tt::Grid arLayout{};
    for (int x = 1; x <= tt::FIELD_WIDTH; ++x) {
        for (int y = 1; y <= tt::FIELD_HEIGHT; ++y)
            arLayout[x][y] = 1;
    }
    return arLayout;
}

// The tile list of a new board: occupied cells column by column.
inline std::vector<tt::TileRef> TilesOf(const tt::Grid& p_arMap) {
    std::vector<tt::TileRef> arTiles;
    for (int x = 1; x <= tt::FIELD_WIDTH; ++x) {
        for (int y = 1; y <= tt::FIELD_HEIGHT; ++y) {
            if (p_arMap[x][y] != 0) arTiles.push_back({p_arMap[x][y], {x, y}, true});
        }
    }
    return arTiles;
}

// Number of joinable pairs, leaving out the pair (p_nKeepFirst, p_nKeepSecond), plus one when
// that pair is not joinable (no pair is kept when p_nKeepFirst is out of range).
inline int Cost(const tt::Grid& p_arMap, size_t p_nKeepFirst, size_t p_nKeepSecond) {
    const std::vector<tt::TileRef> arTiles = TilesOf(p_arMap);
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
inline tt::Grid MakeBoard(size_t p_nKeepFirst, size_t p_nKeepSecond, uint64_t p_nSeed) {
    tt::SeededRandom oRandom(p_nSeed);
    tt::Grid arMap = tt::AssignPairs(FullLayout(), 32);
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

}  // namespace bench

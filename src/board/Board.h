#pragma once
#include <algorithm>
#include <vector>

#include "board/Grid.h"
#include "platform/core/Random.h"
#include "platform/scene/Math.h"

namespace tt {

// Deals pairs onto the occupied cells of a layout. Playable cells are visited column by
// column (x = 1..12, and within a column y = 1..7); consecutive occupied cells receive
// 1, 1, 2, 2, ..., N, N, 1, 1, ... where N = p_nKinds. The border and the empty cells of the
// layout stay 0. With N < 1 every pair is kind 1.
Grid AssignPairs(const Grid& p_arLayout, int p_nKinds);

// Shuffles the values of a grid in place. p_nWidth and p_nHeight are the full array sizes
// including the border (14 and 9; larger values are clamped to the array). Three passes over
// every playable cell; each visited cell draws a target cell, re-draws it up to four times
// when the target's value equals the left, right, lower or upper neighbour (each test made
// once, in that order), and swaps values with it when both cells are occupied. The set of
// occupied cells and the count of every kind never change.
void ShuffleMap(Grid& p_arMap, int p_nWidth, int p_nHeight, IRandom& p_oRandom);
inline void ShuffleMap(Grid& p_arMap, IRandom& p_oRandom) {
    ShuffleMap(p_arMap, GRID_WIDTH, GRID_HEIGHT, p_oRandom);
}

// Layout position of a cell, in board units: ((x - 1) * 80, (y - 1) * 80). Cell (1, 1) is at
// (0, 0); the border cells lie one cell outside the playable area (x = 0 gives -80).
inline Vec2 CellPosition(int p_nX, int p_nY) {
    return {static_cast<float>((p_nX - 1) * static_cast<int>(TILE_SIZE)),
            static_cast<float>((p_nY - 1) * static_cast<int>(TILE_SIZE))};
}
// The stored position of a path's turning point; the same formula that places the tiles.
inline Vec2 TurningPointPosition(IntVector2 p_v2Cell) { return CellPosition(p_v2Cell.X, p_v2Cell.Y); }

// In-place Fisher-Yates shuffle: with n = the count, while n > 1 draw k in [0, n),
// decrease n and swap the elements at k and n.
template <class T>
void CommonShuffle(std::vector<T>& p_arList, IRandom& p_oRandom) {
    int nCount = static_cast<int>(p_arList.size());
    while (nCount > 1) {
        const int nPick = p_oRandom.Range(0, nCount);
        --nCount;
        if (nPick < 0 || nPick > nCount) continue;  // a broken source never reads outside the list
        std::iter_swap(p_arList.begin() + nPick, p_arList.begin() + nCount);
    }
}

}  // namespace tt

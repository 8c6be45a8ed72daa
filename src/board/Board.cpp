/*
 * Deals matching values onto the occupied cells of a layout, then mixes them in place. AssignPairs
 * builds a fresh grid and reads the layout only as empty or occupied; ShuffleMap works on the grid
 * it is given and takes its random numbers from the source passed in, so the same draws give the
 * same board. Empty cells stay empty, because values are exchanged only between occupied cells.
 */
#include "board/Board.h"

#include <utility>

namespace tt {

Grid AssignPairs(const Grid& p_arLayout, int p_nKinds) {
    Grid arMap{};
    int32_t nValue = 1;
    int nInPair = 0;
    for (int x = 1; x <= FIELD_WIDTH; ++x) {
        for (int y = 1; y <= FIELD_HEIGHT; ++y) {
            if (p_arLayout[x][y] == 0) continue;
            arMap[x][y] = nValue;
            if (++nInPair == 2) {
                nInPair = 0;
                // With three kinds the seventh occupied cell gets 1 again.
                nValue = nValue + 1 > p_nKinds ? 1 : nValue + 1;
            }
        }
    }
    return arMap;
}

namespace {

// A target cell anywhere in the playable area of a w x h array.
IntVector2 DrawTarget(int p_nWidth, int p_nHeight, IRandom& p_oRandom) {
    const int nX = p_oRandom.Range(1, p_nWidth - 1);
    const int nY = p_oRandom.Range(1, p_nHeight - 1);
    return {nX, nY};
}

}  // namespace

void ShuffleMap(Grid& p_arMap, int p_nWidth, int p_nHeight, IRandom& p_oRandom) {
    const int nWidth = std::min(p_nWidth, GRID_WIDTH);
    const int nHeight = std::min(p_nHeight, GRID_HEIGHT);
    // Below 3 there is no playable cell, and the upper bounds of the clamps below would drop under
    // their lower bound 1.
    if (nWidth < 3 || nHeight < 3) return;

    // A random source that strays outside the asked range must not reach outside the array.
    auto oValueAt = [&](IntVector2 p_v2Cell) -> int32_t& {
        const int nX = std::clamp(p_v2Cell.X, 1, nWidth - 2);
        const int nY = std::clamp(p_v2Cell.Y, 1, nHeight - 2);
        return p_arMap[nX][nY];
    };

    for (int nPass = 0; nPass < 3; ++nPass) {
        for (int x = 1; x <= nWidth - 2; ++x) {
            for (int y = 1; y <= nHeight - 2; ++y) {
                IntVector2 v2Target = DrawTarget(nWidth, nHeight, p_oRandom);
                if (p_arMap[x - 1][y] == oValueAt(v2Target))
                    v2Target = DrawTarget(nWidth, nHeight, p_oRandom);
                // Each test looks at the latest target, so a re-draw may again match a neighbour
                // tested earlier.
                if (p_arMap[x + 1][y] == oValueAt(v2Target))
                    v2Target = DrawTarget(nWidth, nHeight, p_oRandom);
                if (p_arMap[x][y - 1] == oValueAt(v2Target))
                    v2Target = DrawTarget(nWidth, nHeight, p_oRandom);
                if (p_arMap[x][y + 1] == oValueAt(v2Target))
                    v2Target = DrawTarget(nWidth, nHeight, p_oRandom);
                int32_t& nTarget = oValueAt(v2Target);
                if (p_arMap[x][y] != 0 && nTarget != 0) std::swap(p_arMap[x][y], nTarget);
            }
        }
    }
}

}  // namespace tt

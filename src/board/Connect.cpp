/*
 * Decides whether two tiles of the same kind can be joined by a path of at most two turns through
 * empty cells. FindConnection tries the straight, one-turn and two-turn checks in that order, and
 * the bending checks are put together from straight runs tested by EmptyBetweenTwoPoint. That test
 * leaves out its end points, so corners have to be checked for emptiness separately.
 * FindFirstJoinablePair runs the same search over a list of tiles; the grid is only read
 * throughout.
 */
#include "board/Connect.h"

#include <algorithm>

namespace tt {

namespace {

bool InGrid(IntVector2 p_v2Cell) {
    return p_v2Cell.X >= 0 && p_v2Cell.X < GRID_WIDTH && p_v2Cell.Y >= 0 && p_v2Cell.Y < GRID_HEIGHT;
}

bool IsEmptyCell(const Grid& p_arMap, IntVector2 p_v2Cell) {
    // A cell outside the array is reported as not empty, and the range test must come first to
    // keep the index valid.
    return InGrid(p_v2Cell) && p_arMap[p_v2Cell.X][p_v2Cell.Y] == 0;
}

bool SameNonZeroKind(const TileRef& p_oFirstTile, const TileRef& p_oSecondTile) {
    // Two empty cells hold equal values too, so 0 has to be ruled out.
    return p_oFirstTile.value != 0 && p_oFirstTile.value == p_oSecondTile.value;
}

}  // namespace

bool EmptyBetweenTwoPoint(const Grid& p_arMap, IntVector2 p_v2FirstPoint, IntVector2 p_v2SecondPoint) {
    if (p_v2FirstPoint.X == p_v2SecondPoint.X) {
        const int nX = p_v2FirstPoint.X;
        const int nLow = std::min(p_v2FirstPoint.Y, p_v2SecondPoint.Y);
        const int nHigh = std::max(p_v2FirstPoint.Y, p_v2SecondPoint.Y);
        for (int y = nLow + 1; y < nHigh; ++y) {
            if (!IsEmptyCell(p_arMap, {nX, y})) return false;
        }
        return true;
    }
    if (p_v2FirstPoint.Y == p_v2SecondPoint.Y) {
        const int nY = p_v2FirstPoint.Y;
        const int nLow = std::min(p_v2FirstPoint.X, p_v2SecondPoint.X);
        const int nHigh = std::max(p_v2FirstPoint.X, p_v2SecondPoint.X);
        for (int x = nLow + 1; x < nHigh; ++x) {
            if (!IsEmptyCell(p_arMap, {x, nY})) return false;
        }
        return true;
    }
    return false;
}

bool CheckMoveNoAngle(const Grid& p_arMap, const TileRef& p_oFirstTile, const TileRef& p_oSecondTile) {
    if (!SameNonZeroKind(p_oFirstTile, p_oSecondTile)) return false;
    return EmptyBetweenTwoPoint(p_arMap, p_oFirstTile.cell, p_oSecondTile.cell);
}

bool CheckMoveOneAngle(const Grid& p_arMap, const TileRef& p_oFirstTile, const TileRef& p_oSecondTile,
                       TurnCells& p_oTurns) {
    if (!SameNonZeroKind(p_oFirstTile, p_oSecondTile)) return false;
    const IntVector2 v2First = p_oFirstTile.cell;
    const IntVector2 v2Second = p_oSecondTile.cell;
    auto oOpen = [&](IntVector2 p_v2Corner) {
        return IsEmptyCell(p_arMap, p_v2Corner) && EmptyBetweenTwoPoint(p_arMap, v2First, p_v2Corner) &&
               EmptyBetweenTwoPoint(p_arMap, v2Second, p_v2Corner);
    };
    // Leave the first tile vertically, arrive at the second horizontally; else the other way.
    const IntVector2 v2CornerA{v2First.X, v2Second.Y};
    // When the tiles share a row or column, both corners fall on the tiles' own cells and fail as
    // long as the grid still holds those tiles.
    const IntVector2 v2CornerB{v2Second.X, v2First.Y};
    if (oOpen(v2CornerA)) {
        p_oTurns.first = v2CornerA;
        return true;
    }
    if (oOpen(v2CornerB)) {
        p_oTurns.first = v2CornerB;
        return true;
    }
    return false;
}

bool CheckMoveTwoAngle(const Grid& p_arMap, const TileRef& p_oFirstTile, const TileRef& p_oSecondTile,
                       TurnCells& p_oTurns) {
    if (!SameNonZeroKind(p_oFirstTile, p_oSecondTile)) return false;
    const IntVector2 v2First = p_oFirstTile.cell;
    const IntVector2 v2Second = p_oSecondTile.cell;
    auto oOpen = [&](IntVector2 p_v2Turn1, IntVector2 p_v2Turn2) {
        return IsEmptyCell(p_arMap, p_v2Turn1) && IsEmptyCell(p_arMap, p_v2Turn2) &&
               EmptyBetweenTwoPoint(p_arMap, p_v2Turn1, p_v2Turn2) &&
               EmptyBetweenTwoPoint(p_arMap, v2First, p_v2Turn1) &&
               EmptyBetweenTwoPoint(p_arMap, p_v2Turn2, v2Second);
    };
    // Every column from the left border to the right border, then every row bottom to top.
    for (int x = 0; x < GRID_WIDTH; ++x) {
        // Columns 0 and 13 let a path run round the outer tiles: (1, 1) and (1, 3) with (1, 2)
        // occupied join through (0, 1) and (0, 3) when those border cells and the one between them
        // are empty. The first open column wins, even if a later one is shorter.
        const IntVector2 v2Turn1{x, v2First.Y};
        const IntVector2 v2Turn2{x, v2Second.Y};
        if (oOpen(v2Turn1, v2Turn2)) {
            p_oTurns = {v2Turn1, v2Turn2};
            return true;
        }
    }
    for (int y = 0; y < GRID_HEIGHT; ++y) {
        const IntVector2 v2Turn1{v2First.X, y};
        const IntVector2 v2Turn2{v2Second.X, y};
        if (oOpen(v2Turn1, v2Turn2)) {
            p_oTurns = {v2Turn1, v2Turn2};
            return true;
        }
    }
    return false;
}

std::optional<int> FindConnection(const Grid& p_arMap, const TileRef& p_oFirstTile,
                                  const TileRef& p_oSecondTile, TurnCells& p_oTurns) {
    // A straight hit returns an optional holding 0, which still counts as true when tested, and
    // leaves p_oTurns as it was.
    if (CheckMoveNoAngle(p_arMap, p_oFirstTile, p_oSecondTile)) return 0;
    if (CheckMoveOneAngle(p_arMap, p_oFirstTile, p_oSecondTile, p_oTurns)) return 1;
    if (CheckMoveTwoAngle(p_arMap, p_oFirstTile, p_oSecondTile, p_oTurns)) return 2;
    return std::nullopt;
}

std::optional<PairIndex> FindFirstJoinablePair(const Grid& p_arMap, const std::vector<TileRef>& p_arTiles) {
    const size_t nCount = p_arTiles.size();
    // Written as i + 1 < nCount because nCount - 1 would wrap round for an empty list.
    for (size_t i = 0; i + 1 < nCount; ++i) {
        const TileRef& oFirst = p_arTiles[i];
        if (!oFirst.alive || oFirst.value == 0) continue;
        // Starting after i visits each pair once and never pairs an entry with itself, which the
        // straight check would accept because equal points count as open.
        for (size_t j = i + 1; j < nCount; ++j) {
            const TileRef& oSecond = p_arTiles[j];
            if (!oSecond.alive || oSecond.value != oFirst.value) continue;
            TurnCells oTurns;
            if (FindConnection(p_arMap, oFirst, oSecond, oTurns)) return PairIndex{i, j};
        }
    }
    return std::nullopt;
}

}  // namespace tt

#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/Grid.h"

namespace tt {

// One tile as the rule sees it: its kind and its cell. A tile that no longer exists is
// marked dead and is skipped by the hint search.
struct TileRef {
    int32_t value = 0;
    IntVector2 cell;
    bool alive = true;
};

// The turning points of a path, as cells of the grid (the border ring included).
// A one-turn path writes `first` only; a two-turn path writes both, `first` next to the
// first tile and `second` next to the second one.
struct TurnCells {
    IntVector2 first;
    IntVector2 second;
};

// True when every cell strictly between a and b is empty and a and b share a column or a
// row (checked in that order). Equal or neighbouring points are always open; the end points
// themselves are not tested. Cells outside the array count as blocked.
bool EmptyBetweenTwoPoint(const Grid& p_arMap, IntVector2 p_v2FirstPoint, IntVector2 p_v2SecondPoint);

// The three path checks. Each first requires that both tiles show the same, non-zero kind.
// The out parameter is written only when the check succeeds.
bool CheckMoveNoAngle(const Grid& p_arMap, const TileRef& p_oFirstTile, const TileRef& p_oSecondTile);
bool CheckMoveOneAngle(const Grid& p_arMap, const TileRef& p_oFirstTile, const TileRef& p_oSecondTile,
                       TurnCells& p_oTurns);
bool CheckMoveTwoAngle(const Grid& p_arMap, const TileRef& p_oFirstTile, const TileRef& p_oSecondTile,
                       TurnCells& p_oTurns);

// The three checks in order (straight, one turn, two turns). Returns the number of turns of
// the first check that succeeds (0, 1 or 2) and its turning points, or nothing.
std::optional<int> FindConnection(const Grid& p_arMap, const TileRef& p_oFirstTile,
                                  const TileRef& p_oSecondTile, TurnCells& p_oTurns);

// List positions of a joinable pair, first < second.
struct PairIndex {
    size_t first = 0;
    size_t second = 0;
    bool operator==(const PairIndex&) const = default;
};

// The hint search: the first joinable pair in list order (first ascending, then second),
// tried with the three checks. Dead entries are skipped. Nothing when no pair is joinable or
// fewer than two entries exist.
std::optional<PairIndex> FindFirstJoinablePair(const Grid& p_arMap, const std::vector<TileRef>& p_arTiles);

}  // namespace tt

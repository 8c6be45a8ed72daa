#pragma once
#include <algorithm>
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/Compaction.h"
#include "board/Connect.h"
#include "board/Grid.h"
#include "board/Slide.h"
#include "platform/core/Random.h"

namespace tt::test {

// A cell and the kind standing on it, for writing fixture boards.
struct Placed {
    int x;
    int y;
    int32_t value;
};

inline Grid MakeGrid(std::initializer_list<Placed> p_arTiles) {
    Grid arMap{};
    for (const Placed& oTile : p_arTiles)
        arMap[oTile.x][oTile.y] = oTile.value;
    return arMap;
}

// Every playable cell holds a tile of the given kind.
inline Grid FullGrid(int32_t p_nValue) {
    Grid arMap{};
    for (int x = 1; x <= FIELD_WIDTH; ++x) {
        for (int y = 1; y <= FIELD_HEIGHT; ++y)
            arMap[x][y] = p_nValue;
    }
    return arMap;
}

// The tile list of a new board: occupied cells column by column.
inline std::vector<TileRef> TilesOf(const Grid& p_arMap) {
    std::vector<TileRef> arTiles;
    for (int x = 1; x <= FIELD_WIDTH; ++x) {
        for (int y = 1; y <= FIELD_HEIGHT; ++y) {
            if (p_arMap[x][y] != 0) arTiles.push_back({p_arMap[x][y], {x, y}, true});
        }
    }
    return arTiles;
}

inline bool BorderEmpty(const Grid& p_arMap) {
    for (int x = 0; x < GRID_WIDTH; ++x) {
        if (p_arMap[x][0] != 0 || p_arMap[x][GRID_HEIGHT - 1] != 0) return false;
    }
    for (int y = 0; y < GRID_HEIGHT; ++y) {
        if (p_arMap[0][y] != 0 || p_arMap[GRID_WIDTH - 1][y] != 0) return false;
    }
    return true;
}

inline int CountOccupied(const Grid& p_arMap) {
    int nCount = 0;
    for (const auto& arColumn : p_arMap) {
        for (int32_t nValue : arColumn)
            nCount += nValue != 0 ? 1 : 0;
    }
    return nCount;
}

// Row y of the playable area, x = 1..12, for compact expectations.
inline std::vector<int32_t> Row(const Grid& p_arMap, int p_nY) {
    std::vector<int32_t> arRow;
    for (int x = 1; x <= FIELD_WIDTH; ++x)
        arRow.push_back(p_arMap[x][p_nY]);
    return arRow;
}

// Column x of the playable area, y = 1..7 (bottom to top).
inline std::vector<int32_t> Column(const Grid& p_arMap, int p_nX) {
    std::vector<int32_t> arColumn;
    for (int y = 1; y <= FIELD_HEIGHT; ++y)
        arColumn.push_back(p_arMap[p_nX][y]);
    return arColumn;
}

// A random source that hands out queued integers in order (whatever the asked range) and,
// once the queue is empty, the top of the range (p_nMax - 1).
class ScriptedRandom final : public IRandom {
public:
    explicit ScriptedRandom(std::initializer_list<int> p_arValues) : m_arValues(p_arValues) {}
    explicit ScriptedRandom(const std::vector<int>& p_arValues)
        : m_arValues(p_arValues.begin(), p_arValues.end()) {}
    int Range(int p_nMin, int p_nMax) override {
        m_arAsked.push_back({p_nMin, p_nMax});
        if (m_arValues.empty()) return p_nMax > p_nMin ? p_nMax - 1 : p_nMin;
        const int nValue = m_arValues.front();
        m_arValues.pop_front();
        return nValue;
    }
    float Value() override { return 0.0f; }
    size_t Remaining() const { return m_arValues.size(); }
    // Every range asked for, in order.
    const std::vector<std::pair<int, int>>& Asked() const { return m_arAsked; }

private:
    std::deque<int> m_arValues;
    std::vector<std::pair<int, int>> m_arAsked;
};

// Every playable cell holds a distinct value, 10 * x + y, so that moves can be traced.
inline Grid DistinctFullGrid() {
    Grid arMap{};
    for (int x = 1; x <= FIELD_WIDTH; ++x) {
        for (int y = 1; y <= FIELD_HEIGHT; ++y)
            arMap[x][y] = 10 * x + y;
    }
    return arMap;
}

// A grid and its tile list, as the game scene keeps them.
struct TestBoard {
    Grid map{};
    std::vector<TileRef> tiles;

    static TestBoard FromGrid(const Grid& p_arMap) { return {p_arMap, TilesOf(p_arMap)}; }

    std::vector<IntVector2> Cells() const {
        std::vector<IntVector2> arCells;
        for (const TileRef& oTile : tiles)
            arCells.push_back(oTile.cell);
        return arCells;
    }
};

// The removal of tiles i and j: slide plan (while both are still listed and on the grid),
// the moves applied, both tiles taken out of the list, their cells cleared, the grid
// compacted. Returns the plan that was applied.
inline SlidePlan RemovePair(TestBoard& p_oBoard, size_t p_nFirst, size_t p_nSecond, int p_nMoveType,
                            bool p_bPlanFromCompaction = false) {
    const IntVector2 v2First = p_oBoard.tiles[p_nFirst].cell;
    const IntVector2 v2Second = p_oBoard.tiles[p_nSecond].cell;
    const SlidePlan arPlan = p_bPlanFromCompaction
                                 ? PlanSlideFromCompaction(p_nMoveType, p_oBoard.Cells(), v2First, v2Second)
                                 : PlanSlide(p_oBoard.map, p_nMoveType, p_oBoard.Cells(), v2First, v2Second);
    for (const SlideMove& oMove : arPlan)
        p_oBoard.tiles[oMove.index].cell = oMove.to;
    const size_t nHigh = std::max(p_nFirst, p_nSecond);
    const size_t nLow = std::min(p_nFirst, p_nSecond);
    p_oBoard.tiles.erase(p_oBoard.tiles.begin() + static_cast<std::ptrdiff_t>(nHigh));
    p_oBoard.tiles.erase(p_oBoard.tiles.begin() + static_cast<std::ptrdiff_t>(nLow));
    p_oBoard.map[v2First.X][v2First.Y] = 0;
    p_oBoard.map[v2Second.X][v2Second.Y] = 0;
    if (p_nMoveType != MOVE_NORMAL) UpdateMatrixColumnAfterEat(p_oBoard.map, p_nMoveType, v2First, v2Second);
    return arPlan;
}

// Empty when the grid and the tile list describe the same board with an empty border;
// otherwise what is wrong.
inline std::string Inconsistency(const TestBoard& p_oBoard) {
    std::ostringstream oOut;
    if (!BorderEmpty(p_oBoard.map)) oOut << "border not empty; ";
    Grid arCount{};
    for (const TileRef& oTile : p_oBoard.tiles) {
        const IntVector2 v2Cell = oTile.cell;
        if (v2Cell.X < 1 || v2Cell.X > FIELD_WIDTH || v2Cell.Y < 1 || v2Cell.Y > FIELD_HEIGHT) {
            oOut << "tile outside the field at " << v2Cell.X << "," << v2Cell.Y << "; ";
            continue;
        }
        ++arCount[v2Cell.X][v2Cell.Y];
        if (p_oBoard.map[v2Cell.X][v2Cell.Y] != oTile.value) {
            oOut << "tile " << oTile.value << " at " << v2Cell.X << "," << v2Cell.Y << " but the grid holds "
                 << p_oBoard.map[v2Cell.X][v2Cell.Y] << "; ";
        }
    }
    for (int x = 1; x <= FIELD_WIDTH; ++x) {
        for (int y = 1; y <= FIELD_HEIGHT; ++y) {
            const bool bOccupied = p_oBoard.map[x][y] != 0;
            if (bOccupied && arCount[x][y] != 1) {
                oOut << "cell " << x << "," << y << " holds " << p_oBoard.map[x][y] << " with "
                     << arCount[x][y] << " tiles; ";
            }
            if (!bOccupied && arCount[x][y] != 0) oOut << "empty cell " << x << "," << y << " has a tile; ";
        }
    }
    return oOut.str();
}

// True when every line along the move direction is contiguous and packed against its side.
inline bool IsPacked(const Grid& p_arMap, int p_nMoveType) {
    // Cells first..last of a line, given as a function of the position along it, hold
    // exactly one packed run starting at the side.
    auto fPackedRun = [](auto&& fOccupied, int p_nFrom, int p_nTo, int p_nStep) {
        bool bEnded = false;
        for (int i = p_nFrom; i != p_nTo + p_nStep; i += p_nStep) {
            if (!fOccupied(i)) {
                bEnded = true;
            } else if (bEnded) {
                return false;
            }
        }
        return true;
    };
    for (int x = 1; x <= FIELD_WIDTH; ++x) {
        auto fAt = [&](int y) { return p_arMap[x][y] != 0; };
        if (p_nMoveType == MOVE_TOP && !fPackedRun(fAt, FIELD_HEIGHT, 1, -1)) return false;
        if (p_nMoveType == MOVE_DOWN && !fPackedRun(fAt, 1, FIELD_HEIGHT, 1)) return false;
    }
    for (int y = 1; y <= FIELD_HEIGHT; ++y) {
        auto fAt = [&](int x) { return p_arMap[x][y] != 0; };
        if (p_nMoveType == MOVE_LEFT && !fPackedRun(fAt, 1, FIELD_WIDTH, 1)) return false;
        if (p_nMoveType == MOVE_RIGHT && !fPackedRun(fAt, FIELD_WIDTH, 1, -1)) return false;
        if (p_nMoveType == MOVE_RIGHT_AND_LEFT &&
            (!fPackedRun(fAt, 1, HALF_WIDTH, 1) || !fPackedRun(fAt, FIELD_WIDTH, HALF_WIDTH + 1, -1))) {
            return false;
        }
    }
    return true;
}

}  // namespace tt::test

#include "board/Slide.h"

#include <algorithm>
#include <cmath>

#include "board/Compaction.h"

namespace tt {

namespace {

// Working copy of the tile cells that records which tiles were moved.
class PlanBuilder {
public:
    explicit PlanBuilder(const std::vector<IntVector2>& p_arCells)
        : m_arCells(p_arCells), m_arMoved(p_arCells.size(), false) {}

    size_t Count() const { return m_arCells.size(); }
    IntVector2& Cell(size_t p_nIndex) { return m_arCells[p_nIndex]; }

    void Move(size_t p_nIndex, int p_nDx, int p_nDy) {
        m_arCells[p_nIndex].X += p_nDx;
        m_arCells[p_nIndex].Y += p_nDy;
        m_arMoved[p_nIndex] = true;
    }

    SlidePlan Result() const {
        SlidePlan arPlan;
        for (size_t i = 0; i < m_arCells.size(); ++i) {
            if (m_arMoved[i]) arPlan.push_back({i, m_arCells[i]});
        }
        return arPlan;
    }

private:
    std::vector<IntVector2> m_arCells;
    std::vector<bool> m_arMoved;
};

int32_t CellValue(const Grid& p_arMap, int p_nX, int p_nY) {
    if (p_nX < 0 || p_nX >= GRID_WIDTH || p_nY < 0 || p_nY >= GRID_HEIGHT) return 0;
    return p_arMap[p_nX][p_nY];
}

// A slide along one axis. Lines are columns when p_bVertical (tiles move in y) and rows
// otherwise; p_nSide is +1 when tiles move toward growing coordinates (up, right) and -1
// toward shrinking ones (down, left). Along the line, q = coordinate * side, so that the far
// side of a removed cell is always q smaller than its q.
SlidePlan PlanLineSlide(const Grid& p_arMap, const std::vector<IntVector2>& p_arCells, IntVector2 p_v2First,
                        IntVector2 p_v2Second, bool p_bVertical, int p_nSide) {
    PlanBuilder oBuilder(p_arCells);
    auto oLine = [&](IntVector2 p_v2Cell) { return p_bVertical ? p_v2Cell.X : p_v2Cell.Y; };
    auto oAlong = [&](IntVector2 p_v2Cell) { return (p_bVertical ? p_v2Cell.Y : p_v2Cell.X) * p_nSide; };
    auto oMove = [&](size_t p_nIndex, int p_nSteps) {
        const int nDelta = p_nSteps * p_nSide;
        oBuilder.Move(p_nIndex, p_bVertical ? 0 : nDelta, p_bVertical ? nDelta : 0);
    };

    if (oLine(p_v2First) != oLine(p_v2Second)) {
        // Each removed tile in its own line: the tiles beyond it close the gap by one.
        for (size_t i = 0; i < oBuilder.Count(); ++i) {
            for (IntVector2 v2Removed : {p_v2First, p_v2Second}) {
                const IntVector2 v2Cell = oBuilder.Cell(i);
                if (oLine(v2Cell) == oLine(v2Removed) && oAlong(v2Cell) < oAlong(v2Removed)) oMove(i, 1);
            }
        }
        return oBuilder.Result();
    }

    const int nLine = oLine(p_v2First);
    const int nLow = std::min(oAlong(p_v2First), oAlong(p_v2Second));
    const int nHigh = std::max(oAlong(p_v2First), oAlong(p_v2Second));
    if (nLow == nHigh) return oBuilder.Result();
    // The cell just beyond both removed cells: empty means no tile lies beyond them.
    const int nBeyond = (nLow - 1) * p_nSide;
    const bool bTilesBeyond =
        p_bVertical ? CellValue(p_arMap, nLine, nBeyond) != 0 : CellValue(p_arMap, nBeyond, nLine) != 0;
    if (nHigh - nLow == 1 && !bTilesBeyond) return oBuilder.Result();
    for (size_t i = 0; i < oBuilder.Count(); ++i) {
        const IntVector2 v2Cell = oBuilder.Cell(i);
        if (oLine(v2Cell) != nLine) continue;
        const int nAlong = oAlong(v2Cell);
        if (nAlong > nLow && nAlong < nHigh) {
            oMove(i, 1);
        } else if (nAlong < nLow && bTilesBeyond) {
            oMove(i, 2);
        }
    }
    return oBuilder.Result();
}

}  // namespace

SlidePlan PlanSlideUp(const Grid& p_arMap, const std::vector<IntVector2>& p_arCells, IntVector2 p_v2First,
                      IntVector2 p_v2Second) {
    return PlanLineSlide(p_arMap, p_arCells, p_v2First, p_v2Second, true, +1);
}

SlidePlan PlanSlideDown(const Grid& p_arMap, const std::vector<IntVector2>& p_arCells, IntVector2 p_v2First,
                        IntVector2 p_v2Second) {
    return PlanLineSlide(p_arMap, p_arCells, p_v2First, p_v2Second, true, -1);
}

SlidePlan PlanSlideRight(const Grid& p_arMap, const std::vector<IntVector2>& p_arCells, IntVector2 p_v2First,
                         IntVector2 p_v2Second) {
    return PlanLineSlide(p_arMap, p_arCells, p_v2First, p_v2Second, false, +1);
}

SlidePlan PlanSlideLeft(const Grid& p_arMap, const std::vector<IntVector2>& p_arCells, IntVector2 p_v2First,
                        IntVector2 p_v2Second) {
    return PlanLineSlide(p_arMap, p_arCells, p_v2First, p_v2Second, false, -1);
}

SlidePlan PlanSlideRightAndLeft(const Grid& p_arMap, const std::vector<IntVector2>& p_arCells,
                                IntVector2 p_v2First, IntVector2 p_v2Second) {
    PlanBuilder oBuilder(p_arCells);
    auto oIsLeft = [](int p_nX) { return p_nX <= HALF_WIDTH; };

    if (p_v2First.Y != p_v2Second.Y) {
        for (IntVector2 v2Removed : {p_v2First, p_v2Second}) {
            if (oIsLeft(v2Removed.X)) {
                // Left half: the tiles right of it, up to the middle, move left one.
                if (v2Removed.X == HALF_WIDTH || CellValue(p_arMap, v2Removed.X + 1, v2Removed.Y) == 0)
                    continue;
                for (size_t i = 0; i < oBuilder.Count(); ++i) {
                    const IntVector2 v2Cell = oBuilder.Cell(i);
                    if (v2Cell.Y == v2Removed.Y && v2Cell.X > v2Removed.X && v2Cell.X <= HALF_WIDTH) {
                        oBuilder.Move(i, -1, 0);
                    }
                }
            } else {
                // Right half: the tiles left of it, down to the middle, move right one.
                if (v2Removed.X == HALF_WIDTH + 1 || CellValue(p_arMap, v2Removed.X - 1, v2Removed.Y) == 0) {
                    continue;
                }
                for (size_t i = 0; i < oBuilder.Count(); ++i) {
                    const IntVector2 v2Cell = oBuilder.Cell(i);
                    if (v2Cell.Y == v2Removed.Y && v2Cell.X > HALF_WIDTH && v2Cell.X < v2Removed.X) {
                        oBuilder.Move(i, +1, 0);
                    }
                }
            }
        }
        return oBuilder.Result();
    }

    const int nRow = p_v2First.Y;
    const int nLow = std::min(p_v2First.X, p_v2Second.X);
    const int nHigh = std::max(p_v2First.X, p_v2Second.X);
    for (size_t i = 0; i < oBuilder.Count(); ++i) {
        const IntVector2 v2Cell = oBuilder.Cell(i);
        if (v2Cell.Y != nRow) continue;
        const int nX = v2Cell.X;
        if (!oIsLeft(nLow)) {
            // Both in the right half.
            if (nX > nLow && nX < nHigh) {
                oBuilder.Move(i, +1, 0);
            } else if (nX > HALF_WIDTH && nX < nLow) {
                oBuilder.Move(i, +2, 0);
            }
        } else if (oIsLeft(nHigh)) {
            // Both in the left half.
            if (nX > nLow && nX < nHigh) {
                oBuilder.Move(i, -1, 0);
            } else if (nX > nHigh && nX <= HALF_WIDTH) {
                oBuilder.Move(i, -2, 0);
            }
        } else {
            // One in each half: each half closes its own gap.
            if (nX > nLow && nX <= HALF_WIDTH) {
                oBuilder.Move(i, -1, 0);
            } else if (nX > HALF_WIDTH && nX < nHigh) {
                oBuilder.Move(i, +1, 0);
            }
        }
    }
    return oBuilder.Result();
}

SlidePlan PlanSlide(const Grid& p_arMap, int p_nMoveType, const std::vector<IntVector2>& p_arCells,
                    IntVector2 p_v2First, IntVector2 p_v2Second) {
    switch (p_nMoveType) {
        case MOVE_TOP:
            return PlanSlideUp(p_arMap, p_arCells, p_v2First, p_v2Second);
        case MOVE_DOWN:
            return PlanSlideDown(p_arMap, p_arCells, p_v2First, p_v2Second);
        case MOVE_RIGHT:
            return PlanSlideRight(p_arMap, p_arCells, p_v2First, p_v2Second);
        case MOVE_LEFT:
            return PlanSlideLeft(p_arMap, p_arCells, p_v2First, p_v2Second);
        case MOVE_RIGHT_AND_LEFT:
            return PlanSlideRightAndLeft(p_arMap, p_arCells, p_v2First, p_v2Second);
        default:
            return {};
    }
}

SlidePlan PlanSlideFromCompaction(int p_nMoveType, const std::vector<IntVector2>& p_arCells,
                                  IntVector2 p_v2First, IntVector2 p_v2Second) {
    // A grid of tile numbers (list position + 1) without the removed pair: compaction keeps
    // the order of the values along each line, so it carries every tile to its new cell.
    Grid arTiles{};
    for (size_t i = 0; i < p_arCells.size(); ++i) {
        const IntVector2 v2Cell = p_arCells[i];
        if (v2Cell == p_v2First || v2Cell == p_v2Second) continue;
        if (v2Cell.X < 1 || v2Cell.X > FIELD_WIDTH || v2Cell.Y < 1 || v2Cell.Y > FIELD_HEIGHT) continue;
        if (arTiles[v2Cell.X][v2Cell.Y] != 0) continue;  // two tiles on one cell: the first one counts
        arTiles[v2Cell.X][v2Cell.Y] = static_cast<int32_t>(i + 1);
    }
    UpdateMatrixColumnAfterEat(arTiles, p_nMoveType, p_v2First, p_v2Second);

    std::vector<IntVector2> arTo(p_arCells);
    for (int x = 0; x < GRID_WIDTH; ++x) {
        for (int y = 0; y < GRID_HEIGHT; ++y) {
            if (arTiles[x][y] != 0) arTo[static_cast<size_t>(arTiles[x][y] - 1)] = {x, y};
        }
    }
    SlidePlan arPlan;
    for (size_t i = 0; i < p_arCells.size(); ++i) {
        if (!(arTo[i] == p_arCells[i])) arPlan.push_back({i, arTo[i]});
    }
    return arPlan;
}

bool StepToward(float& p_fX, float& p_fY, float p_fTargetX, float p_fTargetY, float p_fMaxDistance) {
    const double fDx = static_cast<double>(p_fTargetX) - p_fX;
    const double fDy = static_cast<double>(p_fTargetY) - p_fY;
    const double fDistance = std::sqrt(fDx * fDx + fDy * fDy);
    if (fDistance <= static_cast<double>(p_fMaxDistance) || fDistance == 0.0) {
        p_fX = p_fTargetX;
        p_fY = p_fTargetY;
        return true;
    }
    if (!(p_fMaxDistance > 0.0f)) return false;
    const double fScale = static_cast<double>(p_fMaxDistance) / fDistance;
    p_fX = static_cast<float>(p_fX + fDx * fScale);
    p_fY = static_cast<float>(p_fY + fDy * fScale);
    return p_fX == p_fTargetX && p_fY == p_fTargetY;
}

}  // namespace tt

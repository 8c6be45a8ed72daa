#pragma once
// Independent descriptions of the starting layouts and checks on them, for the level tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <sstream>

#include "board/Grid.h"

namespace layout_checks {

// A rectangle of interior cells x1..x2, y1..y2 (inclusive) set to filled or empty.
struct CellRect {
    int32_t nX1;
    int32_t nX2;
    int32_t nY1;
    int32_t nY2;
    bool bFilled;
};

inline CellRect Fill(int32_t p_nX1, int32_t p_nX2, int32_t p_nY1, int32_t p_nY2) {
    return {p_nX1, p_nX2, p_nY1, p_nY2, true};
}
inline CellRect Clear(int32_t p_nX1, int32_t p_nX2, int32_t p_nY1, int32_t p_nY2) {
    return {p_nX1, p_nX2, p_nY1, p_nY2, false};
}

// Paints the rectangles in order onto an empty grid.
inline tt::Grid Draw(std::initializer_list<CellRect> p_arSteps) {
    tt::Grid arGrid{};
    for (const CellRect& oStep : p_arSteps) {
        for (int32_t x = oStep.nX1; x <= oStep.nX2; ++x) {
            for (int32_t y = oStep.nY1; y <= oStep.nY2; ++y) {
                arGrid[x][y] = oStep.bFilled ? 1 : 0;
            }
        }
    }
    return arGrid;
}

inline int32_t CountFilled(const tt::Grid& p_arGrid) {
    int32_t nCount = 0;
    for (int32_t x = 0; x < tt::GRID_WIDTH; ++x) {
        for (int32_t y = 0; y < tt::GRID_HEIGHT; ++y) {
            if (p_arGrid[x][y] != 0) {
                ++nCount;
            }
        }
    }
    return nCount;
}

// Cell for cell equality, naming the first differing cells on failure.
inline ::testing::AssertionResult SameLayout(const tt::Grid& p_arActual, const tt::Grid& p_arExpected) {
    std::ostringstream oDiff;
    int32_t nDiffs = 0;
    for (int32_t x = 0; x < tt::GRID_WIDTH; ++x) {
        for (int32_t y = 0; y < tt::GRID_HEIGHT; ++y) {
            if (p_arActual[x][y] != p_arExpected[x][y]) {
                if (nDiffs < 8) {
                    oDiff << " [" << x << "," << y << "] is " << p_arActual[x][y] << " not "
                          << p_arExpected[x][y] << ";";
                }
                ++nDiffs;
            }
        }
    }
    if (nDiffs == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << nDiffs << " cells differ:" << oDiff.str();
}

inline ::testing::AssertionResult BorderIsEmpty(const tt::Grid& p_arGrid) {
    for (int32_t x = 0; x < tt::GRID_WIDTH; ++x) {
        for (int32_t y = 0; y < tt::GRID_HEIGHT; ++y) {
            const bool bBorder = x == 0 || x == tt::GRID_WIDTH - 1 || y == 0 || y == tt::GRID_HEIGHT - 1;
            if (bBorder && p_arGrid[x][y] != 0) {
                return ::testing::AssertionFailure() << "border cell [" << x << "," << y << "] is set";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// True when the filled cells x = p_nFrom .. p_nTo of row y form one run that touches p_nSide
// (p_nFrom or p_nTo); an empty segment counts as packed.
inline bool RowSegmentPacked(const tt::Grid& p_arGrid, int32_t y, int32_t p_nFrom, int32_t p_nTo,
                             int32_t p_nSide) {
    const int32_t nStep = p_nSide == p_nFrom ? 1 : -1;
    bool bGap = false;
    for (int32_t x = p_nSide; x >= p_nFrom && x <= p_nTo; x += nStep) {
        if (p_arGrid[x][y] == 0) {
            bGap = true;
        } else if (bGap) {
            return false;
        }
    }
    return true;
}

inline bool ColumnPacked(const tt::Grid& p_arGrid, int32_t x, int32_t p_nSide) {
    const int32_t nStep = p_nSide == 1 ? 1 : -1;
    bool bGap = false;
    for (int32_t y = p_nSide; y >= 1 && y <= tt::FIELD_HEIGHT; y += nStep) {
        if (p_arGrid[x][y] == 0) {
            bGap = true;
        } else if (bGap) {
            return false;
        }
    }
    return true;
}

// Whether a board with this move type has every line along the move direction packed
// against its side: columns toward the top (2) or bottom (3), rows toward the left (4) or
// right (5), half-rows x = 1..6 toward the left and x = 7..12 toward the right (6).
// Move type 1 places no condition.
inline ::testing::AssertionResult PackedFor(const tt::Grid& p_arGrid, int32_t p_nMoveType) {
    const int32_t nW = tt::FIELD_WIDTH;
    const int32_t nH = tt::FIELD_HEIGHT;
    const int32_t nHalf = nW / 2;
    for (int32_t x = 1; x <= nW; ++x) {
        if ((p_nMoveType == 2 && !ColumnPacked(p_arGrid, x, nH)) ||
            (p_nMoveType == 3 && !ColumnPacked(p_arGrid, x, 1))) {
            return ::testing::AssertionFailure() << "column " << x << " is not packed";
        }
    }
    for (int32_t y = 1; y <= nH; ++y) {
        bool bPacked = true;
        if (p_nMoveType == 4) {
            bPacked = RowSegmentPacked(p_arGrid, y, 1, nW, 1);
        } else if (p_nMoveType == 5) {
            bPacked = RowSegmentPacked(p_arGrid, y, 1, nW, nW);
        } else if (p_nMoveType == 6) {
            bPacked = RowSegmentPacked(p_arGrid, y, 1, nHalf, 1) &&
                      RowSegmentPacked(p_arGrid, y, nHalf + 1, nW, nW);
        }
        if (!bPacked) {
            return ::testing::AssertionFailure() << "row " << y << " is not packed";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace layout_checks

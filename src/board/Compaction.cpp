/*
 * Closes the gaps that a removed pair leaves in the grid. Each rebuild copies the non-zero values
 * of one line or half-line into a list and then writes the cells back from it, so values keep
 * their order and none is overwritten before it was read. UpdateMatrixColumnAfterEat picks the
 * rebuild from the move type and the two removed cells; those cells must already be 0, since a
 * value still standing there would be collected and moved like any other.
 */
#include "board/Compaction.h"

#include <algorithm>
#include <vector>

namespace tt {

namespace {

bool ValidColumn(int p_nX) { return p_nX >= 0 && p_nX < GRID_WIDTH; }
bool ValidRow(int p_nY) { return p_nY >= 0 && p_nY < GRID_HEIGHT; }

// The non-zero values of column x for y = 1 .. 8, bottom to top.
std::vector<int32_t> CollectColumn(const Grid& p_arMap, int p_nX) {
    std::vector<int32_t> arValues;
    // Row 8, the top border, is read as well, because both column rebuilds write that row too.
    for (int y = 1; y <= FIELD_HEIGHT + 1; ++y) {
        if (p_arMap[p_nX][y] != 0) arValues.push_back(p_arMap[p_nX][y]);
    }
    return arValues;
}

// The non-zero values of row y for x = start .. end - 1, left to right.
std::vector<int32_t> CollectRow(const Grid& p_arMap, int p_nY, int p_nStart, int p_nEnd) {
    std::vector<int32_t> arValues;
    for (int x = p_nStart; x < p_nEnd; ++x) {
        if (p_arMap[x][p_nY] != 0) arValues.push_back(p_arMap[x][p_nY]);
    }
    return arValues;
}

}  // namespace

void ReorganizeColumnUp(Grid& p_arMap, int p_nX) {
    if (!ValidColumn(p_nX)) return;
    const std::vector<int32_t> arValues = CollectColumn(p_arMap, p_nX);
    // The values fill the column from the top playable row down; a value that stood in the
    // top border (never the case on a sound board) is kept rather than lost.
    const int nCount = static_cast<int>(arValues.size());
    const int nTopRow = nCount > FIELD_HEIGHT ? FIELD_HEIGHT + 1 : FIELD_HEIGHT;
    // Three values give a first row of 7 - 3 + 1 = 5 and fill rows 5 to 7. Without values the
    // first row is 8, above the top row 7, so the list is never indexed and the column is cleared.
    const int nFirstRow = nTopRow - nCount + 1;
    for (int y = 1; y <= FIELD_HEIGHT + 1; ++y) {
        p_arMap[p_nX][y] = (y >= nFirstRow && y <= nTopRow) ? arValues[y - nFirstRow] : 0;
    }
}

void ReorganizeColumnDown(Grid& p_arMap, int p_nX) {
    if (!ValidColumn(p_nX)) return;
    const std::vector<int32_t> arValues = CollectColumn(p_arMap, p_nX);
    const int nCount = static_cast<int>(arValues.size());
    for (int y = 1; y <= FIELD_HEIGHT + 1; ++y) {
        p_arMap[p_nX][y] = y <= nCount ? arValues[y - 1] : 0;
    }
}

void ReorganizeMatrixRight(Grid& p_arMap, int p_nY, int p_nStart, int p_nEnd, int p_nSize) {
    if (!ValidRow(p_nY)) return;
    const int nStart = std::clamp(p_nStart, 0, GRID_WIDTH);
    // Using nStart as the lower bound turns an end before the start into an empty segment, for
    // which nothing is written.
    const int nEnd = std::clamp(p_nEnd, nStart, GRID_WIDTH);
    const std::vector<int32_t> arValues = CollectRow(p_arMap, p_nY, nStart, nEnd);
    const int nCount = static_cast<int>(arValues.size());
    // zeros, the values, one zero; shorter than the segment only if it held no empty cell.
    std::vector<int32_t> arSequence(std::max(0, p_nSize - nCount - 1), 0);
    // For cells 7 to 13 with size 7 and two values there are 7 - 2 - 1 = 4 zeros, so the values
    // land on x = 11 and 12 and the closing zero on 13.
    arSequence.insert(arSequence.end(), arValues.begin(), arValues.end());
    arSequence.push_back(0);
    for (int x = nStart; x < nEnd; ++x) {
        const size_t nIndex = static_cast<size_t>(x - nStart);
        p_arMap[x][p_nY] = nIndex < arSequence.size() ? arSequence[nIndex] : 0;
    }
}

void ReorganizeMatrixLeft(Grid& p_arMap, int p_nY, int p_nStart, int p_nEnd, int p_nSize) {
    if (!ValidRow(p_nY)) return;
    const int nStart = std::clamp(p_nStart, 0, GRID_WIDTH);
    const int nEnd = std::clamp(p_nEnd, nStart, GRID_WIDTH);
    const std::vector<int32_t> arValues = CollectRow(p_arMap, p_nY, nStart, nEnd);
    const int nCount = static_cast<int>(arValues.size());
    // one zero, the values, zeros (the leading zero only when the segment had an empty cell).
    std::vector<int32_t> arSequence(nCount < p_nSize ? 1 : 0, 0);
    arSequence.insert(arSequence.end(), arValues.begin(), arValues.end());
    // The padding brings the sequence to p_nSize: two values in size 7 give 1 + 2 + 4 cells. In a
    // full segment nothing is added and the values start at nStart itself.
    arSequence.resize(arSequence.size() + std::max(0, p_nSize - nCount - 1), 0);
    // Element i of the sequence goes to cell start + i (every caller passes start = 0).
    for (int x = nStart; x < nEnd; ++x) {
        const size_t nIndex = static_cast<size_t>(x - nStart);
        p_arMap[x][p_nY] = nIndex < arSequence.size() ? arSequence[nIndex] : 0;
    }
}

namespace {

void RebuildLeftHalf(Grid& p_arMap, int p_nY) {
    ReorganizeMatrixLeft(p_arMap, p_nY, 0, HALF_WIDTH + 1, HALF_WIDTH + 1);
}

void RebuildRightHalf(Grid& p_arMap, int p_nY) {
    // The left border and columns 1 to 6 make seven cells, and so do columns 7 to 12 with the
    // right border, hence the same size for both halves.
    ReorganizeMatrixRight(p_arMap, p_nY, HALF_WIDTH + 1, GRID_WIDTH, HALF_WIDTH + 1);
}

void RebuildHalfOf(Grid& p_arMap, IntVector2 p_v2Cell) {
    if (p_v2Cell.X <= HALF_WIDTH) {
        RebuildLeftHalf(p_arMap, p_v2Cell.Y);
    } else {
        RebuildRightHalf(p_arMap, p_v2Cell.Y);
    }
}

}  // namespace

void ReorganizeMatrixRightAndLeft(Grid& p_arMap, IntVector2 p_v2First, IntVector2 p_v2Second) {
    if (p_v2First.Y != p_v2Second.Y) {
        RebuildHalfOf(p_arMap, p_v2First);
        RebuildHalfOf(p_arMap, p_v2Second);
        return;
    }
    const bool bFirstLeft = p_v2First.X <= HALF_WIDTH;
    const bool bSecondLeft = p_v2Second.X <= HALF_WIDTH;
    if (bFirstLeft && bSecondLeft) {
        RebuildLeftHalf(p_arMap, p_v2First.Y);
    } else if (!bFirstLeft && !bSecondLeft) {
        RebuildRightHalf(p_arMap, p_v2First.Y);
    } else {
        // One cell in each half: the ranges 0 to 6 and 7 to 13 do not overlap, so no value crosses
        // the middle.
        RebuildLeftHalf(p_arMap, p_v2First.Y);
        RebuildRightHalf(p_arMap, p_v2First.Y);
    }
}

void UpdateMatrixColumnAfterEat(Grid& p_arMap, int p_nMoveType, IntVector2 p_v2First, IntVector2 p_v2Second) {
    switch (p_nMoveType) {
        case MOVE_TOP:
            ReorganizeColumnUp(p_arMap, p_v2First.X);
            // A shared column was already packed by the first call, so a second one would change
            // nothing.
            if (p_v2Second.X != p_v2First.X) ReorganizeColumnUp(p_arMap, p_v2Second.X);
            break;
        case MOVE_DOWN:
            ReorganizeColumnDown(p_arMap, p_v2First.X);
            if (p_v2Second.X != p_v2First.X) ReorganizeColumnDown(p_arMap, p_v2Second.X);
            break;
        case MOVE_RIGHT:
            ReorganizeMatrixRight(p_arMap, p_v2First.Y, 0, GRID_WIDTH, GRID_WIDTH);
            if (p_v2Second.Y != p_v2First.Y)
                ReorganizeMatrixRight(p_arMap, p_v2Second.Y, 0, GRID_WIDTH, GRID_WIDTH);
            break;
        case MOVE_LEFT:
            ReorganizeMatrixLeft(p_arMap, p_v2First.Y, 0, GRID_WIDTH, GRID_WIDTH);
            if (p_v2Second.Y != p_v2First.Y)
                ReorganizeMatrixLeft(p_arMap, p_v2Second.Y, 0, GRID_WIDTH, GRID_WIDTH);
            break;
        case MOVE_RIGHT_AND_LEFT:
            ReorganizeMatrixRightAndLeft(p_arMap, p_v2First, p_v2Second);
            break;
        default:
            break;
    }
}

}  // namespace tt

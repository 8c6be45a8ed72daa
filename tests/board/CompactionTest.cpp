/*
 * Table-driven checks of how a grid closes up after two tiles are taken away. The first test
 * clears the two cells itself, predicts the result by overwriting the affected lines in a copy,
 * then lets UpdateMatrixColumnAfterEat work on the real grid and compares the two as a whole. The
 * second test calls the line-rebuilding functions directly with a line number and, for rows,
 * segment bounds. Cell values record where a tile started, so a wrong order shows up as well as a
 * wrong position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardTestUtil.h"
#include "board/Compaction.h"

namespace tt::test {
namespace {

// Row y of a grid with old value 100 + x on every playable cell.
Grid FullRow(int p_nY) {
    // Value initialisation zeroes the border and the other rows, so the row under test is the sole
    // content.
    Grid arMap{};
    for (int x = 1; x <= FIELD_WIDTH; ++x)
        arMap[x][p_nY] = 100 + x;
    return arMap;
}

// Works on its own copy of the grid, so calls can be nested and a shared fixture stays as it was.
// The list runs from the bottom up: {0, 0, 0, 0, 1, 2, 4} puts 4 on y = 7. It must hold at least
// FIELD_HEIGHT values, because the index is not checked.
Grid WithColumn(Grid p_arMap, int p_nX, const std::vector<int32_t>& p_arValues) {
    for (int y = 1; y <= FIELD_HEIGHT; ++y)
        p_arMap[p_nX][y] = p_arValues[static_cast<size_t>(y - 1)];
    return p_arMap;
}

// Row counterpart of WithColumn, with the list running from x = 1 to the right and at least
// FIELD_WIDTH values needed. The border cells at both ends are not written.
Grid WithRow(Grid p_arMap, int p_nY, const std::vector<int32_t>& p_arValues) {
    for (int x = 1; x <= FIELD_WIDTH; ++x)
        p_arMap[x][p_nY] = p_arValues[static_cast<size_t>(x - 1)];
    return p_arMap;
}

// A line of the expected grid: a column (x, values y = 1..7) or a row (y, values x = 1..12).
struct Line {
    bool column;
    int index;
    // A complete line, zeros included, since WithColumn and WithRow overwrite the whole playable
    // length.
    std::vector<int32_t> values;
};

struct CompactionCase {
    std::string name;
    int moveType;
    // Still contains both tiles that are to be removed; the test loop clears them.
    Grid before;
    // Either order is allowed: the row cases also name the tile with the larger x first.
    IntVector2 first, second;
    std::vector<Line> changed;  // every other line keeps its cells
};

TEST(UpdateMatrixColumnAfterEat, ClosesTheGapsOfTheRemovedTilesLines) {
    // A value such as 74 can be read back as x = 7, y = 4. In the case that removes (7, 7)
    // upwards, 76 is therefore expected on y = 7 and 71 on y = 2, with y = 1 left empty.
    const Grid arFull = DistinctFullGrid();
    // In the half-row cases the middle lies between x = 6 and x = 7. Removing x = 3 and x = 10
    // from 101..112 packs 101, 102, 104, 105, 106 on x = 1..5 and 107, 108, 109, 111, 112 on x =
    // 8..12, which leaves both middle cells empty.
    const std::vector<CompactionCase> arCases = {
        {"top: c of a, b, c, d on y = 4..7 removed with a tile of another column",
         MOVE_TOP,
         WithColumn(WithColumn(Grid{}, 8, {0, 0, 0, 0, 0, 0, 3}), 4, {0, 0, 0, 1, 2, 3, 4}),
         {4, 6},
         {8, 7},
         {{true, 4, {0, 0, 0, 0, 1, 2, 4}}, {true, 8, {0, 0, 0, 0, 0, 0, 0}}}},
        {"top: two columns of a full board",
         MOVE_TOP,
         arFull,
         {2, 3},
         {7, 7},
         {{true, 2, {0, 21, 22, 24, 25, 26, 27}}, {true, 7, {0, 71, 72, 73, 74, 75, 76}}}},
        {"top: one column, touching cells",
         MOVE_TOP,
         arFull,
         {4, 7},
         {4, 6},
         {{true, 4, {0, 0, 41, 42, 43, 44, 45}}}},
        {"down: one column, compacted once, order kept from the bottom",
         MOVE_DOWN,
         WithColumn(Grid{}, 5, {1, 2, 3, 4, 5, 6, 0}),
         {5, 2},
         {5, 5},
         {{true, 5, {1, 3, 4, 6, 0, 0, 0}}}},
        {"down: two columns of a full board",
         MOVE_DOWN,
         arFull,
         {3, 4},
         {9, 2},
         {{true, 3, {31, 32, 33, 35, 36, 37, 0}}, {true, 9, {91, 93, 94, 95, 96, 97, 0}}}},
        {"right: full row without x = 3 and x = 9",
         MOVE_RIGHT,
         FullRow(4),
         {3, 4},
         {9, 4},
         {{false, 4, {0, 0, 101, 102, 104, 105, 106, 107, 108, 110, 111, 112}}}},
        {"right: two rows of a full board",
         MOVE_RIGHT,
         arFull,
         {12, 1},
         {1, 7},
         {{false, 1, {0, 11, 21, 31, 41, 51, 61, 71, 81, 91, 101, 111}},
          {false, 7, {0, 27, 37, 47, 57, 67, 77, 87, 97, 107, 117, 127}}}},
        {"left: full row without x = 3 and x = 9",
         MOVE_LEFT,
         FullRow(2),
         {9, 2},
         {3, 2},
         {{false, 2, {101, 102, 104, 105, 106, 107, 108, 110, 111, 112, 0, 0}}}},
        {"left: two rows of a full board",
         MOVE_LEFT,
         arFull,
         {1, 3},
         {6, 5},
         {{false, 3, {23, 33, 43, 53, 63, 73, 83, 93, 103, 113, 123, 0}},
          {false, 5, {15, 25, 35, 45, 55, 75, 85, 95, 105, 115, 125, 0}}}},
        {"right-and-left: full row without x = 3 and x = 10",
         MOVE_RIGHT_AND_LEFT,
         FullRow(5),
         {3, 5},
         {10, 5},
         {{false, 5, {101, 102, 104, 105, 106, 0, 0, 107, 108, 109, 111, 112}}}},
        {"right-and-left: x = 6 and x = 7, nothing crosses the middle",
         MOVE_RIGHT_AND_LEFT,
         FullRow(5),
         {7, 5},
         {6, 5},
         {{false, 5, {101, 102, 103, 104, 105, 0, 0, 108, 109, 110, 111, 112}}}},
        {"right-and-left: both in the left half",
         MOVE_RIGHT_AND_LEFT,
         FullRow(1),
         {2, 1},
         {5, 1},
         {{false, 1, {101, 103, 104, 106, 0, 0, 107, 108, 109, 110, 111, 112}}}},
        {"right-and-left: both in the right half",
         MOVE_RIGHT_AND_LEFT,
         FullRow(7),
         {12, 7},
         {8, 7},
         {{false, 7, {101, 102, 103, 104, 105, 106, 0, 0, 107, 109, 110, 111}}}},
        {"right-and-left: two rows, each in its own half",
         MOVE_RIGHT_AND_LEFT,
         arFull,
         {3, 2},
         {9, 5},
         {{false, 2, {12, 22, 42, 52, 62, 0, 72, 82, 92, 102, 112, 122}},
          {false, 5, {15, 25, 35, 45, 55, 65, 0, 75, 85, 105, 115, 125}}}},
        {"right-and-left: a half-row with a gap is packed",
         MOVE_RIGHT_AND_LEFT,
         WithRow(Grid{}, 3, {1, 0, 2, 3, 0, 4, 5, 0, 6, 0, 7, 8}),
         {3, 3},
         {11, 3},
         {{false, 3, {1, 3, 4, 0, 0, 0, 0, 0, 0, 5, 6, 8}}}},
        {"normal: holes stay", MOVE_NORMAL, arFull, {4, 3}, {4, 5}, {{true, 4, {41, 42, 0, 44, 0, 46, 47}}}},
        {"unknown move type: holes stay",
         7,
         arFull,
         {4, 3},
         {9, 5},
         {{true, 4, {41, 42, 0, 44, 45, 46, 47}}, {true, 9, {91, 92, 93, 94, 0, 96, 97}}}},
    };
    for (const CompactionCase& oCase : arCases) {
        Grid arMap = oCase.before;
        // The function under test expects the cells to be empty already, the same order of steps
        // as in RemovePair.
        arMap[oCase.first.X][oCase.first.Y] = 0;
        arMap[oCase.second.X][oCase.second.Y] = 0;
        // Copied after the clearing, so a line not named in the case must come out unchanged apart
        // from its holes.
        Grid arExpected = arMap;
        for (const Line& oLine : oCase.changed) {
            arExpected = oLine.column ? WithColumn(arExpected, oLine.index, oLine.values)
                                      : WithRow(arExpected, oLine.index, oLine.values);
        }
        // Taken after the removal, since compaction may move tiles but must neither lose nor
        // duplicate one.
        const int nCount = CountOccupied(arMap);
        UpdateMatrixColumnAfterEat(arMap, oCase.moveType, oCase.first, oCase.second);
        // Compares border cells too, and a failure does not stop the remaining cases.
        EXPECT_EQ(arMap, arExpected) << oCase.name;
        EXPECT_TRUE(BorderEmpty(arMap)) << oCase.name;
        EXPECT_EQ(CountOccupied(arMap), nCount) << oCase.name;
    }
}

// The half-row cases show the segment limits: with bounds 7 and 14, the cells x = 1..6 keep 1, 0,
// 2, 0, 3, 0 while 4, 5, 6 are packed on x = 10..12.
TEST(Reorganize, LinesAreRebuiltWithinTheirSegmentOnly) {
    struct Case {
        std::string name;
        // A plain function pointer, which works because the lambdas capture nothing; the line
        // number and bounds are written inside each of them.
        void (*apply)(Grid&);
        Grid before;
        Grid expected;
    };
    const Grid arRow = WithRow(Grid{}, 4, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0});
    // Uneven gaps, including two empty cells in a row, so that moving tiles by one fixed step
    // would not give the expected column.
    const Grid arColumn = WithColumn(Grid{}, 6, {0, 1, 0, 2, 0, 0, 3});
    const std::vector<Case> arCases = {
        {"column up", [](Grid& g) { ReorganizeColumnUp(g, 6); }, arColumn,
         WithColumn(Grid{}, 6, {0, 0, 0, 0, 1, 2, 3})},
        {"column down", [](Grid& g) { ReorganizeColumnDown(g, 6); }, arColumn,
         WithColumn(Grid{}, 6, {1, 2, 3, 0, 0, 0, 0})},
        {"whole row right", [](Grid& g) { ReorganizeMatrixRight(g, 4, 0, 14, 14); }, arRow,
         WithRow(Grid{}, 4, {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6})},
        {"whole row left", [](Grid& g) { ReorganizeMatrixLeft(g, 4, 0, 14, 14); }, arRow,
         WithRow(Grid{}, 4, {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0})},
        {"right half-row to the right", [](Grid& g) { ReorganizeMatrixRight(g, 4, 7, 14, 7); }, arRow,
         WithRow(Grid{}, 4, {1, 0, 2, 0, 3, 0, 0, 0, 0, 4, 5, 6})},
        {"left half-row to the left", [](Grid& g) { ReorganizeMatrixLeft(g, 4, 0, 7, 7); }, arRow,
         WithRow(Grid{}, 4, {1, 2, 3, 0, 0, 0, 4, 0, 5, 0, 6, 0})},
        {"other rows and columns untouched", [](Grid& g) { ReorganizeColumnUp(g, 5); }, arColumn, arColumn},
    };
    for (const Case& oCase : arCases) {
        // The functions change the grid in place, so a copy protects the case's own data.
        Grid arMap = oCase.before;
        oCase.apply(arMap);
        EXPECT_EQ(arMap, oCase.expected) << oCase.name;
    }
}

}  // namespace
}  // namespace tt::test

/*
 * Checks how the remaining tiles slide after a pair is removed, first with hand-written cases and
 * then with seeded random games. A board is held twice, as a grid of values and as a list of tiles
 * with their cells, and a slide plan refers to tiles by list position. Plans are therefore
 * computed from the cells as they stand before RemovePair changes the board, and both descriptions
 * are compared afterwards. PlanSlide and PlanSlideFromCompaction must give the same plan on boards
 * packed toward the side of the move. The last tests cover StepToward, which moves one tile across
 * the screen frame by frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "BoardTestUtil.h"
#include "board/Board.h"
#include "board/Compaction.h"
#include "board/Connect.h"
#include "board/Slide.h"

namespace tt::test {
namespace {

// A tile's move written by cells: from -> to.
struct CellMove {
    IntVector2 from, to;
    bool operator==(const CellMove&) const = default;
};

// Turns list positions into start cells, so that expected moves can be written as coordinates. The
// cells must be the list the plan was made from. Plan order is kept, so comparing the result also
// checks the order.
std::vector<CellMove> ByCells(const std::vector<IntVector2>& p_arCells, const SlidePlan& p_arPlan) {
    std::vector<CellMove> arMoves;
    for (const SlideMove& oMove : p_arPlan)
        arMoves.push_back({p_arCells[oMove.index], oMove.to});
    return arMoves;
}

// Moves of every tile of a line segment by the same step, in list order (column by column,
// bottom to top), for cells x = x0..x1 of row y or y = y0..y1 of column x.
std::vector<CellMove> RowMoves(int p_nY, int p_nFromX, int p_nToX, int p_nStep) {
    std::vector<CellMove> arMoves;
    // RowMoves(3, 6, 8, +1) gives (6, 3) to (7, 3), (7, 3) to (8, 3) and (8, 3) to (9, 3). A start
    // beyond the end gives no moves.
    for (int x = p_nFromX; x <= p_nToX; ++x)
        arMoves.push_back({{x, p_nY}, {x + p_nStep, p_nY}});
    return arMoves;
}
// ColumnMoves(4, 1, 5, +2) runs from (4, 1) to (4, 3) up to (4, 5) to (4, 7).
std::vector<CellMove> ColumnMoves(int p_nX, int p_nFromY, int p_nToY, int p_nStep) {
    std::vector<CellMove> arMoves;
    for (int y = p_nFromY; y <= p_nToY; ++y)
        arMoves.push_back({{p_nX, y}, {p_nX, y + p_nStep}});
    return arMoves;
}
std::vector<CellMove> Join(std::vector<CellMove> p_arFirst, const std::vector<CellMove>& p_arSecond) {
    // The first list was passed by value, so only this function's copy grows.
    p_arFirst.insert(p_arFirst.end(), p_arSecond.begin(), p_arSecond.end());
    // List order is column by column, then bottom to top.
    std::sort(p_arFirst.begin(), p_arFirst.end(), [](const CellMove& a, const CellMove& b) {
        // No two joined moves start on the same cell, so the order is fully determined even though
        // std::sort is not stable.
        return a.from.X != b.from.X ? a.from.X < b.from.X : a.from.Y < b.from.Y;
    });
    return p_arFirst;
}

// Cells x = x0..x1 of row y (or y = y0..y1 of column x) hold distinct tiles.
Grid RowRun(Grid p_arMap, int p_nY, int p_nFromX, int p_nToX) {
    // The value 10 * x + y is unique because y stays below 10, so a tile can be recognised after
    // it has moved. The grid is taken and returned by value, which lets calls be nested to fill
    // several rows.
    for (int x = p_nFromX; x <= p_nToX; ++x)
        p_arMap[x][p_nY] = 10 * x + p_nY;
    return p_arMap;
}
Grid ColumnRun(Grid p_arMap, int p_nX, int p_nFromY, int p_nToY) {
    for (int y = p_nFromY; y <= p_nToY; ++y)
        p_arMap[p_nX][y] = 10 * p_nX + y;
    return p_arMap;
}

struct SlideCase {
    std::string name;
    int moveType;
    Grid board;
    // The pair may be given in either order; the cases use both.
    IntVector2 first, second;
    // Expected moves in list order, leaving out tiles that stay where they are.
    std::vector<CellMove> moves;
};

TEST(PlanSlide, MovesTheTilesBeyondTheRemovedCells) {
    const Grid arFull = DistinctFullGrid();
    // A tile's step is the number of removed cells in its line between it and the side it slides
    // to. Removing (4, 6) and (4, 3) with MOVE_TOP leaves one gap above (4, 5), which moves up 1,
    // and two above (4, 2), which moves up 2. MOVE_RIGHT_AND_LEFT treats x = 1..6 and x = 7..12
    // separately: removing (11, 2) and (8, 2) moves x = 9 and 10 by 1 and x = 7 by 2, while the
    // left half stays.
    const std::vector<SlideCase> arCases = {
        {"normal: nothing moves", MOVE_NORMAL, arFull, {4, 3}, {4, 5}, {}},
        {"top: (4, 7) and (4, 6) of a full column: the five below move up 2",
         MOVE_TOP,
         arFull,
         {4, 7},
         {4, 6},
         ColumnMoves(4, 1, 5, +2)},
        {"top: (4, 3) and (4, 1) of a full column: only (4, 2) moves, up 1",
         MOVE_TOP,
         arFull,
         {4, 3},
         {4, 1},
         {{{4, 2}, {4, 3}}}},
        {"top: far gap of two, tiles between up 1 and below up 2",
         MOVE_TOP,
         arFull,
         {4, 6},
         {4, 3},
         Join(ColumnMoves(4, 4, 5, +1), ColumnMoves(4, 1, 2, +2))},
        {"top: touching cells at the bottom of a packed column: nothing moves",
         MOVE_TOP,
         ColumnRun(Grid{}, 4, 3, 7),
         {4, 3},
         {4, 4},
         {}},
        {"top: nothing below the lower cell: only the tiles between move",
         MOVE_TOP,
         ColumnRun(Grid{}, 4, 3, 7),
         {4, 3},
         {4, 6},
         ColumnMoves(4, 4, 5, +1)},
        {"top: two columns",
         MOVE_TOP,
         arFull,
         {2, 5},
         {8, 2},
         Join(ColumnMoves(2, 1, 4, +1), ColumnMoves(8, 1, 1, +1))},
        {"down: two columns, the tiles above each removed cell move down 1",
         MOVE_DOWN,
         arFull,
         {3, 4},
         {9, 2},
         Join(ColumnMoves(3, 5, 7, -1), ColumnMoves(9, 3, 7, -1))},
        {"down: touching cells of a full column",
         MOVE_DOWN,
         arFull,
         {6, 4},
         {6, 3},
         ColumnMoves(6, 5, 7, -2)},
        {"down: nothing above the upper cell",
         MOVE_DOWN,
         ColumnRun(Grid{}, 6, 1, 5),
         {6, 5},
         {6, 1},
         ColumnMoves(6, 2, 4, -1)},
        {"right: one row, tiles between right 1 and left of both right 2",
         MOVE_RIGHT,
         arFull,
         {9, 3},
         {5, 3},
         Join(RowMoves(3, 6, 8, +1), RowMoves(3, 1, 4, +2))},
        {"right: touching cells at the left end of a packed row: nothing moves",
         MOVE_RIGHT,
         RowRun(Grid{}, 2, 5, 12),
         {5, 2},
         {6, 2},
         {}},
        {"right: two rows",
         MOVE_RIGHT,
         arFull,
         {4, 1},
         {11, 7},
         Join(RowMoves(1, 1, 3, +1), RowMoves(7, 1, 10, +1))},
        {"left: two rows",
         MOVE_LEFT,
         arFull,
         {3, 2},
         {10, 6},
         Join(RowMoves(2, 4, 12, -1), RowMoves(6, 11, 12, -1))},
        {"left: nothing right of the right cell: only the tiles between move",
         MOVE_LEFT,
         RowRun(Grid{}, 4, 1, 8),
         {8, 4},
         {2, 4},
         RowMoves(4, 3, 7, -1)},
        {"left: touching cells of a full row", MOVE_LEFT, arFull, {6, 5}, {7, 5}, RowMoves(5, 8, 12, -2)},
        {"right-and-left: x = 6 and x = 7 of a full row: nothing moves",
         MOVE_RIGHT_AND_LEFT,
         arFull,
         {6, 4},
         {7, 4},
         {}},
        {"right-and-left: x = 1 and x = 12 of a full row",
         MOVE_RIGHT_AND_LEFT,
         arFull,
         {1, 4},
         {12, 4},
         Join(RowMoves(4, 2, 6, -1), RowMoves(4, 7, 11, +1))},
        {"right-and-left: both in the right half",
         MOVE_RIGHT_AND_LEFT,
         arFull,
         {11, 2},
         {8, 2},
         Join(RowMoves(2, 9, 10, +1), RowMoves(2, 7, 7, +2))},
        {"right-and-left: touching in the right half",
         MOVE_RIGHT_AND_LEFT,
         arFull,
         {10, 2},
         {9, 2},
         RowMoves(2, 7, 8, +2)},
        {"right-and-left: both in the left half",
         MOVE_RIGHT_AND_LEFT,
         arFull,
         {2, 6},
         {5, 6},
         Join(RowMoves(6, 3, 4, -1), RowMoves(6, 6, 6, -2))},
        {"right-and-left: two rows, each in its own half",
         MOVE_RIGHT_AND_LEFT,
         arFull,
         {3, 2},
         {9, 5},
         Join(RowMoves(2, 4, 6, -1), RowMoves(5, 7, 8, +1))},
        {"right-and-left: two rows, both innermost cells: nothing moves",
         MOVE_RIGHT_AND_LEFT,
         arFull,
         {6, 2},
         {7, 5},
         {}},
        {"right-and-left: two rows, nothing beyond either cell",
         MOVE_RIGHT_AND_LEFT,
         RowRun(RowRun(Grid{}, 2, 1, 3), 5, 10, 12),
         {3, 2},
         {10, 5},
         {}},
    };
    for (const SlideCase& oCase : arCases) {
        TestBoard oBoard = TestBoard::FromGrid(oCase.board);
        // A copy taken before the removal, since the indices in the plan refer to this list.
        const std::vector<IntVector2> arCells = oBoard.Cells();
        // The grid still holds both tiles of the pair when the plan is made.
        const SlidePlan arPlan = PlanSlide(oBoard.map, oCase.moveType, arCells, oCase.first, oCase.second);
        EXPECT_EQ(ByCells(arCells, arPlan), oCase.moves) << oCase.name;
        // Strictly rising indices also rule out a tile that is listed twice. Plans with fewer than
        // two moves skip the loop.
        for (size_t i = 1; i < arPlan.size(); ++i) {
            EXPECT_LT(arPlan[i - 1].index, arPlan[i].index) << oCase.name << ": plan not in list order";
        }
        // This second route gets no grid and works from the cell list alone, so it serves as an
        // independent check. Each board in the table is packed toward its side, where both routes
        // must agree.
        EXPECT_EQ(arPlan, PlanSlideFromCompaction(oCase.moveType, arCells, oCase.first, oCase.second))
            << oCase.name;

        // The whole removal leaves the grid and the tiles describing the same board.
        size_t nFirst = 0, nSecond = 0;
        // RemovePair wants list positions, so the two cells are looked up. Each case names
        // occupied cells, so the starting value 0 is never mistaken for a match.
        for (size_t i = 0; i < oBoard.tiles.size(); ++i) {
            if (oBoard.tiles[i].cell == oCase.first) nFirst = i;
            if (oBoard.tiles[i].cell == oCase.second) nSecond = i;
        }
        RemovePair(oBoard, nFirst, nSecond, oCase.moveType);
        EXPECT_EQ(Inconsistency(oBoard), "") << oCase.name;
    }
}

TEST(PlanSlide, TopRemovalAtTheBottomEndsWithTheColumnOnTheTop) {
    // (4, 3) and (4, 1) of a full column: the column ends on y = 3 .. 7 with its order kept.
    TestBoard oBoard = TestBoard::FromGrid(DistinctFullGrid());
    // The list runs column by column with 7 tiles each, so 3 * 7 + 2 = 23 is (4, 3) and 3 * 7 + 0
    // = 21 is (4, 1).
    RemovePair(oBoard, 3 * FIELD_HEIGHT + 2, 3 * FIELD_HEIGHT + 0, MOVE_TOP);
    // Only 42 had a gap above it and rises from y = 2 to y = 3. Tiles 44 to 47 already rest
    // against the top.
    EXPECT_EQ(Column(oBoard.map, 4), (std::vector<int32_t>{0, 0, 42, 44, 45, 46, 47}));
    EXPECT_EQ(Inconsistency(oBoard), "");
}

TEST(PlanSlide, NormalKeepsHolesAndMovesNoTile) {
    TestBoard oBoard = TestBoard::FromGrid(DistinctFullGrid());
    const std::vector<IntVector2> arBefore = oBoard.Cells();
    // In the full list, position 10 is (2, 4) and position 40 is (6, 6).
    const SlidePlan arPlan = RemovePair(oBoard, 10, 40, MOVE_NORMAL);
    EXPECT_TRUE(arPlan.empty());
    // 84 tiles less the removed pair.
    EXPECT_EQ(CountOccupied(oBoard.map), 82);
    EXPECT_EQ(oBoard.map[arBefore[10].X][arBefore[10].Y], 0);
    EXPECT_EQ(oBoard.map[arBefore[40].X][arBefore[40].Y], 0);
    EXPECT_EQ(Inconsistency(oBoard), "");
}

// ---- Random games: every removal keeps the grid and the tiles in step. ----

// A random layout whose lines are packed against the side of the move type, with an even
// number of cells.
Grid RandomPackedLayout(int p_nMoveType, IRandom& p_oRandom) {
    // Draws a whole new layout until the count is even. Evenness matters because the games remove
    // two tiles at a time and must end with an empty board.
    while (true) {
        Grid arLayout{};
        int nCount = 0;
        // No cell is set twice within a layout, so the counter equals the number of occupied
        // cells.
        auto fSet = [&](int x, int y) {
            arLayout[x][y] = 1;
            ++nCount;
        };
        if (p_nMoveType == MOVE_TOP || p_nMoveType == MOVE_DOWN) {
            for (int x = 1; x <= FIELD_WIDTH; ++x) {
                // The upper bound of Range is exclusive, so a run can be anything from empty to a
                // full column.
                const int nRun = p_oRandom.Range(0, FIELD_HEIGHT + 1);
                // A run of 3 fills y = 7, 6, 5 for MOVE_TOP and y = 1, 2, 3 for MOVE_DOWN, leaving
                // no hole between the tiles and their side.
                for (int i = 0; i < nRun; ++i)
                    fSet(x, p_nMoveType == MOVE_TOP ? FIELD_HEIGHT - i : 1 + i);
            }
        } else if (p_nMoveType == MOVE_LEFT || p_nMoveType == MOVE_RIGHT) {
            for (int y = 1; y <= FIELD_HEIGHT; ++y) {
                const int nRun = p_oRandom.Range(0, FIELD_WIDTH + 1);
                for (int i = 0; i < nRun; ++i)
                    fSet(p_nMoveType == MOVE_LEFT ? 1 + i : FIELD_WIDTH - i, y);
            }
        } else {
            // Packs each half of a row against its own outer edge. MOVE_NORMAL also ends up here;
            // it has no packing rule, so any layout serves.
            for (int y = 1; y <= FIELD_HEIGHT; ++y) {
                const int nLeft = p_oRandom.Range(0, HALF_WIDTH + 1);
                const int nRight = p_oRandom.Range(0, HALF_WIDTH + 1);
                for (int i = 0; i < nLeft; ++i)
                    fSet(1 + i, y);
                for (int i = 0; i < nRight; ++i)
                    fSet(FIELD_WIDTH - i, y);
            }
        }
        // Zero is even too, so an empty layout can be returned; the game loop then has no turns.
        if (nCount % 2 == 0) return arLayout;
    }
}

// Two different list positions: mostly a pair of equal kinds (the hint pair when there is
// one, otherwise any two equal tiles), sometimes any two tiles.
std::pair<size_t, size_t> PickPair(const TestBoard& p_oBoard, IRandom& p_oRandom) {
    // Needs at least two tiles, since the last draw below takes from nCount - 1 positions. Both
    // callers loop only while that holds.
    const size_t nCount = p_oBoard.tiles.size();
    // 0 asks for the hint pair, 1 and 2 for an equal partner, 3 for any two tiles. When no pair
    // can be joined, 0 continues like 1 and 2.
    const int nWay = p_oRandom.Range(0, 4);
    if (nWay == 0) {
        if (auto oHint = FindFirstJoinablePair(p_oBoard.map, p_oBoard.tiles))
            return {oHint->first, oHint->second};
    }
    const size_t nFirst = static_cast<size_t>(p_oRandom.Range(0, static_cast<int>(nCount)));
    if (nWay != 3) {
        std::vector<size_t> arPartners;
        for (size_t j = 0; j < nCount; ++j) {
            if (j != nFirst && p_oBoard.tiles[j].value == p_oBoard.tiles[nFirst].value)
                arPartners.push_back(j);
        }
        // A tile can lack a partner, because removing two unequal tiles leaves their kinds with
        // odd counts. The choice then falls through to any second tile.
        if (!arPartners.empty()) {
            return {nFirst,
                    arPartners[static_cast<size_t>(p_oRandom.Range(0, static_cast<int>(arPartners.size())))]};
        }
    }
    size_t nSecond = static_cast<size_t>(p_oRandom.Range(0, static_cast<int>(nCount - 1)));
    // Skips nFirst without a second draw. With 5 tiles and nFirst = 2, the draws 0, 1, 2, 3 become
    // 0, 1, 3, 4, so each other tile is equally likely.
    if (nSecond >= nFirst) ++nSecond;
    return {nFirst, nSecond};
}

// The reshuffle of a blocked board: values move among the occupied cells and every tile
// takes the value of its cell.
void Reshuffle(TestBoard& p_oBoard, IRandom& p_oRandom) {
    ShuffleMap(p_oBoard.map, p_oRandom);
    // Cells and list order stay the same and only the values are refreshed. Without this the tiles
    // would keep their old kinds and no longer match the grid.
    for (TileRef& oTile : p_oBoard.tiles)
        oTile.value = p_oBoard.map[oTile.cell.X][oTile.cell.Y];
}

const char* MoveName(int p_nMoveType) {
    switch (p_nMoveType) {
        case MOVE_TOP:
            return "top";
        case MOVE_DOWN:
            return "down";
        case MOVE_LEFT:
            return "left";
        case MOVE_RIGHT:
            return "right";
        case MOVE_RIGHT_AND_LEFT:
            return "right-and-left";
        default:
            return "normal";
    }
}

TEST(PlanSlide, RandomGamesKeepGridAndTilesInStepForEveryMoveType) {
    // Relies on the move types being consecutive integers from MOVE_NORMAL to MOVE_RIGHT_AND_LEFT.
    for (int nMoveType = MOVE_NORMAL; nMoveType <= MOVE_RIGHT_AND_LEFT; ++nMoveType) {
        int nMovedTiles = 0;
        for (uint64_t nSeed = 0; nSeed < 150; ++nSeed) {
            // The game depends only on the seed and move type, so the values in a failure message
            // are enough to replay it.
            SeededRandom oRandom(nSeed * 31 + static_cast<uint64_t>(nMoveType));
            // Every third game starts from a full board, the others from a random packed one.
            const Grid arLayout = nSeed % 3 == 0 ? FullGrid(1) : RandomPackedLayout(nMoveType, oRandom);
            // Gives 2 to 31 kinds. The shuffle that follows moves values among occupied cells
            // only, so the layout stays packed.
            Grid arMap = AssignPairs(arLayout, 2 + static_cast<int>(nSeed % 30));
            ShuffleMap(arMap, oRandom);
            TestBoard oBoard = TestBoard::FromGrid(arMap);
            // Packing is the precondition for comparing the two plans below, so a bad layout fails
            // here and not as a plan mismatch.
            const bool bPacked = nMoveType == MOVE_NORMAL || IsPacked(oBoard.map, nMoveType);
            ASSERT_TRUE(bPacked) << "test layout not packed";

            int nStep = 0;
            while (oBoard.tiles.size() >= 2) {
                // Reshuffles on about one turn in ten, before the pair is picked, because the
                // choice depends on the tile values.
                if (oRandom.Range(0, 10) == 0) Reshuffle(oBoard, oRandom);
                const auto [nFirst, nSecond] = PickPair(oBoard, oRandom);
                const std::vector<IntVector2> arCells = oBoard.Cells();
                const SlidePlan arRulePlan =
                    PlanSlide(oBoard.map, nMoveType, arCells, arCells[nFirst], arCells[nSecond]);
                // MOVE_NORMAL leaves holes open, so the plan to match is empty.
                const SlidePlan arCompacted =
                    nMoveType == MOVE_NORMAL
                        ? SlidePlan{}
                        : PlanSlideFromCompaction(nMoveType, arCells, arCells[nFirst], arCells[nSecond]);
                ASSERT_EQ(arRulePlan, arCompacted)
                    << MoveName(nMoveType) << " seed " << nSeed << " step " << nStep;
                for (const SlideMove& oMove : arRulePlan) {
                    ASSERT_NE(oMove.index, nFirst);
                    ASSERT_NE(oMove.index, nSecond);
                    // With two cells removed, a tile has at most two gaps to close. A distance of
                    // 0 is rejected as well: a tile that stays must not be in the plan.
                    const int nDistance = std::abs(oMove.to.X - arCells[oMove.index].X) +
                                          std::abs(oMove.to.Y - arCells[oMove.index].Y);
                    ASSERT_TRUE(nDistance == 1 || nDistance == 2) << MoveName(nMoveType) << " seed " << nSeed;
                }
                nMovedTiles += static_cast<int>(arRulePlan.size());

                RemovePair(oBoard, nFirst, nSecond, nMoveType);
                ASSERT_EQ(Inconsistency(oBoard), "")
                    << MoveName(nMoveType) << " seed " << nSeed << " step " << nStep;
                // The slide has to restore the packing, as the next turn's comparison depends on
                // it.
                if (nMoveType != MOVE_NORMAL) {
                    ASSERT_TRUE(IsPacked(oBoard.map, nMoveType)) << MoveName(nMoveType) << " seed " << nSeed;
                }
                ++nStep;
            }
            // The even start count guarantees that no single tile is left over.
            EXPECT_EQ(CountOccupied(oBoard.map), 0) << MoveName(nMoveType) << " seed " << nSeed;
        }
        if (nMoveType == MOVE_NORMAL) {
            EXPECT_EQ(nMovedTiles, 0);
        } else {
            // Guards against games that pass because hardly anything ever moved.
            EXPECT_GT(nMovedTiles, 1000) << MoveName(nMoveType);
        }
    }
}

// Here the boards have holes, so PlanSlide is not compared and packing is not asserted. What must
// hold is that grid and tiles still agree after each removal.
TEST(PlanSlideFromCompaction, KeepsGridAndTilesInStepOnUnpackedBoards) {
    for (int nMoveType = MOVE_TOP; nMoveType <= MOVE_RIGHT_AND_LEFT; ++nMoveType) {
        for (uint64_t nSeed = 0; nSeed < 60; ++nSeed) {
            SeededRandom oRandom(nSeed * 17 + static_cast<uint64_t>(nMoveType));
            Grid arLayout{};
            int nCount = 0;
            for (int x = 1; x <= FIELD_WIDTH; ++x) {
                for (int y = 1; y <= FIELD_HEIGHT; ++y) {
                    // Fills about half of the cells, with gaps anywhere in a line.
                    if (oRandom.Range(0, 2) == 0) {
                        arLayout[x][y] = 1;
                        ++nCount;
                    }
                }
            }
            // Flipping (1, 1) adds or removes one tile, and either makes an odd count even.
            if (nCount % 2 == 1) arLayout[1][1] = arLayout[1][1] == 0 ? 1 : 0;
            Grid arMap = AssignPairs(arLayout, 10);
            ShuffleMap(arMap, oRandom);
            TestBoard oBoard = TestBoard::FromGrid(arMap);
            while (oBoard.tiles.size() >= 2) {
                const auto [nFirst, nSecond] = PickPair(oBoard, oRandom);
                RemovePair(oBoard, nFirst, nSecond, nMoveType, true);
                ASSERT_EQ(Inconsistency(oBoard), "") << MoveName(nMoveType) << " seed " << nSeed;
            }
        }
    }
}

// ---- The on-screen step of a sliding tile. ----

TEST(StepToward, MovesInAStraightLineAndStopsOnTheTarget) {
    struct Case {
        std::string name;
        Vec2 from, target;
        float maxDistance;
        Vec2 expected;
        bool arrived;
    };
    // In the diagonal case the distance is 50, so a step of 25 covers half of (30, 40) and ends on
    // (15, 20). A tile already on its target counts as arrived even with a step of 0, and a
    // negative step must not move it backwards.
    const std::vector<Case> arCases = {
        {"part of the way", {0, 0}, {80, 0}, 50, {50, 0}, false},
        {"exactly the distance", {0, 0}, {80, 0}, 80, {80, 0}, true},
        {"more than the distance: stops on the target", {0, 0}, {0, -160}, 1000, {0, -160}, true},
        {"diagonal", {0, 0}, {30, 40}, 25, {15, 20}, false},
        {"already there", {240, 160}, {240, 160}, 16.6f, {240, 160}, true},
        {"already there, no time", {240, 160}, {240, 160}, 0, {240, 160}, true},
        {"no time passed", {0, 0}, {80, 0}, 0, {0, 0}, false},
        {"negative time", {0, 0}, {80, 0}, -5, {0, 0}, false},
    };
    for (const Case& oCase : arCases) {
        // StepToward changes the position in place, so it works on copies of the case's start
        // values.
        float fX = oCase.from.x;
        float fY = oCase.from.y;
        const bool bArrived = StepToward(fX, fY, oCase.target.x, oCase.target.y, oCase.maxDistance);
        EXPECT_EQ(bArrived, oCase.arrived) << oCase.name;
        EXPECT_NEAR(fX, oCase.expected.x, 1e-4) << oCase.name;
        EXPECT_NEAR(fY, oCase.expected.y, 1e-4) << oCase.name;
    }
}

TEST(StepToward, TwoCellSlideAtSixtyFramesEndsExactlyOnTheCell) {
    // 160 units at 1000 units per second: 0.16 s, so the tenth 1/60 s frame arrives.
    const Vec2 v2Target = CellPosition(4, 7);
    float fX = v2Target.x;
    // Starts two cells below the target, at the position of (4, 5).
    float fY = v2Target.y - 160;
    int nFrames = 0;
    bool bArrived = false;
    // The limit of 100 frames ends the loop if the tile never arrives.
    while (!bArrived && nFrames < 100) {
        bArrived = StepToward(fX, fY, v2Target.x, v2Target.y, SLIDE_SPEED / 60.0f);
        ++nFrames;
    }
    // One frame covers 1000 / 60 = 16.67 units: nine frames reach 150, and the tenth would pass
    // 160.
    EXPECT_EQ(nFrames, 10);
    // Compared exactly, without a tolerance: the last step must land on the target itself and not
    // on a sum of rounded steps.
    EXPECT_EQ(fX, v2Target.x);
    EXPECT_EQ(fY, v2Target.y);
}

}  // namespace
}  // namespace tt::test

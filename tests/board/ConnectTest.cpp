/*
 * Checks how two tiles are joined by a path with at most two turns, and how a hint finds the first
 * joinable pair in a tile list. Hand-written boards fix the exact turning points, the tie-breaking
 * order and which outputs may be written. Random boards then compare FindConnection and
 * FindFirstJoinablePair with ReferenceTurns, a recursive search written separately in these tests.
 * Because that search yields just a turn count, IsValidPath checks the reported turning points
 * themselves.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BoardTestUtil.h"
#include "board/Board.h"
#include "board/Connect.h"

namespace tt::test {
namespace {

// The kind is read from the grid, so an empty cell gives a live tile of kind 0. The case with two
// empty cells depends on this and expects no connection.
TileRef TileAt(const Grid& p_arMap, int p_nX, int p_nY) { return {p_arMap[p_nX][p_nY], {p_nX, p_nY}, true}; }

// Occupied end points do not count as obstacles, which lets the path checks pass tile positions
// directly. Points that share neither a row nor a column give false, so a true result also proves
// that the leg is straight.
TEST(EmptyBetweenTwoPoint, TestsOnlyTheCellsStrictlyBetween) {
    // Column 4 holds tiles on y = 2 and y = 6; row 5 holds tiles on x = 3 and x = 9.
    const Grid arMap = MakeGrid({{4, 2, 1}, {4, 6, 1}, {3, 5, 1}, {9, 5, 1}});
    struct Case {
        std::string name;
        IntVector2 a, b;
        bool expected;
    };
    // From (4, 2) to (4, 6) the cells y = 3..5 are tested and are empty. From (4, 1) to (4, 7) the
    // tiles on y = 2 and y = 6 lie in between and block, in both directions.
    const std::vector<Case> arCases = {
        {"column, empty between occupied ends", {4, 2}, {4, 6}, true},
        {"column, blocked", {4, 1}, {4, 7}, false},
        {"column, blocked, reversed", {4, 7}, {4, 1}, false},
        {"column, neighbours", {4, 6}, {4, 7}, true},
        {"same point", {4, 2}, {4, 2}, true},
        {"row, empty between occupied ends", {3, 5}, {9, 5}, true},
        {"row, blocked", {2, 5}, {10, 5}, false},
        {"row through the border", {0, 0}, {13, 0}, true},
        {"column of the border", {0, 0}, {0, 8}, true},
        {"neither row nor column", {1, 1}, {2, 2}, false},
    };
    for (const Case& oCase : arCases) {
        EXPECT_EQ(EmptyBetweenTwoPoint(arMap, oCase.a, oCase.b), oCase.expected) << oCase.name;
    }
}

// Expected outcome of the three checks on a pair.
struct ConnectCase {
    std::string name;
    std::vector<Placed> board;
    IntVector2 first, second;
    int turns;  // -1: not joinable
    // Compared as far as turns says: nothing for 0 or -1, the first cell for 1, both for 2. The
    // empty second cell of the one-turn cases is a filler.
    TurnCells cells;
};

// Several paths can have the same number of turns, so the cases pin down which one is reported.
// For one turn the corner (first x, second y) is tried before (second x, first y). For two turns
// columns are scanned from the left, and rows from the bottom are used when no column works.
TEST(CheckMove, FindsTheFewestTurnsAndTheFirstPathInScanOrder) {
    // In the column scan case, from (3, 3) to (8, 5), the tile on (3, 5) blocks columns to the
    // left and the one on (8, 3) blocks columns to the right. Columns 4..7 remain, so the turns
    // are (4, 3) and (4, 5). Swapping the tiles keeps column 4 but reverses the two turning
    // points.
    const std::vector<ConnectCase> arCases = {
        {"neighbours", {{2, 3, 1}, {3, 3, 1}}, {2, 3}, {3, 3}, 0, {}},
        {"same row, empty between", {{2, 3, 1}, {8, 3, 1}}, {2, 3}, {8, 3}, 0, {}},
        {"same column, empty between", {{5, 1, 1}, {5, 7, 1}}, {5, 1}, {5, 7}, 0, {}},
        {"bottom row blocked in between: around through the bottom border",
         {{3, 1, 1}, {6, 1, 1}, {4, 1, 2}},
         {3, 1},
         {6, 1},
         2,
         {{3, 0}, {6, 0}}},
        {"opposite corners on an empty board: candidate A",
         {{1, 1, 1}, {12, 7, 1}},
         {1, 1},
         {12, 7},
         1,
         {{1, 7}, {}}},
        {"candidate A blocked: candidate B",
         {{1, 1, 1}, {12, 7, 1}, {1, 7, 2}},
         {1, 1},
         {12, 7},
         1,
         {{12, 1}, {}}},
        {"column blocked in between: around through the left border column",
         {{1, 3, 1}, {1, 5, 1}, {1, 4, 2}},
         {1, 3},
         {1, 5},
         2,
         {{0, 3}, {0, 5}}},
        // Columns 4..7 all join the pair; the leftmost one wins, before any row.
        {"first column of the column scan",
         {{3, 3, 1}, {8, 5, 1}, {3, 5, 2}, {8, 3, 2}},
         {3, 3},
         {8, 5},
         2,
         {{4, 3}, {4, 5}}},
        // No column works (the first tile is boxed in on its row); rows 0 and 4 both do.
        {"first row of the row scan when no column works",
         {{3, 3, 1}, {8, 5, 1}, {3, 5, 2}, {2, 3, 2}, {4, 3, 2}},
         {3, 3},
         {8, 5},
         2,
         {{3, 0}, {8, 0}}},
        {"first and second swapped: turning points follow the tiles",
         {{3, 3, 1}, {8, 5, 1}, {3, 5, 2}, {8, 3, 2}},
         {8, 5},
         {3, 3},
         2,
         {{4, 5}, {4, 3}}},
        {"different kinds side by side", {{2, 3, 1}, {3, 3, 2}}, {2, 3}, {3, 3}, -1, {}},
        {"different kinds far apart", {{1, 1, 1}, {12, 7, 2}}, {1, 1}, {12, 7}, -1, {}},
        {"two empty cells", {}, {2, 3}, {3, 3}, -1, {}},
        {"boxed in on all sides",
         {{5, 4, 1}, {9, 4, 1}, {4, 4, 2}, {6, 4, 3}, {5, 3, 4}, {5, 5, 5}},
         {5, 4},
         {9, 4},
         -1,
         {}},
    };
    // Coordinates outside the grid, which no real turning point can have, so a write to either
    // field is noticed.
    const TurnCells oUntouched{{-7, -7}, {-9, -9}};
    for (const ConnectCase& oCase : arCases) {
        Grid arMap{};
        for (const Placed& oTile : oCase.board)
            arMap[oTile.x][oTile.y] = oTile.value;
        const TileRef oFirst = TileAt(arMap, oCase.first.X, oCase.first.Y);
        const TileRef oSecond = TileAt(arMap, oCase.second.X, oCase.second.Y);

        TurnCells oOne = oUntouched;
        TurnCells oTwo = oUntouched;
        // The three checks run independently on the same pair, not as a chain where one success
        // ends the search, so each gets its own output.
        const bool bStraight = CheckMoveNoAngle(arMap, oFirst, oSecond);
        const bool bOne = CheckMoveOneAngle(arMap, oFirst, oSecond, oOne);
        const bool bTwo = CheckMoveTwoAngle(arMap, oFirst, oSecond, oTwo);
        EXPECT_EQ(bStraight, oCase.turns == 0) << oCase.name;
        // A straight pair is left out here, because the table does not say what the one-turn check
        // returns for it. The two-turn check below is likewise held to success just for pairs that
        // need two turns.
        if (oCase.turns >= 1) {
            EXPECT_EQ(bOne, oCase.turns == 1) << oCase.name;
        }
        if (oCase.turns == 2) {
            EXPECT_TRUE(bTwo) << oCase.name;
        }
        // Together with the straight check above, this requires that all three fail.
        if (oCase.turns < 0) {
            EXPECT_FALSE(bOne || bTwo) << oCase.name;
        }
        // Failure must leave the caller's points alone, so that a value from an earlier call is
        // not half replaced.
        if (!bOne) {
            EXPECT_EQ(oOne.first, oUntouched.first) << oCase.name << ": failed check wrote a point";
        }
        if (!bTwo) {
            EXPECT_EQ(oTwo.first, oUntouched.first) << oCase.name << ": failed check wrote a point";
            EXPECT_EQ(oTwo.second, oUntouched.second) << oCase.name;
        }
        if (bOne) {
            EXPECT_EQ(oOne.second, oUntouched.second) << oCase.name << ": one turn writes only the first";
        }

        TurnCells oFound = oUntouched;
        // An empty result becomes -1, the table's mark for a pair that cannot be joined.
        const std::optional<int> nTurns = FindConnection(arMap, oFirst, oSecond, oFound);
        EXPECT_EQ(nTurns.value_or(-1), oCase.turns) << oCase.name;
        if (oCase.turns >= 1) {
            EXPECT_EQ(oFound.first, oCase.cells.first) << oCase.name;
        }
        if (oCase.turns == 2) {
            EXPECT_EQ(oFound.second, oCase.cells.second) << oCase.name;
        }
    }
}

// The expected positions follow 80 * (cell - 1) on both axes. Border cell (3, 0) becomes (160,
// -80), and (13, 2) becomes (960, 80).
TEST(CheckMove, BorderTurningPointsAreStoredOneCellOutside) {
    struct Case {
        std::string name;
        Grid map;
        IntVector2 first, second;
        Vec2 firstAngle, secondAngle;
    };
    // The extra tiles force the path onto the intended side. In the right border case the tiles on
    // x = 11 stop both ends from going left, where an earlier column would win. In the top border
    // case the tile on (2, 6) stops the first end from going down to a lower row.
    const std::vector<Case> arCases = {
        {"bottom border",
         MakeGrid({{3, 1, 1}, {6, 1, 1}, {4, 1, 2}}),
         {3, 1},
         {6, 1},
         {160, -80},
         {400, -80}},
        {"left border", MakeGrid({{1, 3, 1}, {1, 5, 1}, {1, 4, 2}}), {1, 3}, {1, 5}, {-80, 160}, {-80, 320}},
        {"right border",
         MakeGrid({{12, 2, 1}, {12, 6, 1}, {12, 4, 2}, {11, 2, 3}, {11, 6, 3}}),
         {12, 2},
         {12, 6},
         {960, 80},
         {960, 400}},
        {"top border",
         MakeGrid({{2, 7, 1}, {9, 7, 1}, {5, 7, 2}, {2, 6, 3}}),
         {2, 7},
         {9, 7},
         {80, 560},
         {640, 560}},
    };
    for (const Case& oCase : arCases) {
        TurnCells oTurns;
        // Must stop the test on failure, because the turning points read below are meaningful just
        // after a successful check.
        ASSERT_TRUE(CheckMoveTwoAngle(oCase.map, TileAt(oCase.map, oCase.first.X, oCase.first.Y),
                                      TileAt(oCase.map, oCase.second.X, oCase.second.Y), oTurns))
            << oCase.name;
        EXPECT_EQ(TurningPointPosition(oTurns.first), oCase.firstAngle) << oCase.name;
        EXPECT_EQ(TurningPointPosition(oTurns.second), oCase.secondAngle) << oCase.name;
    }
}

TEST(CheckMove, ComparesTheTilesKindsNotTheGrid) {
    // The checks take each tile's own kind: a tile whose cell was relabelled still counts
    // with the kind it shows.
    const Grid arMap = MakeGrid({{2, 3, 4}, {3, 3, 5}});
    // The grid holds 4 and 5 on these cells while both tiles say 7, so comparing grid values would
    // give false. The second call has differing tile kinds and must fail although the cells touch.
    EXPECT_TRUE(CheckMoveNoAngle(arMap, {7, {2, 3}, true}, {7, {3, 3}, true}));
    EXPECT_FALSE(CheckMoveNoAngle(arMap, {4, {2, 3}, true}, {5, {3, 3}, true}));
}

// ---- An independent path search used as a reference on random boards. ----

// Smallest number of turns of a path from a to b that runs along rows and columns through
// empty cells inside the 14 x 9 array, or -1 when none has at most two turns.
int ReferenceTurns(const Grid& p_arMap, IntVector2 p_v2From, IntVector2 p_v2To) {
    // Entries 0 and 1 run along a row, 2 and 3 along a column, so the direction number divided by
    // 2 gives the axis. The turn test below depends on this order.
    const int arDx[4] = {1, -1, 0, 0};
    const int arDy[4] = {0, 0, 1, -1};
    int nBest = -1;
    // Walk straight from a cell in a direction; at every empty cell passed, optionally turn.
    auto fWalk = [&](auto&& fSelf, IntVector2 p_v2Cell, int p_nDir, int p_nTurns) -> void {
        // Begins one cell beyond the start, so the tile standing there does not block its own
        // path.
        int nX = p_v2Cell.X + arDx[p_nDir];
        int nY = p_v2Cell.Y + arDy[p_nDir];
        // The limits include the empty border ring, through which paths may run around the field.
        while (nX >= 0 && nX < GRID_WIDTH && nY >= 0 && nY < GRID_HEIGHT) {
            // Has to come before the occupancy test, since the target cell holds a tile and would
            // otherwise stop the walk.
            if (nX == p_v2To.X && nY == p_v2To.Y) {
                if (nBest < 0 || p_nTurns < nBest) nBest = p_nTurns;
                return;
            }
            if (p_arMap[nX][nY] != 0) return;
            // This limit also ends the recursion: after two turns a walk can just go straight on.
            if (p_nTurns < 2) {
                for (int nDir = 0; nDir < 4; ++nDir) {
                    // Turns to the other axis only. With direction 0 the candidates are 2 and 3;
                    // going on straight is the loop's job, and reversing would retrace the path.
                    if (nDir / 2 != p_nDir / 2) fSelf(fSelf, IntVector2{nX, nY}, nDir, p_nTurns + 1);
                }
            }
            nX += arDx[p_nDir];
            nY += arDy[p_nDir];
        }
    };
    // The four first legs cost no turn, so a straight connection yields 0.
    for (int nDir = 0; nDir < 4; ++nDir)
        fWalk(fWalk, p_v2From, nDir, 0);
    return nBest;
}

// True when a -> turning points -> b is a valid path on the grid.
bool IsValidPath(const Grid& p_arMap, IntVector2 p_v2From, IntVector2 p_v2To, int p_nTurns,
                 TurnCells p_oTurns) {
    std::vector<IntVector2> arPoints = {p_v2From};
    if (p_nTurns >= 1) arPoints.push_back(p_oTurns.first);
    if (p_nTurns >= 2) arPoints.push_back(p_oTurns.second);
    arPoints.push_back(p_v2To);
    // Visits just the turning points, as both end points hold tiles. For a path without turns the
    // list has two entries and the loop does not run.
    for (size_t i = 1; i + 1 < arPoints.size(); ++i) {
        const IntVector2 v2Turn = arPoints[i];
        // The range test must come first, because the next line indexes the grid with these
        // coordinates.
        if (v2Turn.X < 0 || v2Turn.X >= GRID_WIDTH || v2Turn.Y < 0 || v2Turn.Y >= GRID_HEIGHT) return false;
        // Needed in addition to the leg test below, which ignores the end points of each leg and
        // would miss an occupied corner.
        if (p_arMap[v2Turn.X][v2Turn.Y] != 0) return false;
    }
    for (size_t i = 1; i < arPoints.size(); ++i) {
        // Also rejects a leg that is neither horizontal nor vertical.
        if (!EmptyBetweenTwoPoint(p_arMap, arPoints[i - 1], arPoints[i])) return false;
    }
    return true;
}

TEST(CheckMove, AgreesWithAnIndependentPathSearchOnRandomBoards) {
    int nJoinable = 0;
    int nTwoTurns = 0;
    for (uint64_t nSeed = 0; nSeed < 150; ++nSeed) {
        // The seed determines the board and appears in the failure messages, so a failing board
        // can be built again.
        SeededRandom oRandom(nSeed);
        Grid arMap{};
        // The fill level cycles with the seed: seed 6 gives 1 + 2 = 3, so draws of 0, 1 or 2 place
        // a tile. Sparse boards favour open paths, dense ones favour blocked pairs.
        const int nFill = 1 + static_cast<int>(nSeed % 4);  // 1..4 out of 5 cells occupied
        for (int x = 1; x <= FIELD_WIDTH; ++x) {
            for (int y = 1; y <= FIELD_HEIGHT; ++y) {
                // Three kinds only, which makes equal pairs frequent.
                if (oRandom.Range(0, 5) < nFill) arMap[x][y] = oRandom.Range(1, 4);
            }
        }
        const std::vector<TileRef> arTiles = TilesOf(arMap);
        for (size_t i = 0; i < arTiles.size(); ++i) {
            for (size_t j = i + 1; j < arTiles.size(); ++j) {
                TurnCells oTurns;
                const std::optional<int> nTurns = FindConnection(arMap, arTiles[i], arTiles[j], oTurns);
                // ReferenceTurns looks at geometry and ignores kinds, so unequal tiles have to be
                // ruled out here.
                const int nExpected = arTiles[i].value == arTiles[j].value
                                          ? ReferenceTurns(arMap, arTiles[i].cell, arTiles[j].cell)
                                          : -1;
                ASSERT_EQ(nTurns.value_or(-1), nExpected)
                    << "seed " << nSeed << " tiles " << i << ", " << j << " at " << arTiles[i].cell.X << ","
                    << arTiles[i].cell.Y << " and " << arTiles[j].cell.X << "," << arTiles[j].cell.Y;
                if (nTurns) {
                    ++nJoinable;
                    if (*nTurns == 2) ++nTwoTurns;
                    // An equal turn count does not prove that the reported cells form a path, so
                    // they are checked on the grid.
                    ASSERT_TRUE(IsValidPath(arMap, arTiles[i].cell, arTiles[j].cell, *nTurns, oTurns))
                        << "seed " << nSeed;
                }
            }
        }
    }
    // The boards exercise every kind of path.
    EXPECT_GT(nJoinable, 1000);
    // Fails if the random boards stop producing enough two-turn paths for the comparison to mean
    // much.
    EXPECT_GT(nTwoTurns, 100);
}

// ---- Hint search ----

struct HintCase {
    std::string name;
    std::vector<TileRef> tiles;  // the live ones are also placed on the grid
    // Positions in the tile list, with dead tiles counted. No value means that no pair can be
    // joined.
    std::optional<PairIndex> expected;
};

// List position decides, not distance or number of turns. With kinds 5, 6, 6, 5 the result is (0,
// 3), although tiles 1 and 2 are neighbours.
TEST(FindFirstJoinablePair, TriesPairsInListOrder) {
    const std::vector<HintCase> arCases = {
        {"one joinable pair at the end of the list",
         {{1, {2, 2}, true}, {2, {6, 6}, true}, {3, {9, 1}, true}, {4, {4, 4}, true}, {4, {10, 4}, true}},
         PairIndex{3, 4}},
        {"one joinable pair at the start of the list",
         {{4, {4, 4}, true}, {4, {10, 4}, true}, {1, {2, 2}, true}, {2, {6, 6}, true}, {3, {9, 1}, true}},
         PairIndex{0, 1}},
        {"two pairs: the one whose earlier tile comes first",
         {{5, {1, 1}, true}, {6, {3, 3}, true}, {6, {3, 4}, true}, {5, {12, 7}, true}},
         PairIndex{0, 3}},
        // The partner listed first wins, although the later one is the neighbour.
        {"shared first tile: the partner with the smaller position",
         {{5, {1, 1}, true}, {5, {12, 7}, true}, {5, {2, 1}, true}},
         PairIndex{0, 1}},
        {"equal kinds that cannot be joined, different kinds that touch",
         {{1, {5, 4}, true},
          {2, {4, 4}, true},
          {3, {6, 4}, true},
          {7, {5, 3}, true},
          {8, {5, 5}, true},
          {1, {9, 4}, true},
          {9, {8, 4}, true},
          {10, {10, 4}, true},
          {11, {9, 3}, true},
          {12, {9, 5}, true}},
         std::nullopt},
        {"dead tiles are skipped",
         {{5, {2, 1}, false}, {5, {1, 1}, true}, {5, {12, 7}, true}},
         PairIndex{1, 2}},
        {"a dead partner is skipped",
         {{5, {1, 1}, true}, {5, {2, 1}, false}, {5, {12, 7}, true}},
         PairIndex{0, 2}},
        {"one tile", {{5, {1, 1}, true}}, std::nullopt},
        {"no tile", {}, std::nullopt},
    };
    for (const HintCase& oCase : arCases) {
        Grid arMap{};
        for (const TileRef& oTile : oCase.tiles) {
            // A dead tile leaves its cell empty, so paths may run through it while its list entry
            // remains.
            if (oTile.alive) arMap[oTile.cell.X][oTile.cell.Y] = oTile.value;
        }
        const std::optional<PairIndex> oFound = FindFirstJoinablePair(arMap, oCase.tiles);
        // Stops the test on a mismatch, since the lines below read both optionals.
        ASSERT_EQ(oFound.has_value(), oCase.expected.has_value()) << oCase.name;
        if (oFound) {
            EXPECT_EQ(oFound->first, oCase.expected->first) << oCase.name;
            EXPECT_EQ(oFound->second, oCase.expected->second) << oCase.name;
        }
    }
}

TEST(FindFirstJoinablePair, MatchesAnExhaustiveScanOnRandomBoards) {
    for (uint64_t nSeed = 0; nSeed < 100; ++nSeed) {
        SeededRandom oRandom(nSeed);
        Grid arMap = AssignPairs(FullGrid(1), 8 + static_cast<int>(nSeed % 25));
        ShuffleMap(arMap, oRandom);
        // Listed after the shuffle, so that the kinds in the list match the grid.
        std::vector<TileRef> arTiles = TilesOf(arMap);
        // Thin the board out a little so that some searches run long.
        for (TileRef& oTile : arTiles) {
            // About one tile in four is taken out. The cell and the flag change together to keep
            // grid and list in agreement, and the entry stays in the list so that later positions
            // do not shift.
            if (oRandom.Range(0, 4) == 0) {
                arMap[oTile.cell.X][oTile.cell.Y] = 0;
                oTile.alive = false;
            }
        }
        std::optional<PairIndex> oExpected;
        // Both loops stop once a pair is found, which makes it the one with the smallest i and,
        // for that i, the smallest j.
        for (size_t i = 0; i < arTiles.size() && !oExpected; ++i) {
            for (size_t j = i + 1; j < arTiles.size() && !oExpected; ++j) {
                // These cheap tests spare the recursive search for pairs that cannot match.
                if (!arTiles[i].alive || !arTiles[j].alive || arTiles[i].value != arTiles[j].value) continue;
                if (ReferenceTurns(arMap, arTiles[i].cell, arTiles[j].cell) >= 0) oExpected = PairIndex{i, j};
            }
        }
        // Comparing the optionals covers boards without a joinable pair too, where both must be
        // empty.
        EXPECT_EQ(FindFirstJoinablePair(arMap, arTiles), oExpected) << "seed " << nSeed;
    }
}

}  // namespace
}  // namespace tt::test

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BoardTestUtil.h"
#include "board/Board.h"
#include "board/Common.h"
#include "platform/core/Services.h"

namespace tt::test {
namespace {

std::map<int32_t, int> KindCounts(const Grid& p_arMap) {
    std::map<int32_t, int> mCounts;
    for (int x = 0; x < GRID_WIDTH; ++x) {
        for (int y = 0; y < GRID_HEIGHT; ++y) {
            if (p_arMap[x][y] != 0) ++mCounts[p_arMap[x][y]];
        }
    }
    return mCounts;
}

Grid FullLayout() { return FullGrid(1); }

// A layout with the first p_nCount playable cells (column by column) occupied.
Grid FirstCellsLayout(int p_nCount) {
    Grid arLayout{};
    int nLeft = p_nCount;
    for (int x = 1; x <= FIELD_WIDTH && nLeft > 0; ++x) {
        for (int y = 1; y <= FIELD_HEIGHT && nLeft > 0; ++y, --nLeft)
            arLayout[x][y] = 1;
    }
    return arLayout;
}

// A random layout with an even number of occupied cells.
Grid RandomLayout(SeededRandom& p_oRandom) {
    Grid arLayout{};
    int nCount = 0;
    for (int x = 1; x <= FIELD_WIDTH; ++x) {
        for (int y = 1; y <= FIELD_HEIGHT; ++y) {
            if (p_oRandom.Range(0, 3) != 0) {
                arLayout[x][y] = 1;
                ++nCount;
            }
        }
    }
    if (nCount % 2 == 1) arLayout[6][4] = arLayout[6][4] == 0 ? 1 : 0;
    return arLayout;
}

struct PairCountCase {
    std::string name;
    Grid layout;
    int kinds;
    std::map<int32_t, int> expected;
};

std::map<int32_t, int> Counts(int p_nFirstKind, int p_nLastKind, int p_nEach,
                              std::map<int32_t, int> p_mBase = {}) {
    for (int v = p_nFirstKind; v <= p_nLastKind; ++v)
        p_mBase[v] = p_nEach;
    return p_mBase;
}

TEST(AssignPairs, KindCountsFollowTheDealingOrder) {
    const std::vector<PairCountCase> arCases = {
        // 42 pairs over 20 kinds: kinds 1 and 2 get a third pair.
        {"full board, 20 kinds", FullLayout(), 20, Counts(3, 20, 4, Counts(1, 2, 6))},
        {"full board, 32 kinds", FullLayout(), 32, Counts(11, 32, 2, Counts(1, 10, 4))},
        {"full board, 42 kinds", FullLayout(), 42, Counts(1, 42, 2)},
        {"full board, 1 kind", FullLayout(), 1, {{1, 84}}},
        // More kinds than pairs: only kinds 1..P appear, two cells each.
        {"8 cells, 12 kinds", FirstCellsLayout(8), 12, Counts(1, 4, 2)},
        {"4 cells, 2 kinds", FirstCellsLayout(4), 2, Counts(1, 2, 2)},
        {"empty layout", Grid{}, 5, {}},
    };
    for (const PairCountCase& oCase : arCases) {
        EXPECT_EQ(KindCounts(AssignPairs(oCase.layout, oCase.kinds)), oCase.expected) << oCase.name;
    }
}

TEST(AssignPairs, DealsConsecutiveCellsColumnByColumn) {
    // Column 1 is full, column 2 holds y = 2 and y = 5 only, column 3 holds y = 7.
    Grid arLayout{};
    for (int y = 1; y <= FIELD_HEIGHT; ++y)
        arLayout[1][y] = 1;
    arLayout[2][2] = arLayout[2][5] = arLayout[3][7] = 1;
    const Grid arMap = AssignPairs(arLayout, 3);
    EXPECT_EQ(Column(arMap, 1), (std::vector<int32_t>{1, 1, 2, 2, 3, 3, 1}));
    EXPECT_EQ(Column(arMap, 2), (std::vector<int32_t>{0, 1, 0, 0, 2, 0, 0}));
    EXPECT_EQ(Column(arMap, 3), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(CountOccupied(arMap), 10);
}

TEST(AssignPairs, NeverWritesTheBorderNorTheEmptyCells) {
    Grid arLayout = FirstCellsLayout(10);
    // Marks in the border of a layout are not part of the board.
    arLayout[0][3] = arLayout[13][1] = arLayout[5][0] = arLayout[7][8] = 1;
    const Grid arMap = AssignPairs(arLayout, 4);
    EXPECT_TRUE(BorderEmpty(arMap));
    EXPECT_EQ(CountOccupied(arMap), 10);
    for (int x = 1; x <= FIELD_WIDTH; ++x) {
        for (int y = 1; y <= FIELD_HEIGHT; ++y)
            EXPECT_EQ(arMap[x][y] != 0, arLayout[x][y] != 0);
    }
}

TEST(ShuffleMap, KeepsOccupiedCellsKindCountsAndEmptyBorder) {
    int nChangedBoards = 0;
    const int nSeeds = 300;
    for (int nSeed = 0; nSeed < nSeeds; ++nSeed) {
        SeededRandom oRandom(static_cast<uint64_t>(nSeed));
        const Grid arLayout = nSeed % 2 == 0 ? FullLayout() : RandomLayout(oRandom);
        const Grid arBefore = AssignPairs(arLayout, 3 + nSeed % 30);
        Grid arMap = arBefore;
        ShuffleMap(arMap, GRID_WIDTH, GRID_HEIGHT, oRandom);

        EXPECT_TRUE(BorderEmpty(arMap)) << "seed " << nSeed;
        EXPECT_EQ(KindCounts(arMap), KindCounts(arBefore)) << "seed " << nSeed;
        for (int x = 0; x < GRID_WIDTH; ++x) {
            for (int y = 0; y < GRID_HEIGHT; ++y) {
                ASSERT_EQ(arMap[x][y] != 0, arBefore[x][y] != 0)
                    << "seed " << nSeed << " cell " << x << "," << y;
            }
        }
        if (arMap != arBefore) ++nChangedBoards;
    }
    // A real shuffle moves values on every one of these boards.
    EXPECT_EQ(nChangedBoards, nSeeds);
}

TEST(ShuffleMap, DrawsTargetsAnywhereInThePlayableArea) {
    ScriptedRandom oRandom({});
    Grid arMap = AssignPairs(FullLayout(), 20);
    ShuffleMap(arMap, oRandom);
    ASSERT_FALSE(oRandom.Asked().empty());
    ASSERT_EQ(oRandom.Asked().size() % 2, 0u);
    for (size_t i = 0; i < oRandom.Asked().size(); i += 2) {
        EXPECT_EQ(oRandom.Asked()[i], (std::pair<int, int>{1, 13}));
        EXPECT_EQ(oRandom.Asked()[i + 1], (std::pair<int, int>{1, 8}));
    }
}

TEST(ShuffleMap, SmallerSizeTouchesOnlyItsOwnCells) {
    SeededRandom oRandom(7);
    const Grid arBefore = AssignPairs(FullLayout(), 30);
    Grid arMap = arBefore;
    ShuffleMap(arMap, 5, 4, oRandom);  // playable x = 1..3, y = 1..2
    for (int x = 0; x < GRID_WIDTH; ++x) {
        for (int y = 0; y < GRID_HEIGHT; ++y) {
            if (x >= 1 && x <= 3 && y >= 1 && y <= 2) continue;
            EXPECT_EQ(arMap[x][y], arBefore[x][y]) << x << "," << y;
        }
    }
}

// The second visited cell is (1, 2) of kind 5, with neighbours: left (0, 2) empty border,
// right (2, 2) = 4, below (1, 1) = 7, above (1, 3) = 3. The first visit, (1, 1), draws
// itself as target (no neighbour equals it) and so changes nothing. Once the queue is
// used up every draw is (12, 7), an empty cell, so no later visit swaps anything.
struct RedrawCase {
    std::string name;
    std::vector<int> draws;            // the draws of the visit of (1, 2), x and y in turn
    std::vector<Placed> changedCells;  // cells whose value differs afterwards
};

Grid RedrawFixture() {
    return MakeGrid({{1, 1, 7}, {2, 1, 9}, {1, 2, 5}, {2, 2, 4}, {1, 3, 3}, {3, 1, 8}, {4, 1, 6}, {6, 6, 2}});
}

TEST(ShuffleMap, RedrawsEachNeighbourTestOnceInOrder) {
    const std::vector<RedrawCase> arCases = {
        {"left neighbour empty and first target empty: a second target is drawn",
         {5, 5, 3, 1},
         {{1, 2, 8}, {3, 1, 5}}},
        {"right neighbour equals the first target", {2, 2, 3, 1}, {{1, 2, 8}, {3, 1, 5}}},
        {"lower neighbour equals the first target", {1, 1, 4, 1}, {{1, 2, 6}, {4, 1, 5}}},
        {"upper neighbour equals the first target", {1, 3, 3, 1}, {{1, 2, 8}, {3, 1, 5}}},
        {"the target after the fourth test is final even when it equals the right neighbour",
         {1, 3, 2, 2},
         {{1, 2, 4}, {2, 2, 5}}},
        // Visit 2 keeps its second, empty target; visit 3, (1, 3), then swaps with (3, 1).
        {"the left test is not repeated: a second empty target stays and nothing is swapped",
         {5, 5, 6, 5, 3, 1},
         {{1, 3, 8}, {3, 1, 3}}},
        {"all four tests re-draw in turn", {5, 5, 2, 2, 1, 1, 1, 3, 3, 1}, {{1, 2, 8}, {3, 1, 5}}},
        {"a first target that equals no neighbour is kept", {4, 1}, {{1, 2, 6}, {4, 1, 5}}},
        {"a cell may be swapped with itself", {1, 2}, {}},
    };
    for (const RedrawCase& oCase : arCases) {
        std::vector<int> arDraws = {1, 1};  // first visit: (1, 1) onto itself
        arDraws.insert(arDraws.end(), oCase.draws.begin(), oCase.draws.end());
        ScriptedRandom oSource(arDraws);
        Grid arMap = RedrawFixture();
        ShuffleMap(arMap, oSource);

        Grid arExpected = RedrawFixture();
        for (const Placed& oCell : oCase.changedCells)
            arExpected[oCell.x][oCell.y] = oCell.value;
        EXPECT_EQ(arMap, arExpected) << oCase.name;
    }
}

TEST(ShuffleMap, MakesThreePassesOverThePlayableCells) {
    // A 5 x 4 array: six playable cells, visited (1,1) (1,2) (2,1) (2,2) (3,1) (3,2) in each
    // pass. Every value is distinct, so a target that is no neighbour is never drawn again.
    // The first visit of each pass swaps (1,1) with another cell; every other visit draws
    // its own cell, which changes nothing. After the draws run out, every draw is (3,2).
    const std::vector<std::pair<int, int>> arFirstTargets = {{3, 2}, {3, 1}, {2, 2}};
    std::vector<int> arDraws;
    for (const auto& [nX, nY] : arFirstTargets) {
        arDraws.insert(arDraws.end(), {nX, nY});
        for (const auto& [nOwnX, nOwnY] : std::vector<std::pair<int, int>>{{1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}})
            arDraws.insert(arDraws.end(), {nOwnX, nOwnY});
    }
    ScriptedRandom oSource(arDraws);
    const Grid arBefore = DistinctFullGrid();
    Grid arMap = arBefore;
    ShuffleMap(arMap, 5, 4, oSource);

    // (1,1) <-> (3,2), then (1,1) <-> (3,1), then (1,1) <-> (2,2): a third pass, and no fourth.
    Grid arExpected = arBefore;
    arExpected[1][1] = arBefore[2][2];
    arExpected[2][2] = arBefore[3][1];
    arExpected[3][1] = arBefore[3][2];
    arExpected[3][2] = arBefore[1][1];
    EXPECT_EQ(arMap, arExpected);
    EXPECT_EQ(oSource.Remaining(), 0u) << "every draw of the three passes was used";
    EXPECT_EQ(oSource.Asked().size(), arDraws.size()) << "and no draw beyond them";
}

TEST(CommonShuffle, SwapsDrawnPositionFromTheBack) {
    // n = 4: k = 0 swaps 0 and 3; n = 3: k = 2 keeps; n = 2: k = 0 swaps 0 and 1.
    ScriptedRandom oRandom({0, 2, 0});
    std::vector<std::string> arList = {"a", "b", "c", "d"};
    CommonShuffle(arList, oRandom);
    EXPECT_EQ(arList, (std::vector<std::string>{"b", "d", "c", "a"}));
    EXPECT_EQ(oRandom.Asked(), (std::vector<std::pair<int, int>>{{0, 4}, {0, 3}, {0, 2}}));
}

TEST(CommonShuffle, ShortListsDrawNothing) {
    for (size_t nSize : {0u, 1u}) {
        ScriptedRandom oRandom({});
        std::vector<int> arList(nSize, 42);
        CommonShuffle(arList, oRandom);
        EXPECT_TRUE(oRandom.Asked().empty());
        EXPECT_EQ(arList, std::vector<int>(nSize, 42));
    }
}

TEST(CommonShuffle, ReachesEveryOrderOfFourElements) {
    std::set<std::vector<int>> oSeen;
    for (uint64_t nSeed = 0; nSeed < 2000; ++nSeed) {
        SeededRandom oRandom(nSeed);
        std::vector<int> arList = {1, 2, 3, 4};
        CommonShuffle(arList, oRandom);
        std::vector<int> arSorted = arList;
        std::sort(arSorted.begin(), arSorted.end());
        ASSERT_EQ(arSorted, (std::vector<int>{1, 2, 3, 4}));
        oSeen.insert(arList);
    }
    EXPECT_EQ(oSeen.size(), 24u);
}

TEST(CommonShuffle, GameHelperUsesTheGameRandomSource) {
    ScriptedRandom oRandom({0, 2, 0});
    Services::SetRandom(&oRandom);
    std::vector<bool> arFlags = {true, false, false, false};
    Common::Shuffle(arFlags);
    Services::SetRandom(nullptr);
    EXPECT_EQ(arFlags, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(oRandom.Remaining(), 0u);
}

TEST(CellPosition, PlacesCellsEightyUnitsApart) {
    struct Case {
        IntVector2 cell;
        Vec2 position;
    };
    const std::vector<Case> arCases = {
        {{1, 1}, {0, 0}},      {{12, 7}, {880, 480}}, {{0, 3}, {-80, 160}},
        {{13, 8}, {960, 560}}, {{6, 0}, {400, -80}},
    };
    for (const Case& oCase : arCases) {
        EXPECT_EQ(TurningPointPosition(oCase.cell), oCase.position) << oCase.cell.X << "," << oCase.cell.Y;
        EXPECT_EQ(CellPosition(oCase.cell.X, oCase.cell.Y), oCase.position);
    }
}

}  // namespace
}  // namespace tt::test

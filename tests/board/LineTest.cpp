/*
 * Checks the geometry of the line drawn between two joined cells by passing end positions, corner
 * positions and a turn count to ConnectLine and comparing the result with a table. A line with n
 * turns has n + 1 pieces, each given by its start point, length and rotation in degrees. Every
 * piece but the last is 5 units longer than its leg. With two turns, a corner in the border is
 * pulled in to 50 units from the outermost playable cell.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Line.h"

namespace tt::test {
namespace {

struct LineCase {
    std::string name;
    // The two angles are corner points, not rotations. Cell (1, 1) lies at (0, 0) and neighbouring
    // cells are 80 units apart.
    Vec2 first, second, firstAngle, secondAngle;
    int turns;
    std::vector<Segment> expected;
    // The corners as ConnectLine returns them: with two turns (-80, 160) comes back as (-50, 160),
    // with one turn (-80, 0) stays as it is.
    Vec2 drawnFirstAngle, drawnSecondAngle;
};

// A tolerance is needed because slanted legs have irrational lengths, such as 5 + 50 * sqrt(2) =
// 75.711.
void ExpectSegment(const Segment& p_oActual, const Segment& p_oExpected, const std::string& p_sWhat) {
    EXPECT_NEAR(p_oActual.x, p_oExpected.x, 1e-3) << p_sWhat;
    EXPECT_NEAR(p_oActual.y, p_oExpected.y, 1e-3) << p_sWhat;
    EXPECT_NEAR(p_oActual.length, p_oExpected.length, 1e-3) << p_sWhat;
    EXPECT_NEAR(p_oActual.rotation, p_oExpected.rotation, 1e-3) << p_sWhat;
}

TEST(ConnectLine, DrawsOnePiecePerLegWithOverlapAtCorners) {
    // Lies far off the board, so a piece that wrongly used a spare corner would stand out. It must
    // also come back unchanged.
    const Vec2 v2Unused{12345, 678};
    const std::vector<LineCase> arCases = {
        {"neighbours (2, 3) and (3, 3)",
         CellPosition(2, 3),
         CellPosition(3, 3),
         v2Unused,
         v2Unused,
         0,
         {{80, 160, 80, 0}},
         v2Unused,
         v2Unused},
        {"straight down a column",
         CellPosition(4, 6),
         CellPosition(4, 2),
         v2Unused,
         v2Unused,
         0,
         {{240, 400, 320, -90}},
         v2Unused,
         v2Unused},
        {"(1, 1) to (12, 7) turning at (1, 7)",
         CellPosition(1, 1),
         CellPosition(12, 7),
         TurningPointPosition({1, 7}),
         v2Unused,
         1,
         {{0, 0, 485, 90}, {0, 480, 880, 0}},
         {0, 480},
         v2Unused},
        {"(1, 3) to (1, 5) through border column 0",
         CellPosition(1, 3),
         CellPosition(1, 5),
         TurningPointPosition({0, 3}),
         TurningPointPosition({0, 5}),
         2,
         {{0, 160, 55, 180}, {-50, 160, 165, 90}, {-50, 320, 50, 0}},
         {-50, 160},
         {-50, 320}},
        {"(3, 1) to (6, 1) through the bottom border",
         CellPosition(3, 1),
         CellPosition(6, 1),
         TurningPointPosition({3, 0}),
         TurningPointPosition({6, 0}),
         2,
         {{160, 0, 55, -90}, {160, -50, 245, 0}, {400, -50, 50, 90}},
         {160, -50},
         {400, -50}},
        {"right and top borders clamp to 930 and 530",
         CellPosition(12, 7),
         CellPosition(11, 7),
         TurningPointPosition({13, 8}),
         TurningPointPosition({11, 8}),
         2,
         {{880, 480, 5 + 50 * 1.41421356f, 45}, {930, 530, 135, 180}, {800, 530, 50, -90}},
         {930, 530},
         {800, 530}},
        {"playable turning points are not moved",
         CellPosition(3, 3),
         CellPosition(8, 5),
         TurningPointPosition({4, 3}),
         TurningPointPosition({4, 5}),
         2,
         {{160, 160, 85, 0}, {240, 160, 165, 90}, {240, 320, 320, 0}},
         {240, 160},
         {240, 320}},
        {"a one-turn corner is never clamped",
         CellPosition(1, 1),
         CellPosition(2, 2),
         Vec2{-80, 0},
         v2Unused,
         1,
         {{0, 0, 85, 180}, {-80, 0, 80 * 2.23606798f, 26.565051f}},
         {-80, 0},
         v2Unused},
    };
    for (const LineCase& oCase : arCases) {
        const ConnectLineShape oShape =
            ConnectLine(oCase.first, oCase.second, oCase.firstAngle, oCase.secondAngle, oCase.turns);
        // Stops the test on a wrong count, before the loop below reads pieces that were not drawn.
        ASSERT_EQ(oShape.count, static_cast<int>(oCase.expected.size())) << oCase.name;
        for (size_t i = 0; i < oCase.expected.size(); ++i) {
            ExpectSegment(oShape.segments[i], oCase.expected[i],
                          oCase.name + ", piece " + std::to_string(i + 1));
        }
        EXPECT_EQ(oShape.firstAngle, oCase.drawnFirstAngle) << oCase.name;
        EXPECT_EQ(oShape.secondAngle, oCase.drawnSecondAngle) << oCase.name;
    }
}

// For a turn count outside 0 to 2 the corners come back untouched, even the border x of -80 that
// two turns would clamp to -50.
TEST(ConnectLine, OtherTurnCountsDrawNothing) {
    for (int nTurns : {-1, 3, 7}) {
        const ConnectLineShape oShape = ConnectLine({0, 0}, {80, 0}, {-80, 0}, {-80, 80}, nTurns);
        EXPECT_EQ(oShape.count, 0) << nTurns;
        EXPECT_EQ(oShape.firstAngle, (Vec2{-80, 0})) << nTurns;
        EXPECT_EQ(oShape.secondAngle, (Vec2{-80, 80})) << nTurns;
    }
}

}  // namespace
}  // namespace tt::test

#pragma once
#include <cstddef>
#include <vector>

#include "board/Grid.h"

namespace tt {

// One tile of the tile list that slides: its list position and the cell it now belongs to.
struct SlideMove {
    size_t index = 0;
    IntVector2 to;
    bool operator==(const SlideMove&) const = default;
};
using SlidePlan = std::vector<SlideMove>;

// Slide plans for a removed pair. `p_arCells` are the cells of the tile list in list order,
// the two removed tiles included; `p_arMap` is the grid before the removal (both removed
// tiles still on it). The result lists, in list order, every tile that moves and its new
// cell; each tile appears at most once and the removed tiles never move.
//
// On a board whose lines are packed against the move side (every level of these move types
// starts that way and compaction keeps it), each remaining tile of a removed tile's line that
// lies beyond it moves toward the side by the number of removed cells between it and the
// side, and the result is exactly the cells that UpdateMatrixColumnAfterEat gives the values.
SlidePlan PlanSlideUp(const Grid& p_arMap, const std::vector<IntVector2>& p_arCells, IntVector2 p_v2First,
                      IntVector2 p_v2Second);
SlidePlan PlanSlideDown(const Grid& p_arMap, const std::vector<IntVector2>& p_arCells, IntVector2 p_v2First,
                        IntVector2 p_v2Second);
SlidePlan PlanSlideRight(const Grid& p_arMap, const std::vector<IntVector2>& p_arCells, IntVector2 p_v2First,
                         IntVector2 p_v2Second);
SlidePlan PlanSlideLeft(const Grid& p_arMap, const std::vector<IntVector2>& p_arCells, IntVector2 p_v2First,
                        IntVector2 p_v2Second);
// Half-rows: x <= 6 slides left, x >= 7 slides right; nothing crosses the middle.
SlidePlan PlanSlideRightAndLeft(const Grid& p_arMap, const std::vector<IntVector2>& p_arCells,
                                IntVector2 p_v2First, IntVector2 p_v2Second);

// The plan for a move type (MOVE_TOP .. MOVE_RIGHT_AND_LEFT); empty for MOVE_NORMAL and
// unknown types.
SlidePlan PlanSlide(const Grid& p_arMap, int p_nMoveType, const std::vector<IntVector2>& p_arCells,
                    IntVector2 p_v2First, IntVector2 p_v2Second);

// The same plan worked out by running the grid compaction on the tiles themselves: valid on
// any board, packed or not (the game slides its tiles by it). It equals PlanSlide on packed
// boards.
SlidePlan PlanSlideFromCompaction(int p_nMoveType, const std::vector<IntVector2>& p_arCells,
                                  IntVector2 p_v2First, IntVector2 p_v2Second);

// Board units per second of a sliding tile.
constexpr float SLIDE_SPEED = 1000.0f;

// One step of a tile's on-screen slide: moves (x, y) in a straight line toward (tx, ty) by
// at most p_fMaxDistance, stopping exactly on the target. True when the point is on the
// target afterwards.
bool StepToward(float& p_fX, float& p_fY, float p_fTargetX, float p_fTargetY, float p_fMaxDistance);

}  // namespace tt

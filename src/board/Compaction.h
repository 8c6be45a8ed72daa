#pragma once
#include "board/Grid.h"

namespace tt {

// Move types of a board: where the remaining tiles close up after a pair is removed.
// The numbers are those of the level tables.
constexpr int MOVE_NORMAL = 1;
constexpr int MOVE_TOP = 2;
constexpr int MOVE_DOWN = 3;
constexpr int MOVE_LEFT = 4;
constexpr int MOVE_RIGHT = 5;
constexpr int MOVE_RIGHT_AND_LEFT = 6;

// The right-and-left split: columns 1..6 close up to the left, 7..12 to the right.
constexpr int HALF_WIDTH = FIELD_WIDTH / 2;

// Column x toward the top: its values keep their order and end on y = 8 - n .. 7; the top
// border row is cleared and the bottom border row is not touched.
void ReorganizeColumnUp(Grid& p_arMap, int p_nX);
// Column x toward the bottom: the values end on y = 1 .. n; y = n + 1 .. 8 are cleared.
void ReorganizeColumnDown(Grid& p_arMap, int p_nX);

// Row y, cells x = start .. end - 1, rebuilt as a sequence of `size` cells: zeros, the row's
// values in order, then one zero at the right end. With (0, 14, 14) the values end on
// x = 13 - n .. 12.
void ReorganizeMatrixRight(Grid& p_arMap, int p_nY, int p_nStart, int p_nEnd, int p_nSize);
// Row y, cells x = start .. end - 1, rebuilt as one zero at the left end, the values in
// order, then zeros. With (0, 14, 14) the values end on x = 1 .. n.
void ReorganizeMatrixLeft(Grid& p_arMap, int p_nY, int p_nStart, int p_nEnd, int p_nSize);

// The half-rows of two removed cells: the left half (x <= 6) closes up to x = 1, the right
// half (x >= 7) to x = 12; a half-row shared by both cells is rebuilt once.
void ReorganizeMatrixRightAndLeft(Grid& p_arMap, IntVector2 p_v2First, IntVector2 p_v2Second);

// After both removed cells were set to 0: compacts the lines through them for the move
// type (top, down: their columns; left, right: their rows; right-and-left: their
// half-rows). A line shared by both cells is compacted once. Normal and unknown move types
// change nothing.
void UpdateMatrixColumnAfterEat(Grid& p_arMap, int p_nMoveType, IntVector2 p_v2First, IntVector2 p_v2Second);

}  // namespace tt

#pragma once
#include <array>

#include "platform/scene/Math.h"

namespace tt {

// One straight piece of the connection line: it starts at (x, y), runs `length` board units
// and points `rotation` degrees counter-clockwise from the +x axis.
struct Segment {
    float x = 0.0f;
    float y = 0.0f;
    float length = 0.0f;
    float rotation = 0.0f;
};

// The line that joins two tiles. `segments[0 .. count - 1]` are the pieces to show, in the
// order first, second, third line. `firstAngle` and `secondAngle` are the turning points as
// drawn: for a two-turn path they are clamped into the band around the board, and the caller
// stores them back; otherwise they are the given points unchanged.
struct ConnectLineShape {
    std::array<Segment, 3> segments{};
    int count = 0;
    Vec2 firstAngle;
    Vec2 secondAngle;
};

// Extra length for a piece that ends at a turning point, so that pieces overlap at corners.
constexpr float LINE_CORNER_EXTRA = 5.0f;
// The band that two-turn corners are drawn in: a corner in the border ring (at -80 or
// 960 for x, -80 or 560 for y) is drawn 50 units outside the outermost tile centre, that is
// x in [-50, 930] and y in [-50, 530].
constexpr float LINE_MIN_X = 30.0f - 80.0f;
constexpr float LINE_MAX_X = 80.0f * 12 - 30.0f;
constexpr float LINE_MIN_Y = 30.0f - 80.0f;
constexpr float LINE_MAX_Y = 80.0f * 7 - 30.0f;

// A piece from a to b with the given extra length.
Segment MakeSegment(Vec2 p_v2From, Vec2 p_v2To, float p_fExtra);

// The pieces for a path with 0, 1 or 2 turns from the first tile at p1 to the second at p2,
// through the turning points c1 (and c2), all in board units. Any other turn count gives no
// piece.
ConnectLineShape ConnectLine(Vec2 p_v2First, Vec2 p_v2Second, Vec2 p_v2FirstAngle, Vec2 p_v2SecondAngle,
                             int p_nNumberAngle);

}  // namespace tt

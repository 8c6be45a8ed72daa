/*
 * Turns a found path into up to three straight pieces for drawing, each given by its start, length
 * and angle. ConnectLine chains them from the first tile through the turning points to the second
 * and builds each piece with MakeSegment; nothing is kept between calls.
 */
#include "board/Line.h"

#include <algorithm>
#include <cmath>

namespace tt {

Segment MakeSegment(Vec2 p_v2From, Vec2 p_v2To, float p_fExtra) {
    const float fDx = p_v2To.x - p_v2From.x;
    const float fDy = p_v2To.y - p_v2From.y;
    Segment oSegment;
    oSegment.x = p_v2From.x;
    oSegment.y = p_v2From.y;
    oSegment.length = std::sqrt(fDx * fDx + fDy * fDy) + p_fExtra;
    // The factor turns radians into degrees: a step straight up gives 90, one to the left 180, and
    // equal points give 0.
    oSegment.rotation = std::atan2(fDy, fDx) * 57.29578f;
    return oSegment;
}

ConnectLineShape ConnectLine(Vec2 p_v2First, Vec2 p_v2Second, Vec2 p_v2FirstAngle, Vec2 p_v2SecondAngle,
                             int p_nNumberAngle) {
    ConnectLineShape oShape;
    oShape.firstAngle = p_v2FirstAngle;
    oShape.secondAngle = p_v2SecondAngle;
    switch (p_nNumberAngle) {
        case 0:
            oShape.segments[0] = MakeSegment(p_v2First, p_v2Second, 0.0f);
            oShape.count = 1;
            break;
        case 1:
            oShape.segments[0] = MakeSegment(p_v2First, p_v2FirstAngle, LINE_CORNER_EXTRA);
            oShape.segments[1] = MakeSegment(p_v2FirstAngle, p_v2Second, 0.0f);
            oShape.count = 2;
            break;
        case 2: {
            // Corners in the border ring are drawn just outside the outer tiles.
            auto oClamp = [](Vec2 p_v2Point) {
                return Vec2{std::clamp(p_v2Point.x, LINE_MIN_X, LINE_MAX_X),
                            std::clamp(p_v2Point.y, LINE_MIN_Y, LINE_MAX_Y)};
            };
            // Clamping comes before the pieces are built so that they meet at the moved corners:
            // (-80, 160) becomes (-50, 160), while a corner between the tiles stays put.
            oShape.firstAngle = oClamp(p_v2FirstAngle);
            oShape.secondAngle = oClamp(p_v2SecondAngle);
            oShape.segments[0] = MakeSegment(p_v2First, oShape.firstAngle, LINE_CORNER_EXTRA);
            oShape.segments[1] = MakeSegment(oShape.firstAngle, oShape.secondAngle, LINE_CORNER_EXTRA);
            oShape.segments[2] = MakeSegment(oShape.secondAngle, p_v2Second, 0.0f);
            oShape.count = 3;
            break;
        }
        default:
            break;
    }
    return oShape;
}

}  // namespace tt

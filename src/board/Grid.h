#pragma once
#include <array>
#include <cstdint>

namespace tt {

// Board geometry: 12 x 7 playable cells inside a one-cell empty border ring.
constexpr int FIELD_WIDTH = 12;
constexpr int FIELD_HEIGHT = 7;
constexpr int GRID_WIDTH = FIELD_WIDTH + 2;    // 14
constexpr int GRID_HEIGHT = FIELD_HEIGHT + 2;  // 9
constexpr float TILE_SIZE = 80.0f;

// m_arMap[x][y]: x = 0..13 left to right, y = 0..8 bottom to top; 0 is empty.
using Grid = std::array<std::array<int32_t, GRID_HEIGHT>, GRID_WIDTH>;

}  // namespace tt

// A cell of the grid.
struct IntVector2 {
    int32_t X = 0;
    int32_t Y = 0;
    IntVector2() = default;
    IntVector2(int32_t p_nX, int32_t p_nY) : X(p_nX), Y(p_nY) {}
    bool operator==(const IntVector2&) const = default;
};

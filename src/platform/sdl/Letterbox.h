#pragma once
#include <algorithm>

#include "platform/scene/Math.h"

namespace tt::sdl {

// The game is laid out on a fixed 1280 x 720 stage (origin at the centre, y up). On a
// window of another shape the stage is scaled uniformly until it touches two opposite
// edges and centred; the rest of the window is bars.
constexpr float LAYOUT_WIDTH = 1280.0f;
constexpr float LAYOUT_HEIGHT = 720.0f;

struct Letterbox {
    float m_fScale = 1.0f;    // pixels per layout unit
    float m_fOffsetX = 0.0f;  // pixel position of the stage's left edge
    float m_fOffsetY = 0.0f;  // pixel position of the stage's top edge

    static Letterbox Fit(int p_nWidth, int p_nHeight) {
        Letterbox o;
        const float w = static_cast<float>(std::max(p_nWidth, 1));
        const float h = static_cast<float>(std::max(p_nHeight, 1));
        o.m_fScale = std::min(w / LAYOUT_WIDTH, h / LAYOUT_HEIGHT);
        o.m_fOffsetX = (w - LAYOUT_WIDTH * o.m_fScale) * 0.5f;
        o.m_fOffsetY = (h - LAYOUT_HEIGHT * o.m_fScale) * 0.5f;
        return o;
    }

    // A window point (pixels, y down) as a world point (layout units, y up).
    Vec2 ToWorld(float p_fX, float p_fY) const {
        return {(p_fX - m_fOffsetX) / m_fScale - LAYOUT_WIDTH * 0.5f,
                LAYOUT_HEIGHT * 0.5f - (p_fY - m_fOffsetY) / m_fScale};
    }
    // A world point as a window point.
    Vec2 ToPixels(Vec2 p_v2World) const {
        return {m_fOffsetX + (p_v2World.x + LAYOUT_WIDTH * 0.5f) * m_fScale,
                m_fOffsetY + (LAYOUT_HEIGHT * 0.5f - p_v2World.y) * m_fScale};
    }
    // World layout units to pixels: flips y and scales; as an affine transform.
    Affine WorldToPixels() const {
        return {m_fScale,
                0,
                0,
                -m_fScale,
                m_fOffsetX + LAYOUT_WIDTH * 0.5f * m_fScale,
                m_fOffsetY + LAYOUT_HEIGHT * 0.5f * m_fScale};
    }
};

}  // namespace tt::sdl

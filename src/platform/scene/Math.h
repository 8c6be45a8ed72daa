#pragma once
#include <cmath>

namespace tt {

// The circle constant, for the float maths of layout and pictures and the double maths of
// sound.
inline constexpr float PI = 3.14159265358979f;
inline constexpr double PI_DOUBLE = 3.14159265358979323846;

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const Vec2&) const = default;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float f) { return {a.x * f, a.y * f}; }

struct Vec3 {
    float x = 1.0f;
    float y = 1.0f;
    float z = 1.0f;
    bool operator==(const Vec3&) const = default;
};

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    static Color Hex(unsigned p_nRgb, float p_fAlpha = 1.0f) {
        return {((p_nRgb >> 16) & 0xff) / 255.0f, ((p_nRgb >> 8) & 0xff) / 255.0f, (p_nRgb & 0xff) / 255.0f,
                p_fAlpha};
    }
};

// A 2D affine transform: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    bool Invert(Affine& p_oOut) const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return false;
        const float inv = 1.0f / det;
        p_oOut = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
        return true;
    }
    static Affine Trs(Vec2 t, float p_fDegrees, float sx, float sy) {
        if (p_fDegrees == 0.0f) return {sx, 0.0f, 0.0f, sy, t.x, t.y};  // most nodes: no turn to work out
        const float rad = p_fDegrees * PI / 180.0f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        return {cs * sx, sn * sx, -sn * sy, cs * sy, t.x, t.y};
    }
};

}  // namespace tt

#include "platform/sdl/AppIcon.h"

#include <algorithm>
#include <type_traits>

#include "platform/sdl/Canvas.h"

namespace tt::sdl {

namespace {
using Colour = std::invoke_result_t<Canvas::Paint, P2>;
}  // namespace

SurfacePtr DrawAppIcon(int p_nPixels) {
    if (p_nPixels < 1 || p_nPixels > 1024) return nullptr;
    const float S = static_cast<float>(p_nPixels);
    // Everything is laid out on a unit square and scaled; details that would only blur a
    // small icon (shadows, glow, highlights) come in from 32 or 48 pixels.
    auto u = [S](float f) { return f * S; };
    const bool bMedium = p_nPixels >= 32, bLarge = p_nPixels >= 48;
    Canvas c(p_nPixels, p_nPixels);

    // The board: the game's blue, a rounded square.
    const float fBack = 0.5f - std::max(0.03f, 0.6f / S);
    c.Fill(
        [=](P2 p) {
            return sdf::RoundRect(p, {u(0.5f), u(0.5f)}, u(fBack), u(fBack), u(0.22f));
        },
        VerticalGradient(0, S, Colour::Hex(0x2f6ad0), Colour::Hex(0x0f2160)));
    if (bLarge) {
        c.Fill(
            [=](P2 p) {
                return std::fabs(
                           sdf::RoundRect(p, {u(0.5f), u(0.5f)}, u(fBack) - 1.5f, u(fBack) - 1.5f, u(0.2f))) -
                       std::max(0.6f, u(0.006f));
            },
            Colour::Hex(0xffffff, 0.18f));
    }

    // The line over the top, from one tile to the other with two turns; its ends run
    // under the tiles.
    const P2 a{u(0.29f), u(0.55f)}, b{u(0.29f), u(0.22f)}, d{u(0.71f), u(0.22f)}, e{u(0.71f), u(0.55f)};
    auto fnLine = [=](float p_fHalfWidth) {
        return [=](P2 p) {
            return std::min({sdf::Segment(p, a, b, p_fHalfWidth), sdf::Segment(p, b, d, p_fHalfWidth),
                             sdf::Segment(p, d, e, p_fHalfWidth)});
        };
    };
    const float fLine = std::max(0.75f, u(0.045f));
    if (bMedium) c.Fill(fnLine(fLine * 2.0f), Colour::Hex(0xff9a00, 0.5f), u(0.07f));
    c.Fill(fnLine(fLine), Colour::Hex(0xffd21f));
    if (bLarge) c.Fill(fnLine(fLine * 0.4f), Colour::Hex(0xffffff), 1.5f);

    // Two tiles of one kind: the tile's side, its cream face and a red badge.
    const float fTile = 0.165f;
    for (const float x : {0.29f, 0.71f}) {
        const P2 oC{u(x), u(0.66f)};
        if (bLarge) {
            c.Fill(
                [=](P2 p) {
                    return sdf::RoundRect(p, {oC.x, oC.y + u(0.04f)}, u(fTile), u(fTile), u(0.06f));
                },
                Colour::Hex(0x000000, 0.35f), u(0.05f));
        }
        c.Fill(
            [=](P2 p) {
                return sdf::RoundRect(p, {oC.x, oC.y + u(0.03f)}, u(fTile), u(fTile), u(0.06f));
            },
            Colour::Hex(0xa88a5e));
        c.Fill(
            [=](P2 p) { return sdf::RoundRect(p, oC, u(fTile), u(fTile), u(0.06f)); },
            VerticalGradient(oC.y - u(fTile), oC.y + u(fTile), Colour::Hex(0xfffdf6), Colour::Hex(0xf1e6cf)));
        c.Fill([=](P2 p) { return sdf::Circle(p, oC, u(0.095f)); }, Colour::Hex(0xe0474c));
        if (bMedium) {
            c.Fill(
                [=](P2 p) {
                    return sdf::Circle(p, {oC.x - u(0.025f), oC.y - u(0.03f)}, u(0.035f));
                },
                Colour::Hex(0xffffff, 0.55f), std::max(1.0f, u(0.02f)));
        }
    }
    return c.ToSurface();
}

}  // namespace tt::sdl

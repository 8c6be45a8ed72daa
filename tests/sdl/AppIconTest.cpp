#include <gtest/gtest.h>

#include "platform/sdl/AppIcon.h"

using namespace tt::sdl;

namespace {

// The straight colour of the pixel at a point given in parts of the icon's size.
SDL_Color At(SDL_Surface* s, float p_fX, float p_fY) {
    const int x = static_cast<int>(p_fX * static_cast<float>(s->w));
    const int y = static_cast<int>(p_fY * static_cast<float>(s->h));
    const auto* pRow = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    SDL_Color c;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(pRow)[x], s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool IsCream(SDL_Color c) { return c.a > 240 && c.r > 200 && c.g > 190 && c.b > 160; }
bool IsBlue(SDL_Color c) { return c.a > 240 && c.b > c.r + 40 && c.b > c.g; }
// The line is yellow, with a white-hot core on the larger sizes.
bool IsLine(SDL_Color c) { return c.a > 200 && c.r > 220 && c.g > 170 && c.r >= c.b; }
bool IsRed(SDL_Color c) { return c.a > 240 && c.r > 180 && c.g < 120 && c.b < 120; }

}  // namespace

// Every size the desktop gets shows the same picture: the two tiles with their badges, the
// line joining them over the top and the blue board behind, with see-through corners.
TEST(AppIconTest, EverySizeShowsTwoTilesJoinedByTheLine) {
    for (int nSize : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE("size " + std::to_string(nSize));
        const SurfacePtr pIcon = DrawAppIcon(nSize);
        SDL_Surface* s = pIcon.get();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, nSize);
        EXPECT_EQ(s->h, nSize);
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
        for (const auto& [fX, fY] : {std::pair{0.0f, 0.0f}, {0.99f, 0.0f}, {0.0f, 0.99f}, {0.99f, 0.99f}})
            EXPECT_LT(At(s, fX, fY).a, 40) << "corner " << fX << ", " << fY;
        for (float fX : {0.17f, 0.83f}) {
            EXPECT_TRUE(IsCream(At(s, fX, 0.58f))) << "the tile face at x " << fX;
        }
        for (float fX : {0.29f, 0.71f}) {
            // Off the badge's centre: the larger sizes give it a highlight up and left.
            EXPECT_TRUE(IsRed(At(s, fX + 0.03f, 0.69f))) << "the badge at x " << fX;
        }
        for (const auto& [fX, fY] : {std::pair{0.5f, 0.22f}, {0.29f, 0.35f}, {0.71f, 0.35f}})
            EXPECT_TRUE(IsLine(At(s, fX, fY))) << "the line at " << fX << ", " << fY;
        EXPECT_TRUE(IsBlue(At(s, 0.5f, 0.45f))) << "the board between the tiles";
        EXPECT_TRUE(IsBlue(At(s, 0.5f, 0.9f))) << "the board under the tiles";
    }
}

TEST(AppIconTest, NoPictureForASizeNobodyUses) {
    for (int nSize : {0, -16, 1025}) {
        EXPECT_EQ(DrawAppIcon(nSize).get(), nullptr) << nSize;
    }
}

/*
 * These tests make the game's pictures and judge them by their pixels, with no window involved. A
 * FontBook supplies the fonts, a PictureBook turns a name into a surface on top of it, and two
 * small counters measure how far surfaces differ and how much of them is opaque. The tile test
 * repeats its work with fonts withheld, so that each fallback style has to stand on its own. The
 * last test leaves the books aside and drives Canvas directly, comparing a run that frees its
 * source surfaces early with one that keeps them.
 */
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SdlTestUtil.h"
#include "platform/sdl/Pictures.h"

using namespace tt;
using namespace tt::sdl;

namespace {

// Pixels (of surfaces of one size) that differ clearly.
int DifferentPixels(SDL_Surface* a, SDL_Surface* b) {
    // Surfaces of unequal size count as different in every pixel, so a test asking for a minimum
    // difference passes on size alone.
    if (a->w != b->w || a->h != b->h) return a->w * a->h;
    int n = 0;
    for (int y = 0; y < a->h; ++y) {
        // Rows start pitch bytes apart, which may be more than w * 4, so the step is taken in
        // bytes before the cast to 32-bit pixels.
        const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            int d = 0;
            // Adds up the differences of all four bytes, alpha included. Three channels off by 20
            // each make 60 and do not count; 61 does. Both surfaces need the same channel order
            // for this to mean anything.
            for (int s = 0; s < 32; s += 8)
                d += std::abs(static_cast<int>((ra[x] >> s) & 0xff) - static_cast<int>((rb[x] >> s) & 0xff));
            n += d > 60 ? 1 : 0;
        }
    }
    return n;
}

// Reads alpha from the top byte, so the surface has to be in a layout such as ARGB8888. The limit
// itself does not count: with 128, a pixel needs at least 129.
int OpaquePixels(SDL_Surface* s, Uint32 p_nAlpha = 128) {
    int n = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* r = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            n += (r[x] >> 24) > p_nAlpha ? 1 : 0;
    }
    return n;
}

// One situation of installed fonts and what is expected of it. sName becomes part of the test's
// name, so it has to be unique and free of spaces.
struct Style {
    const char* sName;
    bool bEmoji;
    bool bText;
    PictureBook::ItemStyle eExpected;
    // What the game says on stderr about the fonts it lacks: one line each.
    std::vector<std::string> vSaid;
};

class PicturesTest : public ::testing::TestWithParam<Style> {
protected:
    // Starts from the fonts really installed and points the unwanted ones at files that do not
    // exist. Regular and bold go together, so neither weight is left to letter with.
    static FontBook::Paths PathsFor(const Style& s) {
        FontBook::Paths o = FontBook::FindPaths();
        if (!s.bEmoji) o.m_sEmoji = "/nonexistent/NotoColorEmoji.ttf";
        if (!s.bText) o.m_sRegular = o.m_sBold = "/nonexistent/DejaVuSans.ttf";
        return o;
    }
};

TEST_P(PicturesTest, The32TileKindsAreAllDifferentPictures) {
    // Stops before stderr is captured, so a machine without the font gets this message and no
    // capture stays open.
    if (GetParam().bEmoji) {
        ASSERT_FALSE(FontBook::FindPaths().m_sEmoji.empty()) << "Noto Color Emoji is not installed";
    }
    // Capturing begins before either book exists, so a line written while they are constructed is
    // caught as well as one written while drawing.
    testing::internal::CaptureStderr();
    FontBook oFonts(PathsFor(GetParam()));
    PictureBook oBook(oFonts);
    EXPECT_EQ(oBook.ItemStyleInUse(), GetParam().eExpected);
    for (const char* sPrefix : {"item_", "element_"}) {
        std::vector<SurfacePtr> v;
        for (int k = 0; k < 32; ++k) {
            Picture o = oBook.Make(sPrefix + std::to_string(k));
            ASSERT_NE(o.m_pSurface, nullptr);
            EXPECT_TRUE(o.m_bKnown);
            EXPECT_GT(OpaquePixels(o.m_pSurface.get()), o.m_pSurface->w * o.m_pSurface->h / 4)
                << sPrefix << k;
            // Moving takes the surface out of o, so the checks that use it come first.
            v.push_back(std::move(o.m_pSurface));
        }
        // Each pair is compared once: 32 * 31 / 2 = 496 pairs for each prefix.
        for (int a = 0; a < 32; ++a) {
            for (int b = a + 1; b < 32; ++b) {
                // A clear part of the picture differs: more than 3 % of its pixels.
                EXPECT_GT(DifferentPixels(v[a].get(), v[b].get()), v[a]->w * v[a]->h * 3 / 100)
                    << sPrefix << a << " and " << sPrefix << b << " look alike (" << GetParam().sName << ")";
            }
        }
    }
    // A line per missing font, once, however many pictures were made without it.
    std::vector<std::string> vLines;
    std::istringstream oSaid(testing::internal::GetCapturedStderr());
    for (std::string sLine; std::getline(oSaid, sLine);)
        vLines.push_back(sLine);
    // Comparing whole lists checks wording, order and number together; with the emoji font
    // present, a single line on stderr is a failure.
    EXPECT_EQ(vLines, GetParam().vSaid);
}

INSTANTIATE_TEST_SUITE_P(FontsAtHand, PicturesTest,
                         ::testing::Values(Style{"emoji", true, true, PictureBook::ItemStyle::Emoji, {}},
                                           Style{"symbols",
                                                 false,
                                                 true,
                                                 PictureBook::ItemStyle::Symbol,
                                                 {"twoturn: no colour emoji font (Noto Color Emoji) found; "
                                                  "tiles show symbols"}},
                                           Style{"shapes",
                                                 false,
                                                 false,
                                                 PictureBook::ItemStyle::Shape,
                                                 {"twoturn: no colour emoji font (Noto Color Emoji) found; "
                                                  "tiles show symbols",
                                                  "twoturn: no DejaVu Sans font found; text is not drawn"}}),
                         [](const auto& p_oInfo) { return std::string(p_oInfo.param.sName); });

TEST(PictureBookTest, EveryNamedPictureIsDrawnAndUnknownNamesGetAPlaceholder) {
    PictureBook oBook(FontBook::Default());
    std::set<std::string> sSeen;
    for (const std::string& sName : PictureBook::Names()) {
        EXPECT_TRUE(sSeen.insert(sName).second) << "listed twice: " << sName;
        Picture o = oBook.Make(sName);
        ASSERT_NE(o.m_pSurface, nullptr) << sName;
        EXPECT_TRUE(o.m_bKnown) << sName;
        // The low limit of 16 lets a faint picture count as drawn.
        EXPECT_GT(OpaquePixels(o.m_pSurface.get(), 16), 0) << sName;
        // The borders cut from opposite sides may not overlap: a slice of 38 needs a picture at
        // least 76 pixels each way.
        EXPECT_LE(o.m_nSlicePixels * 2, std::min(o.m_pSurface->w, o.m_pSurface->h)) << sName;
    }
    // Near misses: one past the last kind, a negative number, a leading zero, a missing number.
    // Each still has to yield a surface, so a caller has something to draw.
    for (const char* sName : {"item_32", "item_-1", "item_01", "element_", "word_9", "nothing", ""}) {
        Picture o = oBook.Make(sName);
        EXPECT_FALSE(o.m_bKnown) << sName;
        ASSERT_NE(o.m_pSurface, nullptr) << sName;
        EXPECT_FALSE(PictureBook::IsKnown(sName)) << sName;
    }
}

TEST(PictureBookTest, WordPicturesAreWideAndDistinct) {
    PictureBook oBook(FontBook::Default());
    std::vector<Picture> v;
    for (const char* s : {"word_0", "word_1", "word_2", "word_3", "word_4", "word_default"}) {
        v.push_back(oBook.Make(s));
        EXPECT_GT(v.back().m_pSurface->w, 2 * v.back().m_pSurface->h) << s;
    }
    // "Excellent!" is the longest word, "Good!" and "Cool!" the shortest.
    EXPECT_GT(v[2].m_pSurface->w, v[0].m_pSurface->w + 100);
    for (size_t a = 0; a < v.size(); ++a) {
        for (size_t b = a + 1; b < v.size(); ++b) {
            EXPECT_GT(DifferentPixels(v[a].m_pSurface.get(), v[b].m_pSurface.get()), 100) << a << " " << b;
        }
    }
}

}  // namespace

namespace {
// A 40 x 30 surface: an opaque orange disc on transparent pixels, in the given format.
SurfacePtr Disc(Uint32 p_nFormat) {
    SurfacePtr p(SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, p_nFormat));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The radius is just under 12 about (20, 15), so the disc spans x 9..31 and y 4..26
            // and touches no edge.
            const bool bIn = (x - 20) * (x - 20) + (y - 15) * (y - 15) < 12 * 12;
            auto* pRow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(p->pixels) + y * p->pitch);
            pRow[x] = bIn ? SDL_MapRGBA(p->format, 255, 140, 0, 255) : SDL_MapRGBA(p->format, 0, 0, 0, 0);
        }
    }
    return p;
}
}  // namespace

// The canvas paints when the picture is finished, a row at a time: a surface pasted or used
// as a stencil may be freed by the painter straight away, in any format, and the picture
// comes out as if it had been kept.
TEST(CanvasTest, ASurfaceMayBeFreedAsSoonAsItIsPasted) {
    for (const Uint32 nFormat : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(nFormat));
        const auto fnPaint = [&](bool p_bFreeAtOnce) {
            Canvas c(100, 60, Sheet{150, 90, 1.0f, false});  // scaled: the smooth path
            SurfacePtr pPasted = Disc(nFormat);
            SurfacePtr pStencil = Disc(nFormat);
            c.Fill([](P2 p) { return sdf::RoundRect(p, {50, 30}, 48, 28, 6); }, Color{0.1f, 0.2f, 0.6f, 1.0f});
            c.Paste(pPasted.get(), 5, 5, 40, 30);
            c.Stencil(pStencil.get(), 50, 20, 40, 30, [](P2 p) { return Color{p.x / 100.0f, 1.0f, 0.5f, 0.8f}; });
            c.Paste(pPasted.get(), 30, 25, 20, 15, Color{1, 1, 1, 0.5f});  // the same one again, smaller
            // Freed before ToSurface, which is when the rows get painted. In the other run the
            // discs live until the lambda returns, after the result is built.
            if (p_bFreeAtOnce) {
                pPasted.reset();
                pStencil.reset();
            }
            return c.ToSurface();
        };
        const SurfacePtr pKept = fnPaint(false);
        const SurfacePtr pFreed = fnPaint(true);
        ASSERT_TRUE(pKept && pFreed);
        ASSERT_EQ(pKept->w, 150);
        // Half of 13500 pixels is far more than the discs cover, so the filled rectangle must have
        // been painted too.
        EXPECT_GT(OpaquePixels(pKept.get()), 150 * 90 / 2);
        for (int y = 0; y < pKept->h; ++y) {
            const auto* a = static_cast<const Uint8*>(pKept->pixels) + y * pKept->pitch;
            const auto* b = static_cast<const Uint8*>(pFreed->pixels) + y * pFreed->pitch;
            // Compares only the w * 4 bytes of pixels in a row, as padding up to the pitch may
            // hold anything.
            ASSERT_EQ(std::memcmp(a, b, static_cast<size_t>(pKept->w) * 4), 0) << "row " << y;
        }
        // The disc pasted at the top left shows its orange.
        const Uint32 nDisc = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pKept->pixels) +
                                                             (5 + 15) * 3 / 2 * pKept->pitch)[(5 + 20) * 3 / 2];
        // The disc's centre is at 5 + 20 = 25 across and 5 + 15 = 20 down, which at one and a half
        // times the size is pixel (37, 30). Neither later disc reaches it, so it is plain 255,
        // 140, 0 in ARGB order.
        EXPECT_EQ(nDisc, 0xffff8c00u);
    }
}

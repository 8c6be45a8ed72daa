/*
 * Paints the game's pictures in code, layering signed-distance shapes and font glyphs on a Canvas,
 * and hands them out by name. Entries() holds one table of names, painters and stretch data;
 * Find() looks a name up in it, and Make() chooses the sheet, runs the painter and falls back to
 * the checkered placeholder when no surface comes out. A distance below zero means inside a shape,
 * and later fills cover earlier ones, so the order of the calls in a painter is part of the
 * picture. The tables are built on first use and stay unchanged, while the lettering painters
 * briefly change the outline setting of a font and must put it back.
 */
#include "platform/sdl/Pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <unordered_map>

#include "platform/sdl/Canvas.h"
#include "texts/Texts.h"

namespace tt::sdl {

namespace {

// Sizes both glyph tables and the item and element loops in Entries(). Raising it needs as many
// new codes in EMOJI and SYMBOLS, because a std::array with too few initialisers is filled up with
// zeros and still compiles.
constexpr int KINDS = 32;

// The tile kinds: fruit, animals and things, each clearly unlike the others.
constexpr std::array<char32_t, KINDS> EMOJI = {
    0x1F34E, 0x1F34C, 0x1F347, 0x1F349, 0x1F353, 0x1F34D, 0x1F955, 0x1F344,  // apple .. mushroom
    0x1F436, 0x1F431, 0x1F438, 0x1F437, 0x1F435, 0x1F427, 0x1F419, 0x1F422,  // dog .. turtle
    0x1F98B, 0x1F41D, 0x1F41E, 0x1F33B, 0x1F335, 0x2B50,  0x1F319, 0x26BD,   // butterfly .. ball
    0x1F388, 0x1F381, 0x1F514, 0x1F680, 0x1F3B8, 0x1F451, 0x1F369, 0x1F98A,  // balloon .. fox
};
// Without the emoji font: symbols from DejaVu Sans.
constexpr std::array<char32_t, KINDS> SYMBOLS = {
    0x2660, 0x2663, 0x2665, 0x2666, 0x2605, 0x2600, 0x2602, 0x2603, 0x260E, 0x262F, 0x266B,
    0x2693, 0x2708, 0x273F, 0x2744, 0x2618, 0x2654, 0x265E, 0x2691, 0x2702, 0x2615, 0x231B,
    0x26A1, 0x2622, 0x262E, 0x272A, 0x267B, 0x2620, 0x2709, 0x2740, 0x263A, 0x2699,
};
// Badge colours (pastel, then a strong edge) and badge shapes. Kind k has shape k % 8 and
// colour (k % 8 + 3 * (k / 8)) % 8: no two kinds share both.
constexpr std::array<unsigned, 8> BADGE_FILL = {0xffd6d6, 0xffe8c2, 0xfff6b8, 0xd5f5c8,
                                                0xc9f0f2, 0xcfdcff, 0xe6d4ff, 0xffd4ef};
// Entry i is the strong partner of BADGE_FILL[i], and both are indexed by BadgeColour(), so the
// two lists must keep the same order. Item() also darkens this colour for the symbols and the
// dots.
constexpr std::array<unsigned, 8> BADGE_EDGE = {0xe0474c, 0xf08a24, 0xe0b400, 0x44a83a,
                                                0x1fa5b0, 0x3f6fe0, 0x8a4fe0, 0xe04fa8};

int BadgeShape(int k) { return k % 8; }
// Each further group of eight kinds shifts the colours by 3: kinds 0, 8, 16 and 24 share shape 0
// and get colours 0, 3, 6 and 1 (9 % 8). As 3 and 8 have no common factor, the pairs would stay
// distinct up to kind 63.
int BadgeColour(int k) { return (k % 8 + 3 * (k / 8)) % 8; }

// The badge of a kind as a shape (vertices made once, not per pixel).
Canvas::Shape BadgeShapeOf(int p_nShape, P2 c, float r) {
    // Shapes 0, 1 and 7 have a direct distance function and return here. The others go on to
    // collect a vertex list below.
    switch (p_nShape) {
        case 0:
            return [=](P2 p) { return sdf::Circle(p, c, r); };
        case 1:
            return [=](P2 p) { return sdf::RoundRect(p, c, r * 0.9f, r * 0.9f, r * 0.3f); };
        case 7:
            return [=](P2 p) { return sdf::RoundRect(p, c, r * 0.95f, r * 0.72f, r * 0.4f); };  // wide pill
        default:
            break;
    }
    std::vector<P2> v;
    // Taken off the polygon's distance at the end, which pushes the outline outwards by this much
    // and rounds its corners. It does not scale with r, so it weighs more on the small badge of a
    // medal than on a tile.
    float fRound = 2.0f;
    if (p_nShape == 2) v = sdf::RegularPolygon(c, r * 1.05f, 6, 0);
    if (p_nShape == 3) {
        v = sdf::RegularPolygon(c, r * 1.12f, 4, 0);  // diamond
        fRound = 4.0f;
    }
    // The corners are 45 degrees apart, so a turn of 22.5 puts flat sides instead of corners at
    // the top, bottom, left and right.
    if (p_nShape == 4) v = sdf::RegularPolygon(c, r * 1.0f, 8, 22.5f);
    if (p_nShape == 5) {
        v = sdf::Star(c, r * 1.1f, r * 0.82f, 8, 0);  // scalloped
        fRound = 3.0f;
    }
    if (p_nShape == 6) {
        // A triangle reaches twice as far to its corner as to its flat side. Moving the centre
        // down by 0.12 r evens that out a little: 1.06 r above the badge's centre and 0.71 r below
        // it, before rounding.
        v = sdf::RegularPolygon({c.x, c.y + r * 0.12f}, r * 1.18f, 3, 0);
        fRound = 6.0f;
    }
    // The vertices move into the closure, so the returned shape owns them and stays valid after
    // this function ends. Capturing them by reference would leave it dangling.
    return [v = std::move(v), fRound](P2 p) { return sdf::Polygon(p, v) - fRound; };
}

// f is the share of brightness that is kept, so 0.62 gives a deeper colour than 0.92. Alpha stays
// as it is.
Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
// Here f is the share of white mixed in, the opposite sense to Darker(): 0 keeps the colour, and
// 0.25 takes a channel from 0.4 to 0.55. The white carries c's own alpha so that a translucent
// colour stays equally translucent.
Color Lighter(Color c, float f) { return Mix(c, {1, 1, 1, c.a}, f); }

// A candy button body: darker base below, gradient face, glossy highlight.
void CandyBody(Canvas& c, float x0, float y0, float x1, float y1, float r, Color p_oBase) {
    // sdf::RoundRect takes a centre and half extents, hence the halves. The insets below are fixed
    // units, so a body needs to be clearly larger than 20 units each way or the gloss, at hw - 10,
    // has no width left.
    const float hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    const P2 oC{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
    c.Fill(
        [=](P2 p) {
            return sdf::RoundRect(p, {oC.x, oC.y + 4}, hw, hh - 2, r);
        },
        Color{0, 0, 0, 0.28f}, 6.0f);
    c.Fill(
        [=](P2 p) {
            return sdf::RoundRect(p, {oC.x, oC.y + 3}, hw - 2, hh - 4, r);
        },
        Darker(p_oBase, 0.62f));
    c.Fill(
        [=](P2 p) {
            // The face sits 5 units higher than the base, which leaves the base showing as a lip
            // under it. For a body from 4 to 124 the base ends at 67 + 56 = 123 and the face at 62
            // + 55 = 117, so the lip is 6 units high.
            return sdf::RoundRect(p, {oC.x, oC.y - 2}, hw - 2, hh - 5, r);
        },
        VerticalGradient(y0 + 2, y1 - 6, Lighter(p_oBase, 0.28f), Darker(p_oBase, 0.92f)));
    c.Fill(
        [=](P2 p) {
            // Keeps the gloss in the upper half whatever the height. With y0 = 4 and hh = 60 its
            // centre is at 32.75 and its half height 23.1, so it runs from about 10 to 56, above
            // the middle at 64.
            return sdf::RoundRect(p, {oC.x, y0 + 4 + (hh - 5) * 0.45f}, hw - 10, (hh - 5) * 0.42f, r * 0.7f);
        },
        VerticalGradient(y0, oC.y, Color{1, 1, 1, 0.42f}, Color{1, 1, 1, 0.05f}), 2.0f);
}

SurfacePtr Solid(int w, int h, Color p_oColour, const Sheet& s) {
    Canvas c(w, h, s);
    // A distance far below zero at every point counts as deep inside, so the whole canvas is
    // filled and no edge falls within it.
    c.Fill([](P2) { return -100.0f; }, p_oColour);
    return c.ToSurface();
}

// White icon shapes on a soft shadow, for the coloured buttons.
void WhiteShape(Canvas& c, const Canvas::Shape& p_fnShape) {
    // Asking the shape about y - 4 draws it 4 units lower: the pixel at y = 68 gets the answer for
    // y = 64. The shadow has to be filled first, or it would darken the white icon.
    c.Fill([p_fnShape](P2 p) { return p_fnShape({p.x, p.y - 4}); }, Color{0.05f, 0.05f, 0.2f, 0.3f}, 5.0f);
    // The gradient's ends, 10 and 118, are set for a 128-unit canvas, which all the icons using
    // this helper have.
    c.Fill(p_fnShape, VerticalGradient(10, 118, Color::Hex(0xffffff), Color::Hex(0xe8eefc)), 1.2f);
}

// The praise words are written in the language in use when they are painted (the renderer
// paints them again when the language changes).
struct WordStyle {
    // The picture's name in Entries(), and what IsWritten() compares with. KindOf() has to read it
    // as kind "word", so a new one needs the form word_<number>; otherwise IsShownBriefly() would
    // say no.
    const char* m_sName;
    // An id and not the text itself: the string is fetched each time the picture is painted, so
    // this constant table holds for every language.
    Txt m_eText;
    unsigned m_nTop, m_nBottom, m_nOutline;
};
constexpr std::array<WordStyle, 6> WORDS = {{
    {"word_0", Txt::WORD_GOOD, 0xb8ff6a, 0x2fb84a, 0x124a1c},
    {"word_1", Txt::WORD_GREAT, 0x9ef3ff, 0x2a8cff, 0x0d2a6b},
    {"word_2", Txt::WORD_EXCELLENT, 0xffb3f0, 0xb23cff, 0x3e0d6b},
    {"word_3", Txt::WORD_AMAZING, 0xfff27a, 0xff7a1a, 0x6b230d},
    {"word_4", Txt::WORD_SHUFFLE, 0xfff6a8, 0xffb71a, 0x6b3a0d},
    {"word_default", Txt::WORD_COOL, 0xa8fff1, 0x14c2c2, 0x0b4a50},
}};

// The backgrounds are small: the window stretches them smoothly over the stage.
constexpr int BACKDROP_WIDTH = 384, BACKDROP_HEIGHT = 216;
// Used by the backdrops, where the colour function alone makes the picture and the shape must not
// limit it.
float Everywhere(P2) { return -1000.0f; }

// One character of a font, white on clear (null when the font lacks it).
SurfacePtr Glyph(TTF_Font* p_pFont, char32_t p_nCode) {
    // Asking first matters because SDL_ttf would otherwise draw the font's own missing-glyph box
    // and report success. The null lets callers go on to their next choice, and a null font takes
    // the same way out.
    if (p_pFont == nullptr || !TTF_GlyphIsProvided32(p_pFont, p_nCode)) return nullptr;
    return SurfacePtr(TTF_RenderGlyph32_Blended(p_pFont, p_nCode, SDL_Color{255, 255, 255, 255}));
}

// The first emoji stands for the whole font here. If another kind's glyph turns out to be lacking,
// Item() drops to the symbols for that kind alone, so this is the preferred style and not a
// promise for each tile.
PictureBook::ItemStyle ItemStyleOf(FontBook& p_oFonts) {
    if (TTF_Font* pEmoji = p_oFonts.Emoji(); pEmoji != nullptr && TTF_GlyphIsProvided32(pEmoji, EMOJI[0])) {
        return PictureBook::ItemStyle::Emoji;
    }
    if (p_oFonts.Text(96, true) != nullptr) return PictureBook::ItemStyle::Symbol;
    return PictureBook::ItemStyle::Shape;
}

// Tile kind k: a coloured badge with the kind's picture on it; the new-kind challenge's
// "element" shows it on a golden medal instead.
SurfacePtr Item(FontBook& p_oFonts, int k, bool p_bElement, const Sheet& s) {
    Canvas c(128, 128, s);
    const P2 oC{64, 64};
    const Color oFill = Color::Hex(BADGE_FILL[BadgeColour(k)]);
    const Color oEdge = Color::Hex(BADGE_EDGE[BadgeColour(k)]);
    const int nShape = BadgeShape(k);
    if (p_bElement) {
        // The new-kind challenge shows the kind on a round medal with a golden rim.
        c.Fill([](P2 p) { return sdf::Circle(p, {64, 67}, 61); }, Color{0, 0, 0, 0.3f}, 5.0f);
        c.Fill(
            [](P2 p) {
                return sdf::Circle(p, {64, 64}, 61);
            },
            VerticalGradient(2, 126, Color::Hex(0xffe27a), Color::Hex(0xe09a1a)));
        // A face of radius 53 on the disc of 61 leaves a golden rim 8 units wide.
        c.Fill(
            [](P2 p) {
                return sdf::Circle(p, {64, 64}, 53);
            },
            RadialGradient({64, 54}, 64, Color::Hex(0xffffff), Color::Hex(0xf3ead8)));
    }
    // The smaller badge keeps its widest shape on the medal's face: the diamond reaches 40 * 1.12
    // + 4 = 48.8 from the centre, inside the radius of 53.
    const float fBadge = p_bElement ? 40.0f : 50.0f;
    const Canvas::Shape oBadge = BadgeShapeOf(nShape, oC, fBadge);
    // The box has to enclose the whole badge, rounding included. It reaches 65 units from the
    // centre for a tile, where the diamond needs 50 * 1.12 + 4 = 60, and 52 on a medal. Larger
    // factors in BadgeShapeOf() need a larger box.
    const Box oBox{64 - fBadge * 1.3f, 64 - fBadge * 1.3f, 64 + fBadge * 1.3f, 64 + fBadge * 1.3f};
    c.Fill(oBadge, oEdge, 1.0f, oBox);
    // Adding 4.5 to the distance shrinks the badge by that much on every side, which leaves the
    // edge colour visible as a rim of even width.
    c.Fill([oBadge](P2 p) { return oBadge(p) + 4.5f; },
           RadialGradient({64, 44}, fBadge * 1.5f, Lighter(oFill, 0.15f), oFill), 1.0f, oBox);

    const PictureBook::ItemStyle eStyle = ItemStyleOf(p_oFonts);
    const float fArt = p_bElement ? 66.0f : 84.0f;
    if (eStyle == PictureBook::ItemStyle::Emoji) {
        // A glyph that is missing or fails to render leaves this branch without returning, and the
        // symbol branch below takes the kind over.
        if (SurfacePtr pGlyph = Glyph(p_oFonts.Emoji(), EMOJI[k])) {
            // The height is fixed and the width follows the glyph's own proportions: a glyph 120
            // wide and 100 high becomes 100.8 by 84. SDL_ttf's pixel size therefore does not
            // change the layout.
            const float h = fArt, w = h * static_cast<float>(pGlyph->w) / static_cast<float>(pGlyph->h);
            // The same glyph in translucent black, 3 units lower, is the shadow, so it must come
            // before the coloured one.
            c.Paste(pGlyph.get(), 64 - w / 2, 64 - h / 2 + 3, w, h, Color{0, 0, 0, 0.25f});
            c.Paste(pGlyph.get(), 64 - w / 2, 64 - h / 2, w, h);
            p_oFonts.ForgetEmojiGlyphs();
            return c.ToSurface();
        }
    }
    // Tested as "not Shape" so that the emoji style comes through here too when its glyph failed.
    // The font may then be null, which Glyph() accepts.
    if (eStyle != PictureBook::ItemStyle::Shape) {
        TTF_Font* pFont = p_oFonts.Text(96, true);
        SurfacePtr pGlyph = Glyph(pFont, SYMBOLS[k]);
        // The letters start again after 26 kinds: kind 26 is 'A' like kind 0, and the badge, shape
        // 2 against shape 0, tells them apart.
        if (!pGlyph) pGlyph = Glyph(pFont, static_cast<char32_t>('A' + k % 26));
        if (pGlyph) {
            const float h = fArt * 0.95f,
                        w = h * static_cast<float>(pGlyph->w) / static_cast<float>(pGlyph->h);
            c.Stencil(pGlyph.get(), 64 - w / 2, 64 - h / 2 + 3, w, h, [](P2) {
                return Color{0, 0, 0, 0.3f};
            });
            // The ink comes from the badge's own edge colour, darkened to 55 percent so that it
            // stands out from the pastel fill.
            c.Stencil(pGlyph.get(), 64 - w / 2, 64 - h / 2, w, h,
                      [oEdge](P2) { return Darker(oEdge, 0.55f); });
            return c.ToSurface();
        }
    }
    // No fonts at all: a ring of 1 to 4 dots inside the badge tells kinds of one shape
    // and colour family apart.
    const int nDots = k / 8 + 1;
    // Kinds of one shape are multiples of 8 apart, so the count separates them: kinds 3, 11, 19
    // and 27 show 1, 2, 3 and 4 dots.
    for (int i = 0; i < nDots; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / static_cast<float>(nDots);
        // A single dot goes to the centre; on the ring it would look off balance.
        const float r = nDots == 1 ? 0.0f : 16.0f;
        // Sine for x and minus cosine for y start at the top and go clockwise, as y points down.
        // The second of four dots has a = PI / 2 and lands at (80, 64).
        const P2 d{64 + r * std::sin(a), 64 - r * std::cos(a)};
        c.Fill([d](P2 p) { return sdf::Circle(p, d, 9); }, Darker(oEdge, 0.6f));
    }
    return c.ToSurface();
}

// A praise word in outlined, gradient-filled bold letters.
SurfacePtr Word(FontBook& p_oFonts, const std::string& p_sText, unsigned p_nTop, unsigned p_nBottom,
                unsigned p_nOutline, const Sheet& s) {
    TTF_Font* pFont = p_oFonts.Text(104, true);
    if (pFont == nullptr) {
        // Without a font there is no text to measure, so the word becomes a plain pill of fixed
        // size in its own gradient colours.
        Canvas c(480, 140, s);
        c.Fill(
            [](P2 p) {
                return sdf::RoundRect(p, {240, 70}, 230, 60, 60);
            },
            VerticalGradient(10, 130, Color::Hex(p_nTop), Color::Hex(p_nBottom)));
        return c.ToSurface();
    }
    constexpr int OUTLINE = 9;
    // Each lettering is let go once the canvas has taken what it needs of it: the outlined
    // one, then the filled one.
    TTF_SetFontOutline(pFont, OUTLINE);
    SurfacePtr pEdge(TTF_RenderUTF8_Blended(pFont, p_sText.c_str(), SDL_Color{255, 255, 255, 255}));
    // The outline is a setting of the font object, not of one call. It goes back to 0 before the
    // null check so that no way out of this function leaves the font outlined, and because the
    // filled lettering below needs it at 0.
    TTF_SetFontOutline(pFont, 0);
    // A null surface is how a painter reports failure; Make() then puts the placeholder in its
    // place.
    if (!pEdge) return nullptr;
    const int nMargin = 14;
    // The canvas follows the outlined lettering, so its width changes with the word and the
    // language. The margin of 14 on every side also makes room for the shadow, which lies 7 lower.
    Canvas c(pEdge->w + 2 * nMargin, pEdge->h + 2 * nMargin, s);
    const float x = nMargin, y = nMargin;
    const float fw = static_cast<float>(pEdge->w), fh = static_cast<float>(pEdge->h);
    c.Stencil(pEdge.get(), x, y + 7, fw, fh, [](P2) { return Color{0, 0, 0, 0.45f}; });
    c.Stencil(pEdge.get(), x, y, fw, fh, [p_nOutline](P2) { return Color::Hex(p_nOutline); });
    pEdge.reset();
    const SurfacePtr pFill(TTF_RenderUTF8_Blended(pFont, p_sText.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!pFill) return nullptr;
    // The gradient spans the body of the letters and not the whole line box. With fh = 150 it runs
    // from 14 + 9 + 27 = 50 to 14 + 150 - 9 - 18 = 137.
    const float top = y + OUTLINE + fh * 0.18f, bottom = y + fh - OUTLINE - fh * 0.12f;
    // The outline adds OUTLINE pixels on each side, so the filled lettering is moved in by the
    // same amount both ways. Without that it would sit in the upper left of its border.
    c.Stencil(pFill.get(), x + OUTLINE, y + OUTLINE, static_cast<float>(pFill->w),
              static_cast<float>(pFill->h), [=](P2 p) {
                  const float t = (p.y - top) / (bottom - top);
                  Color o = Mix(Lighter(Color::Hex(p_nTop), 0.35f), Color::Hex(p_nBottom), t);
                  // A glossy band across the upper half.
                  if (t > 0.08f && t < 0.42f) o = Lighter(o, 0.25f);
                  return o;
              });
    return c.ToSurface();
}

// The game's name in two coloured halves.
SurfacePtr Logo(FontBook& p_oFonts, const Sheet& s) {
    TTF_Font* pFont = p_oFonts.Text(120, true);
    // Word() asks for its own font size and, if it gets none either, still returns a pill, so the
    // logo has a picture without any font.
    if (pFont == nullptr) return Word(p_oFonts, "TwoTurn", 0xffe066, 0xff8a3d, 0x2a1460, s);
    constexpr int OUTLINE = 10;
    const char* arParts[2] = {"Two", "Turn"};
    const unsigned arTop[2] = {0xfff27a, 0x9ef3ff}, arBottom[2] = {0xff8a1a, 0x2a8cff};
    SurfacePtr arFill[2];
    SurfacePtr arEdge[2];
    for (int i = 0; i < 2; ++i)
        arFill[i].reset(TTF_RenderUTF8_Blended(pFont, arParts[i], SDL_Color{255, 255, 255, 255}));
    // The fills are rendered before this and the edges after it, so the outline is switched on and
    // off just once for both halves.
    TTF_SetFontOutline(pFont, OUTLINE);
    for (int i = 0; i < 2; ++i)
        arEdge[i].reset(TTF_RenderUTF8_Blended(pFont, arParts[i], SDL_Color{255, 255, 255, 255}));
    TTF_SetFontOutline(pFont, 0);
    // One failed surface gives up the two-coloured version altogether, so half a name is not
    // shown. The outline is already back at 0 here, as Word() sets its own.
    if (!arFill[0] || !arFill[1] || !arEdge[0] || !arEdge[1])
        return Word(p_oFonts, "TwoTurn", 0xffe066, 0xff8a3d, 0x2a1460, s);
    // Negative, so the halves overlap by one outline width. Their facing borders would otherwise
    // add up to a gap twice as wide as the outline in the middle of the name.
    const int nGap = -OUTLINE;
    const int nMargin = 16;
    // With edges 200 and 260 wide this gives 200 + 260 - 10 + 32 = 482.
    const int w = arEdge[0]->w + arEdge[1]->w + nGap + 2 * nMargin;
    const int h = std::max(arEdge[0]->h, arEdge[1]->h) + 2 * nMargin;
    Canvas c(w, h, s);
    float x = nMargin;
    for (int i = 0; i < 2; ++i) {
        const float fw = static_cast<float>(arEdge[i]->w), fh = static_cast<float>(arEdge[i]->h);
        const float y = nMargin;
        c.Stencil(arEdge[i].get(), x, y + 9, fw, fh, [](P2) { return Color{0, 0, 0.1f, 0.5f}; });
        // The second half is painted after the first, so its border and shadow lie on top where
        // the two overlap.
        c.Stencil(arEdge[i].get(), x, y, fw, fh, [](P2) { return Color::Hex(0x22104f); });
        const float top = y + fh * 0.22f, bottom = y + fh * 0.82f;
        const unsigned t0 = arTop[i], b0 = arBottom[i];
        c.Stencil(arFill[i].get(), x + OUTLINE, y + OUTLINE, static_cast<float>(arFill[i]->w),
                  static_cast<float>(arFill[i]->h), [=](P2 p) {
                      const float t = (p.y - top) / (bottom - top);
                      Color o = Mix(Lighter(Color::Hex(t0), 0.3f), Color::Hex(b0), t);
                      if (t > 0.05f && t < 0.4f) o = Lighter(o, 0.22f);
                      return o;
                  });
        // Has to advance by the same amounts that went into w. In the example above the second
        // half starts at 16 + 200 - 10 = 206 and ends at 466, one margin short of 482.
        x += fw + static_cast<float>(nGap);
    }
    return c.ToSurface();
}

// What an unknown name gets.
SurfacePtr Placeholder(const Sheet& s) {
    // Magenta and black checks: plainly missing art.
    Canvas c(32, 32, s);
    c.Fill(
        [](P2 p) {
            // The checkerboard is written as a shape: cells of 8 units with an odd sum count as
            // inside, the others as outside. The point (12, 4) lies in cell 1 + 0 and becomes
            // magenta.
            const bool bOdd = ((static_cast<int>(p.x) / 8) + (static_cast<int>(p.y) / 8)) % 2 != 0;
            return bOdd ? -10.0f : 10.0f;
        },
        Color::Hex(0xff00ff));
    c.Fill(
        [](P2 p) {
            // The same test with the signs exchanged, so the black cells are just those the first
            // fill left out.
            const bool bOdd = ((static_cast<int>(p.x) / 8) + (static_cast<int>(p.y) / 8)) % 2 != 0;
            return bOdd ? 10.0f : -10.0f;
        },
        Color::Hex(0x000000));
    return c.ToSurface();
}

// The named pictures. Painters that need no font ignore the book.

SurfacePtr TileFace(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    // Shadow, the tile's side (its thickness), then the face with a soft rim.
    c.Fill([](P2 p) { return sdf::RoundRect(p, {64, 68}, 60, 58, 22); }, Color{0, 0, 0.1f, 0.35f}, 6.0f);
    c.Fill(
        [](P2 p) {
            // The side ends at 67 + 57 = 124 and the face painted over it at 59 + 55 = 114, so 10
            // units of the side stay visible at the bottom as the tile's thickness.
            return sdf::RoundRect(p, {64, 67}, 59, 57, 22);
        },
        VerticalGradient(20, 124, Color::Hex(0xd9c6a3), Color::Hex(0xa88a5e)));
    c.Fill(
        [](P2 p) {
            return sdf::RoundRect(p, {64, 59}, 59, 55, 21);
        },
        VerticalGradient(4, 114, Color::Hex(0xfffdf6), Color::Hex(0xf1e6cf)));
    c.Fill(
        [](P2 p) {
            // The absolute distance less a half width turns a filled shape into a band along its
            // outline, here 2.4 units wide. The frames and rings below are made in the same way.
            return std::fabs(sdf::RoundRect(p, {64, 59}, 57, 53, 19)) - 1.2f;
        },
        Color{1, 1, 1, 0.9f}, 1.5f);
    c.Fill(
        [](P2 p) {
            return sdf::RoundRect(p, {64, 24}, 44, 12, 10);
        },
        VerticalGradient(12, 36, Color{1, 1, 1, 0.55f}, Color{1, 1, 1, 0}), 3.0f);
    return c.ToSurface();
}

// The keyboard cursor over a board cell: a cool blue frame, clear of the selection's gold.
SurfacePtr KeyCursor(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    c.Fill(
        [](P2 p) {
            // The soft band and the sharp one below follow the same line. This one reaches 64 + 58
            // + 6 = 128, the very edge of the canvas, so a larger size or width would be cut off.
            return std::fabs(sdf::RoundRect(p, {64, 64}, 58, 58, 22)) - 6.0f;
        },
        Color::Hex(0x40c4ff, 0.45f), 8.0f);
    c.Fill(
        [](P2 p) {
            return std::fabs(sdf::RoundRect(p, {64, 64}, 58, 58, 22)) - 3.5f;
        },
        VerticalGradient(4, 124, Color::Hex(0xe1f5fe), Color::Hex(0x0091ea)), 1.5f);
    return c.ToSurface();
}

// The keyboard focus around a button: a white frame with a dark edge, so it reads on
// every button colour and background, in a shape that stretches to any button.
SurfacePtr FocusFrame(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    c.Fill(
        [](P2 p) {
            // The dark band is 18 units wide and the white one over it 12, which leaves 3 units of
            // dark on both sides. The corner curves end 10 + 26 = 36 units in, inside the slice
            // border of 40 set in Entries(), so stretching only lengthens the straight sides.
            return std::fabs(sdf::RoundRect(p, {64, 64}, 54, 54, 26)) - 9.0f;
        },
        Color::Hex(0x0b1a3a, 0.6f), 6.0f);
    c.Fill(
        [](P2 p) {
            return std::fabs(sdf::RoundRect(p, {64, 64}, 54, 54, 26)) - 6.0f;
        },
        VerticalGradient(4, 124, Color::Hex(0xffffff), Color::Hex(0xb3e5fc)), 1.5f);
    return c.ToSurface();
}

// Three bands in order: a soft halo, the gold frame over its middle, and a faint one further in,
// at 50, which lets the light spill towards the tile. The corners end 8 + 24 = 32 units in, inside
// the slice border of 40.
SurfacePtr TileSelected(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    c.Fill(
        [](P2 p) {
            return std::fabs(sdf::RoundRect(p, {64, 64}, 56, 56, 24)) - 5.0f;
        },
        Color::Hex(0xffb300, 0.55f), 10.0f);
    c.Fill(
        [](P2 p) {
            return std::fabs(sdf::RoundRect(p, {64, 64}, 56, 56, 24)) - 4.0f;
        },
        VerticalGradient(6, 122, Color::Hex(0xfff176), Color::Hex(0xff8f00)), 1.5f);
    c.Fill(
        [](P2 p) {
            return std::fabs(sdf::RoundRect(p, {64, 64}, 50, 50, 20)) - 5.0f;
        },
        Color::Hex(0xffe082, 0.35f), 6.0f);
    return c.ToSurface();
}

// The first band has a softness larger than its own width and so reads as a halo; the thin line
// painted after it on the same path gives the glow a clear centre.
SurfacePtr TileGlow(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    c.Fill(
        [](P2 p) {
            return std::fabs(sdf::RoundRect(p, {64, 64}, 50, 50, 22)) - 6.0f;
        },
        Color::Hex(0x7cf7ff, 0.9f), 18.0f);
    c.Fill(
        [](P2 p) {
            return std::fabs(sdf::RoundRect(p, {64, 64}, 50, 50, 22)) - 2.5f;
        },
        Color::Hex(0xe8fdff, 0.95f), 2.0f);
    return c.ToSurface();
}

// Translucent throughout, from alpha 0.45 in the middle to 0.2 at the rim, so what lies under the
// marker still shows. The stronger line on the edge keeps the disc readable.
SurfacePtr Marker(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    c.Fill(
        [](P2 p) {
            return sdf::Circle(p, {64, 64}, 54);
        },
        RadialGradient({64, 58}, 60, Color{1, 1, 1, 0.45f}, Color{0.7f, 0.85f, 1, 0.2f}));
    c.Fill([](P2 p) { return std::fabs(sdf::Circle(p, {64, 64}, 54)) - 2.0f; }, Color{1, 1, 1, 0.8f});
    return c.ToSurface();
}

// Covers the radii from 50 to 62. RingFill() uses the same radius and width, so the two pictures
// match when drawn at one place and size; change them together.
SurfacePtr Ring(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    c.Fill(
        [](P2 p) {
            return std::fabs(sdf::Circle(p, {64, 64}, 56)) - 6.0f;
        },
        Color{0.1f, 0.1f, 0.25f, 0.35f});
    return c.ToSurface();
}

// The same band as Ring() in strong colours, with a thin light line at radius 58, a little outside
// the middle of the band.
SurfacePtr RingFill(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    c.Fill(
        [](P2 p) {
            return std::fabs(sdf::Circle(p, {64, 64}, 56)) - 6.0f;
        },
        VerticalGradient(0, 128, Color::Hex(0xfff176), Color::Hex(0xff7043)));
    c.Fill([](P2 p) { return std::fabs(sdf::Circle(p, {64, 64}, 58)) - 1.5f; }, Color{1, 1, 1, 0.55f});
    return c.ToSurface();
}

SurfacePtr Line(FontBook&, const Sheet& s) {
    // Across the band (drawn three times the segment's height): a white-hot core, a
    // yellow body over the segment itself and an orange glow fading out around it.
    Canvas c(16, 48, s);
    c.Fill([](P2) { return -100.0f; },
           [](P2 p) {
               const float d = std::fabs(p.y - 24.0f) / 24.0f;  // 1/3 is the segment's edge
               if (d < 0.12f) return Color::Hex(0xffffff);
               // The pieces meet without a step: this one ends in full yellow at 0.34, just past
               // the segment's edge. A pixel at y = 32 has d = 8 / 24 = 0.33 and is still almost
               // pure yellow.
               if (d < 0.34f) return Mix(Color::Hex(0xffffff), Color::Hex(0xffd21f), (d - 0.12f) / 0.22f);
               // Starts again at 0 where the yellow body stops and reaches 1 at the edge of the
               // band.
               const float t = (d - 0.34f) / 0.66f;
               // The square root makes the glow fall quickly at first: at t = 0.25 half of it is
               // gone already. It ends at alpha 0, so the picture's long edges do not show as a
               // hard line.
               return Mix(Color::Hex(0xff9a00, 0.75f), Color::Hex(0xff5a00, 0.0f), std::sqrt(t));
           });
    return c.ToSurface();
}

// The body of 58 and the inner sheet of 51 leave a frame 7 units wide, with the thin light line at
// 55 running inside it. The corners end at most 37 units in, clear of the slice border of 46, so
// they keep their form when the panel is stretched.
SurfacePtr Panel(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    c.Fill([](P2 p) { return sdf::RoundRect(p, {64, 67}, 58, 58, 30); }, Color{0, 0, 0.1f, 0.4f}, 8.0f);
    c.Fill(
        [](P2 p) {
            return sdf::RoundRect(p, {64, 63}, 58, 58, 30);
        },
        VerticalGradient(4, 124, Color::Hex(0xe0a45c), Color::Hex(0xb26f35)));
    c.Fill(
        [](P2 p) {
            return sdf::RoundRect(p, {64, 63}, 51, 51, 24);
        },
        VerticalGradient(12, 116, Color::Hex(0xfff8ea), Color::Hex(0xf5e2c2)));
    c.Fill(
        [](P2 p) {
            return std::fabs(sdf::RoundRect(p, {64, 63}, 55, 55, 27)) - 0.8f;
        },
        Color{1, 1, 1, 0.45f});
    return c.ToSurface();
}

// The fill is translucent, 0.62 at the top to 0.72 at the bottom, so the scene stays visible
// behind it. The rim is painted last and brighter at the top, as if lit from above.
SurfacePtr PanelDark(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    c.Fill(
        [](P2 p) {
            return sdf::RoundRect(p, {64, 64}, 60, 60, 28);
        },
        VerticalGradient(0, 128, Color::Hex(0x0a1430, 0.62f), Color::Hex(0x050b1e, 0.72f)));
    c.Fill(
        [](P2 p) {
            return std::fabs(sdf::RoundRect(p, {64, 64}, 59, 59, 27)) - 1.5f;
        },
        VerticalGradient(0, 128, Color::Hex(0x9fc1ff, 0.75f), Color::Hex(0x4a6cc2, 0.45f)));
    return c.ToSurface();
}

// The round counterpart of CandyBody(): the base ends at 67 + 58 = 125 and the face at 62 + 57 =
// 119, which leaves a lip of 6 units. It has no slice border in Entries(), unlike the square
// buttons.
SurfacePtr ButtonRound(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    c.Fill([](P2 p) { return sdf::Circle(p, {64, 69}, 58); }, Color{0, 0, 0.1f, 0.35f}, 6.0f);
    c.Fill([](P2 p) { return sdf::Circle(p, {64, 67}, 58); }, Color::Hex(0x5a2ea6));
    c.Fill(
        [](P2 p) {
            return sdf::Circle(p, {64, 62}, 57);
        },
        VerticalGradient(6, 118, Color::Hex(0xb07cff), Color::Hex(0x6a36d6)));
    c.Fill([](P2 p) { return std::fabs(sdf::Circle(p, {64, 62}, 55)) - 1.5f; }, Color{1, 1, 1, 0.6f});
    c.Fill(
        [](P2 p) {
            return sdf::RoundRect(p, {64, 34}, 36, 18, 18);
        },
        VerticalGradient(16, 52, Color{1, 1, 1, 0.45f}, Color{1, 1, 1, 0.02f}), 2.0f);
    return c.ToSurface();
}

// The trough has the same outline, 62 by 22 half extents, and the same slice values as BarFill(),
// so the fill covers it exactly. The round ends take up 2 + 22 = 24 units, just the slice border,
// and a larger radius would be distorted.
SurfacePtr BarBg(FontBook&, const Sheet& s) {
    Canvas c(128, 48, s);
    c.Fill([](P2 p) { return sdf::RoundRect(p, {64, 24}, 62, 22, 22); }, Color::Hex(0x0b1230, 0.85f));
    c.Fill([](P2 p) { return sdf::RoundRect(p, {64, 21}, 58, 15, 15); }, Color{0, 0, 0, 0.3f}, 4.0f);
    c.Fill(
        [](P2 p) {
            return std::fabs(sdf::RoundRect(p, {64, 24}, 61, 21, 21)) - 1.5f;
        },
        Color::Hex(0x8fb0ff, 0.7f));
    return c.ToSurface();
}

// Keeps its round ends at any length because they lie within the slice border. Size, radius and
// slices have to change together with those of BarBg().
SurfacePtr BarFill(FontBook&, const Sheet& s) {
    Canvas c(128, 48, s);
    c.Fill(
        [](P2 p) {
            return sdf::RoundRect(p, {64, 24}, 62, 22, 22);
        },
        VerticalGradient(2, 46, Color::Hex(0xd4ff5a), Color::Hex(0x35b53a)));
    c.Fill(
        [](P2 p) {
            return sdf::RoundRect(p, {64, 14}, 52, 7, 7);
        },
        VerticalGradient(6, 22, Color{1, 1, 1, 0.65f}, Color{1, 1, 1, 0.1f}), 2.0f);
    return c.ToSurface();
}

// The corner starts 2 units in and has a radius of 30, so it ends exactly at the slice border of
// 32. A rounder corner needs a wider border in Entries().
SurfacePtr ToastBg(FontBook&, const Sheet& s) {
    Canvas c(128, 80, s);
    c.Fill([](P2 p) { return sdf::RoundRect(p, {64, 40}, 62, 38, 30); }, Color::Hex(0x101935, 0.85f));
    c.Fill(
        [](P2 p) {
            return std::fabs(sdf::RoundRect(p, {64, 40}, 61, 37, 29)) - 1.2f;
        },
        Color::Hex(0xffffff, 0.35f));
    return c.ToSurface();
}

// A red disc of 24 on a white one of 29 leaves a white ring 5 units wide, which separates the
// badge from whatever colour lies behind it.
SurfacePtr Badge(FontBook&, const Sheet& s) {
    Canvas c(64, 64, s);
    c.Fill([](P2 p) { return sdf::Circle(p, {32, 34}, 29); }, Color{0, 0, 0, 0.3f}, 4.0f);
    c.Fill([](P2 p) { return sdf::Circle(p, {32, 32}, 29); }, Color::Hex(0xffffff));
    c.Fill(
        [](P2 p) {
            return sdf::Circle(p, {32, 32}, 24);
        },
        VerticalGradient(8, 56, Color::Hex(0xff6b6b), Color::Hex(0xd62839)));
    return c.ToSurface();
}

// The coloured buttons: one candy body in the button's colour.
SurfacePtr CandyButton(unsigned p_nBase, const Sheet& s) {
    Canvas c(128, 128, s);
    // The radius of 34 is tied to the slice border of 46 in Entries(): the face's lower corners
    // begin at 117 - 34 = 83, which is 45 units from the bottom edge and so just inside the part
    // that is not stretched.
    CandyBody(c, 4, 4, 124, 124, 34, Color::Hex(p_nBase));
    return c.ToSurface();
}

// The icons: white shapes for the coloured buttons, and a few coloured ones.

SurfacePtr IconPause(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    WhiteShape(c, [](P2 p) {
        // The smaller of two distances belongs to the nearer shape, so std::min joins parts into
        // one. The icons below are put together in the same way, and the shadow then falls from
        // the whole and not from each part.
        return std::min(sdf::RoundRect(p, {44, 64}, 13, 40, 7), sdf::RoundRect(p, {84, 64}, 13, 40, 7));
    });
    return c.ToSurface();
}

SurfacePtr IconPlay(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    // A turn of 90 points the corner to the right. The vertices are worked out once here and
    // copied into the closure, not made anew for each pixel.
    const auto v = sdf::RegularPolygon({58, 64}, 44, 3, 90);
    WhiteShape(c, [v](P2 p) { return sdf::Polygon(p, v) - 6.0f; });
    return c.ToSurface();
}

SurfacePtr IconClose(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    WhiteShape(c, [](P2 p) {
        return std::min(sdf::Segment(p, {32, 32}, {96, 96}, 11), sdf::Segment(p, {96, 32}, {32, 96}, 11));
    });
    return c.ToSurface();
}

SurfacePtr IconShuffle(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    const auto arrowA = sdf::RegularPolygon({100, 40}, 20, 3, 90);
    const auto arrowB = sdf::RegularPolygon({100, 88}, 20, 3, 90);
    WhiteShape(c, [=](P2 p) {
        // Two bent strokes that cross between x = 46 and 72. They run on to x = 92, while the flat
        // sides of the arrowheads lie at 100 - 10 - 2 = 88, so no gap shows between stroke and
        // head.
        float d = sdf::Segment(p, {18, 40}, {46, 40}, 7);
        d = std::min(d, sdf::Segment(p, {46, 40}, {72, 88}, 7));
        d = std::min(d, sdf::Segment(p, {72, 88}, {92, 88}, 7));
        d = std::min(d, sdf::Segment(p, {18, 88}, {46, 88}, 7));
        d = std::min(d, sdf::Segment(p, {46, 88}, {72, 40}, 7));
        d = std::min(d, sdf::Segment(p, {72, 40}, {92, 40}, 7));
        d = std::min(d, sdf::Polygon(p, arrowA) - 2.0f);
        return std::min(d, sdf::Polygon(p, arrowB) - 2.0f);
    });
    return c.ToSurface();
}

SurfacePtr IconHint(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    // A light bulb: glowing glass, a screw base and a few rays.
    c.Fill([](P2 p) { return sdf::Circle(p, {64, 52}, 40); }, Color::Hex(0xfff59d, 0.5f), 16.0f);
    c.Fill([](P2 p) { return sdf::Circle(p, {64, 54}, 33) + 0; }, Color{0, 0, 0.1f, 0.25f}, 5.0f);
    c.Fill(
        [](P2 p) {
            // The glass is a circle joined with a tapering neck. As one shape they share one
            // gradient and show no seam.
            return std::min(sdf::Circle(p, {64, 50}, 32),
                            sdf::Polygon(p, {{44, 66}, {84, 66}, {76, 90}, {52, 90}}));
        },
        VerticalGradient(18, 90, Color::Hex(0xfffde0), Color::Hex(0xffc400)));
    c.Fill([](P2 p) { return sdf::Circle(p, {52, 40}, 9); }, Color{1, 1, 1, 0.85f}, 3.0f);
    c.Fill(
        [](P2 p) {
            return std::min({sdf::RoundRect(p, {64, 96}, 15, 5, 3), sdf::RoundRect(p, {64, 106}, 13, 4, 3),
                             sdf::RoundRect(p, {64, 114}, 8, 4, 3)});
        },
        Color::Hex(0xdfe6f2));
    // The two filament strokes meet at (64, 74), and their round ends close the point of the V.
    c.Fill([](P2 p) { return sdf::Segment(p, {58, 62}, {64, 74}, 2.5f); }, Color::Hex(0xff8f00));
    c.Fill([](P2 p) { return sdf::Segment(p, {70, 62}, {64, 74}, 2.5f); }, Color::Hex(0xff8f00));
    return c.ToSurface();
}

SurfacePtr IconHelp(FontBook& p_oFonts, const Sheet& s) {
    Canvas c(128, 128, s);
    TTF_Font* pFont = p_oFonts.Text(110, true);
    SurfacePtr pGlyph = Glyph(pFont, '?');
    // With a font the mark is a real letter, its shadow 4 units lower; otherwise the same figure
    // is built from strokes.
    if (pGlyph) {
        const float h = 112, w = h * static_cast<float>(pGlyph->w) / static_cast<float>(pGlyph->h);
        c.Stencil(pGlyph.get(), 64 - w / 2, 8 + 4, w, h, [](P2) { return Color{0.05f, 0.05f, 0.2f, 0.3f}; });
        c.Stencil(pGlyph.get(), 64 - w / 2, 8, w, h, [](P2) { return Color::Hex(0xffffff); });
    } else {
        WhiteShape(c, [](P2 p) {
            // Arc angles are degrees clockwise from the top, so 270 to 540 starts on the left,
            // passes over the top and ends at the bottom. That point is (64, 46 + 22 = 68), where
            // the stem begins.
            return std::min(sdf::Arc(p, {64, 46}, 22, 8, 270, 540),
                            std::min(sdf::Segment(p, {64, 68}, {64, 80}, 8), sdf::Circle(p, {64, 102}, 9)));
        });
    }
    return c.ToSurface();
}

SurfacePtr IconSettings(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    WhiteShape(c, [](P2 p) {
        // Turn the point to the nearest of the eight teeth, which then stands upright.
        const float dx = p.x - 64, dy = p.y - 64;
        // With the arguments in this order the angle is 0 straight up and grows clockwise: a point
        // to the right of the centre gives PI / 2.
        const float a = std::atan2(dx, -dy);
        const float k = std::round(a / (PI / 4)) * (PI / 4);
        const float cs = std::cos(-k), sn = std::sin(-k);
        // Turns the point back by the tooth's angle, so a single upright tooth serves for all
        // eight. The point (106, 64) has a = k = PI / 2 and becomes (64, 22), the centre of that
        // tooth.
        const P2 q{64 + dx * cs - dy * sn, 64 + dx * sn + dy * cs};
        const float d = std::min(sdf::Circle(p, {64, 64}, 36), sdf::RoundRect(q, {64, 22}, 11, 10, 3));
        // The larger of a distance and a negated one cuts the second shape out of the first, here
        // the hole of radius 15.
        return std::max(d, -sdf::Circle(p, {64, 64}, 15));
    });
    return c.ToSurface();
}

SurfacePtr IconMusic(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    WhiteShape(c, [](P2 p) {
        float d = sdf::Circle(p, {40, 94}, 15);
        d = std::min(d, sdf::Circle(p, {88, 84}, 15));
        d = std::min(d, sdf::Segment(p, {52, 94}, {52, 30}, 5));
        d = std::min(d, sdf::Segment(p, {100, 84}, {100, 20}, 5));
        // The slanted beam spans 50 to 102 and covers the upper ends of both stems, which stand at
        // 52 and 100.
        return std::min(d, sdf::Polygon(p, {{50, 26}, {102, 14}, {102, 32}, {50, 44}}) - 2.0f);
    });
    return c.ToSurface();
}

SurfacePtr IconSound(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    WhiteShape(c, [](P2 p) {
        float d = sdf::RoundRect(p, {30, 64}, 12, 17, 4);
        d = std::min(d, sdf::Polygon(p, {{36, 48}, {66, 22}, {66, 106}, {36, 80}}) - 3.0f);
        // From 45 to 135 degrees the arcs open to the right. Both are centred on the mouth of the
        // horn at x = 66, so they read as waves spreading from it.
        d = std::min(d, sdf::Arc(p, {66, 64}, 22, 5, 45, 135));
        return std::min(d, sdf::Arc(p, {66, 64}, 42, 5, 45, 135));
    });
    return c.ToSurface();
}

SurfacePtr IconNo(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    c.Fill(
        [](P2 p) {
            // The white figure is 4 units wider on every side than the red one painted over it, so
            // the sign keeps a white border on any button.
            return std::min(std::fabs(sdf::Circle(p, {64, 64}, 50)) - 12.0f,
                            sdf::Segment(p, {30, 30}, {98, 98}, 12));
        },
        Color::Hex(0xffffff));
    c.Fill(
        [](P2 p) {
            return std::min(std::fabs(sdf::Circle(p, {64, 64}, 50)) - 8.0f,
                            sdf::Segment(p, {30, 30}, {98, 98}, 8));
        },
        Color::Hex(0xe53935));
    return c.ToSurface();
}

SurfacePtr IconClock(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    c.Fill([](P2 p) { return sdf::Circle(p, {64, 68}, 56); }, Color{0, 0, 0.1f, 0.35f}, 5.0f);
    c.Fill(
        [](P2 p) {
            return sdf::Circle(p, {64, 64}, 56);
        },
        VerticalGradient(8, 120, Color::Hex(0xff8a65), Color::Hex(0xe53935)));
    c.Fill(
        [](P2 p) {
            return sdf::Circle(p, {64, 64}, 44);
        },
        RadialGradient({58, 54}, 60, Color::Hex(0xffffff), Color::Hex(0xe3e9f5)));
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * PI / 6;
        const P2 a0{64 + 36 * std::sin(a), 64 - 36 * std::cos(a)},
            a1{64 + 40 * std::sin(a), 64 - 40 * std::cos(a)};
        // The marks are 30 degrees apart, and every third one is thicker: 12, 3, 6 and 9 o'clock.
        // For i = 3 the mark runs from (100, 64) to (104, 64), inside the face of radius 44.
        c.Fill([=](P2 p) { return sdf::Segment(p, a0, a1, i % 3 == 0 ? 2.5f : 1.5f); }, Color::Hex(0x5b6478));
    }
    c.Fill([](P2 p) { return sdf::Segment(p, {64, 64}, {64, 32}, 4.5f); }, Color::Hex(0x26304a));
    c.Fill([](P2 p) { return sdf::Segment(p, {64, 64}, {86, 74}, 4.5f); }, Color::Hex(0x26304a));
    // The hub comes last so that it covers the joint of the two hands.
    c.Fill([](P2 p) { return sdf::Circle(p, {64, 64}, 6); }, Color::Hex(0xe53935));
    return c.ToSurface();
}

SurfacePtr IconStar(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    const auto v = sdf::Star({64, 67}, 60, 27, 5, 0);
    c.Fill([v](P2 p) { return sdf::Polygon(p, v) - 2.0f; }, Color{0, 0, 0.1f, 0.3f}, 6.0f);
    c.Fill([v](P2 p) { return sdf::Polygon(p, v) - 3.0f; }, Color::Hex(0xd98200));
    // One vertex list gives both outlines: grown by 3 for the dark star and shrunk by 3 for the
    // bright one, which leaves a rim of 6 units.
    c.Fill([v](P2 p) { return sdf::Polygon(p, v) + 3.0f; },
           VerticalGradient(8, 118, Color::Hex(0xfff59d), Color::Hex(0xffb300)));
    c.Fill([](P2 p) { return sdf::Circle(p, {54, 46}, 10); }, Color{1, 1, 1, 0.6f}, 6.0f);
    return c.ToSurface();
}

// The menu's pictures: the gift panel, row cards, tabs, the name field, medals and icons.

SurfacePtr IconPlus(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    WhiteShape(c, [](P2 p) {
        return std::min(sdf::Segment(p, {64, 30}, {64, 98}, 12), sdf::Segment(p, {30, 64}, {98, 64}, 12));
    });
    return c.ToSurface();
}

// The leaderboard's page buttons: a chevron up or down.
SurfacePtr IconArrow(bool p_bUp, const Sheet& s) {
    Canvas c(128, 128, s);
    // y points down, so the tip of the upward chevron has the smaller value. Both directions have
    // 44 units between base and tip and therefore the same slope.
    const float fTip = p_bUp ? 38.0f : 90.0f, fBase = p_bUp ? 82.0f : 46.0f;
    WhiteShape(c, [=](P2 p) {
        return std::min(sdf::Segment(p, {30, fBase}, {64, fTip}, 11),
                        sdf::Segment(p, {98, fBase}, {64, fTip}, 11));
    });
    return c.ToSurface();
}

SurfacePtr IconCheck(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    c.Fill([](P2 p) { return sdf::Circle(p, {64, 68}, 56); }, Color{0, 0, 0.1f, 0.3f}, 5.0f);
    c.Fill(
        [](P2 p) {
            return sdf::Circle(p, {64, 64}, 56);
        },
        VerticalGradient(8, 120, Color::Hex(0x8be36b), Color::Hex(0x2e9d3a)));
    c.Fill([](P2 p) { return std::fabs(sdf::Circle(p, {64, 64}, 53)) - 1.5f; }, Color{1, 1, 1, 0.6f});
    c.Fill(
        [](P2 p) {
            // Both strokes share the point (56, 86), where their round ends form a smooth corner.
            return std::min(sdf::Segment(p, {36, 66}, {56, 86}, 9), sdf::Segment(p, {56, 86}, {94, 44}, 9));
        },
        Color::Hex(0xffffff));
    return c.ToSurface();
}

SurfacePtr IconGift(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    // A red box with a golden ribbon and bow.
    c.Fill([](P2 p) { return sdf::RoundRect(p, {64, 86}, 44, 34, 6); }, Color{0, 0, 0.1f, 0.3f}, 6.0f);
    c.Fill(
        [](P2 p) {
            return sdf::RoundRect(p, {64, 82}, 42, 34, 6);
        },
        VerticalGradient(48, 118, Color::Hex(0xff6b6b), Color::Hex(0xc62835)));
    c.Fill(
        [](P2 p) {
            return sdf::RoundRect(p, {64, 50}, 50, 12, 5);
        },
        VerticalGradient(38, 62, Color::Hex(0xff8a80), Color::Hex(0xe53945)));
    c.Fill(
        [](P2 p) {
            // Painted after the box and the lid, so that the ribbon runs over both; its two parts
            // share one gradient from 38 to 118.
            return std::min(sdf::RoundRect(p, {64, 82}, 9, 36, 2), sdf::RoundRect(p, {64, 50}, 9, 12, 2));
        },
        VerticalGradient(38, 118, Color::Hex(0xfff176), Color::Hex(0xf0a500)));
    c.Fill(
        [](P2 p) {
            return std::min(sdf::Circle(p, {48, 30}, 13), sdf::Circle(p, {80, 30}, 13));
        },
        Color::Hex(0xffca28));
    c.Fill(
        [](P2 p) {
            // Smaller, darker discs on the golden ones make the two loops of the bow look hollow.
            return std::min(sdf::Circle(p, {48, 30}, 6), sdf::Circle(p, {80, 30}, 6));
        },
        Color::Hex(0xf08c00));
    return c.ToSurface();
}

SurfacePtr IconMission(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    // A calendar page with a tick: the day's missions.
    c.Fill([](P2 p) { return sdf::RoundRect(p, {64, 70}, 50, 50, 14); }, Color{0, 0, 0.1f, 0.35f}, 6.0f);
    c.Fill([](P2 p) { return sdf::RoundRect(p, {64, 66}, 50, 50, 14); }, Color::Hex(0xffffff));
    c.Fill(
        [](P2 p) {
            return sdf::RoundRect(p, {64, 70}, 46, 42, 11);
        },
        VerticalGradient(30, 112, Color::Hex(0xffffff), Color::Hex(0xe6ebf5)));
    c.Fill(
        [](P2 p) {
            // The larger distance keeps only what lies in both shapes: the page and the half plane
            // above y = 40. The red header thus takes the page's rounded upper corners and ends in
            // a straight line.
            return std::max(sdf::RoundRect(p, {64, 66}, 50, 50, 14), p.y - 40.0f);
        },
        VerticalGradient(16, 40, Color::Hex(0xff6b6b), Color::Hex(0xd62839)));
    c.Fill(
        [](P2 p) {
            return std::min(sdf::RoundRect(p, {42, 18}, 6, 12, 5), sdf::RoundRect(p, {86, 18}, 6, 12, 5));
        },
        Color::Hex(0x5b6478));
    c.Fill(
        [](P2 p) {
            return std::min(sdf::Segment(p, {42, 76}, {58, 92}, 8), sdf::Segment(p, {58, 92}, {88, 58}, 8));
        },
        Color::Hex(0x2e9d3a));
    return c.ToSurface();
}

SurfacePtr IconInfinity(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    // The lemniscate as a closed line of short strokes.
    std::vector<P2> vCurve;
    constexpr int STEPS = 72;
    // One step more than STEPS repeats the starting point, so the 73 points give 72 strokes and
    // the curve closes.
    for (int i = 0; i <= STEPS; ++i) {
        const float t = 2.0f * PI * static_cast<float>(i) / STEPS;
        const float d = 1.0f + std::sin(t) * std::sin(t);
        // At t = 0 the point is (112, 64), the right end. At t = PI / 4 the divisor is 1.5 and the
        // point about (86.6, 80), and at PI / 2 the curve passes through the centre.
        vCurve.push_back({64 + 48 * std::cos(t) / d, 64 + 48 * std::sin(t) * std::cos(t) / d});
    }
    WhiteShape(c, [vCurve](P2 p) {
        float fDistance = 1e9f;
        // Each distance is the smallest over all 72 strokes, and WhiteShape() fills the shape
        // twice, so a larger STEPS makes this picture slower to paint.
        for (size_t i = 0; i + 1 < vCurve.size(); ++i)
            fDistance = std::min(fDistance, sdf::Segment(p, vCurve[i], vCurve[i + 1], 8.5f));
        return fDistance;
    });
    return c.ToSurface();
}

SurfacePtr IconAvatar(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    // A round portrait: head and shoulders on a light disc.
    c.Fill([](P2 p) { return sdf::Circle(p, {64, 66}, 58); }, Color{0, 0, 0.1f, 0.3f}, 5.0f);
    c.Fill([](P2 p) { return sdf::Circle(p, {64, 64}, 58); }, Color::Hex(0xffffff));
    c.Fill(
        [](P2 p) {
            return sdf::Circle(p, {64, 64}, 52);
        },
        VerticalGradient(12, 116, Color::Hex(0xbfe3ff), Color::Hex(0x7fb2f0)));
    c.Fill(
        [](P2 p) {
            const float d = std::min(sdf::Circle(p, {64, 52}, 20), sdf::RoundRect(p, {64, 104}, 34, 26, 24));
            // Cuts the figure to the blue disc. The shoulders reach down to 104 + 26 = 130, past
            // the canvas itself, and would otherwise cover the white ring.
            return std::max(d, sdf::Circle(p, {64, 64}, 52));
        },
        VerticalGradient(30, 116, Color::Hex(0x5a3fc0), Color::Hex(0x3a2490)));
    return c.ToSurface();
}

SurfacePtr IconVideo(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    const auto v = sdf::RegularPolygon({68, 64}, 22, 3, 90);
    WhiteShape(c, [v](P2 p) {
        // A hollow frame, so the button's colour shows inside the screen around the play triangle.
        const float fScreen = std::fabs(sdf::RoundRect(p, {64, 64}, 50, 38, 12)) - 6.0f;
        return std::min(fScreen, sdf::Polygon(p, v) - 3.0f);
    });
    return c.ToSurface();
}

SurfacePtr IconDisc(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    // A soft inset for an icon on a coloured button.
    c.Fill([](P2 p) { return sdf::Circle(p, {64, 64}, 58); }, Color{0.05f, 0.05f, 0.25f, 0.22f}, 2.0f);
    c.Fill([](P2 p) { return std::fabs(sdf::Circle(p, {64, 64}, 57)) - 2.0f; }, Color{1, 1, 1, 0.45f});
    return c.ToSurface();
}

// Shares its outlines and slice values with Panel(), so either can stand in a layout made for the
// other. A change to the shape of one should be made in both.
SurfacePtr PanelGift(FontBook&, const Sheet& s) {
    // The shop's board: deep violet with a golden rim, so gold amounts stand out.
    Canvas c(128, 128, s);
    c.Fill([](P2 p) { return sdf::RoundRect(p, {64, 67}, 58, 58, 30); }, Color{0, 0, 0.1f, 0.45f}, 8.0f);
    c.Fill(
        [](P2 p) {
            return sdf::RoundRect(p, {64, 63}, 58, 58, 30);
        },
        VerticalGradient(4, 124, Color::Hex(0xffd36b), Color::Hex(0xd88a1e)));
    c.Fill(
        [](P2 p) {
            return sdf::RoundRect(p, {64, 63}, 51, 51, 24);
        },
        VerticalGradient(12, 116, Color::Hex(0x5b34b8), Color::Hex(0x2c1a6e)));
    c.Fill(
        [](P2 p) {
            return std::fabs(sdf::RoundRect(p, {64, 63}, 55, 55, 27)) - 0.8f;
        },
        Color{1, 1, 1, 0.45f});
    return c.ToSurface();
}

// Leaderboard and mission rows: light cards, every other one a little warmer.
SurfacePtr ItemBg(bool bOdd, const Sheet& s) {
    Canvas c(96, 96, s);
    c.Fill(
        [](P2 p) {
            return sdf::RoundRect(p, {48, 50}, 44, 42, 18);
        },
        Color{0.35f, 0.2f, 0.05f, 0.18f}, 3.0f);
    c.Fill(
        [](P2 p) {
            // A card 2 units larger under the face gives a thin darker border. Its corners end 4 +
            // 18 = 22 units in, inside the slice border of 30.
            return sdf::RoundRect(p, {48, 48}, 44, 42, 18);
        },
        Color::Hex(bOdd ? 0xe9d2ae : 0xdcbf93));
    c.Fill(
        [](P2 p) {
            return sdf::RoundRect(p, {48, 48}, 42, 40, 16);
        },
        VerticalGradient(8, 88, Color::Hex(bOdd ? 0xfffdf8 : 0xfbeed6),
                         Color::Hex(bOdd ? 0xfbf3e4 : 0xf3e0bf)));
    return c.ToSurface();
}

// A leaderboard tab: orange when chosen, muted otherwise.
SurfacePtr Tab(bool p_bSelected, const Sheet& s) {
    Canvas c(128, 96, s);
    // Both states use the same body, so choosing a tab changes its colour but not its form. The
    // face's lower corners begin at 85 - 26 = 59, 37 units from the bottom of the 96-unit canvas
    // and inside the slice border of 40.
    CandyBody(c, 4, 4, 124, 92, 26, Color::Hex(p_bSelected ? 0xff8a1f : 0xbc9a76));
    return c.ToSurface();
}

// The shading runs the opposite way to the buttons, darker at the top and white at the bottom with
// a soft shade under the upper edge, so the field looks sunk in and not raised.
SurfacePtr FieldBg(FontBook&, const Sheet& s) {
    Canvas c(96, 96, s);
    c.Fill([](P2 p) { return sdf::RoundRect(p, {48, 48}, 44, 44, 20); }, Color::Hex(0xc89a62));
    c.Fill(
        [](P2 p) {
            return sdf::RoundRect(p, {48, 49}, 40, 40, 17);
        },
        VerticalGradient(8, 90, Color::Hex(0xf1e6d4), Color::Hex(0xffffff)));
    c.Fill([](P2 p) { return sdf::RoundRect(p, {48, 14}, 36, 4, 4); }, Color{0.4f, 0.25f, 0.1f, 0.12f}, 4.0f);
    return c.ToSurface();
}

SurfacePtr Medal(FontBook& p_oFonts, int p_nPlace, const Sheet& s) {
    // Gold, silver and bronze for the first three places (with the number and a ribbon);
    // place 0 is the plain golden disc behind the player's rank.
    struct Metal {
        unsigned m_nLight, m_nDark, m_nRim;
    };
    // Indexed by place. Row 0 repeats the gold of row 1 so that the rank disc needs no case of its
    // own.
    const Metal arMetals[4] = {{0xfff3b0, 0xf2b52b, 0xc98a10},
                               {0xfff3b0, 0xf2b52b, 0xc98a10},
                               {0xffffff, 0xb9c4d6, 0x8592a8},
                               {0xffd2a6, 0xd98a4a, 0xa35a25}};
    // The clamp keeps the index within the four rows: a place above 3 would get bronze, and one
    // below 0 gold.
    const Metal& m = arMetals[std::clamp(p_nPlace, 0, 3)];
    Canvas c(128, 128, s);
    // With a number the disc is smaller and sits higher: it ends at 56 + 46 = 102 and leaves room
    // for the ribbon tails, which hang down to 124.
    const float fRadius = p_nPlace == 0 ? 58.0f : 46.0f;
    const P2 oC{64, p_nPlace == 0 ? 64.0f : 56.0f};
    // The ribbons go first because the disc has to cover their straight upper ends at y = 80.
    if (p_nPlace > 0) {
        c.Fill(
            [](P2 p) {
                return sdf::Polygon(p, {{36, 80}, {56, 80}, {50, 124}, {40, 112}, {28, 120}});
            },
            Color::Hex(0xe53945));
        c.Fill(
            [](P2 p) {
                return sdf::Polygon(p, {{72, 80}, {92, 80}, {100, 120}, {88, 112}, {78, 124}});
            },
            Color::Hex(0x3f6fe0));
    }
    c.Fill([=](P2 p) { return sdf::Circle(p, {oC.x, oC.y + 4}, fRadius); }, Color{0, 0, 0.1f, 0.3f}, 5.0f);
    c.Fill([=](P2 p) { return sdf::Circle(p, oC, fRadius); }, Color::Hex(m.m_nRim));
    c.Fill([=](P2 p) { return sdf::Circle(p, oC, fRadius - 6); },
           RadialGradient({oC.x - 12, oC.y - 14}, fRadius * 1.6f, Color::Hex(m.m_nLight),
                          Color::Hex(m.m_nDark)));
    c.Fill([=](P2 p) { return std::fabs(sdf::Circle(p, oC, fRadius - 10)) - 1.2f; }, Color{1, 1, 1, 0.55f});
    if (p_nPlace > 0) {
        TTF_Font* pFont = p_oFonts.Text(72, true);
        // '0' + place gives the right character for one digit only. Without a font or glyph the
        // medal stays as it is, without a number.
        if (SurfacePtr pGlyph = Glyph(pFont, static_cast<char32_t>('0' + p_nPlace))) {
            const float h = 66, w = h * static_cast<float>(pGlyph->w) / static_cast<float>(pGlyph->h);
            const Color oInk = Mix(Color::Hex(m.m_nRim), Color::Hex(0x3a2410), 0.45f);
            // The light copy lies 2 units lower and the dark digit is painted over it, so a bright
            // lower edge remains and the number looks engraved.
            c.Stencil(pGlyph.get(), oC.x - w / 2, oC.y - h / 2 + 2, w, h, [](P2) {
                return Color{1, 1, 1, 0.5f};
            });
            c.Stencil(pGlyph.get(), oC.x - w / 2, oC.y - h / 2, w, h, [oInk](P2) { return oInk; });
        }
    }
    return c.ToSurface();
}

SurfacePtr LoadingSpinner(FontBook&, const Sheet& s) {
    Canvas c(128, 128, s);
    // A three-quarter arc whose tail fades out.
    c.Fill(
        [](P2 p) {
            return sdf::Arc(p, {64, 64}, 48, 9, 0, 290);
        },
        [](P2 p) {
            // The same clockwise angle from the top that sdf::Arc uses, in degrees. atan2 gives
            // -180 to 180, so the left half is lifted by 360: straight left goes from -90 to 270.
            float a = std::atan2(p.x - 64, -(p.y - 64)) * 180.0f / PI;
            if (a < 0) a += 360.0f;
            // Alpha grows along the arc from 0.15 at its start to 1 at 290 degrees; halfway, at
            // 145, it is 0.575. The clamp holds it at 1 beyond the end.
            return Color{1, 1, 1, 0.15f + 0.85f * std::clamp(a / 290.0f, 0.0f, 1.0f)};
        });
    return c.ToSurface();
}

SurfacePtr BackgroundGame(FontBook&, const Sheet& s) {
    constexpr int W = BACKDROP_WIDTH, H = BACKDROP_HEIGHT;
    Canvas c(W, H, s);
    c.Fill(Everywhere, VerticalGradient(0, H, Color::Hex(0x2456a8), Color::Hex(0x0d1a45)));
    // A quiet pattern of tilted rounded squares.
    for (int gy = -1; gy < H / 24 + 2; ++gy) {
        for (int gx = -1; gx < W / 24 + 2; ++gx) {
            // Leaves out every other cell, as on a chessboard. The test is against 0 because the
            // remainder of a negative sum is -1 in C++, and a test for 1 would treat the first row
            // and column differently.
            if ((gx + gy) % 2 != 0) continue;
            const P2 oC{static_cast<float>(gx) * 24.0f + 12.0f, static_cast<float>(gy) * 24.0f + 12.0f};
            const auto v = sdf::RegularPolygon(oC, 8, 4, 0);
            // The box confines each fill to the 22 by 22 units around its square, not the whole
            // backdrop. The square reaches 8 + 1.6 from its centre and the soft edge adds 1.2,
            // 10.8 in all, so 11 is just enough.
            c.Fill([v](P2 p) { return sdf::Polygon(p, v) - 1.6f; }, Color{1, 1, 1, 0.035f}, 1.2f,
                   {oC.x - 11, oC.y - 11, oC.x + 11, oC.y + 11});
        }
    }
    c.Fill(Everywhere, [](P2 p) {
        const float dx = (p.x - W / 2.0f) / (W / 2.0f), dy = (p.y - H / 2.0f) / (H / 2.0f);
        // Darkens towards the rim: alpha is 0 in the centre, 0.22 in the middle of an edge and
        // 0.44 in a corner, where dx and dy are both 1 in size. The limit of 0.5 only matters if
        // the factor is raised.
        return Color{0.02f, 0.03f, 0.1f, std::clamp((dx * dx + dy * dy) * 0.22f, 0.0f, 0.5f)};
    });
    return c.ToSurface();
}

SurfacePtr BackgroundMenu(FontBook&, const Sheet& s) {
    constexpr int W = BACKDROP_WIDTH, H = BACKDROP_HEIGHT;
    Canvas c(W, H, s);
    c.Fill(Everywhere, VerticalGradient(0, H, Color::Hex(0x6a3fc2), Color::Hex(0x1b2a78)));
    // Each row is centre x, centre y, radius and alpha. The larger discs are mostly the fainter
    // ones, so they stay in the background.
    const std::array<std::array<float, 4>, 9> arBokeh = {{{60, 50, 34, 0.07f},
                                                          {400, 40, 46, 0.06f},
                                                          {300, 200, 60, 0.05f},
                                                          {120, 220, 28, 0.08f},
                                                          {440, 170, 24, 0.08f},
                                                          {220, 90, 18, 0.09f},
                                                          {30, 150, 16, 0.08f},
                                                          {350, 110, 12, 0.1f},
                                                          {180, 30, 10, 0.1f}}};
    for (const auto& b : arBokeh) {
        // With a backdrop 384 wide the factor is 0.8: the first disc, (60, 50) with radius 34,
        // lands at (48, 40) with radius 27.2.
        const float f = static_cast<float>(W) / 480.0f;  // laid out on a 480-wide canvas
        const P2 oC{b[0] * f, b[1] * f};
        const float r = b[2] * f;
        // The box is 4 units larger than the disc on each side, which leaves room for the soft
        // edge of 3.
        c.Fill([=](P2 p) { return sdf::Circle(p, oC, r); }, Color{1, 0.9f, 1, b[3]}, 3.0f,
               {oC.x - r - 4, oC.y - r - 4, oC.x + r + 4, oC.y + r + 4});
    }
    return c.ToSurface();
}

SurfacePtr BackgroundIntro(FontBook&, const Sheet& s) {
    constexpr int W = BACKDROP_WIDTH, H = BACKDROP_HEIGHT;
    Canvas c(W, H, s);
    c.Fill(Everywhere, VerticalGradient(0, H, Color::Hex(0xffb347), Color::Hex(0xff4f81)));
    // Soft rays from above the centre.
    c.Fill(Everywhere, [](P2 p) {
        // The rays start 60 units above the top edge, at half the width. The angle is 0 straight
        // down, so the pattern is the same on the left and the right.
        const float a = std::atan2(p.x - W / 2.0f, p.y + 60.0f);
        // Swings between 0 and 1 and repeats every 360 / 18 = 20 degrees, so the rays fade into
        // one another without hard borders.
        const float ray = 0.5f + 0.5f * std::cos(a * 18.0f);
        return Color{1, 1, 0.9f, 0.07f * ray};
    });
    c.Fill(
        [](P2 p) {
            return sdf::Circle(p, {W / 2.0f, H * 0.42f}, 150);
        },
        Color{1, 1, 0.85f, 0.18f}, 120.0f);
    return c.ToSurface();
}

// Every picture of the game: its name, its painter and, for the stretchable ones, the
// nine-slice border (texture pixels, layout units).
struct Entry {
    std::string m_sName;
    // Takes the fonts and the sheet to paint on, and may return null on failure. Make() deals with
    // that, so a painter needs no placeholder of its own.
    std::function<SurfacePtr(FontBook&, const Sheet&)> m_fnPaint;
    // 0 means that the picture has no slice border. The value holds for the design size; Make()
    // scales it for larger or smaller sheets.
    int m_nSlicePixels = 0;
    float m_fSliceUnits = 0.0f;
    bool m_bFixed = false;  // see PictureFit
    bool m_bText = false;   // lettering from a large font: made no larger than that (Sheet)
};
// Used only while the table is being built: Entries() turns it into a border of 0 with m_bFixed
// set, so no reader of the finished table meets the -1.
constexpr int FIXED = -1;  // in place of a slice border: a picture of fixed size

const std::vector<Entry>& Entries() {
    // Built on the first call and not changed afterwards, so the pointers that Find() returns into
    // it stay valid. Its order is also the order of Names().
    static const std::vector<Entry> s_vEntries = [] {
        std::vector<Entry> v;
        for (int i = 0; i < KINDS; ++i)
            v.push_back({"item_" + std::to_string(i), [i](FontBook& f, const Sheet& s) { return Item(f, i, false, s); }});
        for (int i = 0; i < KINDS; ++i)
            v.push_back({"element_" + std::to_string(i), [i](FontBook& f, const Sheet& s) { return Item(f, i, true, s); }});
        for (const WordStyle& w : WORDS) {
            v.push_back({w.m_sName,
                         [w](FontBook& f, const Sheet& s) {
                             // The text is fetched when the painter runs and not when the table is
                             // built. Stored in the table, it would stay in the language of the
                             // first call.
                             return Word(f, Texts::Get(w.m_eText), w.m_nTop, w.m_nBottom, w.m_nOutline, s);
                         },
                         0, 0.0f, false, true});
        }
        const Entry arNamed[] = {
            {"tile_face", TileFace},
            {"tile_selected", TileSelected, 40, 26},
            {"tile_glow", TileGlow},
            {"key_cursor", KeyCursor},
            {"focus_frame", FocusFrame, 40, 30},
            {"marker", Marker},
            {"ring", Ring},
            {"ring_fill", RingFill},
            {"line", Line, FIXED},
            {"white", [](FontBook&, const Sheet& s) { return Solid(8, 8, Color::Hex(0xffffff), s); }, FIXED},
            {"panel", Panel, 46, 38},
            {"panel_dark", PanelDark, 40, 30},
            {"button_green", [](FontBook&, const Sheet& s) { return CandyButton(0x4cc94a, s); }, 46, 34},
            {"button_blue", [](FontBook&, const Sheet& s) { return CandyButton(0x3b8cf0, s); }, 46, 34},
            {"button_red", [](FontBook&, const Sheet& s) { return CandyButton(0xef4b4b, s); }, 46, 34},
            {"button_orange", [](FontBook&, const Sheet& s) { return CandyButton(0xff9d2e, s); }, 46, 34},
            {"button_purple", [](FontBook&, const Sheet& s) { return CandyButton(0x9a5ce6, s); }, 46, 34},
            {"button_grey", [](FontBook&, const Sheet& s) { return CandyButton(0x9aa3ad, s); }, 46, 34},
            {"button_round", ButtonRound},
            {"bar_bg", BarBg, 24, 20},
            {"bar_fill", BarFill, 24, 20},
            {"toast_bg", ToastBg, 32, 24},
            {"background_game", BackgroundGame, FIXED},
            {"background_intro", BackgroundIntro, FIXED},
            {"background_menu", BackgroundMenu, FIXED},
            {"logo", Logo},
            {"loading_spinner", LoadingSpinner},
            {"badge", Badge},
            {"icon_hint", IconHint},
            {"icon_shuffle", IconShuffle},
            {"icon_pause", IconPause},
            {"icon_play", IconPlay},
            {"icon_help", IconHelp},
            {"icon_settings", IconSettings},
            {"icon_close", IconClose},
            {"icon_music", IconMusic},
            {"icon_sound", IconSound},
            {"icon_no", IconNo},
            {"icon_clock", IconClock},
            {"icon_star", IconStar},
            {"icon_plus", IconPlus},
            {"icon_up", [](FontBook&, const Sheet& s) { return IconArrow(true, s); }},
            {"icon_down", [](FontBook&, const Sheet& s) { return IconArrow(false, s); }},
            {"icon_check", IconCheck},
            {"icon_gift", IconGift},
            {"icon_mission", IconMission},
            {"icon_infinity", IconInfinity},
            {"icon_avatar", IconAvatar},
            {"icon_video", IconVideo},
            {"icon_disc", IconDisc},
            {"panel_gift", PanelGift, 46, 38},
            {"item_bg_1", [](FontBook&, const Sheet& s) { return ItemBg(true, s); }, 30, 16},
            {"item_bg_2", [](FontBook&, const Sheet& s) { return ItemBg(false, s); }, 30, 16},
            {"tab_select", [](FontBook&, const Sheet& s) { return Tab(true, s); }, 40, 22},
            {"tab_unselect", [](FontBook&, const Sheet& s) { return Tab(false, s); }, 40, 22},
            {"field_bg", FieldBg, 34, 20},
            {"top_1", [](FontBook& f, const Sheet& s) { return Medal(f, 1, s); }},
            {"top_2", [](FontBook& f, const Sheet& s) { return Medal(f, 2, s); }},
            {"top_3", [](FontBook& f, const Sheet& s) { return Medal(f, 3, s); }},
            {"rank_badge", [](FontBook& f, const Sheet& s) { return Medal(f, 0, s); }},
        };
        for (Entry o : arNamed) {
            // The braces build a complete new Entry before it is assigned, so it may read o's own
            // name and painter. It also resets m_bText, which is why the next line comes after it.
            if (o.m_nSlicePixels == FIXED) o = {o.m_sName, o.m_fnPaint, 0, 0.0f, true};
            // The praise words set this flag in their own rows above; among these rows only the
            // logo is lettering whose size follows the font.
            o.m_bText = o.m_sName == "logo";
            v.push_back(std::move(o));
        }
        return v;
    }();
    return s_vEntries;
}

const Entry* Find(const std::string& p_sName) {
    static const std::unordered_map<std::string, size_t> s_mIndex = [] {
        std::unordered_map<std::string, size_t> m;
        // Stores positions in Entries() by name. emplace keeps the first of two equal names, so a
        // repeated one in the table would never be found.
        for (size_t i = 0; i < Entries().size(); ++i)
            m.emplace(Entries()[i].m_sName, i);
        return m;
    }();
    auto it = s_mIndex.find(p_sName);
    return it == s_mIndex.end() ? nullptr : &Entries()[it->second];
}

}  // namespace

// The items come first, then the elements, the praise words and the other pictures. The list lives
// until the program ends, so callers may keep the reference.
const std::vector<std::string>& PictureBook::Names() {
    static const std::vector<std::string> s_vNames = [] {
        std::vector<std::string> v;
        for (const Entry& o : Entries())
            v.push_back(o.m_sName);
        return v;
    }();
    return s_vNames;
}

namespace {
// True for the "element_" pictures only; the place medals, "top_1" to "top_3", are not meant. 8 is
// the length of the prefix, and a shorter name simply compares as different.
bool IsMedal(const std::string& p_sName) { return p_sName.compare(0, 8, "element_") == 0; }
// "item_7" and "word_default" are of the kinds "item" and "word".
std::string KindOf(const std::string& p_sName) {
    const size_t n = p_sName.rfind('_');
    // Covers "logo", which has no underscore, and a name ending in one. The second case must stop
    // here, because all_of is true for an empty ending and would take it for a number.
    if (n == std::string::npos || n + 1 >= p_sName.size()) return {};
    const std::string sLast = p_sName.substr(n + 1);
    const bool bNumber = std::all_of(sLast.begin(), sLast.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The whole "or" is the condition. "item_bg_1" gives "item_bg" and "top_2" gives "top", while
    // "icon_up" ends in neither a number nor "default" and gives nothing.
    return bNumber || sLast == "default" ? p_sName.substr(0, n) : std::string{};
}
// All the pictures of a kind, or none.
const std::vector<std::string>& OfKind(const std::string& p_sKind) {
    static const std::vector<std::string> s_vNone;
    static const std::unordered_map<std::string, std::vector<std::string>> s_mKinds = [] {
        std::unordered_map<std::string, std::vector<std::string>> m;
        for (const std::string& s : PictureBook::Names()) {
            // Names without a kind are left out, so looking up an empty kind finds nothing and
            // returns the empty list.
            if (const std::string sKind = KindOf(s); !sKind.empty()) m[sKind].push_back(s);
        }
        return m;
    }();
    auto it = s_mKinds.find(p_sKind);
    return it == s_mKinds.end() ? s_vNone : it->second;
}
}  // namespace

PictureFit PictureBook::FitOf(const std::string& p_sName) {
    PictureFit o;
    const Entry* pEntry = Find(p_sName);
    if (pEntry == nullptr) {
        // Make() paints the placeholder on a default sheet whatever size was asked for, so it has
        // to be reported as fixed here as well.
        o.m_bFixed = true;  // the placeholder
        return o;
    }
    // The border as the table gives it, at design size. The one in a Picture from Make() may be
    // scaled, so the two are not interchangeable.
    o.m_nSlicePixels = pEntry->m_nSlicePixels;
    o.m_fSliceUnits = pEntry->m_fSliceUnits;
    o.m_bFixed = pEntry->m_bFixed;
    return o;
}

const std::vector<std::string>& PictureBook::Kin(const std::string& p_sName) {
    static const std::vector<std::string> s_vNone;
    // "item_5" gives all the items, itself included, and "top_2" the three place medals. Elements
    // have a numbered kind too and would match, so they are ruled out first; Family() answers for
    // them.
    return IsMedal(p_sName) || IsShownBriefly(p_sName) ? s_vNone : OfKind(KindOf(p_sName));
}

// Goes by the form of the name alone, so "word_99" counts although no such picture exists.
// IsKnown() is the test for that.
bool PictureBook::IsShownBriefly(const std::string& p_sName) { return KindOf(p_sName) == "word"; }

const std::vector<std::string>& PictureBook::Family(const std::string& p_sName) {
    static const std::vector<std::string> s_vNone;
    // The list contains the given name itself. Every other name, numbered or not, gets the empty
    // list.
    return IsMedal(p_sName) ? OfKind("element") : s_vNone;
}

bool PictureBook::IsKnown(const std::string& p_sName) { return Find(p_sName) != nullptr; }

bool PictureBook::IsWritten(const std::string& p_sName) {
    // Checks the table and not the form of the name, so only real praise words count. The logo is
    // lettering as well, but its text is fixed in the code and does not depend on the language.
    return std::any_of(WORDS.begin(), WORDS.end(), [&](const WordStyle& w) { return p_sName == w.m_sName; });
}

// Asks the same function as Item(), so the answer agrees with the tiles except where a single
// glyph is missing.
PictureBook::ItemStyle PictureBook::ItemStyleInUse() { return ItemStyleOf(m_oFonts); }

Picture PictureBook::Make(const std::string& p_sName, const Sheet& p_oSheet) {
    Picture o;
    if (const Entry* pEntry = Find(p_sName)) {
        // A fixed picture ignores the requested sheet and is painted on a default one, in
        // agreement with what FitOf() reports.
        Sheet oSheet = pEntry->m_bFixed ? Sheet{} : p_oSheet;
        // Set after the choice above, so it holds for both kinds of sheet and replaces whatever
        // the caller had put there.
        oSheet.m_bAtMostDesign = pEntry->m_bText;
        o.m_pSurface = pEntry->m_fnPaint(m_oFonts, oSheet);
        o.m_nSlicePixels = pEntry->m_nSlicePixels;
        // The border is in texture pixels and has to grow with the sheet: 46 at a scale of 1.5
        // becomes 69. At least 1 is kept, as rounding down to 0 would turn a sliced picture into
        // an unsliced one. A sheet with a width of its own keeps the table's value.
        if (o.m_nSlicePixels > 0 && !pEntry->m_bFixed && p_oSheet.m_nWidth == 0)
            o.m_nSlicePixels = std::max(1, static_cast<int>(std::lround(o.m_nSlicePixels * p_oSheet.m_fScale)));
        o.m_fSliceUnits = pEntry->m_fSliceUnits;
    }
    // Reached by unknown names and by painters that returned null. In the second case m_bKnown is
    // false although IsKnown() says yes, and the slice values set above have to be cleared because
    // they do not fit the placeholder.
    if (!o.m_pSurface) {
        o.m_bKnown = false;
        o.m_pSurface = Placeholder(Sheet{});
        o.m_nSlicePixels = 0;
        o.m_fSliceUnits = 0.0f;
    }
    return o;
}

}  // namespace tt::sdl

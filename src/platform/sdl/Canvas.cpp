/*
 * Records a picture as a list of drawing steps and renders it one row at a time. Shapes are signed
 * distances (negative inside, zero on the edge, positive outside) which Coverage turns into
 * opacity, and paints give a straight colour for a point. Fill, Erase, Paste, Stencil and Fade
 * only append to m_vSteps; ToSurface runs those steps in the order they were added, on a row of
 * premultiplied RGBA floats, and then writes straight ARGB bytes. Shapes and paints are given in
 * design units, which the scales worked out by the constructor relate to the pixels really drawn.
 */
#include "platform/sdl/Canvas.h"

#include <algorithm>
#include <array>

namespace tt::sdl {

namespace {
float Len(float x, float y) { return std::sqrt(x * x + y * y); }
float Clamp01(float f) { return std::clamp(f, 0.0f, 1.0f); }
}  // namespace

// t is clamped, so gradients built on this hold their end colours beyond their range. The mix is
// of straight colours; Blend multiplies by alpha later.
Color Mix(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace sdf {

float Circle(P2 p, P2 c, float r) { return Len(p.x - c.x, p.y - c.y) - r; }

// hw and hh are half sizes, and r is cut to the smaller of them. The box is shrunk by r, measured,
// and grown again by r. With hw 10, hh 6, r 2, the middle of the right side gives qx 2, qy -4, so
// 2 + 0 - 2 = 0; the centre gives 0 - 4 - 2 = -6, the way to the nearest side.
float RoundRect(P2 p, P2 c, float hw, float hh, float r) {
    r = std::min({r, hw, hh});
    const float qx = std::fabs(p.x - c.x) - (hw - r);
    const float qy = std::fabs(p.y - c.y) - (hh - r);
    return Len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Segment(P2 p, P2 a, P2 b, float r) {
    const float pax = p.x - a.x, pay = p.y - a.y, bax = b.x - a.x, bay = b.y - a.y;
    const float dd = bax * bax + bay * bay;
    // The nearest point of the segment, as a fraction from a to b; the clamp is what makes the
    // ends round. When a and b coincide it stays at a, and the shape is a circle of radius r.
    const float h = dd > 0 ? Clamp01((pax * bax + pay * bay) / dd) : 0.0f;
    return Len(pax - bax * h, pay - bay * h) - r;
}

float Polygon(P2 p, const std::vector<P2>& v) {
    // Too few corners for an area: a distance so large that the shape covers nothing.
    if (v.size() < 3) return 1e9f;
    float d = 1e30f;
    bool bInside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = p.x - v[i].x, wy = p.y - v[i].y;
        const float dd = ex * ex + ey * ey;
        const float h = dd > 0 ? Clamp01((wx * ex + wy * ey) / dd) : 0.0f;
        d = std::min(d, (wx - ex * h) * (wx - ex * h) + (wy - ey * h) * (wy - ey * h));
        // Even-odd rule: each edge crossed by a ray to the right of p flips the state. Testing
        // both ends with the same strict comparison counts a corner shared by two edges
        // consistently, and skips level edges, so the division below never has a zero height.
        if (((v[i].y > p.y) != (v[j].y > p.y)) &&
            (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)) {
            bInside = !bInside;
        }
    }
    return bInside ? -std::sqrt(d) : std::sqrt(d);
}

// Angles run clockwise from the top, as y grows downwards: n 4 with start 0 gives top, right,
// bottom, left, and start 45 a square with level sides. With n 0 the list is empty, which Polygon
// treats as covering nothing.
std::vector<P2> RegularPolygon(P2 c, float r, int n, float p_fStartDegrees) {
    std::vector<P2> v;
    for (int i = 0; i < n; ++i) {
        const float a =
            (p_fStartDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(n)) * PI / 180.0f;
        v.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
    }
    return v;
}

// 2n corners, alternating between radius r and radius p_fInner, which is a length like r and not a
// fraction of it. With n 5 they are 36 degrees apart, beginning with an outer point.
std::vector<P2> Star(P2 c, float r, float p_fInner, int n, float p_fStartDegrees) {
    std::vector<P2> v;
    for (int i = 0; i < 2 * n; ++i) {
        const float a =
            (p_fStartDegrees + 180.0f * static_cast<float>(i) / static_cast<float>(n)) * PI / 180.0f;
        const float rr = (i % 2 == 0) ? r : p_fInner;
        v.push_back({c.x + rr * std::sin(a), c.y - rr * std::cos(a)});
    }
    return v;
}

// A ring piece of radius r reaching w to either side, swept clockwise from p_fFrom to p_fTo in
// degrees. p_fTo must not be less than p_fFrom, or only the two round ends remain.
float Arc(P2 p, P2 c, float r, float w, float p_fFrom, float p_fTo) {
    const float dx = p.x - c.x, dy = p.y - c.y;
    float a = std::atan2(dx, -dy) * 180.0f / PI;  // clockwise from the top
    if (a < 0) a += 360.0f;
    float from = std::fmod(p_fFrom, 360.0f);
    if (from < 0) from += 360.0f;
    const float span = p_fTo - p_fFrom;
    // Angle past the start, wrapped so that a sweep may cross the top. From -30 to 30, the start
    // becomes 330 and the span 60; a point at 10 degrees gives -320, wrapped to 40, which is
    // inside.
    float rel = a - from;
    if (rel < 0) rel += 360.0f;
    if (rel <= span) return std::fabs(Len(dx, dy) - r) - w;
    // Outside the sweep: distance to the nearer round end.
    auto end = [&](float deg) {
        const float rad = deg * PI / 180.0f;
        return Circle(p, {c.x + r * std::sin(rad), c.y - r * std::cos(rad)}, w);
    };
    return std::min(end(p_fFrom), end(p_fTo));
}

}  // namespace sdf

Canvas::Paint VerticalGradient(float p_fTop, float p_fBottom, Color p_oTop, Color p_oBottom) {
    return [=](P2 p) {
        // A gradient of no height takes the top colour instead of dividing by zero.
        const float t = p_fBottom != p_fTop ? (p.y - p_fTop) / (p_fBottom - p_fTop) : 0.0f;
        return Mix(p_oTop, p_oBottom, t);
    };
}

Canvas::Paint RadialGradient(P2 p_oCentre, float p_fRadius, Color p_oInner, Color p_oOuter) {
    return
        [=](P2 p) { return Mix(p_oInner, p_oOuter, Len(p.x - p_oCentre.x, p.y - p_oCentre.y) / p_fRadius); };
}

namespace {
// An explicit pixel size wins over the scale, and may be capped at the design size so that a
// picture is never enlarged. Otherwise the scaled size is rounded and kept to at least one pixel.
int PixelsOf(int p_nDesign, int p_nPixels, float p_fScale, bool p_bAtMostDesign) {
    if (p_nPixels > 0) return p_bAtMostDesign ? std::min(p_nPixels, std::max(p_nDesign, 1)) : p_nPixels;
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(std::max(p_nDesign, 1)) * p_fScale)));
}
}  // namespace

// The scales come from the rounded pixel sizes, not from the sheet's own scale, so the design
// fills the canvas exactly: 101 units at 0.5 become 51 pixels and a scale of 51/101. They read
// m_nWidth and m_nHeight, which therefore have to be declared before them in the class.
Canvas::Canvas(int p_nWidth, int p_nHeight, const Sheet& o)
    : m_nWidth(PixelsOf(p_nWidth, o.m_nWidth, o.m_fScale, o.m_bAtMostDesign)),
      m_nHeight(PixelsOf(p_nHeight, o.m_nHeight, o.m_fScale, o.m_bAtMostDesign)),
      m_fScaleX(static_cast<float>(m_nWidth) / static_cast<float>(std::max(p_nWidth, 1))),
      m_fScaleY(static_cast<float>(m_nHeight) / static_cast<float>(std::max(p_nHeight, 1))) {}

float Canvas::Coverage(float p_fDistance, float p_fSoftness) const {
    // At the design size as given; smaller, an edge keeps at least a pixel (or its own
    // softness, if less) of blending.
    const float fScale = 0.5f * (m_fScaleX + m_fScaleY);
    // The blending width in pixels; the 0.01 floor keeps a softness of 0 from dividing by zero. At
    // scale 0.25 a softness of 1 stays 1 pixel, while 8 becomes 2. The edge itself always gets
    // half coverage, falling to none half this width outside.
    const float fSoft = std::max({p_fSoftness * fScale, std::min(p_fSoftness, 1.0f), 0.01f});
    return Clamp01(0.5f - p_fDistance * fScale / fSoft);
}

// Source-over of a straight colour c with coverage k onto a premultiplied pixel p, which is why c
// is multiplied by the alpha here and p is not.
void Canvas::Blend(float* p, Color c, float k) {
    const float a = Clamp01(c.a * k);
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

void Canvas::Fill(const Shape& p_fnShape, const Paint& p_fnPaint, float p_fSoftness, Box b) {
    // Bounds become whole pixels, widened outwards and cut to the canvas. They are limited as
    // floats first, since converting a float too large for an int is undefined. Anything the shape
    // would paint outside the box, soft edge included, is cut off.
    const int nX0 = std::max(0, static_cast<int>(std::floor(std::max(b.x0 * m_fScaleX, -1.0f))));
    const int nY0 = std::max(0, static_cast<int>(std::floor(std::max(b.y0 * m_fScaleY, -1.0f))));
    const int nX1 = std::min(m_nWidth, static_cast<int>(std::ceil(std::min(b.x1 * m_fScaleX, 1e6f))));
    const int nY1 = std::min(m_nHeight, static_cast<int>(std::ceil(std::min(b.y1 * m_fScaleY, 1e6f))));
    if (nX0 >= nX1 || nY0 >= nY1) return;
    // The step keeps its own copies of shape and paint because it runs later, in ToSurface;
    // whatever they refer to by reference must still exist then. The canvas arrives as an
    // argument.
    m_vSteps.emplace_back(
        [=, fnShape = p_fnShape, fnPaint = p_fnPaint](const Canvas& c, int y, float* pRow) {
            if (y < nY0 || y >= nY1) return;
            for (int x = nX0; x < nX1; ++x) {
                const P2 p = c.Design(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float k = c.Coverage(fnShape(p), p_fSoftness);
                if (k <= 0.0f) continue;
                Blend(pRow + static_cast<size_t>(x) * 4, fnPaint(p), k);
            }
        });
}

void Canvas::Fill(const Shape& p_fnShape, Color p_oColor, float p_fSoftness, Box p_oBounds) {
    Fill(
        p_fnShape, [p_oColor](P2) { return p_oColor; }, p_fSoftness, p_oBounds);
}

// Removes only what earlier steps painted. All four channels shrink together, as they are
// premultiplied, so what is left of a half-erased pixel keeps its colour.
void Canvas::Erase(const Shape& p_fnShape, float p_fSoftness) {
    m_vSteps.emplace_back([=, fnShape = p_fnShape](const Canvas& c, int y, float* pRow) {
        for (int x = 0; x < c.m_nWidth; ++x) {
            const float k = c.Coverage(fnShape(c.Design(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)),
                                       p_fSoftness);
            if (k <= 0.0f) continue;
            float* px = pRow + static_cast<size_t>(x) * 4;
            for (int i = 0; i < 4; ++i)
                px[i] *= 1.0f - k;
        }
    });
}

// A surface pasted over a rectangle of canvas pixels: its pixels in ARGB8888 (held until
// the picture is finished), or for a stencil a copy of its alpha only, and the canvas
// pixels it covers.
struct Canvas::Covered {
    SurfacePtr m_pSurface;
    std::vector<Uint8> m_vAlpha;  // a stencil's, m_nWidth x m_nHeight
    int m_nWidth = 0, m_nHeight = 0;
    float x = 0, y = 0;    // the rectangle's corner, in canvas pixels
    float sx = 1, sy = 1;  // surface pixels per canvas pixel
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool m_bOneToOne = false;  // pasted at its own size, on whole pixels
};

namespace {
// Each byte value as a fraction of 255.
const std::array<float, 256>& Fractions() {
    // Built once, on first use, so that reading a pixel costs lookups rather than divisions.
    static const std::array<float, 256> s_arFractions = [] {
        std::array<float, 256> a{};
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = static_cast<float>(i) / 255.0f;
        return a;
    }();
    return s_arFractions;
}

// A pasted pixel added in premultiplied floats: a straight ARGB8888 one, or with
// ALPHA_ONLY a stencil's alpha.
template <bool ALPHA_ONLY>
inline void Load(const Canvas::Covered& o, int x, int y, float out[4], float p_fWeight) {
    const std::array<float, 256>& f = Fractions();
    if constexpr (ALPHA_ONLY) {
        out[3] += f[o.m_vAlpha[static_cast<size_t>(y) * static_cast<size_t>(o.m_nWidth) + static_cast<size_t>(x)]] *
                  p_fWeight;
    } else {
        const SDL_Surface* s = o.m_pSurface.get();
        const Uint32 px = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
        const float fa = f[px >> 24] * p_fWeight;
        out[0] += f[(px >> 16) & 0xff] * fa;
        out[1] += f[(px >> 8) & 0xff] * fa;
        out[2] += f[px & 0xff] * fa;
        out[3] += fa;
    }
}

// Bilinear sample of a pasted picture in premultiplied colour; u, v in its pixels.
template <bool ALPHA_ONLY>
void Sample(const Canvas::Covered& o, float u, float v, float out[4]) {
    const int w = o.m_nWidth, h = o.m_nHeight;
    // Pixel centres lie at halves: u 3.5 becomes 3.0 and reads pixel 3 alone. Neighbours outside
    // the picture are skipped without sharing out their weight, so they count as transparent and
    // the border fades: u 0 gives half of pixel 0.
    u -= 0.5f;
    v -= 0.5f;
    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    const float fx = u - static_cast<float>(x0), fy = v - static_cast<float>(y0);
    out[0] = out[1] = out[2] = out[3] = 0;
    for (int k = 0; k < 4; ++k) {
        const int xx = x0 + (k & 1), yy = y0 + (k >> 1);
        if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
        const float wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
        if (wgt > 0.0f) Load<ALPHA_ONLY>(o, xx, yy, out, wgt);
    }
}

// Runs p_fnVisit(x, sample, pixel centre) for every pixel of canvas row py that the pasted
// picture covers, sampling it with a box of 2x2 bilinear taps (smooth when shrinking), or
// pixel for pixel when it is pasted at its own size. With ALPHA_ONLY (a stencil) the sample
// holds its alpha only.
template <bool ALPHA_ONLY, class F>
void ForEachCoveredInRow(const Canvas::Covered& o, int py, F p_fnVisit) {
    if (py < o.y0 || py >= o.y1) return;
    SDL_Surface* s = o.m_pSurface.get();
    // A stencil has no surface to lock, only its alpha copy.
    if (s != nullptr) SDL_LockSurface(s);
    for (int px = o.x0; px < o.x1; ++px) {
        float acc[4] = {0, 0, 0, 0};
        if (o.m_bOneToOne) {
            const int u = px - static_cast<int>(std::round(o.x)), v = py - static_cast<int>(std::round(o.y));
            if (u < 0 || v < 0 || u >= o.m_nWidth || v >= o.m_nHeight) continue;
            Load<ALPHA_ONLY>(o, u, v, acc, 1.0f);
        } else {
            for (int k = 0; k < 4; ++k) {
                // The taps sit at a quarter and three quarters of the pixel. Shrinking by half (sx
                // 2), they land at 0.5 and 1.5 in the picture, the centres of the source pixels,
                // so the result is a plain mean of four.
                const float cx = static_cast<float>(px) + 0.25f + 0.5f * static_cast<float>(k & 1);
                const float cy = static_cast<float>(py) + 0.25f + 0.5f * static_cast<float>(k >> 1);
                float smp[4];
                Sample<ALPHA_ONLY>(o, (cx - o.x) * o.sx, (cy - o.y) * o.sy, smp);
                for (int c = ALPHA_ONLY ? 3 : 0; c < 4; ++c)
                    acc[c] += smp[c] * 0.25f;
            }
        }
        if (acc[3] <= 0.0f) continue;
        p_fnVisit(px, acc, P2{static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f});
    }
    if (s != nullptr) SDL_UnlockSurface(s);
}
}  // namespace

// Takes a rectangle in canvas pixels, already scaled by the caller. Returns null for no surface,
// an empty rectangle or a failed conversion, and Paste and Stencil then add no step.
std::shared_ptr<const Canvas::Covered> Canvas::Cover(SDL_Surface* p_pSurface, float x, float y, float w,
                                                     float h, bool p_bAlphaOnly) const {
    if (p_pSurface == nullptr || w <= 0 || h <= 0) return nullptr;
    auto pCovered = std::make_shared<Covered>();
    Covered& o = *pCovered;
    SurfacePtr pConverted;
    SDL_Surface* s = p_pSurface;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        pConverted.reset(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!pConverted) return nullptr;
        s = pConverted.get();
    }
    o.m_nWidth = s->w;
    o.m_nHeight = s->h;
    // A stencil needs one byte per pixel instead of four, and holds no surface once this returns.
    if (p_bAlphaOnly) {
        o.m_vAlpha.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
        SDL_LockSurface(s);
        for (int v = 0; v < s->h; ++v) {
            const auto* pRow = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + v * s->pitch);
            for (int u = 0; u < s->w; ++u)
                o.m_vAlpha[static_cast<size_t>(v) * static_cast<size_t>(s->w) + static_cast<size_t>(u)] =
                    static_cast<Uint8>(pRow[u] >> 24);
        }
        SDL_UnlockSurface(s);
    } else if (pConverted) {
        o.m_pSurface = std::move(pConverted);
    } else {
        // The surface is shared, not copied: the caller may free its own reference, but changes to
        // the pixels before ToSurface would show in the picture.
        ++s->refcount;  // SDL_FreeSurface lets it go only when its last holder does
        o.m_pSurface.reset(s);
    }
    o.x = x;
    o.y = y;
    o.x0 = std::max(0, static_cast<int>(std::floor(x)));
    o.x1 = std::min(m_nWidth, static_cast<int>(std::ceil(x + w)));
    o.y0 = std::max(0, static_cast<int>(std::floor(y)));
    o.y1 = std::min(m_nHeight, static_cast<int>(std::ceil(y + h)));
    o.sx = static_cast<float>(o.m_nWidth) / w;
    o.sy = static_cast<float>(o.m_nHeight) / h;
    // At its own size the 2x2 taps would still blur, giving a pixel 0.75 of itself and 0.125 of
    // each neighbour along an axis, so a picture on whole pixels is copied directly. The tolerance
    // absorbs rounding from the scales.
    o.m_bOneToOne = std::fabs(o.sx - 1.0f) < 1e-4f && std::fabs(o.sy - 1.0f) < 1e-4f &&
                    std::fabs(x - std::round(x)) < 1e-4f && std::fabs(y - std::round(y)) < 1e-4f;
    return pCovered;
}

// t tints the picture: its colour multiplies the picture's and its alpha fades it. The sample is
// premultiplied already, so it is multiplied by t.a but not by its own alpha again, as Blend would
// do.
void Canvas::Paste(SDL_Surface* p_pSurface, float x, float y, float w, float h, Color t) {
    const std::shared_ptr<const Covered> pCovered =
        Cover(p_pSurface, x * m_fScaleX, y * m_fScaleY, w * m_fScaleX, h * m_fScaleY, false);
    if (!pCovered) return;
    m_vSteps.emplace_back([pCovered, t](const Canvas&, int py, float* pRow) {
        ForEachCoveredInRow<false>(*pCovered, py, [&](int px, const float* s, P2) {
            float* p = pRow + static_cast<size_t>(px) * 4;
            const float a = Clamp01(s[3] * t.a);
            p[0] = s[0] * t.r * t.a + p[0] * (1 - a);
            p[1] = s[1] * t.g * t.a + p[1] * (1 - a);
            p[2] = s[2] * t.b * t.a + p[2] * (1 - a);
            p[3] = a + p[3] * (1 - a);
        });
    });
}

void Canvas::Stencil(SDL_Surface* p_pSurface, float x, float y, float w, float h, const Paint& p_fnPaint) {
    const std::shared_ptr<const Covered> pCovered =
        Cover(p_pSurface, x * m_fScaleX, y * m_fScaleY, w * m_fScaleX, h * m_fScaleY, true);
    if (!pCovered) return;
    m_vSteps.emplace_back([pCovered, fnPaint = p_fnPaint](const Canvas& c, int py, float* pRow) {
        ForEachCoveredInRow<true>(*pCovered, py, [&](int px, const float* s, P2 p) {
            // The paint is asked in design units, so a gradient lines up with one used in Fill;
            // the stencil's alpha serves as the coverage.
            Blend(pRow + static_cast<size_t>(px) * 4, fnPaint(c.Design(p.x, p.y)), s[3]);
        });
    });
}

// Fades everything painted by the steps before it; later steps are unaffected.
void Canvas::Fade(float p_fAlpha) {
    m_vSteps.emplace_back([p_fAlpha](const Canvas& c, int, float* pRow) {
        for (size_t i = 0; i < static_cast<size_t>(c.m_nWidth) * 4; ++i)
            pRow[i] *= p_fAlpha;
    });
}

// Leaves the steps in place, so it can be called again. Null when SDL cannot make the surface.
SurfacePtr Canvas::ToSurface() const {
    SurfacePtr pSurface(SDL_CreateRGBSurfaceWithFormat(0, m_nWidth, m_nHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!pSurface) return nullptr;
    // Straight colours; fully transparent pixels take the colour of a painted neighbour so
    // that smooth scaling blends toward the right colour instead of black. The colours are
    // worked out in the surface itself (no copy of the picture in floats).
    auto to8 = [](float f) { return static_cast<Uint32>(std::lround(Clamp01(f) * 255.0f)); };
    SDL_LockSurface(pSurface.get());
    const auto fnRow = [&](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(pSurface->pixels) + y * pSurface->pitch);
    };
    std::vector<char> vKnown(static_cast<size_t>(m_nWidth) * m_nHeight, 0);
    std::vector<float> vRow(static_cast<size_t>(m_nWidth) * 4);
    for (int y = 0; y < m_nHeight; ++y) {
        std::fill(vRow.begin(), vRow.end(), 0.0f);
        for (const Step& fnStep : m_vSteps)
            fnStep(*this, y, vRow.data());
        Uint32* pOut = fnRow(y);
        for (int x = 0; x < m_nWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * m_nWidth + x;
            const float* p = &vRow[static_cast<size_t>(x) * 4];
            Uint32 nColour = 0;
            // Back to straight colour: red 0.25 at alpha 0.5 is stored as 128. Below about half a
            // step of an alpha byte the division would be meaningless, or by zero, so the pixel
            // stays unknown and gets its colour from the passes below.
            if (p[3] > 0.002f) {
                nColour = (to8(p[0] / p[3]) << 16) | (to8(p[1] / p[3]) << 8) | to8(p[2] / p[3]);
                vKnown[i] = 1;
            }
            pOut[x] = (to8(p[3]) << 24) | nColour;
        }
    }
    std::vector<char> vNext;
    // Each pass spreads colour one pixel further, three in all; alpha is left as it is. Newly
    // filled pixels are marked in vNext only, so they cannot feed others in the same pass and the
    // result does not depend on the scan order.
    for (int nPass = 0; nPass < 3; ++nPass) {
        vNext = vKnown;
        for (int y = 0; y < m_nHeight; ++y) {
            Uint32* pOut = fnRow(y);
            for (int x = 0; x < m_nWidth; ++x) {
                const int i = y * m_nWidth + x;
                if (vKnown[i]) continue;
                Uint32 arSum[3] = {0, 0, 0};
                Uint32 n = 0;
                for (const auto& [dx, dy] :
                     {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= m_nWidth || yy >= m_nHeight || !vKnown[yy * m_nWidth + xx]) continue;
                    const Uint32 c = fnRow(yy)[xx];
                    arSum[0] += (c >> 16) & 0xff;
                    arSum[1] += (c >> 8) & 0xff;
                    arSum[2] += c & 0xff;
                    ++n;
                }
                if (n == 0) continue;
                // Rounds to nearest: 10 and 13 give (23 + 1) / 2 = 12. The mean of bytes cannot
                // pass 255, so it never spills into the next channel.
                const auto mean = [n](Uint32 v) { return (v + n / 2) / n; };
                pOut[x] = (pOut[x] & 0xff000000u) | (mean(arSum[0]) << 16) | (mean(arSum[1]) << 8) | mean(arSum[2]);
                vNext[static_cast<size_t>(i)] = 1;
            }
        }
        vKnown.swap(vNext);
    }
    SDL_UnlockSurface(pSurface.get());
    return pSurface;
}

}  // namespace tt::sdl

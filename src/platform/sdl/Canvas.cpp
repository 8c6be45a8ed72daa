#include "platform/sdl/Canvas.h"

#include <algorithm>

namespace tt::sdl {

namespace {
float Len(float x, float y) { return std::sqrt(x * x + y * y); }
float Clamp01(float f) { return std::clamp(f, 0.0f, 1.0f); }
}  // namespace

Color Mix(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace sdf {

float Circle(P2 p, P2 c, float r) { return Len(p.x - c.x, p.y - c.y) - r; }

float RoundRect(P2 p, P2 c, float hw, float hh, float r) {
    r = std::min({r, hw, hh});
    const float qx = std::fabs(p.x - c.x) - (hw - r);
    const float qy = std::fabs(p.y - c.y) - (hh - r);
    return Len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Segment(P2 p, P2 a, P2 b, float r) {
    const float pax = p.x - a.x, pay = p.y - a.y, bax = b.x - a.x, bay = b.y - a.y;
    const float dd = bax * bax + bay * bay;
    const float h = dd > 0 ? Clamp01((pax * bax + pay * bay) / dd) : 0.0f;
    return Len(pax - bax * h, pay - bay * h) - r;
}

float Polygon(P2 p, const std::vector<P2>& v) {
    if (v.size() < 3) return 1e9f;
    float d = 1e30f;
    bool bInside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = p.x - v[i].x, wy = p.y - v[i].y;
        const float dd = ex * ex + ey * ey;
        const float h = dd > 0 ? Clamp01((wx * ex + wy * ey) / dd) : 0.0f;
        d = std::min(d, (wx - ex * h) * (wx - ex * h) + (wy - ey * h) * (wy - ey * h));
        if (((v[i].y > p.y) != (v[j].y > p.y)) &&
            (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)) {
            bInside = !bInside;
        }
    }
    return bInside ? -std::sqrt(d) : std::sqrt(d);
}

std::vector<P2> RegularPolygon(P2 c, float r, int n, float p_fStartDegrees) {
    std::vector<P2> v;
    for (int i = 0; i < n; ++i) {
        const float a =
            (p_fStartDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(n)) * PI / 180.0f;
        v.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
    }
    return v;
}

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

float Arc(P2 p, P2 c, float r, float w, float p_fFrom, float p_fTo) {
    const float dx = p.x - c.x, dy = p.y - c.y;
    float a = std::atan2(dx, -dy) * 180.0f / PI;  // clockwise from the top
    if (a < 0) a += 360.0f;
    float from = std::fmod(p_fFrom, 360.0f);
    if (from < 0) from += 360.0f;
    const float span = p_fTo - p_fFrom;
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
        const float t = p_fBottom != p_fTop ? (p.y - p_fTop) / (p_fBottom - p_fTop) : 0.0f;
        return Mix(p_oTop, p_oBottom, t);
    };
}

Canvas::Paint RadialGradient(P2 p_oCentre, float p_fRadius, Color p_oInner, Color p_oOuter) {
    return
        [=](P2 p) { return Mix(p_oInner, p_oOuter, Len(p.x - p_oCentre.x, p.y - p_oCentre.y) / p_fRadius); };
}

namespace {
int PixelsOf(int p_nDesign, int p_nPixels, float p_fScale, bool p_bAtMostDesign) {
    if (p_nPixels > 0) return p_bAtMostDesign ? std::min(p_nPixels, std::max(p_nDesign, 1)) : p_nPixels;
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(std::max(p_nDesign, 1)) * p_fScale)));
}
}  // namespace

Canvas::Canvas(int p_nWidth, int p_nHeight, const Sheet& o)
    : m_nWidth(PixelsOf(p_nWidth, o.m_nWidth, o.m_fScale, o.m_bAtMostDesign)),
      m_nHeight(PixelsOf(p_nHeight, o.m_nHeight, o.m_fScale, o.m_bAtMostDesign)),
      m_fScaleX(static_cast<float>(m_nWidth) / static_cast<float>(std::max(p_nWidth, 1))),
      m_fScaleY(static_cast<float>(m_nHeight) / static_cast<float>(std::max(p_nHeight, 1))),
      m_vPixels(static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight) * 4, 0.0f) {}

float Canvas::Coverage(float p_fDistance, float p_fSoftness) const {
    // At the design size as given; smaller, an edge keeps at least a pixel (or its own
    // softness, if less) of blending.
    const float fScale = 0.5f * (m_fScaleX + m_fScaleY);
    const float fSoft = std::max({p_fSoftness * fScale, std::min(p_fSoftness, 1.0f), 0.01f});
    return Clamp01(0.5f - p_fDistance * fScale / fSoft);
}

void Canvas::Blend(int i, Color c, float k) {
    float* p = &m_vPixels[static_cast<size_t>(i) * 4];
    const float a = Clamp01(c.a * k);
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

void Canvas::Fill(const Shape& p_fnShape, const Paint& p_fnPaint, float p_fSoftness, Box b) {
    const int nX0 = std::max(0, static_cast<int>(std::floor(std::max(b.x0 * m_fScaleX, -1.0f))));
    const int nY0 = std::max(0, static_cast<int>(std::floor(std::max(b.y0 * m_fScaleY, -1.0f))));
    const int nX1 = std::min(m_nWidth, static_cast<int>(std::ceil(std::min(b.x1 * m_fScaleX, 1e6f))));
    const int nY1 = std::min(m_nHeight, static_cast<int>(std::ceil(std::min(b.y1 * m_fScaleY, 1e6f))));
    for (int y = nY0; y < nY1; ++y) {
        for (int x = nX0; x < nX1; ++x) {
            const P2 p = Design(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float k = Coverage(p_fnShape(p), p_fSoftness);
            if (k <= 0.0f) continue;
            Blend(y * m_nWidth + x, p_fnPaint(p), k);
        }
    }
}

void Canvas::Fill(const Shape& p_fnShape, Color p_oColor, float p_fSoftness, Box p_oBounds) {
    Fill(
        p_fnShape, [p_oColor](P2) { return p_oColor; }, p_fSoftness, p_oBounds);
}

void Canvas::Erase(const Shape& p_fnShape, float p_fSoftness) {
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            const float k =
                Coverage(p_fnShape(Design(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)), p_fSoftness);
            if (k <= 0.0f) continue;
            float* px = &m_vPixels[(static_cast<size_t>(y) * m_nWidth + x) * 4];
            for (int c = 0; c < 4; ++c)
                px[c] *= 1.0f - k;
        }
    }
}

namespace {
// Straight ARGB8888 pixel as premultiplied floats.
inline void Load(const Uint8* p_pPixels, int p_nPitch, int x, int y, float out[4], float p_fWeight) {
    const Uint32 px = *reinterpret_cast<const Uint32*>(p_pPixels + y * p_nPitch + x * 4);
    const float fa = static_cast<float>(px >> 24) / 255.0f * p_fWeight;
    out[0] += static_cast<float>((px >> 16) & 0xff) / 255.0f * fa;
    out[1] += static_cast<float>((px >> 8) & 0xff) / 255.0f * fa;
    out[2] += static_cast<float>(px & 0xff) / 255.0f * fa;
    out[3] += fa;
}

// Bilinear sample of a surface in premultiplied colour; u, v in surface pixels.
void Sample(SDL_Surface* s, float u, float v, float out[4]) {
    const int w = s->w, h = s->h;
    u -= 0.5f;
    v -= 0.5f;
    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    const float fx = u - static_cast<float>(x0), fy = v - static_cast<float>(y0);
    out[0] = out[1] = out[2] = out[3] = 0;
    const auto* pixels = static_cast<const Uint8*>(s->pixels);
    for (int k = 0; k < 4; ++k) {
        const int xx = x0 + (k & 1), yy = y0 + (k >> 1);
        if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
        const float wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
        if (wgt > 0.0f) Load(pixels, s->pitch, xx, yy, out, wgt);
    }
}

// Runs p_fnVisit(pixel index, sample) for every canvas pixel the rectangle covers,
// sampling the surface with a box of 2x2 bilinear taps (smooth when shrinking), or pixel
// for pixel when the picture is pasted at its own size.
template <class F>
void ForEachCovered(SDL_Surface* p_pSurface, int cw, int ch, float x, float y, float w, float h,
                    F p_fnVisit) {
    if (p_pSurface == nullptr || w <= 0 || h <= 0) return;
    SDL_Surface* s = p_pSurface;
    SurfacePtr pConverted;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        pConverted.reset(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!pConverted) return;
        s = pConverted.get();
    }
    SDL_LockSurface(s);
    const int x0 = std::max(0, static_cast<int>(std::floor(x))),
              x1 = std::min(cw, static_cast<int>(std::ceil(x + w)));
    const int y0 = std::max(0, static_cast<int>(std::floor(y))),
              y1 = std::min(ch, static_cast<int>(std::ceil(y + h)));
    const float sx = static_cast<float>(s->w) / w, sy = static_cast<float>(s->h) / h;
    const bool bOneToOne = std::fabs(sx - 1.0f) < 1e-4f && std::fabs(sy - 1.0f) < 1e-4f &&
                           std::fabs(x - std::round(x)) < 1e-4f && std::fabs(y - std::round(y)) < 1e-4f;
    const auto* pixels = static_cast<const Uint8*>(s->pixels);
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            float acc[4] = {0, 0, 0, 0};
            if (bOneToOne) {
                const int u = px - static_cast<int>(std::round(x)), v = py - static_cast<int>(std::round(y));
                if (u < 0 || v < 0 || u >= s->w || v >= s->h) continue;
                Load(pixels, s->pitch, u, v, acc, 1.0f);
            } else {
                for (int k = 0; k < 4; ++k) {
                    const float cx = static_cast<float>(px) + 0.25f + 0.5f * static_cast<float>(k & 1);
                    const float cy = static_cast<float>(py) + 0.25f + 0.5f * static_cast<float>(k >> 1);
                    float smp[4];
                    Sample(s, (cx - x) * sx, (cy - y) * sy, smp);
                    for (int c = 0; c < 4; ++c)
                        acc[c] += smp[c] * 0.25f;
                }
            }
            if (acc[3] <= 0.0f) continue;
            p_fnVisit(py * cw + px, acc, P2{static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f});
        }
    }
    SDL_UnlockSurface(s);
}
}  // namespace

void Canvas::Paste(SDL_Surface* p_pSurface, float x, float y, float w, float h, Color t) {
    ForEachCovered(p_pSurface, m_nWidth, m_nHeight, x * m_fScaleX, y * m_fScaleY, w * m_fScaleX, h * m_fScaleY,
                   [&](int i, const float* s, P2) {
        float* p = &m_vPixels[static_cast<size_t>(i) * 4];
        const float a = Clamp01(s[3] * t.a);
        p[0] = s[0] * t.r * t.a + p[0] * (1 - a);
        p[1] = s[1] * t.g * t.a + p[1] * (1 - a);
        p[2] = s[2] * t.b * t.a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
    });
}

void Canvas::Stencil(SDL_Surface* p_pSurface, float x, float y, float w, float h, const Paint& p_fnPaint) {
    ForEachCovered(p_pSurface, m_nWidth, m_nHeight, x * m_fScaleX, y * m_fScaleY, w * m_fScaleX, h * m_fScaleY,
                   [&](int i, const float* s, P2 p) { Blend(i, p_fnPaint(Design(p.x, p.y)), s[3]); });
}

void Canvas::Fade(float p_fAlpha) {
    for (float& f : m_vPixels)
        f *= p_fAlpha;
}

Color Canvas::At(int x, int y) const {
    const float* p = &m_vPixels[(static_cast<size_t>(y) * m_nWidth + x) * 4];
    if (p[3] <= 0.0f) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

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
    for (int y = 0; y < m_nHeight; ++y) {
        Uint32* pOut = fnRow(y);
        for (int x = 0; x < m_nWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * m_nWidth + x;
            const float* p = &m_vPixels[i * 4];
            Uint32 nColour = 0;
            if (p[3] > 0.002f) {
                nColour = (to8(p[0] / p[3]) << 16) | (to8(p[1] / p[3]) << 8) | to8(p[2] / p[3]);
                vKnown[i] = 1;
            }
            pOut[x] = (to8(p[3]) << 24) | nColour;
        }
    }
    std::vector<char> vNext;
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

#pragma once
#include <SDL.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/sdl/SdlHandles.h"

namespace tt::sdl {

// Colours are the scene's (straight, not premultiplied, alpha; components 0..1).
Color Mix(Color p_oA, Color p_oB, float p_fT);

struct P2 {
    float x = 0, y = 0;
};

// Signed distances in pixels (negative inside) for the shapes the pictures are made of.
// Pixel coordinates run right and down, as in the finished image.
namespace sdf {
float Circle(P2 p, P2 c, float r);
float RoundRect(P2 p, P2 c, float hw, float hh, float r);
float Segment(P2 p, P2 a, P2 b, float r);  // a capsule of radius r
// Any simple polygon (vertices in order).
float Polygon(P2 p, const std::vector<P2>& v);
std::vector<P2> RegularPolygon(P2 c, float r, int n, float p_fStartDegrees);
std::vector<P2> Star(P2 c, float r, float p_fInner, int n, float p_fStartDegrees);
// A piece of a ring of radius r and half thickness w from angle a0 to a1 (degrees,
// clockwise from the top), with round ends.
float Arc(P2 p, P2 c, float r, float w, float p_fFromDegrees, float p_fToDegrees);
}  // namespace sdf

// A box (left, top, right, bottom) in canvas pixels.
struct Box {
    float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
};

// A small software painter for the pictures that the game draws in code: shapes from
// signed distance functions with smooth edges, gradients, and font glyphs pasted in.
class Canvas {
public:
    using Shape = std::function<float(P2)>;
    using Paint = std::function<Color(P2)>;

    Canvas(int p_nWidth, int p_nHeight);
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    // Paints everything inside the shape; the edge is blended over p_fSoftness pixels
    // (larger values give a blurred edge: glows and shadows).
    // p_oBounds limits the work to a box when the shape is small.
    void Fill(const Shape& p_fnShape, const Paint& p_fnPaint, float p_fSoftness = 1.0f, Box p_oBounds = {});
    void Fill(const Shape& p_fnShape, Color p_oColor, float p_fSoftness = 1.0f, Box p_oBounds = {});
    // Removes what lies inside the shape (punches a hole).
    void Erase(const Shape& p_fnShape, float p_fSoftness = 1.0f);
    // Pastes a picture (any SDL surface) into the rectangle with smooth scaling; the
    // tint multiplies its colours.
    void Paste(SDL_Surface* p_pSurface, float x, float y, float w, float h, Color p_oTint = {});
    // Uses the picture's alpha as a stencil and paints through it.
    void Stencil(SDL_Surface* p_pSurface, float x, float y, float w, float h, const Paint& p_fnPaint);
    // Multiplies the alpha of every pixel.
    void Fade(float p_fAlpha);
    // The finished picture (ARGB8888, straight alpha, edges bled so smooth scaling shows
    // no dark fringes).
    SurfacePtr ToSurface() const;

    Color At(int x, int y) const;

private:
    void Blend(int p_nIndex, Color p_oColor, float p_fCoverage);

    int m_nWidth;
    int m_nHeight;
    std::vector<float> m_vPixels;  // premultiplied r, g, b, a
};

// Paints for Canvas::Fill.
Canvas::Paint VerticalGradient(float p_fTop, float p_fBottom, Color p_oTop, Color p_oBottom);
Canvas::Paint RadialGradient(P2 p_oCentre, float p_fRadius, Color p_oInner, Color p_oOuter);

}  // namespace tt::sdl

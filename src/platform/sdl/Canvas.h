#pragma once
#include <SDL.h>

#include <cmath>
#include <functional>
#include <memory>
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

// The pixels a picture is painted at. Its painter lays it out in the units it was designed
// in (its design size); the canvas is m_nWidth x m_nHeight pixels when those are set (the
// size it is drawn at on screen), else the design size times m_fScale.
struct Sheet {
    int m_nWidth = 0;
    int m_nHeight = 0;
    float m_fScale = 1.0f;
    // Those pixels, but no more than the design size each way (for pictures of text drawn
    // from a large font: larger would only hold more pixels, not more detail).
    bool m_bAtMostDesign = false;
    bool operator==(const Sheet&) const = default;
};

// A small software painter for the pictures that the game draws in code: shapes from
// signed distance functions with smooth edges, gradients, and font glyphs pasted in.
// Everything is given in design units (see Sheet); edges stay about a pixel soft at any
// scale, and softer edges (glows, shadows) scale with the picture.
//
// Every step works pixel by pixel, so the steps are kept and run a row at a time when the
// picture is finished: only one row is ever held in floats (16 bytes a pixel), not the
// whole picture. What a step is given stays with it until then: its shape and paint are
// copied (they must hold values, not references to a painter's locals), a pasted surface is
// held by its reference count and a stencil's alpha is copied, so the caller may free
// either at once.
class Canvas {
public:
    using Shape = std::function<float(P2)>;
    using Paint = std::function<Color(P2)>;

    Canvas(int p_nWidth, int p_nHeight, const Sheet& p_oSheet = {});
    // In pixels.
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

    // A surface pasted over a rectangle of canvas pixels (see Canvas.cpp).
    struct Covered;

private:
    // Paints one row of the picture: m_nWidth pixels of premultiplied r, g, b, a.
    using Step = std::function<void(const Canvas&, int p_nRow, float* p_pRow)>;
    static void Blend(float* p_pPixel, Color p_oColor, float p_fCoverage);
    // The coverage of a pixel p_fDistance design units inside a shape's edge.
    float Coverage(float p_fDistance, float p_fSoftness) const;
    P2 Design(float x, float y) const { return {x / m_fScaleX, y / m_fScaleY}; }
    // Where a surface pasted over the rectangle (canvas pixels) lands, with its pixels or
    // (p_bAlphaOnly) its alpha; null when nowhere.
    std::shared_ptr<const Covered> Cover(SDL_Surface* p_pSurface, float x, float y, float w, float h,
                                         bool p_bAlphaOnly) const;

    int m_nWidth;
    int m_nHeight;
    float m_fScaleX = 1.0f, m_fScaleY = 1.0f;  // pixels per design unit
    std::vector<Step> m_vSteps;
};

// Paints for Canvas::Fill.
Canvas::Paint VerticalGradient(float p_fTop, float p_fBottom, Color p_oTop, Color p_oBottom);
Canvas::Paint RadialGradient(P2 p_oCentre, float p_fRadius, Color p_oInner, Color p_oOuter);

}  // namespace tt::sdl

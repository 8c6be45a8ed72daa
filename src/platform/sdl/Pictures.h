#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/Canvas.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/SdlHandles.h"

namespace tt::sdl {

// One generated picture. Pictures with a slice border are drawn as nine pieces: the
// corners keep their size (m_fSliceUnits layout units) and the edges and middle stretch,
// so panels and buttons of any size keep round corners.
struct Picture {
    SurfacePtr m_pSurface;
    int m_nSlicePixels = 0;  // in the picture's own pixels
    float m_fSliceUnits = 0.0f;
    bool m_bKnown = true;  // false: a placeholder for a name the game has no picture for
};

// How a named picture is made for the screen, before it is painted.
struct PictureFit {
    // Drawn in nine pieces: the corners' size in pixels at the design size, and in layout
    // units on the stage. Such a picture is made at the scale that draws its corners pixel
    // for pixel.
    int m_nSlicePixels = 0;
    float m_fSliceUnits = 0.0f;
    // Made at its design size and stretched however large it is drawn (the backdrops, the
    // connection line, plain colours); the others are made at the size they are drawn.
    bool m_bFixed = false;
};

// Draws every picture of the game by name, in code and from the installed fonts (no art
// files), at any size. Each call paints afresh; the renderer keeps the results as
// textures. One table in Pictures.cpp lists every name with its painter.
class PictureBook {
public:
    explicit PictureBook(FontBook& p_oFonts) : m_oFonts(p_oFonts) {}

    // The picture at its design size, or at the pixels the sheet asks for.
    Picture Make(const std::string& p_sName, const Sheet& p_oSheet = {});

    // Every sprite name the book knows, for tests and for the scene builders.
    static const std::vector<std::string>& Names();
    static PictureFit FitOf(const std::string& p_sName);
    // The pictures of one kind that a scene may switch to while it runs (all the tile
    // pictures, the three medals of a leaderboard), made ahead together with the one a
    // scene names; empty for most.
    static const std::vector<std::string>& Kin(const std::string& p_sName);
    // Whether the picture is shown only for a moment now and then (a praise word after a
    // combo): it is made when it is first shown and let go once no frame shows it, rather
    // than made ahead and kept with the scene's pictures.
    static bool IsShownBriefly(const std::string& p_sName);
    // The pictures made together with this one when it is first shown (all the new-kind
    // medals of the Endless mode, once one is needed: they are not made ahead); empty
    // for most.
    static const std::vector<std::string>& Family(const std::string& p_sName);
    static bool IsKnown(const std::string& p_sName);
    // Whether the picture is lettering in the language in use (the praise words): it is
    // painted again when the language changes.
    static bool IsWritten(const std::string& p_sName);
    // How the tile pictures are being drawn with the fonts at hand.
    enum class ItemStyle { Emoji, Symbol, Shape };
    ItemStyle ItemStyleInUse();

private:
    FontBook& m_oFonts;
};

}  // namespace tt::sdl

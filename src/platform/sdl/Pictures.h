#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/Fonts.h"
#include "platform/sdl/SdlHandles.h"

namespace tt::sdl {

// One generated picture. Pictures with a slice border are drawn as nine pieces: the
// corners keep their size (m_fSliceUnits layout units) and the edges and middle stretch,
// so panels and buttons of any size keep round corners.
struct Picture {
    SurfacePtr m_pSurface;
    int m_nSlicePixels = 0;
    float m_fSliceUnits = 0.0f;
    bool m_bKnown = true;  // false: a placeholder for a name the game has no picture for
};

// Draws every picture of the game by name, in code and from the installed fonts (no art
// files). Each call paints afresh; the renderer keeps the results as textures. One table
// in Pictures.cpp lists every name with its painter.
class PictureBook {
public:
    explicit PictureBook(FontBook& p_oFonts) : m_oFonts(p_oFonts) {}

    Picture Make(const std::string& p_sName);

    // Every sprite name the book knows, for tests and for the scene builders.
    static const std::vector<std::string>& Names();
    // The pictures worth making ahead of their first use, in the order to make them: the
    // largest first (made while little else is held, they raise the peak least). The new-
    // kind medals of the Endless mode are not among them: they are made once one of them
    // is first shown (Family).
    static const std::vector<std::string>& WarmUpOrder();
    // The pictures made together with this one when it is first made on demand (all the
    // medals, once one is needed); empty for most.
    static const std::vector<std::string>& Family(const std::string& p_sName);
    static bool IsKnown(const std::string& p_sName);
    // How the tile pictures are being drawn with the fonts at hand.
    enum class ItemStyle { Emoji, Symbol, Shape };
    ItemStyle ItemStyleInUse();

private:
    FontBook& m_oFonts;
};

}  // namespace tt::sdl

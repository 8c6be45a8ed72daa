#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/Fonts.h"

namespace tt::sdl {

// One generated picture. Pictures with a slice border are drawn as nine pieces: the
// corners keep their size (m_fSliceUnits layout units) and the edges and middle stretch,
// so panels and buttons of any size keep round corners.
struct Picture {
    SDL_Surface* m_pSurface = nullptr;  // owned by whoever asked for the picture
    int m_nSlicePixels = 0;
    float m_fSliceUnits = 0.0f;
    bool m_bKnown = true;  // false: a placeholder for a name the game has no picture for
};

// Draws every picture of the game by name, in code and from the installed fonts (no art
// files). Each call paints afresh; the renderer keeps the results as textures.
class PictureBook {
public:
    explicit PictureBook(FontBook& p_oFonts) : m_oFonts(p_oFonts) {}

    Picture Make(const std::string& p_sName);

    // Every sprite name the book knows, for tests and for the scene builders.
    static const std::vector<std::string>& Names();
    static bool IsKnown(const std::string& p_sName);
    // How the tile pictures are being drawn with the fonts at hand.
    enum class ItemStyle { Emoji, Symbol, Shape };
    ItemStyle ItemStyleInUse();

private:
    SDL_Surface* Item(int p_nKind, bool p_bElement);
    SDL_Surface* Word(const std::string& p_sText, unsigned p_nTop, unsigned p_nBottom, unsigned p_nOutline);
    SDL_Surface* Logo();
    SDL_Surface* Icon(const std::string& p_sName);
    SDL_Surface* Background(const std::string& p_sName);
    SDL_Surface* Medal(int p_nPlace);
    SDL_Surface* Placeholder();
    SDL_Surface* Glyph(TTF_Font* p_pFont, char32_t p_nCode);

    FontBook& m_oFonts;
};

}  // namespace tt::sdl

#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace tt::sdl {

// Frees whatever SDL object it is given, with the call SDL wants for that kind.
struct SdlDelete {
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
};

// Owning handles: the object goes with its handle.
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDelete>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDelete>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDelete>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDelete>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDelete>;

}  // namespace tt::sdl

#include "platform/sdl/Screenshot.h"

#include <SDL.h>

#include <memory>

#include "platform/sdl/PngFile.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlHandles.h"

namespace tt::sdl {

namespace {

// A software renderer on a memory surface, kept between screenshots of the same size so
// that pictures and texts are made only once per run.
struct Offscreen {
    // In this order, so that they go in the reverse: the drawer, its renderer, the surface.
    SurfacePtr m_pSurface;
    RendererPtr m_pRenderer;
    std::unique_ptr<Renderer> m_pDrawer;
};

std::unique_ptr<Offscreen>& Cached() {
    static std::unique_ptr<Offscreen> s_pOffscreen;
    return s_pOffscreen;
}

bool Fail(std::string* p_pError, const std::string& p_sWhat) {
    if (p_pError != nullptr) *p_pError = p_sWhat;
    return false;
}

}  // namespace

bool RenderToPng(const tt::Engine& p_oEngine, const std::string& p_sPath, int p_nWidth, int p_nHeight,
                 std::string* p_pError) {
    if (p_nWidth <= 0 || p_nHeight <= 0 || p_nWidth > 8192 || p_nHeight > 8192) {
        return Fail(p_pError, "screenshot size out of range");
    }
    std::unique_ptr<Offscreen>& pCached = Cached();
    if (!pCached || pCached->m_pSurface->w != p_nWidth || pCached->m_pSurface->h != p_nHeight) {
        pCached.reset();
        auto pNew = std::make_unique<Offscreen>();
        pNew->m_pSurface.reset(
            SDL_CreateRGBSurfaceWithFormat(0, p_nWidth, p_nHeight, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!pNew->m_pSurface) return Fail(p_pError, std::string("cannot make a surface: ") + SDL_GetError());
        pNew->m_pRenderer.reset(SDL_CreateSoftwareRenderer(pNew->m_pSurface.get()));
        if (!pNew->m_pRenderer) {
            return Fail(p_pError, std::string("cannot make a software renderer: ") + SDL_GetError());
        }
        pNew->m_pDrawer = std::make_unique<Renderer>(pNew->m_pRenderer.get());
        pCached = std::move(pNew);
    }
    pCached->m_pDrawer->Draw(p_oEngine, p_nWidth, p_nHeight);
    SDL_RenderFlush(pCached->m_pRenderer.get());
    return WritePng(pCached->m_pSurface.get(), p_sPath, p_pError);
}

}  // namespace tt::sdl

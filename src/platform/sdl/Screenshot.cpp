#include "platform/sdl/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/stat.h>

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

// The PNG is made in memory first: SDL_image does not report a file that could not be
// written whole (a full disk), and a cut picture must never pass for a screenshot.
bool EncodePng(SDL_Surface* p_pSurface, std::vector<unsigned char>* p_pBytes) {
    SDL_RWops* pOut = SDL_AllocRW();
    if (pOut == nullptr) return false;
    pOut->hidden.unknown.data1 = p_pBytes;
    pOut->write = [](SDL_RWops* p_pOps, const void* p_pData, size_t p_nSize, size_t p_nCount) -> size_t {
        auto* pBytes = static_cast<std::vector<unsigned char>*>(p_pOps->hidden.unknown.data1);
        const auto* pFrom = static_cast<const unsigned char*>(p_pData);
        pBytes->insert(pBytes->end(), pFrom, pFrom + p_nSize * p_nCount);
        return p_nCount;
    };
    pOut->seek = [](SDL_RWops* p_pOps, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(p_pOps->hidden.unknown.data1)->size());
    };
    pOut->close = [](SDL_RWops* p_pOps) -> int {
        SDL_FreeRW(p_pOps);
        return 0;
    };
    return IMG_SavePNG_RW(p_pSurface, pOut, 1) == 0 && !p_pBytes->empty();
}

// Writes the bytes whole, or says why not.
bool WriteWhole(const std::string& p_sPath, const std::vector<unsigned char>& p_arBytes, std::string* p_pWhy) {
    std::FILE* pFile = std::fopen(p_sPath.c_str(), "wb");
    if (pFile == nullptr) {
        *p_pWhy = std::strerror(errno);
        return false;
    }
    const bool bWritten = std::fwrite(p_arBytes.data(), 1, p_arBytes.size(), pFile) == p_arBytes.size() &&
                          std::fflush(pFile) == 0;
    const int nError = errno;
    const bool bClosed = std::fclose(pFile) == 0;
    if (bWritten && bClosed) return true;
    *p_pWhy = std::strerror(bWritten ? errno : nError);
    // What was written is a cut picture: it goes (a device or the like stays).
    struct stat oStat {};
    if (::stat(p_sPath.c_str(), &oStat) == 0 && S_ISREG(oStat.st_mode)) std::remove(p_sPath.c_str());
    return false;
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
    std::vector<unsigned char> arPng;
    if (!EncodePng(pCached->m_pSurface.get(), &arPng)) {
        return Fail(p_pError, "cannot make the PNG for " + p_sPath + ": " + IMG_GetError());
    }
    std::string sWhy;
    if (!WriteWhole(p_sPath, arPng, &sWhy)) return Fail(p_pError, "cannot write " + p_sPath + ": " + sWhy);
    return true;
}

}  // namespace tt::sdl

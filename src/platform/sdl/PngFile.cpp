#include "platform/sdl/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/sdl/SdlHandles.h"

namespace tt::sdl {

namespace {

bool Fail(std::string* p_pError, const std::string& p_sWhat) {
    if (p_pError != nullptr) *p_pError = p_sWhat;
    return false;
}

struct FileCloser {
    void operator()(std::FILE* p) const { std::fclose(p); }
};

// libpng reports its errors through a callback that must not return: it jumps back to
// the setjmp in WritePng. The message is kept for the caller.
void OnPngError(png_structp p_pPng, png_const_charp p_sMessage) {
    auto* pMessage = static_cast<std::string*>(png_get_error_ptr(p_pPng));
    if (pMessage != nullptr) *pMessage = p_sMessage;
    png_longjmp(p_pPng, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

// Everything libpng needs to survive the jump out of an error: nothing here has a
// destructor that the jump would skip.
bool WriteRows(std::FILE* p_pFile, int p_nWidth, int p_nHeight, bool p_bAlpha, png_bytepp p_ppRows,
               std::string& p_sMessage) {
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, &p_sMessage, OnPngError, OnPngWarning);
    if (pPng == nullptr) {
        p_sMessage = "out of memory";
        return false;
    }
    png_infop pInfo = png_create_info_struct(pPng);
    if (pInfo == nullptr || setjmp(png_jmpbuf(pPng)) != 0) {
        if (p_sMessage.empty()) p_sMessage = "out of memory";
        png_destroy_write_struct(&pPng, pInfo != nullptr ? &pInfo : nullptr);
        return false;
    }
    png_init_io(pPng, p_pFile);
    png_set_IHDR(pPng, pInfo, static_cast<png_uint_32>(p_nWidth), static_cast<png_uint_32>(p_nHeight), 8,
                 p_bAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(pPng, pInfo);
    png_write_image(pPng, p_ppRows);
    png_write_end(pPng, nullptr);
    png_destroy_write_struct(&pPng, &pInfo);
    return true;
}

}  // namespace

bool WritePng(SDL_Surface* p_pSurface, const std::string& p_sPath, std::string* p_pError) {
    if (p_pSurface == nullptr || p_pSurface->w <= 0 || p_pSurface->h <= 0) return Fail(p_pError, "no picture");
    const bool bAlpha = p_pSurface->format->Amask != 0;
    // The bytes of each pixel in the order PNG keeps them: R, G, B (and A).
    SurfacePtr pBytes(
        SDL_ConvertSurfaceFormat(p_pSurface, bAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0));
    if (!pBytes || SDL_LockSurface(pBytes.get()) != 0)
        return Fail(p_pError, std::string("cannot read the picture: ") + SDL_GetError());
    std::vector<png_bytep> vRows(static_cast<size_t>(pBytes->h));
    for (int y = 0; y < pBytes->h; ++y)
        vRows[static_cast<size_t>(y)] = static_cast<png_bytep>(pBytes->pixels) + y * pBytes->pitch;

    std::unique_ptr<std::FILE, FileCloser> pFile(std::fopen(p_sPath.c_str(), "wb"));
    if (!pFile) return Fail(p_pError, "cannot write " + p_sPath + ": " + std::strerror(errno));
    std::string sMessage;
    bool bWritten = WriteRows(pFile.get(), pBytes->w, pBytes->h, bAlpha, vRows.data(), sMessage);
    SDL_UnlockSurface(pBytes.get());
    if (std::fflush(pFile.get()) != 0 || std::ferror(pFile.get()) != 0) {
        if (bWritten) sMessage = std::strerror(errno);
        bWritten = false;
    }
    pFile.reset();
    if (!bWritten) {
        std::error_code oError;
        if (std::filesystem::is_regular_file(p_sPath, oError)) std::filesystem::remove(p_sPath, oError);
        return Fail(p_pError, "cannot write " + p_sPath + ": " + sMessage);
    }
    return true;
}

}  // namespace tt::sdl

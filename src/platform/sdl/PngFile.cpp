#include "platform/sdl/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>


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
// destructor that the jump would skip. The picture's rows are turned into the bytes PNG
// keeps (R, G, B and maybe A) one at a time in p_pRow, so no second picture is made.
bool WriteRows(std::FILE* p_pFile, const SDL_Surface* p_pSurface, bool p_bAlpha, Uint8* p_pRow,
               std::string& p_sMessage) {
    const int nWidth = p_pSurface->w, nHeight = p_pSurface->h;
    const Uint32 nRowFormat = p_bAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    const int nRowBytes = nWidth * SDL_BYTESPERPIXEL(nRowFormat);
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
    png_set_IHDR(pPng, pInfo, static_cast<png_uint_32>(nWidth), static_cast<png_uint_32>(nHeight), 8,
                 p_bAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(pPng, pInfo);
    for (int y = 0; y < nHeight; ++y) {
        if (SDL_ConvertPixels(nWidth, 1, p_pSurface->format->format,
                              static_cast<const Uint8*>(p_pSurface->pixels) + y * p_pSurface->pitch,
                              p_pSurface->pitch, nRowFormat, p_pRow, nRowBytes) != 0) {
            p_sMessage = std::string("cannot read the picture: ") + SDL_GetError();
            png_destroy_write_struct(&pPng, &pInfo);
            return false;
        }
        png_write_row(pPng, p_pRow);
    }
    png_write_end(pPng, nullptr);
    png_destroy_write_struct(&pPng, &pInfo);
    return true;
}

}  // namespace

bool WritePng(SDL_Surface* p_pSurface, const std::string& p_sPath, std::string* p_pError) {
    if (p_pSurface == nullptr || p_pSurface->w <= 0 || p_pSurface->h <= 0) return Fail(p_pError, "no picture");
    const bool bAlpha = p_pSurface->format->Amask != 0;
    std::unique_ptr<std::FILE, FileCloser> pFile(std::fopen(p_sPath.c_str(), "wb"));
    if (!pFile) return Fail(p_pError, "cannot write " + p_sPath + ": " + std::strerror(errno));
    if (SDL_LockSurface(p_pSurface) != 0) {
        pFile.reset();
        std::error_code oError;
        std::filesystem::remove(p_sPath, oError);
        return Fail(p_pError, std::string("cannot read the picture: ") + SDL_GetError());
    }
    std::vector<Uint8> vRow(static_cast<size_t>(p_pSurface->w) * 4);
    std::string sMessage;
    bool bWritten = WriteRows(pFile.get(), p_pSurface, bAlpha, vRow.data(), sMessage);
    SDL_UnlockSurface(p_pSurface);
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

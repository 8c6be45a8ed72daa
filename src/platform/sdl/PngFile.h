#pragma once
#include <SDL.h>

#include <string>

namespace tt::sdl {

// Writes the surface as an 8-bit PNG file: RGBA when the surface has an alpha channel,
// RGB otherwise. False, with the reason in *p_pError when given, when the surface cannot
// be read or the file cannot be written (a file left half written is removed).
bool WritePng(SDL_Surface* p_pSurface, const std::string& p_sPath, std::string* p_pError = nullptr);

}  // namespace tt::sdl

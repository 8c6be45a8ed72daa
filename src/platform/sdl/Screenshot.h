#pragma once
#include <string>

#include "platform/scene/Engine.h"

namespace tt::sdl {

// Draws the engine's current frame into a PNG file without any window or display, with
// SDL's software renderer. The stage is letterboxed into p_nWidth x p_nHeight. False
// (with the reason in *p_pError when given) when the picture cannot be made or written.
bool RenderToPng(const tt::Engine& p_oEngine, const std::string& p_sPath, int p_nWidth = 1280,
                 int p_nHeight = 720, std::string* p_pError = nullptr);

}  // namespace tt::sdl

namespace tt {
using sdl::RenderToPng;
}

#pragma once
#include <SDL.h>

#include "platform/sdl/SdlHandles.h"

namespace tt::sdl {

// The game's icon, p_nPixels square: two tiles of one kind on the game's blue, joined by
// the glowing two-turn line. It is drawn for the size asked for (no scaling), so it reads
// from the 16 pixels of a task bar to the 256 of a launcher. The same picture serves the
// window and the installed icon files. Null for a size outside 1 to 1024, or when SDL
// cannot make a surface.
SurfacePtr DrawAppIcon(int p_nPixels);

}  // namespace tt::sdl

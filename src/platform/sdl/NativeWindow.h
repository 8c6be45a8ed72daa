#pragma once
#include <SDL.h>

namespace tt::sdl {

// The size the window really has on the display (screen points), asked of the display
// itself where the build can (X11). SDL's own figures follow what was asked for: on X11
// without a window manager a full-screen request is refused, yet SDL reports the screen's
// size, and keeps reporting it after full screen is left. False where the display cannot
// be asked (another video driver, a build without X11): SDL's figures are then the ones.
bool NativeWindowSize(SDL_Window* p_pWindow, int& p_nWidth, int& p_nHeight);

}  // namespace tt::sdl

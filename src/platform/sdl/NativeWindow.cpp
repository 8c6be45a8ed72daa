/*
 * Asks the X server for the window's real geometry in builds with TWOTURN_WITH_X11 and returns
 * false in the others. The sizes are written only on success, so a caller's values survive a
 * false.
 */
#include "platform/sdl/NativeWindow.h"

#ifdef TWOTURN_WITH_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace tt::sdl {

bool NativeWindowSize(SDL_Window* p_pWindow, int& p_nWidth, int& p_nHeight) {
#ifdef TWOTURN_WITH_X11
    if (p_pWindow == nullptr) return false;
    SDL_SysWMinfo oInfo;
    // SDL_GetWindowWMInfo checks this version, so it has to be filled in first.
    SDL_VERSION(&oInfo.version);
    if (SDL_GetWindowWMInfo(p_pWindow, &oInfo) != SDL_TRUE || oInfo.subsystem != SDL_SYSWM_X11) return false;
    ::Window nRoot = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, nBorder = 0, nDepth = 0;
    if (XGetGeometry(oInfo.info.x11.display, oInfo.info.x11.window, &nRoot, &x, &y, &w, &h, &nBorder,
                     &nDepth) == 0 ||
        w == 0 || h == 0) {
        return false;
    }
    p_nWidth = static_cast<int>(w);
    p_nHeight = static_cast<int>(h);
    return true;
#else
    (void)p_pWindow;
    (void)p_nWidth;
    (void)p_nHeight;
    return false;
#endif
}

}  // namespace tt::sdl

/*
 * Passes screenshots and text measuring to the SDL renderer; in a build without it, a screenshot
 * fails with a reason and measuring setup does nothing, so callers need no build checks.
 */
#include "app/Screenshot.h"

#ifdef TWOTURN_WITH_SDL
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Screenshot.h"
#endif

bool SaveScreenshot(const tt::Engine& p_oEngine, const std::string& p_sPath, int p_nWidth, int p_nHeight,
                    std::string& p_sError) {
#ifdef TWOTURN_WITH_SDL
    return tt::sdl::RenderToPng(p_oEngine, p_sPath, p_nWidth, p_nHeight, &p_sError);
#else
    (void)p_oEngine;
    (void)p_sPath;
    (void)p_nWidth;
    (void)p_nHeight;
    p_sError = "this build has no renderer (built without SDL2)";
    return false;
#endif
}

void UseRealTextWidths() {
#ifdef TWOTURN_WITH_SDL
    tt::sdl::InstallTextMeasurer();
#endif
}

#include "app/Window.h"

#include <cstdio>
#include <memory>

#include "app/App.h"

#ifdef TWOTURN_WITH_SDL
#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/Links.h"
#include "platform/sdl/AudioSdl.h"
#include "platform/sdl/Window.h"
#endif

int RunGameWindow(App& p_oApp, const std::string& p_sScene, bool p_bFullscreen) {
#ifdef TWOTURN_WITH_SDL
    p_oApp.NewRun(p_sScene);
    tt::sdl::WindowOptions oOptions;
    oOptions.m_bFullscreen = p_bFullscreen;
    // Shared with the frame loop's callbacks: in a browser the loop outlives this call.
    auto pAudio = std::make_shared<tt::SdlAudioOutput>();
#ifdef __EMSCRIPTEN__
    // The rate prompt's store page opens in a new tab that gets no hold on this one
    // (SDL's opener would hand it window.opener).
    tt::SetUrlOpener([](const std::string& p_sUrl) {
        EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, p_sUrl.c_str());
        return true;
    });
    // A browser lets a page make sound only after the player's first click, tap or key;
    // until then the game plays silently, and the music starts being heard then.
    oOptions.m_fnFirstPress = [pAudio]() { pAudio->Open(); };
    oOptions.m_fnBeforeStep = [pAudio](tt::Engine&) { pAudio->Rest(); };
#else
    // The rate prompt's store page opens with the desktop's opener.
    tt::SetUrlOpener([](const std::string& p_sUrl) { return SDL_OpenURL(p_sUrl.c_str()) == 0; });
    // The sound device opens right after the first frame is on screen (with a sound server
    // that takes tens of milliseconds the window would otherwise show that much later).
    // Nothing is heard before: the intro's music comes a quarter of a second in, and a music
    // started meanwhile starts again on the device. Without a sound card the game runs
    // silent (one line on stderr says so).
    int nSteps = 0;
    oOptions.m_fnBeforeStep = [pAudio, nSteps](tt::Engine&) mutable {
        // While nothing can be heard the device rests (nothing mixed, then no audio thread).
        pAudio->Rest();
        if (nSteps > 1) return;
        if (nSteps++ == 1) pAudio->Open();
    };
#endif
    return tt::sdl::RunWindow(p_oApp.Engine(), oOptions);
#else
    (void)p_oApp;
    (void)p_sScene;
    (void)p_bFullscreen;
    std::fputs("twoturn: this build has no window (built without SDL2); use --scenario\n", stderr);
    return 2;
#endif
}

void ConnectDisplayAhead() {
#if defined(TWOTURN_WITH_SDL) && !defined(__EMSCRIPTEN__)
    tt::sdl::ConnectDisplay();
#endif
}

void DisconnectDisplay() {
#if defined(TWOTURN_WITH_SDL) && !defined(__EMSCRIPTEN__)
    tt::sdl::DisconnectDisplay();
#endif
}

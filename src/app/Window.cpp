#include "app/Window.h"

#include <iostream>

#include "app/App.h"

#ifdef TWOTURN_WITH_SDL
#include "platform/sdl/AudioSdl.h"
#include "platform/sdl/Window.h"
#endif

int RunGameWindow(App& p_oApp, const std::string& p_sScene, bool p_bFullscreen) {
#ifdef TWOTURN_WITH_SDL
    // Sound first, so the intro's music has somewhere to go; without a sound card the
    // game runs silent (one line on stderr says so).
    tt::SdlAudioOutput oAudio;
    oAudio.Open();
    p_oApp.NewRun(p_sScene);
    tt::sdl::WindowOptions oOptions;
    oOptions.m_bFullscreen = p_bFullscreen;
    return tt::sdl::RunWindow(p_oApp.Engine(), oOptions);
#else
    (void)p_oApp;
    (void)p_sScene;
    (void)p_bFullscreen;
    std::cerr << "twoturn: this build has no window (built without SDL2); use --scenario\n";
    return 2;
#endif
}

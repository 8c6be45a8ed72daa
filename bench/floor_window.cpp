// The floor the game window is measured against (scripts/measure-window.sh): the least a
// program can do to show the game's window. It opens the same window the game opens
// (1280 x 720 or full screen, resizable, high-DPI aware) with the same software renderer,
// clears it once, presents it, prints when it was shown in the game's own timing format,
// and then only waits for the window to be closed. It is linked with every library the
// game links, so loading them is part of the floor too.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const auto tLoaded = std::chrono::steady_clock::now();
    bool bFullscreen = false;
    for (int i = 1; i < argc; ++i)
        bFullscreen = bFullscreen || std::strcmp(argv[i], "--fullscreen") == 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "floor_window: %s\n", SDL_GetError());
        return 2;
    }
    Uint32 nFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (bFullscreen) nFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* pWindow =
        SDL_CreateWindow("TwoTurn", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, nFlags);
    SDL_Renderer* pRenderer = pWindow != nullptr ? SDL_CreateRenderer(pWindow, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (pRenderer == nullptr) {
        std::fprintf(stderr, "floor_window: %s\n", SDL_GetError());
        return 2;
    }
    SDL_SetRenderDrawColor(pRenderer, 8, 11, 24, 255);
    SDL_RenderClear(pRenderer);
    SDL_RenderPresent(pRenderer);
    const auto tShown = std::chrono::system_clock::now();
    std::fprintf(stderr, "floor_window: timing first_frame_ms=%.1f unix_ms=%lld\n",
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tLoaded).count(),
                 static_cast<long long>(
                     std::chrono::duration_cast<std::chrono::milliseconds>(tShown.time_since_epoch()).count()));
    SDL_Event e;
    while (SDL_WaitEvent(&e) != 0 && e.type != SDL_QUIT) {
    }
    SDL_DestroyRenderer(pRenderer);
    SDL_DestroyWindow(pWindow);
    SDL_Quit();
    return 0;
}

#include "platform/sdl/Window.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/FramePacer.h"
#include "platform/sdl/AppIcon.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/NativeWindow.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/ui/Widgets.h"

namespace tt::sdl {

namespace {

using Clock = std::chrono::steady_clock;
// Taken while the program loads, before main: the start of the timing line.
const Clock::time_point g_tLoaded = Clock::now();
// When the display connection began and was made (for the timing line), and whether it was
// made ahead of the window by ConnectDisplay and not taken by a window yet.
Clock::time_point g_tConnecting, g_tConnected;
bool g_bConnectedAhead = false;

bool EnvIs(const char* p_sName, const char* p_sValue) {
    const char* s = std::getenv(p_sName);
    return s != nullptr && std::string(s) == p_sValue;
}

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Every text field in the running scenes.
std::vector<TextInput*> TextInputs(const Engine& p_oEngine) {
    std::vector<TextInput*> v;
    p_oEngine.ForEachNode([&](Node& n) {
        if (auto* p = n.GetComponent<TextInput>()) v.push_back(p);
    });
    return v;
}

// The keys the game plays with: arrows move the board cursor (or the focus over a panel's
// buttons), Space or Enter taps, H hint, S shuffle, P pause, Escape closes the topmost
// panel (or pauses), Tab and Shift+Tab move the focus, Page Up and Page Down turn the
// leaderboard, Ctrl+Q quits.
bool GameKey(const SDL_Keysym& p_oKey, Key& p_eOut) {
    if (p_oKey.sym == SDLK_q && (p_oKey.mod & KMOD_CTRL) != 0) {
        p_eOut = Key::Quit;
        return true;
    }
    switch (p_oKey.sym) {
        case SDLK_TAB:
            p_eOut = (p_oKey.mod & KMOD_SHIFT) != 0 ? Key::BackTab : Key::Tab;
            return true;
        case SDLK_PAGEUP:
            p_eOut = Key::PageUp;
            return true;
        case SDLK_PAGEDOWN:
            p_eOut = Key::PageDown;
            return true;
        case SDLK_UP:
            p_eOut = Key::Up;
            return true;
        case SDLK_DOWN:
            p_eOut = Key::Down;
            return true;
        case SDLK_LEFT:
            p_eOut = Key::Left;
            return true;
        case SDLK_RIGHT:
            p_eOut = Key::Right;
            return true;
        case SDLK_SPACE:
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            p_eOut = Key::Confirm;
            return true;
        case SDLK_ESCAPE:
            p_eOut = Key::Escape;
            return true;
        case SDLK_h:
            p_eOut = Key::Hint;
            return true;
        case SDLK_s:
            p_eOut = Key::Shuffle;
            return true;
        case SDLK_p:
            p_eOut = Key::Pause;
            return true;
        default:
            return false;
    }
}

TextInput* FocusedInput(const Engine& p_oEngine) {
    for (TextInput* p : TextInputs(p_oEngine)) {
        if (p->Focused() && p->GetNode() != nullptr && p->GetNode()->ActiveInHierarchy()) return p;
    }
    return nullptr;
}

// True when events wait to be handled.
bool InputWaiting() {
    SDL_PumpEvents();
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

// In a browser the page's own loop calls one frame at a time (the animation frame), and the
// page must not wait inside one: the pictures still to be made get this much of each.
#ifdef __EMSCRIPTEN__
constexpr double WARM_UP_SLICE = 0.008;
#endif

class Loop {
public:
    Loop(Engine& p_oEngine, const WindowOptions& p_oOptions) : m_oEngine(p_oEngine), m_oOptions(p_oOptions) {}
    // Runs until the window is closed.
    int Run();
#ifdef __EMSCRIPTEN__
    // Opens the window (the page's canvas); the browser then calls Tick for as long as the
    // page is open: on every animation frame while things move, and after the planned rest
    // (or at once on input) while the game rests.
    bool Start();
    void Tick();
#endif

private:
    bool Open();
    void Close();
    void Begin();
    // Handles the waiting input; true when there was some.
    bool TakeInput();
    // Whether the next frame is due now (input wakes a resting loop at once).
    bool FrameDue(bool p_bInput) const;
    // Steps and draws one frame, then plans the next.
    void Frame();
    // Frame's parts: the engine's step (false when paused in the background); the scene
    // drawn when it changed (true when something changed, drawn or not, other than a
    // clock's bar moving on the beat it foretold); the drawing sent
    // to the screen; the timing lines of the first frame shown; the time of the next
    // frame; the pictures made in the time to spare.
    bool StepEngine(Clock::time_point p_tNow);
    bool Draw(Clock::time_point p_tNow);
    void DrawAndPresent();
    void FirstFrameShown();
    void PlanNextFrame(Clock::time_point p_tNow, bool p_bStepped, bool p_bChanged);
    void WarmUp();
    void End();
    // The first click, tap or key of the session.
    void Pressed();
    void Handle(const SDL_Event& e);
    void Down(float x, float y);
    void Up(float x, float y);
    void SyncTextInput();
    void SetFocus(bool p_bFocused);
    void ToggleFullscreen();
    bool MeasureWindow();

    Engine& m_oEngine;
    const WindowOptions m_oOptions;
    // In this order, so that they go in the reverse: the drawer, its SDL renderer, the window.
    WindowPtr m_pWindow;
    RendererPtr m_pSdlRenderer;
    std::unique_ptr<Renderer> m_pRenderer;
    bool m_bRunning = true;
    bool m_bForceDraw = true;
    bool m_bMinimized = false;
    bool m_bFocused = true;
    bool m_bPointerDown = false;
    bool m_bFingerDown = false;
    SDL_FingerID m_nFinger = 0;
    bool m_bTextInputOn = false;
    bool m_bTiming = false;
    bool m_bSoftware = false;
    bool m_bPressed = false;  // the player has clicked, tapped or pressed a key
    // The frame loop's own state, from Begin on.
    Clock::time_point m_tStart, m_tPrevious, m_tNext;
    uint64_t m_nDrawnRevision = 0;
    uint64_t m_nSeenRevision = 0;  // UnforeseenRevision after the last frame
    // Seconds of frame time from this frame to the next move of a clock's bar it drew.
    double m_fToForeseen = 0.0;
    uint64_t m_nTypingSeen[2] = {0, 0};  // focus and structure revisions SyncTextInput last saw
    long m_nFrames = 0, m_nDrawn = 0, m_nRested = 0;
    // Where the frames' time goes, for the timing line: stepping the engine, walking the
    // scene into draw commands, comparing them with the frame on screen, drawing, presenting.
    double m_fStep = 0, m_fPrepare = 0, m_fDraw = 0, m_fPresent = 0;
    FramePacer m_oPacer;
    // What the game is laid out for (MeasureWindow): the window in screen points (input)
    // and the part of the renderer's output it shows, in pixels (drawing).
    int m_nPointsWidth = 0, m_nPointsHeight = 0;
    int m_nPixelsWidth = 0, m_nPixelsHeight = 0;
    // Until then the window's size is measured every frame: a window manager answers a
    // full-screen switch a little later, and may not say so.
    Clock::time_point m_tWatchSizeUntil{};
#ifdef __EMSCRIPTEN__
    // Asks the browser for the next Tick: an animation frame while awake, a timer at the end
    // of a rest. An animation frame every 16 ms costs the page several per cent of a core
    // even when Tick does nothing.
    void ScheduleNextTick();
    // Any event during a rest brings the next Tick forward to the next animation frame.
    static int WakeOnEvent(void* p_pLoop, SDL_Event* p_pEvent);
    bool m_bTicking = false;        // inside Tick
    int m_nRestTimerMs = 0;         // the timer the browser waits for; 0: animation frames
#endif
    std::string m_sMarks;  // milliseconds since load at each start-up step, for the timing line
    void Mark(const char* p_sWhat, Clock::time_point p_tAt = Clock::now()) {
        if (!m_bTiming) return;
        char s[64];
        std::snprintf(s, sizeof(s), " %s=%.1f", p_sWhat, Seconds(g_tLoaded, p_tAt) * 1000.0);
        m_sMarks += s;
    }
    // The start-up work that waits until the first frame is on screen.
    void AfterFirstFrame();
};

// On a Linux desktop the window needs an X11 or Wayland display; with neither named in
// the environment (a server, a CI runner, a text console) there is nothing to show on,
// and probing for one only fills the terminal with the display libraries' own errors.
bool NoDesktopToShowOn() {
#if defined(__linux__) && !defined(__ANDROID__)
    const auto fnSet = [](const char* p_sName) {
        const char* s = std::getenv(p_sName);
        return s != nullptr && *s != '\0';
    };
    return !fnSet("SDL_VIDEODRIVER") && !fnSet("DISPLAY") && !fnSet("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

// Without a real display SDL falls back to its offscreen driver by itself: the game would
// run in a window nobody can see. That driver (and "dummy") counts only when asked for by
// name, as tests and screenshots do.
bool OnlyAnInvisibleScreen() {
    const char* sDriver = SDL_GetCurrentVideoDriver();
    if (sDriver == nullptr) return true;
    const bool bInvisible = std::strcmp(sDriver, "offscreen") == 0 || std::strcmp(sDriver, "dummy") == 0;
    const char* sAsked = SDL_getenv("SDL_VIDEODRIVER");
    const bool bAsked = sAsked != nullptr && std::strstr(sAsked, sDriver) != nullptr;
    return bInvisible && !bAsked;
}

// SDL's video, connected to the display; false (and nothing connected) without one.
bool Connect() {
    g_tConnecting = Clock::now();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // we skip the synthetic ones ourselves
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (NoDesktopToShowOn() || SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    if (SDL_GetNumVideoDisplays() < 1 || OnlyAnInvisibleScreen()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    g_tConnected = Clock::now();
    return true;
}

bool Loop::Open() {
    // The display connected ahead (ConnectDisplay) is this window's; otherwise it connects now.
    const bool bAhead = std::exchange(g_bConnectedAhead, false);
    const Clock::time_point tReady = Clock::now();
    if (!bAhead && !Connect()) {
        std::fprintf(
            stderr,
            "twoturn: no display found (set DISPLAY, or run under xvfb-run: xvfb-run -a scripts/play)\n");
        return false;
    }
    Mark("start", g_tConnecting);
    Mark("video", g_tConnected);
    // What the game did before opening its window, while the display connected.
    if (bAhead) Mark("app", tReady);
    int w = std::max(m_oOptions.m_nWidth, 320), h = std::max(m_oOptions.m_nHeight, 180);
    SDL_Rect oUsable;
    if (SDL_GetDisplayUsableBounds(0, &oUsable) == 0 && oUsable.w > 0 && oUsable.h > 0 &&
        (w > oUsable.w || h > oUsable.h)) {
        // A small screen: the largest 16:9 window that fits.
        const float f = std::min(static_cast<float>(oUsable.w) * 0.95f / static_cast<float>(w),
                                 static_cast<float>(oUsable.h) * 0.95f / static_cast<float>(h));
        w = static_cast<int>(static_cast<float>(w) * f);
        h = static_cast<int>(static_cast<float>(h) * f);
    }
#ifdef __EMSCRIPTEN__
    // In a browser the window surface that the software renderer draws into has one pixel
    // per point: a canvas with more (a phone's screen) would show the picture in a corner.
    Uint32 nFlags = SDL_WINDOW_RESIZABLE;
#else
    Uint32 nFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    if (m_oOptions.m_bFullscreen) nFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_pWindow.reset(SDL_CreateWindow(m_oOptions.m_sTitle.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, w, h, nFlags));
    if (!m_pWindow) {
        std::fprintf(stderr,
                     "twoturn: cannot open a window: %s (no display? try: xvfb-run -a scripts/play)\n",
                     SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(m_pWindow.get(), 320, 180);
    Mark("window");
    const bool bSoftware = EnvIs("TWOTURN_RENDERER", "software") ||
                           (m_oOptions.m_bSoftwareRenderer && !EnvIs("TWOTURN_RENDERER", "accelerated"));
    if (bSoftware) {
        // Straight to the window's pixels: no OpenGL behind the window surface either.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    if (!bSoftware) m_pSdlRenderer.reset(SDL_CreateRenderer(m_pWindow.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!m_pSdlRenderer) m_pSdlRenderer.reset(SDL_CreateRenderer(m_pWindow.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!m_pSdlRenderer) {
        std::fprintf(stderr, "twoturn: cannot draw into the window: %s\n", SDL_GetError());
        return false;
    }
    Mark("renderer");
    m_pRenderer = std::make_unique<Renderer>(m_pSdlRenderer.get());
    SDL_RendererInfo oInfo;
    m_bSoftware =
        SDL_GetRendererInfo(m_pSdlRenderer.get(), &oInfo) == 0 && (oInfo.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The software renderer draws straight into the window's pixels, which stay between
    // frames: only what changed needs drawing again.
    m_pRenderer->SetPartialRedraw(m_bSoftware);
    InstallTextMeasurer();
    MeasureWindow();
    // Motion is not used (taps only): leaving it out keeps a still window asleep.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_EventState(SDL_FINGERMOTION, SDL_IGNORE);
    SDL_StopTextInput();
    return true;
}

void Loop::Close() {
    if (m_bTextInputOn) SDL_StopTextInput();
    m_pRenderer.reset();
    m_pSdlRenderer.reset();
    m_pWindow.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The size the window shows the game at. SDL's figures, unless the display says the
// window is smaller (full screen refused, or left, with no window manager to do it): then
// the display's, so the game is laid out for the window it is in. True when it changed.
bool Loop::MeasureWindow() {
    int nPointsW = 0, nPointsH = 0, nPixelsW = 0, nPixelsH = 0;
    SDL_GetWindowSize(m_pWindow.get(), &nPointsW, &nPointsH);
    SDL_GetRendererOutputSize(m_pSdlRenderer.get(), &nPixelsW, &nPixelsH);
    int nRealW = 0, nRealH = 0;
    if (NativeWindowSize(m_pWindow.get(), nRealW, nRealH) && nPointsW > 0 && nPointsH > 0 &&
        (nRealW < nPointsW || nRealH < nPointsH)) {
        // The same pixels per point as SDL has them, over the smaller window.
        nPixelsW = std::min(nPixelsW, static_cast<int>(static_cast<long long>(nPixelsW) * nRealW / nPointsW));
        nPixelsH = std::min(nPixelsH, static_cast<int>(static_cast<long long>(nPixelsH) * nRealH / nPointsH));
        nPointsW = std::min(nPointsW, nRealW);
        nPointsH = std::min(nPointsH, nRealH);
    }
    const bool bChanged = nPointsW != m_nPointsWidth || nPointsH != m_nPointsHeight ||
                          nPixelsW != m_nPixelsWidth || nPixelsH != m_nPixelsHeight;
    m_nPointsWidth = nPointsW;
    m_nPointsHeight = nPointsH;
    m_nPixelsWidth = nPixelsW;
    m_nPixelsHeight = nPixelsH;
    return bChanged;
}

void Loop::ToggleFullscreen() {
    const bool bFull = (SDL_GetWindowFlags(m_pWindow.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(m_pWindow.get(), bFull ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    m_bForceDraw = true;
    m_tWatchSizeUntil = Clock::now() + std::chrono::seconds(2);
}

void Loop::Down(float x, float y) {
    if (MeasureWindow()) m_bForceDraw = true;  // a tap lands where the game is drawn now
    const Vec2 v2World = WindowToWorld(m_nPointsWidth, m_nPointsHeight, x, y);
    // A tap anywhere but on a text field ends its editing.
    Node* pHit = m_oEngine.HitTest(v2World);
    for (TextInput* p : TextInputs(m_oEngine)) {
        if (p->Focused() && p->GetNode() != pHit) {
            p->SetFocused(false);
            MarkSceneChanged();
        }
    }
    m_oEngine.PointerDown(v2World);
    m_bPointerDown = true;
}

void Loop::Pressed() {
    if (m_bPressed) return;
    m_bPressed = true;
    if (m_oOptions.m_fnFirstPress) m_oOptions.m_fnFirstPress();
}

void Loop::Up(float x, float y) {
    if (!m_bPointerDown) return;
    m_bPointerDown = false;
    Pressed();
    m_oEngine.PointerUp(WindowToWorld(m_nPointsWidth, m_nPointsHeight, x, y));
    SyncTextInput();
}

void Loop::SyncTextInput() {
    const bool bWant = FocusedInput(m_oEngine) != nullptr;
    if (bWant == m_bTextInputOn) return;
    m_bTextInputOn = bWant;
    if (bWant) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
    MarkSceneChanged();  // the caret comes or goes
}

void Loop::SetFocus(bool p_bFocused) {
    m_bFocused = p_bFocused;
    if (m_bTiming && p_bFocused != m_oEngine.ApplicationFocused()) {
        std::fprintf(stderr, "twoturn: timing focus=%d at_ms=%.1f\n", p_bFocused ? 1 : 0,
                     Seconds(g_tLoaded, Clock::now()) * 1000.0);
    }
    // The game hears of it between frames, as it hears of taps.
    m_oEngine.SetApplicationFocus(p_bFocused);
}

void Loop::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            m_bRunning = false;
            break;
        case SDL_APP_WILLENTERBACKGROUND:  // phones: another app comes to the front
            SetFocus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetFocus(true);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                    m_bForceDraw = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    m_bForceDraw = true;
                    m_tWatchSizeUntil = Clock::now() + std::chrono::seconds(2);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    m_bMinimized = true;
                    SetFocus(false);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    m_bMinimized = false;
                    m_bForceDraw = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    SetFocus(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Down(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Up(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_FINGERDOWN: {
            if (m_bFingerDown || m_bPointerDown) break;  // one pointer at a time
            m_bFingerDown = true;
            m_nFinger = e.tfinger.fingerId;
            Down(e.tfinger.x * static_cast<float>(m_nPointsWidth),
                 e.tfinger.y * static_cast<float>(m_nPointsHeight));
            break;
        }
        case SDL_FINGERUP: {
            if (!m_bFingerDown || e.tfinger.fingerId != m_nFinger) break;
            m_bFingerDown = false;
            Up(e.tfinger.x * static_cast<float>(m_nPointsWidth),
               e.tfinger.y * static_cast<float>(m_nPointsHeight));
            break;
        }
        case SDL_TEXTINPUT:
            if (TextInput* p = FocusedInput(m_oEngine)) p->Type(e.text.text);
            break;
        case SDL_MOUSEWHEEL:
            // The wheel turns the leaderboard a page at a time, as Page Up and Down do.
            if (e.wheel.y != 0) m_oEngine.KeyDown(e.wheel.y > 0 ? Key::PageUp : Key::PageDown);
            break;
        case SDL_KEYDOWN:
            Pressed();
            if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL) != 0) {
                // Quits from anywhere, a text field being typed into included.
                m_oEngine.KeyDown(Key::Quit);
            } else if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
                ToggleFullscreen();
            } else if (e.key.keysym.sym == SDLK_BACKSPACE) {
                if (TextInput* p = FocusedInput(m_oEngine)) p->Backspace();
            } else if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                       FocusedInput(m_oEngine) != nullptr) {
                // Enter confirms the field when it has a confirm action (which may close
                // it); a field without one just ends its editing.
                TextInput* p = FocusedInput(m_oEngine);
                if (!p->Submit()) p->SetFocused(false);
                SyncTextInput();
            } else if (FocusedInput(m_oEngine) == nullptr) {
                Key eKey;
                if (GameKey(e.key.keysym, eKey)) m_oEngine.KeyDown(eKey);
            }
            break;
        default:
            break;
    }
    if (m_oEngine.QuitRequested()) m_bRunning = false;
}

int Loop::Run() {
    m_bTiming = m_oOptions.m_bTiming || EnvIs("TWOTURN_TIMING", "1");
    if (!Open()) {
        Close();
        return 2;
    }
    Begin();
    while (m_bRunning) {
        // Wait for the next frame, taking input as it comes. At rest, input wakes the
        // loop at once; while things move it waits for the frame's turn.
        for (;;) {
            const bool bInput = TakeInput();
            if (!m_bRunning || FrameDue(bInput)) break;
            const double fRemain = Seconds(Clock::now(), m_tNext);
            SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(fRemain * 1000.0)));
        }
        if (!m_bRunning) break;
        Frame();
    }
    End();
    return 0;
}

#ifdef __EMSCRIPTEN__
bool Loop::Start() {
    m_bTiming = m_oOptions.m_bTiming || EnvIs("TWOTURN_TIMING", "1");
    if (!Open()) {
        Close();
        return false;
    }
    Begin();
    SDL_AddEventWatch(&Loop::WakeOnEvent, this);
    return true;
}

void Loop::Tick() {
    if (!m_bRunning) return;
    m_bTicking = true;
    const bool bInput = TakeInput();
    if (m_bRunning && FrameDue(bInput)) Frame();
    m_bTicking = false;
    if (!m_bRunning) {
        SDL_DelEventWatch(&Loop::WakeOnEvent, this);
        emscripten_cancel_main_loop();
        End();
        return;
    }
    ScheduleNextTick();
}

void Loop::ScheduleNextTick() {
    int nTimerMs = 0;
    if (m_oPacer.Resting()) {
        const double fRemain = Seconds(Clock::now(), m_tNext);
        nTimerMs = std::max(1, static_cast<int>(fRemain * 1000.0));
    }
    if (nTimerMs == m_nRestTimerMs) return;
    m_nRestTimerMs = nTimerMs;
    if (nTimerMs > 0)
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, nTimerMs);
    else
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

int Loop::WakeOnEvent(void* p_pLoop, SDL_Event*) {
    auto* pLoop = static_cast<Loop*>(p_pLoop);
    if (pLoop->m_bTicking || pLoop->m_nRestTimerMs == 0) return 0;
    // Drop the rest's timer and tick on the next animation frame instead.
    pLoop->m_nRestTimerMs = 0;
    emscripten_pause_main_loop();
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    emscripten_resume_main_loop();
    return 0;
}
#endif

void Loop::Begin() {
    m_tStart = Clock::now();
    m_tPrevious = m_tStart;
    m_tNext = m_tStart;
    m_nSeenRevision = UnforeseenRevision();
}

bool Loop::TakeInput() {
    SDL_Event e;
    bool bInput = false;
    while (SDL_PollEvent(&e)) {
        Handle(e);
        bInput = true;
    }
    return bInput;
}

bool Loop::FrameDue(bool p_bInput) const {
    return (p_bInput && m_oPacer.Resting()) || Seconds(Clock::now(), m_tNext) <= 0.0005;
}

void Loop::Frame() {
    const Clock::time_point tNow = Clock::now();
    const bool bStepped = StepEngine(tNow);
    const bool bChanged = Draw(tNow);
    PlanNextFrame(tNow, bStepped, bChanged);
    WarmUp();
    if (m_oOptions.m_nMaxFrames > 0 && m_nFrames >= m_oOptions.m_nMaxFrames) m_bRunning = false;
    if (m_oOptions.m_dMaxSeconds > 0 && Seconds(m_tStart, Clock::now()) >= m_oOptions.m_dMaxSeconds)
        m_bRunning = false;
}

bool Loop::StepEngine(Clock::time_point p_tNow) {
    const float fDelta = m_oPacer.FrameTime(Seconds(m_tPrevious, p_tNow));
    m_tPrevious = p_tNow;
    if (m_oPacer.Resting()) ++m_nRested;
    if (!m_bFocused && !m_oEngine.RunInBackground()) return false;
    if (m_oOptions.m_fnBeforeStep) m_oOptions.m_fnBeforeStep(m_oEngine);
    const Clock::time_point tStep = Clock::now();
    m_oEngine.Step(fDelta);
    m_fStep += Seconds(tStep, Clock::now());
    ++m_nFrames;
    // Text input follows the focused field; which field that is can only change with a
    // field's focus or the tree's structure (a panel opened or closed).
    const uint64_t nTyping[2] = {TextInput::FocusRevision(), StructureRevision()};
    if (nTyping[0] != m_nTypingSeen[0] || nTyping[1] != m_nTypingSeen[1]) {
        m_nTypingSeen[0] = nTyping[0];
        m_nTypingSeen[1] = nTyping[1];
        SyncTextInput();
    }
    return true;
}

bool Loop::Draw(Clock::time_point p_tNow) {
    // The window's size after a change, and every frame for a while after one.
    const bool bWatchingSize = p_tNow < m_tWatchSizeUntil;
    if ((m_bForceDraw || bWatchingSize) && MeasureWindow()) m_bForceDraw = true;
    bool bChanged = m_bForceDraw || bWatchingSize || m_oEngine.PendingPosted() > 0;
    m_fToForeseen = std::numeric_limits<double>::max();
    if (m_bMinimized) return bChanged;

    const uint64_t nRevision = SceneRevision();
    if (!m_bForceDraw && nRevision == m_nDrawnRevision && !m_pRenderer->Animating()) return bChanged;
    if (m_nDrawn == 0) Mark("step");
    // The first frame comes before the scene's pictures are painted and its texts lettered
    // (the backdrop and the logo take a few times as long as showing the window, the
    // loading line's letters as long as the rest of the first frame); the frame after it
    // has them.
    m_pRenderer->SetLeaveOutNewPictures(m_nDrawn == 0);
    const Clock::time_point tPrepare = Clock::now();
    const bool bPictureChanged = m_pRenderer->Prepare(m_oEngine, m_nPixelsWidth, m_nPixelsHeight);
    m_fPrepare += Seconds(tPrepare, Clock::now());
    if (m_nDrawn == 0) Mark("prepare");
    m_nDrawnRevision = nRevision;
    m_fToForeseen = m_pRenderer->TimeToForeseenChange();
    // Only a clock's bar moved, as foretold, and nothing else changed (nothing started that
    // may move next frame): no second look is needed.
    bChanged = bChanged || (bPictureChanged && !m_pRenderer->ForeseenChangeOnly()) || m_pRenderer->Animating();
    if (bPictureChanged || m_bForceDraw) {
        DrawAndPresent();
        if (m_nDrawn == 0) {
            FirstFrameShown();
            AfterFirstFrame();
        }
        ++m_nDrawn;
    }
    m_bForceDraw = m_pRenderer->PicturesLeftOut();
    return bChanged;
}

void Loop::DrawAndPresent() {
    if (m_bForceDraw) m_pRenderer->SetPartialRedraw(false);
    const Clock::time_point tDraw = Clock::now();
    m_pRenderer->Execute();
    m_fDraw += Seconds(tDraw, Clock::now());
    if (m_nDrawn == 0) Mark("draw");
    const Clock::time_point tPresent = Clock::now();
    m_pRenderer->SetPartialRedraw(m_bSoftware);
    if (m_bSoftware && !m_bForceDraw) {
        // Send only the changed parts to the screen.
        SDL_RenderFlush(m_pSdlRenderer.get());
        const std::vector<SDL_Rect>& vDrawn = m_pRenderer->DrawnRects();
        if (!vDrawn.empty())
            SDL_UpdateWindowSurfaceRects(m_pWindow.get(), vDrawn.data(), static_cast<int>(vDrawn.size()));
    } else {
        SDL_RenderPresent(m_pSdlRenderer.get());
    }
    m_fPresent += Seconds(tPresent, Clock::now());
}

void Loop::FirstFrameShown() {
#ifdef __EMSCRIPTEN__
    // The page's measurements read when the first frame reached the canvas.
    EM_ASM({ Module["firstFrameMs"] = performance.now(); });
#endif
    if (!m_bTiming) return;
    Mark("present");
    std::fprintf(stderr, "twoturn: timing steps%s\n", m_sMarks.c_str());
    const auto tShown = std::chrono::system_clock::now();
    std::fprintf(stderr, "twoturn: timing first_frame_ms=%.1f unix_ms=%lld\n",
                 Seconds(g_tLoaded, Clock::now()) * 1000.0,
                 static_cast<long long>(
                     std::chrono::duration_cast<std::chrono::milliseconds>(tShown.time_since_epoch()).count()));
}

void Loop::AfterFirstFrame() {
    // The icon the desktop shows for the window: the installed icon's picture (painting it
    // takes about as long as drawing the first frame). Without it the window just has the
    // desktop's default icon.
    if (SurfacePtr pIcon = DrawAppIcon(64)) SDL_SetWindowIcon(m_pWindow.get(), pIcon.get());
    if (m_bTiming)
        std::fprintf(stderr, "twoturn: timing after_first_frame icon=%.1f (ms since load)\n",
                     Seconds(g_tLoaded, Clock::now()) * 1000.0);
}

void Loop::PlanNextFrame(Clock::time_point p_tNow, bool p_bStepped, bool p_bChanged) {
    // A change of the scene that drew nothing new (something short of its next pixel that
    // did not say when it gets there; or nothing drawn: minimised) keeps the rests short:
    // something is counting. A clock's bar that foretells its next pixel wakes the loop then.
    const uint64_t nRevision = UnforeseenRevision();
    m_oPacer.FrameDone(p_bChanged, nRevision != m_nSeenRevision);
    m_nSeenRevision = nRevision;

    const int nFps = m_oEngine.TargetFrameRate() > 0 ? m_oEngine.TargetFrameRate() : 60;
    // Paused in the background: look at events ten times a second only.
    const double fPeriod = p_bStepped ? 1.0 / nFps : 0.1;
    const double fWait =
        m_oPacer.PlanWait(fPeriod, std::min(static_cast<double>(m_oEngine.TimeToNextScheduled()), m_fToForeseen));
    const auto oWait = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(fWait));
    m_tNext += oWait;
    if (m_tNext < p_tNow || m_oPacer.Resting()) m_tNext = p_tNow + oWait;
}

void Loop::WarmUp() {
    // Spare time after the first frame goes into making the remaining pictures, a few
    // milliseconds at a time, so that none is made in the middle of play.
    Clock::time_point tWarmUntil = m_tNext - std::chrono::milliseconds(8);
#ifdef __EMSCRIPTEN__
    tWarmUntil = std::min(tWarmUntil, Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(WARM_UP_SLICE)));
#endif
    while (m_nDrawn > 0 && m_pRenderer->WarmUpPending() && Clock::now() < tWarmUntil && !InputWaiting()) {
        m_pRenderer->WarmUpOne();
    }
}

void Loop::End() {
    if (m_bTiming) {
        std::fprintf(stderr, "twoturn: timing frames=%ld drawn=%ld rested=%ld seconds=%.2f\n", m_nFrames,
                     m_nDrawn, m_nRested, Seconds(m_tStart, Clock::now()));
        const double fCompare = m_pRenderer->CompareSeconds();
        std::fprintf(stderr,
                     "twoturn: timing frame_ms step=%.1f walk=%.1f compare=%.1f draw=%.1f present=%.1f\n",
                     m_fStep * 1e3, (m_fPrepare - fCompare) * 1e3, fCompare * 1e3, m_fDraw * 1e3, m_fPresent * 1e3);
    }
    Close();
}

}  // namespace

Vec2 WindowToWorld(int p_nWindowWidth, int p_nWindowHeight, float p_fX, float p_fY) {
    return Letterbox::Fit(p_nWindowWidth, p_nWindowHeight).ToWorld(p_fX, p_fY);
}

bool ConnectDisplay() {
    if (!g_bConnectedAhead) g_bConnectedAhead = Connect();
    return g_bConnectedAhead;
}

void DisconnectDisplay() {
    if (std::exchange(g_bConnectedAhead, false)) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int RunWindow(Engine& p_oEngine, const WindowOptions& p_oOptions) {
#ifdef __EMSCRIPTEN__
    // The page goes on after main returns: the loop lives as long as the page.
    static std::unique_ptr<Loop> s_pLoop;
    s_pLoop = std::make_unique<Loop>(p_oEngine, p_oOptions);
    if (!s_pLoop->Start()) return 2;
    emscripten_set_main_loop_arg([](void* p) { static_cast<Loop*>(p)->Tick(); }, s_pLoop.get(), 0, 0);
    return 0;
#else
    Loop oLoop(p_oEngine, p_oOptions);
    return oLoop.Run();
#endif
}

}  // namespace tt::sdl

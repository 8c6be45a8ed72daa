#pragma once
#include <functional>
#include <string>

#include "platform/scene/Engine.h"

namespace tt::sdl {

struct WindowOptions {
    std::string m_sTitle = "TwoTurn";
    int m_nWidth = 1280;  // window size in screen points at start
    int m_nHeight = 720;
    bool m_bFullscreen = false;
    // Draw with SDL's software renderer (the default): it redraws only the part of the
    // window that changed, needs no OpenGL and stays small in memory. False uses the
    // accelerated (OpenGL) renderer, which redraws the whole window each time; better for
    // very large windows on a real graphics card. The environment can override it:
    // TWOTURN_RENDERER=software or TWOTURN_RENDERER=accelerated.
    bool m_bSoftwareRenderer = true;
    // Stop after this many frames or seconds (0: run until the window is closed); for
    // measurements and tests.
    int m_nMaxFrames = 0;
    double m_dMaxSeconds = 0.0;
    // Print timing lines on stderr (also when the environment has TWOTURN_TIMING=1): the
    // time to the first frame shown and, at the end, frames stepped and drawn.
    bool m_bTiming = false;
    // Called once per frame before the engine steps (autoplay, scripted input).
    std::function<void(tt::Engine&)> m_fnBeforeStep;
    // Called once, on the first click, tap or key press (a browser lets a page make sound
    // only from then on).
    std::function<void()> m_fnFirstPress;
};

// Opens the game window and runs the frame loop until the window is closed. The loop
// steps the engine with the real elapsed time (at most 0.1 s a frame), at the engine's
// target frame rate, and sleeps between frames; it draws only when the picture changed
// (or moves by itself: the hint glow, a tile disappearing, the loading spinner), so a
// still screen costs almost nothing.
//   Mouse (left button) and touch become the engine's pointer down and up, in layout
//   units through the letterbox. Typed text goes to the focused text field (Backspace
//   deletes, Return ends the editing). F11 switches fullscreen; the game is always laid
//   out for the size the window really has, so where full screen is refused (no window
//   manager) nothing changes. Escape does nothing:
//   the game has its own buttons for pausing and leaving, and a stray key must not end a
//   game. Closing the window ends the loop.
// Returns 0 after a normal close; without a display prints one line saying so and
// returns 2.
//   In a browser the window is the page's canvas and the loop is the page's animation
// frame: RunWindow starts it and returns 0 at once. The engine, and whatever the options'
// callbacks use, must then stay alive as long as the page.
int RunWindow(tt::Engine& p_oEngine, const WindowOptions& p_oOptions = {});

// Connects to the display ahead of RunWindow, for a caller with other work to do before
// the window opens (the game opens its settings store meanwhile): SDL's video waits tens of
// milliseconds for the display server. RunWindow takes this connection over; without one
// it connects by itself, and only it says when there is no display. True when connected.
bool ConnectDisplay();
// Lets go of a display connected ahead when no window is to be opened after all.
void DisconnectDisplay();

// Point in the window (screen points, y down) to world layout units, for a window of
// that size (the same letterbox the picture is drawn with).
Vec2 WindowToWorld(int p_nWindowWidth, int p_nWindowHeight, float p_fX, float p_fY);

}  // namespace tt::sdl

namespace tt {
using sdl::RunWindow;
using sdl::WindowOptions;
}  // namespace tt

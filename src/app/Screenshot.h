#pragma once
#include <string>

namespace tt {
class Engine;
}

// The size of a screenshot when none is given (the window's size at start), and the
// largest side one may have.
constexpr int SCREENSHOT_WIDTH = 1280;
constexpr int SCREENSHOT_HEIGHT = 720;
constexpr int SCREENSHOT_MAX_SIDE = 8192;

// Renders the current frame of the running scenes into a PNG file of that size in pixels,
// without a window: laid out and scaled as a window of that size shows it. False, with the
// reason, when it cannot.
bool SaveScreenshot(const tt::Engine& p_oEngine, const std::string& p_sPath, int p_nWidth, int p_nHeight,
                    std::string& p_sError);

// Measures label widths with the fonts the pictures are drawn with (when this build has
// them), so headless runs lay out text as the window does.
void UseRealTextWidths();

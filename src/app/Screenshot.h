#pragma once
#include <string>

namespace tt {
class Engine;
}

// Renders the current frame of the running scenes into a PNG file (1280 x 720), without
// a window. False, with the reason, when it cannot.
bool SaveScreenshot(const tt::Engine& p_oEngine, const std::string& p_sPath, std::string& p_sError);

// Measures label widths with the fonts the pictures are drawn with (when this build has
// them), so headless runs lay out text as the window does.
void UseRealTextWidths();

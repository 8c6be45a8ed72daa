#pragma once
#include <string>

class App;

// Opens the game window and runs until it is closed; returns the exit status. In a browser
// it starts the page's frame loop and returns 0 at once: the application then has to stay
// alive as long as the page.
int RunGameWindow(App& p_oApp, const std::string& p_sScene, bool p_bFullscreen);

#pragma once
#include <string>

class App;

// Opens the game window and runs until it is closed; returns the exit status.
int RunGameWindow(App& p_oApp, const std::string& p_sScene, bool p_bFullscreen);

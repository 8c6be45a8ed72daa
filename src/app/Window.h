#pragma once
#include <string>

class App;

// Opens the game window and runs until it is closed; returns the exit status. In a browser
// it starts the page's frame loop and returns 0 at once: the application then has to stay
// alive as long as the page.
int RunGameWindow(App& p_oApp, const std::string& p_sScene, bool p_bFullscreen);

// Connects to the display the window will open on, ahead of RunGameWindow, so that the work
// before it (opening the store) goes on meanwhile; RunGameWindow takes the connection over.
// Nothing in a build without a window or in a browser (the page's canvas is there already).
void ConnectDisplayAhead();
// Lets go of a display connected ahead when the window is not opened after all.
void DisconnectDisplay();

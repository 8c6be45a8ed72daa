#pragma once
#include <string>

namespace tt {
class Engine;
}

// Registers "IntroScene" and "MenuScene" (the app shell's scenes).
void RegisterShellScenes(tt::Engine& p_oEngine);
// Registers every scene of the game with the engine.
void RegisterAllScenes(tt::Engine& p_oEngine);
// True for the names of the game's scenes.
bool IsSceneName(const std::string& p_sName);

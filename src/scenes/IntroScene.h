#pragma once

namespace tt {
class Node;
class Engine;
}  // namespace tt

// Builds "IntroScene": the cross-scene root (scene controller, fade cover, sound
// settings), a fitted background with the logo, the loading label and the intro's
// controller, wired.
void BuildIntroScene(tt::Node& p_oRoot);

// Registers "IntroScene" and "MenuScene".
void RegisterShellScenes(tt::Engine& p_oEngine);

#pragma once

namespace tt {
class Node;
class Engine;
}  // namespace tt

// Builds the game scene's widget tree under the scene root: the board field and effect
// zone, the head-up display, the buttons, the end panel, the overlay panels, the pause
// cover, the templates and the controller itself, holding a handle to every widget it
// reaches.
void BuildGameScene(tt::Node& p_oRoot);

// Registers "GameScene" with the engine.
void RegisterGameScene(tt::Engine& p_oEngine);

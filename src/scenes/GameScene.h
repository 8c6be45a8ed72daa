#pragma once
#include "play/GameLayout.h"

namespace tt {
class Node;
class Engine;
}  // namespace tt

// Builds the game scene's widget tree under the scene root: the board field and effect
// zone, the head-up display, the buttons, the overlay panels in the order the controller
// expects, the templates and the controller itself, wired.
void BuildGameScene(tt::Node& p_oRoot);

// Registers "GameScene" with the engine.
void RegisterGameScene(tt::Engine& p_oEngine);

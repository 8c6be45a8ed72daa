#pragma once
#include "menu/MenuLayout.h"

namespace tt {
class Node;
class Engine;
}  // namespace tt

// Builds the menu scene's widget tree under the scene root: the background, the root
// panel with its children in the order of menu/MenuLayout.h, the row templates and the controller
// itself, wired to its clips and its root panel.
void BuildMenuScene(tt::Node& p_oRoot);

// Registers "MenuScene" with the engine.
void RegisterMenuScene(tt::Engine& p_oEngine);

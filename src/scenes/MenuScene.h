#pragma once

namespace tt {
class Node;
class Engine;
}  // namespace tt

// Builds the menu scene's widget tree under the scene root: the background, the root
// panel with its children (one builder per panel), the row templates and the controller
// itself, wired to its clips and handed the widgets it reaches (menu/MenuWidgets.h).
void BuildMenuScene(tt::Node& p_oRoot);

// Registers "MenuScene" with the engine.
void RegisterMenuScene(tt::Engine& p_oEngine);

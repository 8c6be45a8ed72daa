#pragma once
#include <functional>
#include <string>

#include "platform/scene/Math.h"

namespace tt {
class Node;
}

// Builds the cross-scene root under p_oParent (the intro scene's root): the settings
// object with its button, close button and small panel of switches, and the scene
// controller with its full-screen fade cover (drawn above everything), whose first child
// is the loading indicator. The root moves itself to the objects that survive scene loads.
// Returns the root node (named "CrossSceneObjects").
tt::Node* BuildCrossSceneObjects(tt::Node& p_oParent);

// Builds the cross-scene root under p_oParent unless one is already running: a scene the
// application starts in directly (the menu or the game) has its scene controller and
// sound settings, so its buttons work as they do after the intro, and the advertising
// services are started as the intro would.
void EnsureCrossSceneObjects(tt::Node& p_oParent);

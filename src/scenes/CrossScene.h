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

// Small builders shared by the shell's scenes.
namespace ShellWidgets {
tt::Node* Sprite(tt::Node& p_oParent, const std::string& p_sName, const std::string& p_sSprite,
                 tt::Vec2 p_v2Position, tt::Vec2 p_v2Size);
tt::Node* Text(tt::Node& p_oParent, const std::string& p_sName, const std::string& p_sText,
               tt::Vec2 p_v2Position, int p_nFontSize, tt::Color p_oColor, bool p_bBold);
// A full-screen background that fits itself to the view.
tt::Node* Background(tt::Node& p_oParent, const std::string& p_sSprite);
// A button with press feedback (a click on the press). p_fnClick runs on a tap.
tt::Node* Button(tt::Node& p_oParent, const std::string& p_sName, const std::string& p_sSprite,
                 tt::Vec2 p_v2Position, tt::Vec2 p_v2Size, std::function<void()> p_fnClick);
}  // namespace ShellWidgets

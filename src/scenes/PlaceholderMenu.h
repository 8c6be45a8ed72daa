#pragma once
#include <cstdint>

#include "platform/scene/Node.h"

// A plain stand-in for the menu: a background, the logo and one button per mode
// ("ButtonPlayClassic", "ButtonPlayTimer", "ButtonPlayEndless") that opens the game scene.
void BuildPlaceholderMenu(tt::Node& p_oRoot);

// Its controller: uncovers the scene and starts the menu music on the first frame.
class PlaceholderMenuController final : public tt::Component {
public:
    static PlaceholderMenuController* Instance() { return ms_hInstance.Get(); }

    void Awake() override { ms_hInstance = this; }
    void Start() override;
    // Stores the mode and moves to the game scene.
    void ChooseMode(int32_t p_nMode);

private:
    static inline tt::Handle<PlaceholderMenuController> ms_hInstance;
};

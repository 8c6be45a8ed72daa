#pragma once
#include "platform/scene/Node.h"

// A plain stand-in for the menu: a background, the title and one big button that opens
// the game scene in Classic mode.
void BuildPlaceholderMenu(tt::Node& p_oRoot);

// Its controller: uncovers the scene and starts the menu music on the first frame.
class PlaceholderMenuController final : public tt::Component {
public:
    static PlaceholderMenuController* Instance() { return ms_hInstance.Get(); }

    void Awake() override { ms_hInstance = this; }
    void Start() override;
    // Stores Classic as the mode and moves to the game scene.
    void PlayClassic();

private:
    static inline tt::Handle<PlaceholderMenuController> ms_hInstance;
};

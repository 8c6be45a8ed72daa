#pragma once
#include "platform/scene/Node.h"

// The root of everything that must outlive a scene: the scene controller with its fade
// cover and the sound settings. It fixes the frame rate at 60 and keeps the game running
// in the background. Only one may exist: a second one (the intro scene built again)
// switches itself off at once and is destroyed with everything under it.
class CrossSceneObjects final : public tt::Component {
public:
    static CrossSceneObjects* Instance() { return ms_hInstance.Get(); }

    void Awake() override;
    // True for a second root that is about to go away.
    bool IsDuplicate() const { return m_bDuplicate; }

private:
    static inline tt::Handle<CrossSceneObjects> ms_hInstance;
    bool m_bDuplicate = false;
};

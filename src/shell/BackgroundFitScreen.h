#pragma once
#include "platform/scene/Node.h"

// Stretches a background picture over the whole main view on its first frame: placed at
// the world origin, width and height scaled independently so the picture fills the view.
class BackgroundFitScreen final : public tt::Component {
public:
    // The main view: half its height in layout units, and its width / height. The game
    // lays out a 1280 x 720 reference view (360, 16:9); the window may report another shape.
    static void SetMainView(float p_fOrthographicSize, float p_fAspect);
    static float OrthographicSize() { return ms_fOrthographicSize; }
    static float Aspect() { return ms_fAspect; }

    void Start() override { FullScreen(); }
    void FullScreen();

private:
    static inline float ms_fOrthographicSize = 360.0f;
    static inline float ms_fAspect = 1280.0f / 720.0f;
};

#pragma once
#include "platform/scene/Node.h"

// Stretches a background picture over the whole main view on its first frame: placed at
// the world origin, width and height scaled independently so the picture fills the view.
class BackgroundFitScreen final : public tt::Component {
public:
    // The main view: half its height in layout units, and its width / height. The game
    // lays out a 1280 x 720 reference view (360, 16:9), which the window letterboxes.
    struct View {
        float m_fOrthographicSize = 360.0f;
        float m_fAspect = 1280.0f / 720.0f;
    };

    BackgroundFitScreen() = default;
    // Over another view; a size or shape that is not a positive number keeps the
    // reference view's.
    explicit BackgroundFitScreen(View p_oView);

    void Start() override { FullScreen(); }
    void FullScreen();

private:
    View m_oView;
};

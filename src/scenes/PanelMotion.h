#pragma once
#include "platform/scene/Engine.h"

// Opens a modal panel with a little life: each time the panel is shown its dim cover
// fades in and its board pops up from a slightly smaller size with a soft overshoot.
// Closing is immediate. The steps follow the frame time.
class PanelMotion final : public tt::Component {
public:

    static constexpr float OPEN_SECONDS = 0.22f;
    static constexpr float DIM_SECONDS = 0.15f;
    static constexpr float START_SCALE = 0.82f;

    // The dim cover and the board it moves (the builder's), set as a panel at rest before
    // its first showing.
    void SetParts(tt::Node& p_oDim, tt::Node& p_oBoard);
    void OnEnable() override;
    void Update(float p_fDeltaTime) override;
    // True while the opening runs.
    bool Opening() const { return m_fAge < OPEN_SECONDS; }

private:
    void Apply();

    tt::Handle<tt::Node> m_hDim;
    tt::Handle<tt::Node> m_hBoard;
    float m_fAge = OPEN_SECONDS;
};

#pragma once
#include "platform/scene/Engine.h"

// Brings a pop-up to life for its short stay on screen: it pops in from a smaller size,
// drifts upward and fades out toward the end. Carried by the points and word pop-up
// templates; a copy the game destroys after a delay lives exactly that delay.
class PopupMotion final : public tt::CopyableComponent<PopupMotion> {
public:
    PopupMotion() = default;
    PopupMotion(float p_fLife, float p_fRise, float p_fStartScale)
        : m_fLife(p_fLife), m_fRise(p_fRise), m_fStartScale(p_fStartScale) {}

    void Start() override;
    void Update(float p_fDeltaTime) override;

private:
    float m_fLife = 1.0f;        // seconds on screen when no destruction is timed
    float m_fRise = 40.0f;       // layout units risen over the whole life
    float m_fStartScale = 1.0f;  // scale at the first frame, growing to 1 in 0.15 s
    float m_fAge = 0.0f;
    tt::Vec2 m_v2Start;
};

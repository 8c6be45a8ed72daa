/*
 * Works out how node effects look at a given moment, with no state advanced from frame to frame.
 * ShrinkAway derives phase, scale and opacity from the age of an Animator trigger, while Glow and
 * Spin compute theirs from the time passed in.
 */
#include "platform/ui/Effects.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Engine.h"

namespace tt {

namespace {
// Animator ages of triggers that never fired are far beyond this.
constexpr float NEVER_FIRED = 1e8f;
}  // namespace

// The result is a code as well as a fraction: -1 means not started and 2 means finished, so
// callers test the range first. With 0.2 seconds, an age of 0.05 gives 0.25.
float ShrinkAway::Progress() const {
    const Animator* pAnimator = GetNode() != nullptr ? GetNode()->GetComponent<Animator>() : nullptr;
    if (pAnimator == nullptr || m_sTrigger.empty()) return -1.0f;
    const float fAge = pAnimator->SecondsSinceTrigger(m_sTrigger);
    if (fAge >= NEVER_FIRED) return -1.0f;
    // Tested before the division, so a duration of zero goes straight to finished.
    if (fAge >= m_fSeconds) return 2.0f;
    return std::clamp(fAge / m_fSeconds, 0.0f, 1.0f);
}

ShrinkAway::Phase ShrinkAway::Now() const {
    const float t = Progress();
    if (t < 0.0f) return Phase::Waiting;
    return t > 1.0f ? Phase::Done : Phase::Running;
}

// Both halves of the curve give 1.1 at t = 0.25, so the size does not jump there.
float ShrinkAway::Scale() const {
    const float t = Progress();
    if (t < 0.0f || t > 1.0f) return t < 0.0f ? 1.0f : 0.0f;
    // Up by a tenth over the first quarter, then down to nothing.
    const float f = t < 0.25f ? 1.0f + 0.4f * t : (1.1f * (1.0f - t) / 0.75f);
    return std::max(f, 0.0f);
}

float ShrinkAway::Opacity() const {
    const float t = Progress();
    if (t < 0.0f || t > 1.0f) return t < 0.0f ? 1.0f : 0.0f;
    return 1.0f - t * t;
}

bool Glow::On() const {
    const Animator* pAnimator = GetNode() != nullptr ? GetNode()->GetComponent<Animator>() : nullptr;
    return pAnimator != nullptr && !m_sSwitch.empty() && pAnimator->GetBool(m_sSwitch);
}

void Glow::SetPulse(float p_fPeriod, float p_fSize, float p_fSizeSwing, float p_fOpacity,
                    float p_fOpacitySwing) {
    // Pulse divides by the period, so zero or less becomes one second.
    m_fPeriod = p_fPeriod > 0.0f ? p_fPeriod : 1.0f;
    m_fSize = p_fSize;
    m_fSizeSwing = p_fSizeSwing;
    m_fOpacity = p_fOpacity;
    m_fOpacitySwing = p_fOpacitySwing;
    MarkSceneChanged();
}

float Glow::Pulse(float p_fTime) const { return 0.5f + 0.5f * std::sin(p_fTime * 2.0f * PI / m_fPeriod); }

// The remainder keeps its sign: -90 degrees per second at 5 seconds gives -90.
float Spin::AngleAt(float p_fTime) const { return std::fmod(p_fTime * m_fSpeed, 360.0f); }

}  // namespace tt

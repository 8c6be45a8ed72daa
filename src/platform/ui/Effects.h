#pragma once
#include <string>

#include "platform/scene/Node.h"

namespace tt {

// Effects the window draws on a node by itself, frame after frame, with nothing in the
// scene changing. Each has its own parameters; the ones the game switches on and off
// follow a named switch or trigger of the node's Animator, so the game keeps driving
// them through the Animator alone.

// After its trigger fires the node (with everything under it) swells a little, then
// shrinks toward its pivot to nothing while it fades out.
class ShrinkAway final : public CopyableComponent<ShrinkAway> {
public:
    enum class Phase { Waiting, Running, Done };

    // The Animator trigger on this node that starts it.
    void SetTrigger(std::string p_sTrigger) {
        m_sTrigger = std::move(p_sTrigger);
        MarkSceneChanged();
    }
    const std::string& Trigger() const { return m_sTrigger; }
    // How long it takes, seconds.
    void SetSeconds(float p_fSeconds) {
        m_fSeconds = p_fSeconds;
        MarkSceneChanged();
    }
    float Seconds() const { return m_fSeconds; }

    Phase Now() const;
    // While running: the node's scale and opacity factors (both 1 while waiting).
    float Scale() const;
    float Opacity() const;

private:
    float Progress() const;  // 0..1 while running

    std::string m_sTrigger;
    float m_fSeconds = 0.2f;
};

// A picture laid over the node after its children, centred on the node and pulsing in
// size and opacity while it is on.
class Glow final : public CopyableComponent<Glow> {
public:
    void SetPicture(std::string p_sPicture) {
        m_sPicture = std::move(p_sPicture);
        MarkSceneChanged();
    }
    const std::string& Picture() const { return m_sPicture; }
    // On while the node's Animator has this switch on.
    void FollowSwitch(std::string p_sSwitch) {
        m_sSwitch = std::move(p_sSwitch);
        MarkSceneChanged();
    }
    const std::string& Switch() const { return m_sSwitch; }
    bool On() const;
    // One pulse every p_fPeriod seconds: the size (times the node's) and the opacity swing
    // from their base to base + swing and back.
    void SetPulse(float p_fPeriod, float p_fSize, float p_fSizeSwing, float p_fOpacity,
                  float p_fOpacitySwing);
    // At a time in seconds of the engine's clock.
    float SizeAt(float p_fTime) const { return m_fSize + m_fSizeSwing * Pulse(p_fTime); }
    float OpacityAt(float p_fTime) const { return m_fOpacity + m_fOpacitySwing * Pulse(p_fTime); }

private:
    float Pulse(float p_fTime) const;  // 0..1

    std::string m_sPicture;
    std::string m_sSwitch;
    float m_fPeriod = 1.0f;
    float m_fSize = 1.0f;
    float m_fSizeSwing = 0.0f;
    float m_fOpacity = 1.0f;
    float m_fOpacitySwing = 0.0f;
};

// Turns what the node itself shows (not its children) about the node's centre, steadily,
// while it is shown.
class Spin final : public CopyableComponent<Spin> {
public:
    // Degrees per second, counter-clockwise (negative: clockwise).
    void SetSpeed(float p_fDegreesPerSecond) {
        m_fSpeed = p_fDegreesPerSecond;
        MarkSceneChanged();
    }
    float Speed() const { return m_fSpeed; }
    // The turn at a time in seconds of the engine's clock, degrees.
    float AngleAt(float p_fTime) const;

private:
    float m_fSpeed = 0.0f;
};

// The node's pictures reach past its rectangle (a glow painted around a band, say); the
// rectangle itself, which layout and taps use, stays as it is.
class Overhang final : public CopyableComponent<Overhang> {
public:
    // On each side, as a part of the node's size: x of its width, y of its height.
    void SetExtent(Vec2 p_v2Extent) {
        m_v2Extent = p_v2Extent;
        MarkSceneChanged();
    }
    Vec2 Extent() const { return m_v2Extent; }

private:
    Vec2 m_v2Extent{0, 0};
};

}  // namespace tt

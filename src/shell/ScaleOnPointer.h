#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/scene/Engine.h"

// Press feedback for a control: while pressed it shrinks to 95 % and plays a press
// sound; on release it grows back and plays a release sound, unless the press sound is
// still playing. The steps are per frame.
class ScaleOnPointer final : public tt::Component {
public:
    enum class STATE { IDLE = 0, DOWING = 1, UPPING = 2 };

    static constexpr float MIN_SCALE = 0.95f;
    static constexpr float STEP = 0.01f;

    tt::ClipRef g_acSoundOnScaleDown;
    tt::ClipRef g_acSoundOnScaleUp;
    // The node whose scale is animated; this component's own node when empty.
    tt::Handle<tt::Node> g_tfScaleObject;

    // True when the node carries press feedback that sounds on its own: a handler of
    // that button plays no click of its own (one press, one click).
    static bool Sounds(const tt::Node* p_pNode);

    STATE State() const { return m_oState; }
    float CurrentScale() const { return m_fScale; }
    tt::Node* SoundScaleDown() const { return m_goSoundScaleDown.Get(); }

    void OnEnable() override;
    void Start() override;
    void Update(float p_fDeltaTime) override;

    void OnPointerDown();
    void OnPointerUp();

private:
    STATE m_oState = STATE::IDLE;
    float m_fScale = 1.0f;
    tt::Handle<tt::Node> m_goSoundScaleDown;
};

/*
 * Turns press and release events into a small state machine that steps a node's scale once per
 * frame. Start subscribes to the node's own pointer events; the handlers play a sound and set the
 * state, and Update moves m_fScale and writes it to the target. A release before the shrink is
 * done grows back from the size reached, without a jump.
 */
#include "shell/ScaleOnPointer.h"

#include "platform/ui/Widgets.h"
#include "shell/SettingManager.h"

bool ScaleOnPointer::Sounds(const tt::Node* p_pNode) {
    if (p_pNode == nullptr) return false;
    const auto* pFeedback = p_pNode->GetComponent<ScaleOnPointer>();
    return pFeedback != nullptr && (pFeedback->g_acSoundOnScaleDown || pFeedback->g_acSoundOnScaleUp);
}

// Enabling again drops a half-finished press: the scale returns to 1 and the next Update writes it
// to the target. When Start runs after this, it sets the state to idle instead.
void ScaleOnPointer::OnEnable() {
    m_oState = STATE::UPPING;
    m_fScale = 1.0f;
}

void ScaleOnPointer::Start() {
    m_oState = STATE::IDLE;
    if (!g_tfScaleObject) g_tfScaleObject = GetNode();
    // The events come from the node that is tapped: this one.
    tt::Node* pNode = GetNode();
    auto* pEvents = pNode->GetComponent<tt::PointerEvents>();
    if (pEvents == nullptr) pEvents = pNode->AddComponent<tt::PointerEvents>();
    // The callbacks hold a handle, so an event that comes after the component is gone does
    // nothing.
    tt::Handle<ScaleOnPointer> hSelf(this);
    pEvents->AddDown([hSelf]() {
        if (ScaleOnPointer* p = hSelf.Get()) p->OnPointerDown();
    });
    pEvents->AddUp([hSelf]() {
        if (ScaleOnPointer* p = hSelf.Get()) p->OnPointerUp();
    });
}

void ScaleOnPointer::OnPointerDown() {
    if (SettingManager* pSetting = SettingManager::Instance()) {
        m_goSoundScaleDown = pSetting->PlaySound(g_acSoundOnScaleDown, 1.0f, false, 1.0f);
    }
    m_oState = STATE::DOWING;
}

void ScaleOnPointer::OnPointerUp() {
    if (SettingManager* pSetting = SettingManager::Instance()) {
        // Skipped while the press sound is still playing.
        if (!m_goSoundScaleDown) pSetting->PlaySound(g_acSoundOnScaleUp, 1.0f, false, 1.0f);
    }
    m_oState = STATE::UPPING;
}

void ScaleOnPointer::Update(float /*p_fDeltaTime*/) {
    switch (m_oState) {
        case STATE::IDLE:
            return;
        case STATE::DOWING:
            if (m_fScale > MIN_SCALE) {
                // Going from 1.0 to 0.95 takes about five frames, whatever the frame time.
                m_fScale -= STEP;
                if (m_fScale < MIN_SCALE) {
                    m_fScale = MIN_SCALE;
                    m_oState = STATE::IDLE;
                }
            }
            break;
        case STATE::UPPING:
            if (m_fScale < 1.0f) {
                m_fScale += STEP;
                if (m_fScale > 1.0f) {
                    m_fScale = 1.0f;
                    m_oState = STATE::IDLE;
                }
            }
            break;
    }
    if (tt::Node* pTarget = g_tfScaleObject.Get()) pTarget->SetScale({m_fScale, m_fScale, m_fScale});
}

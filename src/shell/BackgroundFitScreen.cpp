/*
 * Places the node at the world origin and scales its width and height separately to cover the view
 * held in m_oView.
 */
#include "shell/BackgroundFitScreen.h"

#include <cmath>

BackgroundFitScreen::BackgroundFitScreen(View p_oView) {
    // Each field is checked alone, so a bad aspect still leaves a good size in use; NaN and
    // infinity are turned down like zero.
    if (std::isfinite(p_oView.m_fOrthographicSize) && p_oView.m_fOrthographicSize > 0.0f)
        m_oView.m_fOrthographicSize = p_oView.m_fOrthographicSize;
    if (std::isfinite(p_oView.m_fAspect) && p_oView.m_fAspect > 0.0f) m_oView.m_fAspect = p_oView.m_fAspect;
}

void BackgroundFitScreen::FullScreen() {
    tt::Node* pNode = GetNode();
    const float fHeight = 2.0f * m_oView.m_fOrthographicSize;
    const float fWidth = fHeight * m_oView.m_fAspect;
    const tt::Vec2 v2Sprite = pNode->Size();

    // The world origin, expressed in the parent's space.
    tt::Vec2 v2Local{0.0f, 0.0f};
    if (const tt::Node* pParent = pNode->Parent()) {
        tt::Affine oInverse;
        if (pParent->WorldTransform().Invert(oInverse)) v2Local = oInverse.Apply({0.0f, 0.0f});
    }
    pNode->SetPosition(v2Local);
    if (v2Sprite.x <= 0.0f || v2Sprite.y <= 0.0f) return;  // no picture to stretch
    // In the reference view the target is 1280 x 720, so a 640 x 360 picture gets a scale of 2 on
    // both axes.
    pNode->SetScale({fWidth / v2Sprite.x, fHeight / v2Sprite.y, 0.0f});
}

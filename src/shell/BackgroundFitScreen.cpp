#include "shell/BackgroundFitScreen.h"

#include <cmath>

void BackgroundFitScreen::SetMainView(float p_fOrthographicSize, float p_fAspect) {
    if (std::isfinite(p_fOrthographicSize) && p_fOrthographicSize > 0.0f)
        ms_fOrthographicSize = p_fOrthographicSize;
    if (std::isfinite(p_fAspect) && p_fAspect > 0.0f) ms_fAspect = p_fAspect;
}

void BackgroundFitScreen::FullScreen() {
    tt::Node* pNode = GetNode();
    const float fHeight = 2.0f * ms_fOrthographicSize;
    const float fWidth = fHeight * ms_fAspect;
    const tt::Vec2 v2Sprite = pNode->Size();

    // The world origin, expressed in the parent's space.
    tt::Vec2 v2Local{0.0f, 0.0f};
    if (const tt::Node* pParent = pNode->Parent()) {
        tt::Affine oInverse;
        if (pParent->WorldTransform().Invert(oInverse)) v2Local = oInverse.Apply({0.0f, 0.0f});
    }
    pNode->SetPosition(v2Local);
    if (v2Sprite.x <= 0.0f || v2Sprite.y <= 0.0f) return;  // no picture to stretch
    pNode->SetScale({fWidth / v2Sprite.x, fHeight / v2Sprite.y, 0.0f});
}

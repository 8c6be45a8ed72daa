#include "scenes/PopupMotion.h"

#include <algorithm>

void PopupMotion::Start() {
    m_v2Start = GetNode()->Position();
    // A copy the game has timed to go lives exactly that long.
    const float fLeft =
        tt::Engine::Current() != nullptr ? tt::Engine::Current()->TimeToDestroy(GetNode()) : -1.0f;
    if (fLeft > 0.0f) m_fLife = fLeft;
    GetNode()->SetScale({m_fStartScale, m_fStartScale, 1});
}

void PopupMotion::Update(float p_fDeltaTime) {
    m_fAge += std::max(0.0f, p_fDeltaTime);
    const float t = m_fLife > 0.0f ? std::min(1.0f, m_fAge / m_fLife) : 1.0f;
    tt::Node* pNode = GetNode();
    pNode->SetPosition({m_v2Start.x, m_v2Start.y + m_fRise * t});
    const float fGrow = std::min(1.0f, m_fAge / 0.15f);
    // A small overshoot makes the pop-in feel springy.
    const float fScale = m_fStartScale + (1.0f - m_fStartScale) * fGrow * (1.0f + 0.15f * (1.0f - fGrow));
    pNode->SetScale({fScale, fScale, 1});
    pNode->SetAlpha(t < 0.6f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.6f) / 0.4f));
}

/*
 * Drives a panel's opening from one clock, m_fAge. OnEnable sets it to zero, Update advances it,
 * and Apply turns it into the cover's opacity and the board's scale and opacity. The clock starts
 * out full, so parts handed over before the first showing are drawn at rest.
 */
#include "scenes/PanelMotion.h"

#include <algorithm>
#include <cmath>

void PanelMotion::SetParts(tt::Node& p_oDim, tt::Node& p_oBoard) {
    m_hDim = &p_oDim;
    m_hBoard = &p_oBoard;
    Apply();
}

void PanelMotion::OnEnable() {
    m_fAge = 0.0f;
    Apply();
}

void PanelMotion::Update(float p_fDeltaTime) {
    if (m_fAge >= OPEN_SECONDS) return;
    // A negative frame time counts as zero, and the cap makes the last step land exactly on the
    // end of the opening.
    m_fAge = std::min(OPEN_SECONDS, m_fAge + std::max(0.0f, p_fDeltaTime));
    Apply();
}

void PanelMotion::Apply() {
    if (tt::Node* pDim = m_hDim.Get()) pDim->SetAlpha(std::clamp(m_fAge / DIM_SECONDS, 0.0f, 1.0f));
    if (tt::Node* pBoard = m_hBoard.Get()) {
        // Ease out with a small overshoot (about 4 %) before settling at full size.
        const float t = std::clamp(m_fAge / OPEN_SECONDS, 0.0f, 1.0f);
        constexpr float c1 = 1.3f, c3 = c1 + 1.0f;
        const float u = t - 1.0f;
        const float fEase = 1.0f + c3 * u * u * u + c1 * u * u;
        const float fScale = START_SCALE + (1.0f - START_SCALE) * fEase;
        pBoard->SetScale({fScale, fScale, 1.0f});
        pBoard->SetAlpha(std::clamp(t * 2.5f, 0.0f, 1.0f));
    }
}

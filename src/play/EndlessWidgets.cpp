/*
 * Runs two countdown widgets whose rings show the time left divided by the full time. The
 * pending-tile marker only counts down, while the challenge also moves its status from PLAYING to
 * WIN or LOSE and from WAIT to WAIT_DONE. Child nodes are looked up by name at each use, and a
 * missing one is skipped while the counting goes on.
 */
#include "play/EndlessWidgets.h"

#include "platform/ui/Widgets.h"

void AddTileController::SetValue(int32_t p_nValue, int32_t p_nPosX, int32_t p_nPosY,
                                 const std::string& p_spIcon, float p_fTime) {
    g_nValue = p_nValue;
    g_PosX = p_nPosX;
    g_PosY = p_nPosY;
    if (auto* pSprite = GetNode()->GetComponent<tt::Sprite>()) pSprite->SetSprite(p_spIcon);
    m_fTime = m_MaxTime = p_fTime;
    SetRingFill(1.0f);
}

void AddTileController::UpdateTime(float p_fDelta) {
    if (m_fTime <= 0.0f) return;
    m_fTime -= p_fDelta;
    SetRingFill(m_MaxTime > 0.0f ? m_fTime / m_MaxTime : 0.0f);
}

void AddTileController::SetRingFill(float p_fFill) {
    if (tt::Node* pRing = GetNode()->FindChild("Ring")) {
        if (auto* pFill = pRing->GetComponent<tt::FilledImage>()) pFill->SetFill(p_fFill);
    }
}

void NewElementController::SetValue(int32_t p_nValue, int32_t p_nMaxValueMission, float p_fTime) {
    g_nValue = p_nValue;
    m_ValueMission = 0;
    status = STATUS_PLAYING;
    if (tt::Node* pIcon = GetNode()->FindChild("Icon")) {
        if (auto* pSprite = pIcon->GetComponent<tt::Sprite>()) {
            pSprite->SetSprite("element_" + std::to_string(p_nValue - 1));
        }
    }
    SetRingFill(1.0f);
    // Set before the text is written, which reads both counters: a goal of 3 starts as "0/3".
    m_MaxValueMission = p_nMaxValueMission;
    SetProgressText();
    m_fTime = m_MaxTime = p_fTime;
    GetNode()->SetActive(true);
}

void NewElementController::SetWaitValue(float p_fWaitTime) {
    m_fTimeWait = p_fWaitTime;
    status = STATUS_WAIT;
}

void NewElementController::AddValueMission() {
    ++m_ValueMission;
    SetProgressText();
}

void NewElementController::UpdateStatus(float p_fDelta) {
    // A goal below 1 never counts as reached, so such a challenge can end only in LOSE.
    const bool bGoalReached = m_MaxValueMission >= 1 && m_ValueMission >= m_MaxValueMission;
    if (status == STATUS_WAIT) {
        if (GetNode()->ActiveSelf()) GetNode()->SetActive(false);
        // WAIT_DONE comes one call after the time is used up: a wait of 0.5 in steps of 0.25 ends
        // on the third call.
        if (m_fTimeWait > 0.0f) {
            m_fTimeWait -= p_fDelta;
        } else {
            status = STATUS_WAIT_DONE;
        }
    } else if (status == STATUS_PLAYING) {
        if (m_fTime > 0.0f) {
            m_fTime -= p_fDelta;
            SetRingFill(m_MaxTime > 0.0f ? m_fTime / m_MaxTime : 0.0f);
            // The call that uses up the time does not judge a loss; a match counted before the
            // next call still wins.
            if (bGoalReached) status = STATUS_WIN;
        } else {
            SetRingFill(0.0f);
            status = bGoalReached ? STATUS_WIN : STATUS_LOSE;
        }
    }
}

void NewElementController::SetRingFill(float p_fFill) {
    if (tt::Node* pRing = GetNode()->FindChild("Ring")) {
        if (auto* pFill = pRing->GetComponent<tt::FilledImage>()) pFill->SetFill(p_fFill);
    }
}

void NewElementController::SetProgressText() {
    if (tt::Node* pBox = GetNode()->FindChild("Progress")) {
        if (tt::Node* pText = pBox->FindChild("Text")) {
            if (auto* pLabel = pText->GetComponent<tt::Label>()) {
                pLabel->SetText(std::to_string(m_ValueMission) + "/" + std::to_string(m_MaxValueMission));
            }
        }
    }
}

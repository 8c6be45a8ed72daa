/*
 * Copies the shared advert wait onto the shop's label, watch button and caption every frame. It
 * only reads AdvertWait and never runs it down, so several shops can show the same wait.
 */
#include "ads/CountdownTimeWaitAds.h"

#include <string>

#include "ads/AdvertWait.h"
#include "texts/Texts.h"

namespace {
// The button's own picture while it takes presses; the grey one while it waits.
constexpr const char* WAITING_SPRITE = "button_grey";

// The button's icon greyed, or in its own colours.
void GreyIcons(tt::Node& p_oButton, bool p_bGrey) {
    // Reaches direct children only, and skips those without a sprite.
    for (const auto& pChild : p_oButton.Children()) {
        if (auto* pSprite = pChild->GetComponent<tt::Sprite>()) {
            pSprite->SetTint(p_bGrey ? tt::Color{0.85f, 0.87f, 0.9f, 0.8f} : tt::Color{1, 1, 1, 1});
        }
    }
}
}  // namespace

void CountdownTimeWaitAds::Update(float /*p_fDeltaTime*/) {
    const float fWait = AdvertWait::Seconds();
    const bool bWaiting = fWait > 0.0f;
    if (tt::Label* pLabel = labelTime.Get()) {
        tt::Node* pNode = pLabel->GetNode();
        // The cast drops the fraction: 9.6 seconds shows "9", and the last 0.4 shows "0" while the
        // wait still holds.
        pLabel->SetText(bWaiting ? std::to_string(static_cast<int32_t>(fWait)) : "");
        if (pNode != nullptr && pNode->ActiveSelf() != bWaiting) pNode->SetActive(bWaiting);
    }
    if (tt::Node* pButton = watchButton.Get()) {
        auto* pClick = pButton->GetComponent<tt::Button>();
        auto* pSprite = pButton->GetComponent<tt::Sprite>();
        // Interactable equal to bWaiting means the button is out of date, so the block runs only
        // on a change. Run every frame, it would save the grey picture as the button's own and
        // never get the real one back.
        if (pClick != nullptr && pSprite != nullptr && pClick->Interactable() == bWaiting) {
            pClick->SetInteractable(!bWaiting);
            if (bWaiting) m_sButtonSprite = pSprite->SpriteName();
            pSprite->SetSprite(bWaiting ? WAITING_SPRITE : m_sButtonSprite);
            GreyIcons(*pButton, bWaiting);
        }
    }
    if (tt::Label* pCaption = watchCaption.Get()) 
        pCaption->SetText(Texts::Get(bWaiting ? Txt::NEXT_VIDEO_IN : Txt::WATCH_VIDEO));
}

#include "ads/CountdownTimeWaitAds.h"

#include <string>

#include "ads/AdvertWait.h"
#include "levels/Constants.h"

void CountdownTimeWaitAds::Update(float /*p_fDeltaTime*/) {
    tt::Label* pLabel = labelTime.Get();
    if (pLabel == nullptr) return;
    tt::Node* pNode = pLabel->GetNode();
    const float fWait = AdvertWait::Seconds();
    if (fWait > 0.0f) {
        pLabel->SetText(std::to_string(static_cast<int32_t>(fWait)));
        if (pNode != nullptr && !pNode->ActiveSelf()) pNode->SetActive(true);
    } else {
        pLabel->SetText("");
        if (pNode != nullptr) pNode->SetActive(false);
    }
}

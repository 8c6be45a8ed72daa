// The advert wait's countdown label.
#include <gtest/gtest.h>

#include "ads/AdvertWait.h"
#include "ads/CountdownTimeWaitAds.h"
#include "levels/Constants.h"

// The label drops fractions, so 9.7 reads "9" and 0.5 still shows "0". At zero or below it is
// emptied and hidden.
TEST(CountdownTimeWaitAdsTest, ShowsTheWholeSecondsLeftAndHidesAtNoWait) {
    tt::Engine oEngine;
    oEngine.RegisterScene("S", [](tt::Node&) {});
    oEngine.LoadScene("S");
    tt::Node* pLabelNode = oEngine.SceneRoot()->CreateChild("Wait");
    auto* pLabel = pLabelNode->AddComponent<tt::Label>();
    pLabelNode->SetActive(false);
    // The component sits on a sibling node, so switching the label's node off leaves its own node
    // active.
    oEngine.SceneRoot()->CreateChild("Countdown")->AddComponent<CountdownTimeWaitAds>()->labelTime = pLabel;
    struct Case {
        float m_fWait;
        const char* m_sText;
        bool m_bShown;
    } arCases[] = {{9.7f, "9", true}, {10.0f, "10", true}, {0.5f, "0", true},
                   {0.0f, "", false}, {-0.01f, "", false}, {4.0f, "4", true}};
    for (const Case& c : arCases) {
        AdvertWait::Reset(c.m_fWait);
        // A frame of no length runs the update without using up any wait.
        oEngine.Step(0.0f);
        EXPECT_EQ(pLabel->Text(), c.m_sText) << c.m_fWait;
        EXPECT_EQ(pLabelNode->ActiveSelf(), c.m_bShown) << c.m_fWait;
    }
    AdvertWait::Reset();
}

// When the services' events reach the game (between frames, never inside one), and what a
// listener reaches once its scene is gone.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "ads/AdvertWait.h"
#include "ads/ShopFlow.h"

using Outcome = tt::ScriptedAds::Outcome;
using V = VIDEO_TYPE;

namespace {

// Runs an action in its Update, as a service that reports in the middle of a frame.
class MidFrame final : public tt::Component {
public:
    explicit MidFrame(std::function<void()> p_fn) : m_fn(std::move(p_fn)) {}
    void Update(float) override {
        if (m_fn) m_fn();
        m_fn = nullptr;
    }

private:
    std::function<void()> m_fn;
};

// A scene controller with a shop, as the menu's and the game's are.
class ShopScene final : public tt::Component {
public:
    void WatchVideo() { m_oShop.Watch(); }
    ShopFlow m_oShop;
};

// What the controller says it shows.
std::string ShowingText(AdsController& p_oAds) {
    return p_oAds.CurrentShowing() ? p_oAds.CurrentShowing()->m_sWhat : "none";
}

}  // namespace

using AdsDeliveryTest = AdsFixture;

TEST_F(AdsDeliveryTest, AnEventRaisedInsideAFrameWaitsForTheFrameBoundary) {
    m_oAds.SetRewardLoaded(true);
    InitWithListener();
    Ads().ForceNextDraw(0);
    Ads().ShowAdsReward();

    bool bHeardDuringFrame = true;
    m_pEngine->SceneRoot()->CreateChild("Service")->AddComponent<MidFrame>([&]() {
        ASSERT_TRUE(m_oAds.Finish(Outcome::Rewarded));
        bHeardDuringFrame = !m_oListener.m_vHeard.empty();
    });
    Step();
    EXPECT_FALSE(bHeardDuringFrame);
    EXPECT_TRUE(m_oListener.m_vHeard.empty()) << "not at the end of the frame either";
    EXPECT_EQ(m_pEngine->PendingPosted(), 2u);  // rewarded, then closed
    Step();
    EXPECT_EQ(m_oListener.m_vHeard, (std::vector<V>{V::PRIMARY_REWARD_VIDEO}));
    EXPECT_EQ(m_oListener.m_vInsideFrame, (std::vector<bool>{false}));
}

TEST_F(AdsDeliveryTest, RunningThePostedEventsInsideAFrameDoesNothing) {
    // A rewarded request with only the interstitial at hand: it shows that.
    m_oAds.SetInterstitialLoaded(true);
    m_oAds.SetFallbackSupported(true);
    InitWithListener();
    Ads().ForceNextDraw(1);
    Ads().ShowAdsReward();
    ASSERT_TRUE(m_oAds.Finish(Outcome::Closed));
    m_pEngine->SceneRoot()->CreateChild("Impatient")->AddComponent<MidFrame>([&]() {
        m_pEngine->RunPosted();
    });
    m_pEngine->Step(DT);  // the event runs at the start of this frame, before the component
    EXPECT_EQ(m_oListener.m_vHeard, (std::vector<V>{V::PRIMARY_INTERSTITIAL}));
    EXPECT_EQ(m_oListener.m_vInsideFrame, (std::vector<bool>{false}));

    // Between frames (a scenario line) the queue can be run at once.
    Ads().ForceNextDraw(1);
    Ads().ShowAdsReward();
    ASSERT_TRUE(m_oAds.Finish(Outcome::Closed));
    EXPECT_EQ(m_oListener.m_vHeard.size(), 1u);
    m_pEngine->RunPosted();
    EXPECT_EQ(m_oListener.m_vHeard.size(), 2u);
}

TEST_F(AdsDeliveryTest, AListenerWhoseSceneIsGoneStillRestartsTheWaitAndReachesNothingElse) {
    m_pEngine->RegisterScene("Shop",
                             [](tt::Node& r) { r.CreateChild("Controller")->AddComponent<ShopScene>(); });
    m_pEngine->RegisterScene("Elsewhere", [](tt::Node&) {});
    m_oAds.SetRewardLoaded(true);
    Ads().Init();

    struct Case {
        const char* m_sName;
        bool m_bLeave;
    };
    for (const Case& c : {Case{"scene still there", false}, Case{"scene unloaded", true}}) {
        SCOPED_TRACE(c.m_sName);
        AdvertWait::Reset();
        m_pEngine->LoadScene("Shop");
        Step();
        auto* pShop = m_pEngine->FindNode("Controller")->GetComponent<ShopScene>();
        tt::Handle<ShopScene> hShop(pShop);
        Ads().ForceNextDraw(0);
        pShop->WatchVideo();
        ASSERT_EQ(ShowingText(Ads()), "reward");
        if (c.m_bLeave) {
            m_pEngine->LoadScene("Elsewhere");
            ASSERT_FALSE(hShop);
        }
        ASSERT_TRUE(m_oAds.Finish(Outcome::Rewarded));
        Step();
        EXPECT_FLOAT_EQ(AdvertWait::Seconds(), AdvertWait::MAX_SECONDS);
        EXPECT_EQ(hShop.IsSet(), !c.m_bLeave);
        if (ShopScene* p = hShop.Get()) {
            const std::optional<ShopFlow::Outcome> oOutcome = p->m_oShop.TakeOutcome();
            ASSERT_TRUE(oOutcome.has_value()) << "the shop heard its outcome";
            EXPECT_EQ(oOutcome->m_eResult, ShopFlow::Result::WATCHED);
        }
        EXPECT_EQ(Ads().Delivered().back(), V::PRIMARY_REWARD_VIDEO);
        // The listener stays registered after its scene is gone and hears later requests.
        EXPECT_TRUE(static_cast<bool>(Ads().OnVideoFinished));
    }
}

// A new advert service, written the way the architecture page says: a class implementing
// the fallback service's interface that hands its events to the engine, installed with
// AdServices::Set. The advert controller plays through it without knowing it.
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "ads/BuildSettings.h"

namespace {

// A service whose every placement is ready and is watched to the end; it remembers what
// it was asked for.
class WatchedToTheEnd final : public tt::IFallbackAdService {
public:
    void Initialize(const std::string& p_sGameId, bool) override { m_sGameId = p_sGameId; }
    bool IsSupported() const override { return true; }
    bool IsReady(const std::string&) const override { return true; }
    void Show(const std::string& p_sPlacement, std::function<void(tt::ShowResult)> p_fnResult,
              bool p_bForReward) override {
        m_vShown.push_back(p_sPlacement);
        m_vForReward.push_back(p_bForReward);
        tt::PostAdEvent([p_fnResult]() { p_fnResult(tt::ShowResult::Finished); });
    }

    std::string m_sGameId;
    std::vector<std::string> m_vShown;
    std::vector<bool> m_vForReward;
};

}  // namespace

class AdServiceRecipeTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // No primary service: every advert goes to the new one.
        tt::AdServices::Set(nullptr, &m_oService);
    }
    WatchedToTheEnd m_oService;
};

TEST_F(AdServiceRecipeTest, EachKindOfAdvertPlaysThroughTheNewServiceAndEndsInItsOutcome) {
    InitWithListener();
    EXPECT_EQ(m_oService.m_sGameId, BuildSettings::ADS_FALLBACK_GAME_ID);
    struct Case {
        bool reward;  // a rewarded video (the shop) or an advert after a game
        int32_t draw;
        std::string placement;
        VIDEO_TYPE outcome;
    };
    // Only the shop's video is shown for a reward.
    const Case aCases[] = {
        {true, 1, AdsController::PLACEMENT_REWARDED_VIDEO, VIDEO_TYPE::FALLBACK_REWARD},
        {false, 0, AdsController::PLACEMENT_VIDEO, VIDEO_TYPE::FALLBACK_VIDEO},
        {false, 1, BuildSettings::ADS_FALLBACK_INTERSTITIAL_PLACEMENT, VIDEO_TYPE::FALLBACK_VIDEO},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.placement);
        m_oService.m_vShown.clear();
        m_oService.m_vForReward.clear();
        m_oListener.m_vHeard.clear();
        const size_t nDelivered = Ads().Delivered().size();
        Ads().ForceNextDraw(c.draw);
        if (c.reward) {
            Ads().ShowAdsReward();
        } else {
            Ads().ShowAds();
        }
        EXPECT_EQ(Ads().Delivered().size(), nDelivered) << "the outcome waits for the frame boundary";
        Step();
        EXPECT_EQ(m_oService.m_vShown, std::vector<std::string>{c.placement});
        EXPECT_EQ(m_oService.m_vForReward, std::vector<bool>{c.reward});
        ASSERT_EQ(Ads().Delivered().size(), nDelivered + 1);
        EXPECT_EQ(Ads().Delivered().back(), c.outcome);
        // The shop's listener hears its own request's outcome, not an advert's after a game.
        EXPECT_EQ(m_oListener.m_vHeard,
                  c.reward ? std::vector<VIDEO_TYPE>{c.outcome} : std::vector<VIDEO_TYPE>{});
    }
}

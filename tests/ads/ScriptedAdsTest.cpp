// The scripted services on their own: availability as set, showings as finished, events
// through the engine's between-frames queue.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ScriptedAds.h"
#include "platform/scene/Engine.h"

using namespace tt;
using Outcome = ScriptedAds::Outcome;

namespace {

// The handlers of one interstitial, the rewarded video and the placements, writing what
// they hear into one log.
struct Wired {
    // Entries stand in the order the handlers ran, and the tests compare the whole list, so a
    // missing, extra or misplaced event fails them alike.
    std::vector<std::string> m_vLog;
    std::unique_ptr<IInterstitialAd> m_pInterstitial;
    // Shared, unlike the interstitial, because the primary service hands out the same video object
    // on each request; this is one more owner of it.
    std::shared_ptr<IRewardedVideoAd> m_pVideo;

    // The handlers capture this, so a Wired must stay at its address for as long as an event can
    // still reach it. Wiring already creates one interstitial, for "unit-i", and any count of
    // created interstitials in a test that uses the fixture includes it.
    void Wire(ScriptedAds& p_oAds) {
        m_pInterstitial = p_oAds.Primary().CreateInterstitial("unit-i");
        m_pInterstitial->SetOnAdClosed([this]() { m_vLog.push_back("interstitial closed"); });
        m_pVideo = p_oAds.Primary().RewardedVideo();
        m_pVideo->SetOnAdRewarded([this](const AdReward&) { m_vLog.push_back("rewarded"); });
        m_pVideo->SetOnAdClosed([this]() { m_vLog.push_back("reward closed"); });
    }
    // Makes the callback for one placement showing. The name is copied into it, so the caller's
    // string may be gone when the result arrives a frame later; "video" with a skipped result logs
    // "video skipped".
    std::function<void(ShowResult)> Result(const std::string& p_sName) {
        return [this, p_sName](ShowResult r) { m_vLog.push_back(p_sName + " " + ShowResultName(r)); };
    }
};

class ScriptedAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene is empty, so whatever lands in the log comes from the adverts and not from the
        // scene.
        m_oEngine.RegisterScene("S", [](Node&) {});
        m_oEngine.LoadScene("S");
        m_oWired.Wire(m_oAds);
    }
    // Members are destroyed in reverse order: the handlers and their adverts first, then the
    // services, the engine last. Keep the engine first in the list. The services are never handed
    // this engine, yet their events run from its Step and RunPosted.
    Engine m_oEngine;
    ScriptedAds m_oAds;
    Wired m_oWired;
};

}  // namespace

TEST_F(ScriptedAdsTest, NothingIsAvailableUntilTheTestSaysSo) {
    // Asking for an advert is not enough by itself: no availability has been set yet, so both stay
    // unloaded after LoadAd.
    m_oWired.m_pInterstitial->LoadAd();
    m_oWired.m_pVideo->LoadAd("unit-r");
    EXPECT_FALSE(m_oWired.m_pInterstitial->IsLoaded());
    EXPECT_FALSE(m_oWired.m_pVideo->IsLoaded());
    EXPECT_FALSE(m_oAds.Fallback().IsSupported());
    // The readiness is remembered although the service is still unsupported. IsReady needs both
    // settings, so the same placement turns ready further down without being set again.
    m_oAds.SetPlacementReady("video", true);
    EXPECT_FALSE(m_oAds.Fallback().IsReady("video")) << "an unsupported service has nothing ready";
    m_oAds.SetFallbackSupported(true);
    EXPECT_TRUE(m_oAds.Fallback().IsReady("video"));
    // Readiness belongs to one placement name; making "video" ready says nothing about any other
    // name.
    EXPECT_FALSE(m_oAds.Fallback().IsReady("rewardedVideo"));
    m_oAds.SetPlacementReady("video", false);
    EXPECT_FALSE(m_oAds.Fallback().IsReady("video"));
}

TEST_F(ScriptedAdsTest, AnAdvertIsLoadedOnlyOnceAskedToLoadAndUntilItIsShown) {
    m_oAds.SetInterstitialLoaded(true);
    m_oAds.SetRewardLoaded(true);
    // The other half of the rule: availability is set, but nobody has called LoadAd, so there is
    // still no advert.
    EXPECT_FALSE(m_oWired.m_pInterstitial->IsLoaded());
    m_oWired.m_pInterstitial->LoadAd();
    m_oWired.m_pVideo->LoadAd("unit-r");
    EXPECT_TRUE(m_oWired.m_pInterstitial->IsLoaded());
    EXPECT_TRUE(m_oWired.m_pVideo->IsLoaded());
    // Availability is looked at on each IsLoaded call, not fixed at the time of LoadAd.
    // Withdrawing it hides the video, and giving it back is enough to restore it: the video counts
    // as loaded further down with no second LoadAd.
    m_oAds.SetRewardLoaded(false);
    EXPECT_FALSE(m_oWired.m_pVideo->IsLoaded());
    m_oAds.SetRewardLoaded(true);

    m_oWired.m_pInterstitial->Show();
    // The availability set at the top is still true here, so it is the showing that cleared the
    // advert. It takes another LoadAd to get the next one.
    EXPECT_FALSE(m_oWired.m_pInterstitial->IsLoaded()) << "a shown advert is used up";
    ASSERT_TRUE(m_oAds.CurrentShowing().has_value());
    EXPECT_EQ(m_oAds.CurrentShowing()->m_sWhat, "interstitial");
    EXPECT_EQ(m_oAds.CurrentShowing()->m_eService, ScriptedAds::Service::Primary);
    // One showing at a time: the video waits.
    m_oWired.m_pVideo->Show();
    EXPECT_EQ(m_oAds.CurrentShowing()->m_sWhat, "interstitial");
    EXPECT_TRUE(m_oWired.m_pVideo->IsLoaded());
    // The video's Show was turned away while the interstitial was up, and a showing that never
    // started is not counted.
    EXPECT_EQ(m_oAds.Requests().m_nShows, 1);
}

TEST_F(ScriptedAdsTest, EachShowingEndsOnlyInTheOutcomesThatFitItAndOnlyOnce) {
    m_oAds.SetInterstitialLoaded(true);
    m_oAds.SetRewardLoaded(true);
    m_oAds.SetFallbackSupported(true);
    m_oAds.SetPlacementReady("video", true);

    // One showing from start to end: what to show, the outcomes Finish must refuse for it, the one
    // it then accepts, and the complete log expected after the next frame.
    struct Case {
        const char* m_sShow;
        std::vector<Outcome> m_vRefused;
        Outcome m_eOutcome;
        std::vector<std::string> m_vHeard;
    };
    // The rows run in order on the same services, so each also checks that the row before left no
    // showing open. A rewarded video that ends as Rewarded gives two events, the reward before the
    // closing; ended as Closed it gives the closing alone. A placement reports one result and no
    // closing event.
    const std::vector<Case> vCases = {
        {"interstitial",
         {Outcome::Rewarded, Outcome::Failed, Outcome::Skipped, Outcome::Finished},
         Outcome::Closed,
         {"interstitial closed"}},
        {"reward",
         {Outcome::Failed, Outcome::Skipped, Outcome::Finished},
         Outcome::Rewarded,
         {"rewarded", "reward closed"}},
        {"reward", {}, Outcome::Closed, {"reward closed"}},
        {"video", {Outcome::Rewarded, Outcome::Closed}, Outcome::Failed, {"video failed"}},
        {"video", {}, Outcome::Skipped, {"video skipped"}},
        {"video", {}, Outcome::Finished, {"video finished"}},
    };
    for (const Case& c : vCases) {
        SCOPED_TRACE(c.m_sShow);
        m_oWired.m_vLog.clear();
        const std::string sShow = c.m_sShow;
        // The adverts are loaded anew for each row, since an earlier showing may have used them
        // up. Any other name is taken as a placement of the fallback service; "video" is shown
        // three times on the one readiness set above.
        if (sShow == "interstitial") {
            m_oWired.m_pInterstitial->LoadAd();
            m_oWired.m_pInterstitial->Show();
        } else if (sShow == "reward") {
            m_oWired.m_pVideo->LoadAd("unit-r");
            m_oWired.m_pVideo->Show();
        } else {
            m_oAds.Fallback().Show(sShow, m_oWired.Result(sShow), false);
        }
        ASSERT_TRUE(m_oAds.CurrentShowing().has_value());
        // A refused outcome must leave the showing open, or the accepted Finish after this loop
        // would have nothing to end.
        for (Outcome e : c.m_vRefused)
            EXPECT_FALSE(m_oAds.Finish(e));
        EXPECT_TRUE(m_oAds.Finish(c.m_eOutcome));
        // The showing is over as soon as Finish returns, before any handler has heard of it. Code
        // run between here and the next frame sees no current showing and an unchanged log.
        EXPECT_FALSE(m_oAds.CurrentShowing().has_value());
        EXPECT_FALSE(m_oAds.Finish(c.m_eOutcome)) << "a second finish for the same showing";
        EXPECT_TRUE(m_oWired.m_vLog.empty()) << "events wait for the frame boundary";
        // One frame is enough to deliver all the events queued by Finish, both of them in the
        // rewarded case.
        m_oEngine.Step(1.0f / 60.0f);
        EXPECT_EQ(m_oWired.m_vLog, c.m_vHeard);
    }
}

TEST_F(ScriptedAdsTest, APlacementThatCannotBeShownFailsThroughTheQueue) {
    // The service is supported but "video" was never made ready, so Show opens no showing. The
    // failure still does not arrive inside the Show call: the caller hears it later, just as it
    // would hear a real result.
    m_oAds.SetFallbackSupported(true);
    m_oAds.Fallback().Show("video", m_oWired.Result("video"), false);
    EXPECT_FALSE(m_oAds.CurrentShowing().has_value());
    EXPECT_TRUE(m_oWired.m_vLog.empty());
    // Runs the queued events without stepping a frame, which shows that the queue alone delivers
    // the result.
    m_oEngine.RunPosted();
    EXPECT_EQ(m_oWired.m_vLog, (std::vector<std::string>{"video failed"}));
}

TEST_F(ScriptedAdsTest, StrayEventsReachTheLatestHandlers) {
    // Nothing was loaded or shown here. The Emit calls skip those checks and queue the event
    // directly, which lets a test send an event that matches no showing; they are heard in the
    // order they were emitted.
    m_oAds.EmitInterstitialClosed();
    m_oAds.EmitRewarded();
    m_oAds.EmitRewardClosed();
    m_oEngine.RunPosted();
    EXPECT_EQ(m_oWired.m_vLog,
              (std::vector<std::string>{"interstitial closed", "rewarded", "reward closed"}));
    // A newer handler replaces the old one: handlers never pile up.
    m_oWired.m_vLog.clear();
    m_oWired.m_pVideo->SetOnAdClosed([this]() { m_oWired.m_vLog.push_back("new handler"); });
    m_oAds.EmitRewardClosed();
    m_oEngine.RunPosted();
    EXPECT_EQ(m_oWired.m_vLog, (std::vector<std::string>{"new handler"}));
}

TEST_F(ScriptedAdsTest, RecordsWhatTheGameAskedFor) {
    m_oAds.Primary().Initialize("app-1");
    m_oAds.Fallback().Initialize("game-1", false);
    m_oWired.m_pVideo->LoadAd("unit-r");
    const auto& r = m_oAds.Requests();
    EXPECT_EQ(r.m_nPrimaryInits, 1);
    EXPECT_EQ(r.m_sAppId, "app-1");
    EXPECT_EQ(r.m_sGameId, "game-1");
    EXPECT_FALSE(r.m_bTestMode);
    // This one was created by the fixture's wiring; the test itself creates none.
    EXPECT_EQ(r.m_nInterstitialsCreated, 1);
    EXPECT_EQ(r.m_sInterstitialUnit, "unit-i");
    EXPECT_EQ(r.m_nRewardLoads, 1);
    EXPECT_EQ(r.m_sRewardUnit, "unit-r");
    EXPECT_EQ(m_oAds.Primary().RewardedVideo(), m_oWired.m_pVideo) << "one shared rewarded video";
}

TEST(ScriptedAdsLifetime, AdvertsOutlivingTheirServicesAreInert) {
    std::unique_ptr<IInterstitialAd> pInterstitial;
    std::shared_ptr<IRewardedVideoAd> pVideo;
    {
        ScriptedAds oAds;
        oAds.SetInterstitialLoaded(true);
        pInterstitial = oAds.Primary().CreateInterstitial("u");
        pInterstitial->LoadAd();
        pVideo = oAds.Primary().RewardedVideo();
        // Makes sure the advert really is loaded while the services live, so that the false after
        // the block can only come from their end.
        ASSERT_TRUE(pInterstitial->IsLoaded());
    }
    EXPECT_FALSE(pInterstitial->IsLoaded());
    // These calls have no result to compare. The point is that they return without reaching for
    // the destroyed services, and that a LoadAd made now does not bring the video back.
    pInterstitial->Show();
    pVideo->LoadAd("u");
    EXPECT_FALSE(pVideo->IsLoaded());
    pVideo->Show();
}

TEST(ScriptedAdsParse, OutcomeNames) {
    const std::pair<const char*, Outcome> arNames[] = {{"rewarded", Outcome::Rewarded},
                                                       {"closed", Outcome::Closed},
                                                       {"failed", Outcome::Failed},
                                                       {"skipped", Outcome::Skipped},
                                                       {"finished", Outcome::Finished}};
    for (const auto& [sName, eOutcome] : arNames) {
        Outcome e = Outcome::Closed;
        EXPECT_TRUE(ScriptedAds::ParseOutcome(sName, e));
        EXPECT_EQ(e, eOutcome);
    }
    Outcome e{};
    // Names must match in case as well, and an empty name is no outcome.
    EXPECT_FALSE(ScriptedAds::ParseOutcome("Finished", e));
    EXPECT_FALSE(ScriptedAds::ParseOutcome("", e));
}

/*
 * Drives the advert controller over scripted services and checks what a request shows, which
 * outcome is recorded, who hears it and how many adverts are loaded again. A table of rows feeds
 * one parameterised test; the single tests after it cover start-up, repeated events, a missing or
 * replaced listener and the random draw. The usual order is to make adverts ready, start the
 * controller, force the draw, make the request, finish the showing and step a frame. Without that
 * frame the services' events stay queued and the outcome of a showing does not arrive.
 */
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "ads/BuildSettings.h"
#include "scenes/Scenes.h"

using Outcome = tt::ScriptedAds::Outcome;
using V = VIDEO_TYPE;

namespace {

// Picks the controller call a row makes, ShowAds or ShowAdsReward. It also decides who must hear
// the result: an Ads outcome is recorded by the controller but kept from the listener.
enum class Request { Ads, Reward };

// The adverts a row starts with, written in the table in field order: {false, true, false, {}} is
// a loaded primary video, no interstitial and an unsupported fallback. Unsupported and supported
// with nothing ready are different cases: the first ends the search, the second lets it go on.
struct Have {
    bool m_bInterstitial = false;
    bool m_bReward = false;
    bool m_bSupported = false;
    std::vector<std::string> m_vReady;  // "INTERSTITIAL" stands for the build's placement
};

// One row of the table. m_oShown and m_oFinish are either both set or both empty; when both are
// empty the request ends inside the call and no showing is finished.
struct PathCase {
    const char* m_sName;
    Request m_eRequest;
    int m_nDraw;
    Have m_oHave;
    std::optional<std::string> m_oShown;  // "service/what", or nothing shown
    std::optional<Outcome> m_oFinish;     // how the showing ends
    // An Ads row compares this list with Delivered() alone, and its listener must stay silent.
    std::vector<VIDEO_TYPE> m_vExpected;  // what the listener hears
    int m_nInterstitialReloads;           // interstitials made after Init's
    int m_nRewardReloads;                 // rewarded-video loads after Init's
};

// The rows hold the plain word INTERSTITIAL, and it is swapped for the build's placement while the
// test runs. Other names pass through unchanged, so changing the build setting needs no change in
// the table.
std::string Placement(const std::string& p_sName) {
    return p_sName == "INTERSTITIAL" ? BuildSettings::ADS_FALLBACK_INTERSTITIAL_PLACEMENT : p_sName;
}

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of PathCase. With
// it a failing row is printed by name instead of as raw bytes.
void PrintTo(const PathCase& p_oCase, std::ostream* p_pOut) { *p_pOut << p_oCase.m_sName; }

// A rewarded request draws 0 for the primary video first or 1 for the fallback first. An advert
// after a game draws 0 for the fallback's plain video, 1 for the interstitial or 2 for the
// fallback's rewarded placement. If the first choice is missing, the rows follow the replacements
// down to the primary interstitial, and to ERROR when that is missing too. An unsupported fallback
// gives ERROR as soon as its turn comes, even when a primary advert is loaded.
std::vector<PathCase> PathCases() {
    // The fallback is supported here but has nothing ready, so a request runs through its whole
    // chain. After a game with draw 1 that makes two new interstitials, against one when the
    // fallback is unsupported and the search stops sooner.
    const Have none{false, false, true, {}};
    // The last two numbers in a row are reloads of the interstitial and of the rewarded video. A
    // primary advert is loaded again after it closes, and also when it is the first choice and
    // found missing: RewardNoPrimaryFallbackFinished shows the fallback and still expects one
    // rewarded load. A rewarded request that reaches the missing primary video by way of the
    // fallback expects none.
    return {
        // A rewarded video for the shop.
        {"RewardPrimaryWatched",
         Request::Reward,
         0,
         {false, true, false, {}},
         "primary/reward",
         Outcome::Rewarded,
         {V::PRIMARY_REWARD_VIDEO},
         0,
         1},
        {"RewardPrimaryLeftEarly",
         Request::Reward,
         0,
         {false, true, false, {}},
         "primary/reward",
         Outcome::Closed,
         {V::WATCH_VIDEO_NOT_COMPLETE},
         0,
         1},
        {"RewardNoPrimaryFallbackFinished",
         Request::Reward,
         0,
         {false, false, true, {"rewardedVideo"}},
         "fallback/rewardedVideo",
         Outcome::Finished,
         {V::FALLBACK_REWARD},
         0,
         1},
        {"RewardNoPrimaryFallbackSkipped",
         Request::Reward,
         0,
         {false, false, true, {"rewardedVideo"}},
         "fallback/rewardedVideo",
         Outcome::Skipped,
         {V::WATCH_VIDEO_NOT_COMPLETE},
         0,
         1},
        {"RewardNoPrimaryFallbackFailed",
         Request::Reward,
         0,
         {false, false, true, {"rewardedVideo"}},
         "fallback/rewardedVideo",
         Outcome::Failed,
         {V::WATCH_VIDEO_NOT_COMPLETE},
         0,
         1},
        {"RewardNoPrimaryUnsupported",
         Request::Reward,
         0,
         {true, false, false, {}},
         std::nullopt,
         std::nullopt,
         {V::ERROR},
         0,
         1},
        {"RewardFallbackPickedUnsupported",
         Request::Reward,
         1,
         {true, true, false, {"rewardedVideo"}},
         std::nullopt,
         std::nullopt,
         {V::ERROR},
         0,
         0},
        {"RewardFallbackFinished",
         Request::Reward,
         1,
         {false, true, true, {"rewardedVideo"}},
         "fallback/rewardedVideo",
         Outcome::Finished,
         {V::FALLBACK_REWARD},
         0,
         0},
        {"RewardFallbackNotReadyPrimaryInstead",
         Request::Reward,
         1,
         {true, true, true, {}},
         "primary/reward",
         Outcome::Rewarded,
         {V::PRIMARY_REWARD_VIDEO},
         0,
         1},
        {"RewardBothVideosMissingInterstitialInstead",
         Request::Reward,
         1,
         {true, false, true, {"video"}},
         "primary/interstitial",
         Outcome::Closed,
         {V::PRIMARY_INTERSTITIAL},
         1,
         0},
        {"RewardNothingAtAll", Request::Reward, 1, none, std::nullopt, std::nullopt, {V::ERROR}, 1, 0},
        // An advert after a game.
        {"AdsInterstitial",
         Request::Ads,
         1,
         {true, false, false, {}},
         "primary/interstitial",
         Outcome::Closed,
         {V::PRIMARY_INTERSTITIAL},
         1,
         0},
        {"AdsFallbackInterstitialFinished",
         Request::Ads,
         1,
         {false, false, true, {"INTERSTITIAL"}},
         "fallback/INTERSTITIAL",
         Outcome::Finished,
         {V::FALLBACK_VIDEO},
         1,
         0},
        {"AdsFallbackInterstitialSkipped",
         Request::Ads,
         1,
         {false, false, true, {"INTERSTITIAL"}},
         "fallback/INTERSTITIAL",
         Outcome::Skipped,
         {V::FALLBACK_VIDEO},
         1,
         0},
        {"AdsFallbackInterstitialFailed",
         Request::Ads,
         1,
         {false, false, true, {"INTERSTITIAL"}},
         "fallback/INTERSTITIAL",
         Outcome::Failed,
         {V::WATCH_VIDEO_NOT_COMPLETE},
         1,
         0},
        {"AdsInterstitialMissingNothingElse",
         Request::Ads,
         1,
         none,
         std::nullopt,
         std::nullopt,
         {V::ERROR},
         2,
         0},
        {"AdsInterstitialMissingUnsupported",
         Request::Ads,
         1,
         {false, true, false, {}},
         std::nullopt,
         std::nullopt,
         {V::ERROR},
         1,
         0},
        {"AdsRewardedPlacementFinishedGrantsNothing",
         Request::Ads,
         2,
         {false, true, true, {"rewardedVideo"}},
         "fallback/rewardedVideo",
         Outcome::Finished,
         {V::FALLBACK_VIDEO},
         0,
         0},
        {"AdsRewardedPlacementSkipped",
         Request::Ads,
         2,
         {false, false, true, {"rewardedVideo"}},
         "fallback/rewardedVideo",
         Outcome::Skipped,
         {V::WATCH_VIDEO_NOT_COMPLETE},
         0,
         0},
        {"AdsRewardedPlacementMissingSkipsThePrimaryVideo",
         Request::Ads,
         2,
         {true, true, true, {}},
         "primary/interstitial",
         Outcome::Closed,
         {V::PRIMARY_INTERSTITIAL},
         1,
         0},
        {"AdsRewardedPlacementMissingNothingElse",
         Request::Ads,
         2,
         {false, true, true, {"video"}},
         std::nullopt,
         std::nullopt,
         {V::ERROR},
         1,
         0},
        {"AdsRewardedPlacementUnsupported",
         Request::Ads,
         2,
         {true, true, false, {}},
         std::nullopt,
         std::nullopt,
         {V::ERROR},
         0,
         0},
        {"AdsVideoSkipped",
         Request::Ads,
         0,
         {false, false, true, {"video"}},
         "fallback/video",
         Outcome::Skipped,
         {V::FALLBACK_VIDEO},
         0,
         0},
        {"AdsVideoFinished",
         Request::Ads,
         0,
         {false, false, true, {"video"}},
         "fallback/video",
         Outcome::Finished,
         {V::FALLBACK_VIDEO},
         0,
         0},
        {"AdsVideoFailed",
         Request::Ads,
         0,
         {false, false, true, {"video"}},
         "fallback/video",
         Outcome::Failed,
         {V::WATCH_VIDEO_NOT_COMPLETE},
         0,
         0},
        {"AdsVideoMissingInterstitialInstead",
         Request::Ads,
         0,
         {true, false, true, {"rewardedVideo"}},
         "primary/interstitial",
         Outcome::Closed,
         {V::PRIMARY_INTERSTITIAL},
         1,
         0},
        {"AdsVideoMissingNothingElse",
         Request::Ads,
         0,
         {false, true, true, {}},
         std::nullopt,
         std::nullopt,
         {V::ERROR},
         1,
         0},
        {"AdsVideoUnsupported",
         Request::Ads,
         0,
         {true, false, false, {}},
         std::nullopt,
         std::nullopt,
         {V::ERROR},
         0,
         0},
    };
}

// Gives a showing the same "service/what" form as the table, so both sides compare as plain
// strings. An empty optional becomes "none".
std::string ShowingText(const std::optional<AdsController::Showing>& p_oShowing) {
    return p_oShowing ? p_oShowing->m_sService + "/" + p_oShowing->m_sWhat : "none";
}

}  // namespace

// GoogleTest builds a new fixture for each row, so scripted readiness, request counters and the
// controller singleton do not carry over from one row to the next.
class AdsPathTest : public AdsFixture, public ::testing::WithParamInterface<PathCase> {};

// Runs one row from readiness to outcome. It checks the state three times: during the showing,
// after the service has finished but before a frame, and after the frame that delivers the event.
TEST_P(AdsPathTest, EachRequestEndsInItsOutcomeAndReloadsWhatItUsed) {
    const PathCase& c = GetParam();
    m_oAds.SetInterstitialLoaded(c.m_oHave.m_bInterstitial);
    m_oAds.SetRewardLoaded(c.m_oHave.m_bReward);
    m_oAds.SetFallbackSupported(c.m_oHave.m_bSupported);
    // The names go through Placement here and again for the expected text, so an INTERSTITIAL row
    // makes ready the same placement that it later expects to see.
    for (const std::string& sName : c.m_oHave.m_vReady)
        m_oAds.SetPlacementReady(Placement(sName), true);
    InitWithListener();
    // Init itself makes one interstitial and one rewarded load. Taking the counts after it leaves
    // only what the request caused: AdsInterstitial goes from 1 to 2 and so reports 1 reload.
    const int nInterstitials = m_oAds.Requests().m_nInterstitialsCreated;
    const int nRewardLoads = m_oAds.Requests().m_nRewardLoads;

    // Fixes the branch for the next request; otherwise the game's random source would choose it.
    Ads().ForceNextDraw(c.m_nDraw);
    if (c.m_eRequest == Request::Ads) {
        Ads().ShowAds();
    } else {
        Ads().ShowAdsReward();
    }
    std::string sShown = "none";
    if (c.m_oShown) {
        // Only the part after the slash is translated. In "fallback/INTERSTITIAL" the slash is at
        // index 8, so the first 9 characters stay as they are and the rest becomes the build's
        // placement.
        const size_t nSlash = c.m_oShown->find('/');
        sShown = c.m_oShown->substr(0, nSlash + 1) + Placement(c.m_oShown->substr(nSlash + 1));
    }
    EXPECT_EQ(ShowingText(Ads().CurrentShowing()), sShown);
    // Asks the scripted service as well, so the controller cannot claim a showing that the service
    // did not start, or the other way round.
    const auto oServiceShowing = m_oAds.CurrentShowing();
    EXPECT_EQ(oServiceShowing.has_value(), c.m_oShown.has_value())
        << "the service shows what the controller says";

    // Rows that show nothing skip this block and step no frame. Their ERROR must therefore be
    // there already when the request returns.
    if (c.m_oFinish) {
        EXPECT_TRUE(m_oListener.m_vHeard.empty()) << "nothing is heard before the showing ends";
        // Finish returns false when no advert is on show, and the assertion then stops the row
        // before the later checks can mislead.
        ASSERT_TRUE(m_oAds.Finish(*c.m_oFinish));
        EXPECT_TRUE(m_oListener.m_vHeard.empty()) << "the service's events wait for the frame boundary";
        Step();
    }
    // A post-game advert's outcome is recorded but reaches no listener: the one registered
    // is a shop's, for its own requests.
    EXPECT_EQ(m_oListener.m_vHeard, c.m_eRequest == Request::Ads ? std::vector<V>{} : c.m_vExpected);
    EXPECT_EQ(Ads().Delivered(), c.m_vExpected);
    // The flag marks a result still owed to the game. It has to be down again once the outcome is
    // delivered, on the ERROR path too.
    EXPECT_FALSE(Ads().canCallFinished);
    EXPECT_EQ(ShowingText(Ads().CurrentShowing()), "none");
    EXPECT_EQ(m_oAds.Requests().m_nInterstitialsCreated - nInterstitials, c.m_nInterstitialReloads);
    EXPECT_EQ(m_oAds.Requests().m_nRewardLoads - nRewardLoads, c.m_nRewardReloads);
}

INSTANTIATE_TEST_SUITE_P(Paths, AdsPathTest, ::testing::ValuesIn(PathCases()),
                         [](const ::testing::TestParamInfo<PathCase>& p_oInfo) {
                             // The name becomes part of the test's name, so each row needs its
                             // own, made of letters, digits and underscores only. GoogleTest
                             // refuses duplicates.
                             return p_oInfo.param.m_sName;
                         });

using AdsControllerTest = AdsFixture;

// Checks one start of each service, the identifiers each was given and the first loads. The counts
// must be exactly one, because a second Init or load would show up here.
TEST_F(AdsControllerTest, InitStartsBothServicesWithTheBuildsIdentifiersAndLoadsThePrimaryAdverts) {
    // Both flags are raised beforehand so that the later checks prove Init lowers them. Left at
    // their starting values they could pass without Init touching them.
    Ads().canCallFinished = true;
    Ads().bFallbackRewardAds = true;
    Ads().Init();
    const auto& r = m_oAds.Requests();
    EXPECT_EQ(r.m_nFallbackInits, 1);
    EXPECT_EQ(r.m_sGameId, BuildSettings::ADS_FALLBACK_GAME_ID);
    EXPECT_FALSE(r.m_bTestMode);
    EXPECT_EQ(r.m_nPrimaryInits, 1);
    EXPECT_EQ(r.m_sAppId, BuildSettings::ADS_APP_ID);
    EXPECT_EQ(r.m_nInterstitialsCreated, 1);
    EXPECT_EQ(r.m_sInterstitialUnit, BuildSettings::ADS_INTERSTITIAL_UNIT_ID);
    EXPECT_EQ(r.m_nInterstitialLoads, 1);
    EXPECT_EQ(r.m_nRewardLoads, 1);
    EXPECT_EQ(r.m_sRewardUnit, BuildSettings::ADS_REWARD_UNIT_ID);
    EXPECT_EQ(Ads().appID, BuildSettings::ADS_APP_ID);
    EXPECT_EQ(Ads().m_FallbackGameID, BuildSettings::ADS_FALLBACK_GAME_ID);
    EXPECT_FALSE(Ads().canCallFinished);
    EXPECT_FALSE(Ads().bFallbackRewardAds);
    EXPECT_NE(Ads().m_oInterstitialAd, nullptr);
    EXPECT_NE(Ads().m_oPrimaryRewardVideo, nullptr);
}

// An empty identifier or a shared placement name would weaken the path tests: with equal names,
// making one fallback placement ready would make another ready too, and the rows could not tell
// their branches apart.
TEST_F(AdsControllerTest, TheBuildSettingsAreDistinctPlacementsAndNamed) {
    for (const std::string* p : {&BuildSettings::ADS_APP_ID, &BuildSettings::ADS_INTERSTITIAL_UNIT_ID,
                                 &BuildSettings::ADS_REWARD_UNIT_ID, &BuildSettings::ADS_FALLBACK_GAME_ID,
                                 &BuildSettings::ADS_FALLBACK_INTERSTITIAL_PLACEMENT, &BuildSettings::APP_ID,
                                 &BuildSettings::APP_DISPLAY_NAME}) {
        EXPECT_FALSE(p->empty());
    }
    EXPECT_NE(BuildSettings::ADS_FALLBACK_INTERSTITIAL_PLACEMENT, AdsController::PLACEMENT_VIDEO);
    EXPECT_NE(BuildSettings::ADS_FALLBACK_INTERSTITIAL_PLACEMENT, AdsController::PLACEMENT_REWARDED_VIDEO);
}

// A result is owed once per request, so a repeated event must not pay it twice. The reloads differ
// by advert: a second closing of the interstitial makes another one, while late events of the
// rewarded video load nothing.
TEST_F(AdsControllerTest, ASecondEventForTheSameRequestReportsNothing) {
    m_oAds.SetInterstitialLoaded(true);
    m_oAds.SetRewardLoaded(true);
    InitWithListener();

    // An interstitial closed twice: one result, though each closing reloads.
    Ads().ForceNextDraw(1);
    Ads().ShowAds();
    ASSERT_TRUE(m_oAds.Finish(Outcome::Closed));
    Step();
    // Taken after the first closing has already made its replacement, so the second closing has to
    // add exactly one more.
    const int nMade = m_oAds.Requests().m_nInterstitialsCreated;
    // Sends the bare event although nothing is on show; Finish could not do this, since it needs a
    // running showing.
    m_oAds.EmitInterstitialClosed();
    Step();
    EXPECT_EQ(Ads().Delivered(), (std::vector<V>{V::PRIMARY_INTERSTITIAL}));
    EXPECT_EQ(m_oAds.Requests().m_nInterstitialsCreated, nMade + 1);

    // A rewarded video closed again after its result: nothing, and no reload either.
    Ads().ForceNextDraw(0);
    Ads().ShowAdsReward();
    ASSERT_TRUE(m_oAds.Finish(Outcome::Rewarded));
    Step();
    const int nLoads = m_oAds.Requests().m_nRewardLoads;
    m_oAds.EmitRewarded();
    m_oAds.EmitRewardClosed();
    Step();
    EXPECT_EQ(Ads().Delivered(), (std::vector<V>{V::PRIMARY_INTERSTITIAL, V::PRIMARY_REWARD_VIDEO}));
    // Delivered() lists both outcomes, but the listener has just the rewarded one, because the
    // interstitial was requested through ShowAds.
    EXPECT_EQ(m_oListener.m_vHeard, (std::vector<V>{V::PRIMARY_REWARD_VIDEO}));
    EXPECT_EQ(m_oAds.Requests().m_nRewardLoads, nLoads);

    // A finish of a showing that already ended reaches nobody.
    EXPECT_FALSE(m_oAds.Finish(Outcome::Closed));
    Step();
    EXPECT_EQ(Ads().Delivered().size(), 2u);
}

// The reward mark belongs to one showing. If an old mark survived into the next request, this
// early closing would be reported as PRIMARY_REWARD_VIDEO and the player would be paid for an
// unwatched video.
TEST_F(AdsControllerTest, ARewardEarnedByAnEarlierShowingDoesNotCountForTheNextOne) {
    m_oAds.SetRewardLoaded(true);
    InitWithListener();
    m_oAds.EmitRewarded();  // a reward the service reports before any showing
    // Lets the stray reward reach the controller before the request is made. Without this frame it
    // would arrive during the showing and count as that showing's own.
    Step();
    Ads().ForceNextDraw(0);
    Ads().ShowAdsReward();
    ASSERT_TRUE(m_oAds.Finish(Outcome::Closed));
    Step();
    EXPECT_EQ(m_oListener.m_vHeard, (std::vector<V>{V::WATCH_VIDEO_NOT_COMPLETE}));
}

// Init is called without registering a listener. The advert still runs, but its outcome is neither
// recorded in Delivered() nor counted as paid, so the flag stays up after the closing.
TEST_F(AdsControllerTest, WithNoListenerAnAdvertIsShownAndNothingReported) {
    m_oAds.SetInterstitialLoaded(true);
    Ads().Init();
    Ads().ForceNextDraw(1);
    Ads().ShowAds();
    EXPECT_EQ(ShowingText(Ads().CurrentShowing()), "primary/interstitial");
    ASSERT_TRUE(m_oAds.Finish(Outcome::Closed));
    Step();
    EXPECT_TRUE(Ads().Delivered().empty());
    // The result is still owed: a listener registered now hears the next one, not this.
    EXPECT_TRUE(Ads().canCallFinished);
}

TEST_F(AdsControllerTest, WithNoListenerAndNothingReadyTheFallbackStepsDoNotEvenReload) {
    m_oAds.SetFallbackSupported(true);
    Ads().Init();
    struct Case {
        int m_nDraw;
        // New interstitials that this request makes, not a running total.
        int m_nReloads;
    };
    // r = 0 (plain video) and r = 2 (rewarded placement) do nothing at all; r = 1 still
    // replaces the interstitial it found unloaded.
    for (const Case& c : {Case{0, 0}, Case{2, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.m_nDraw);
        // Read again for each draw, because all three requests use the same scripted services and
        // the counter keeps growing.
        const int nBefore = m_oAds.Requests().m_nInterstitialsCreated;
        Ads().ForceNextDraw(c.m_nDraw);
        Ads().ShowAds();
        Step();
        EXPECT_EQ(m_oAds.Requests().m_nInterstitialsCreated - nBefore, c.m_nReloads);
        EXPECT_EQ(m_oAds.Requests().m_nShows, 0);
        EXPECT_TRUE(Ads().Delivered().empty());
    }
}

// Both primary advert kinds are loaded, so the ERROR can only come from the unsupported fallback
// ending the search and not from a lack of adverts.
TEST_F(AdsControllerTest, AnUnsupportedFallbackReportsErrorAtOnceWithoutTryingThePrimaryVideo) {
    m_oAds.SetRewardLoaded(true);
    m_oAds.SetInterstitialLoaded(true);
    m_oAds.SetFallbackSupported(false);
    InitWithListener();
    Ads().ForceNextDraw(1);
    Ads().ShowAdsReward();
    // At once: within the call, before any frame.
    EXPECT_EQ(m_oListener.m_vHeard, (std::vector<V>{V::ERROR}));
    EXPECT_EQ(m_oAds.Requests().m_nShows, 0);
    EXPECT_FALSE(m_oAds.CurrentShowing().has_value());
}

// Takes one listener through three requests: an advert after a game that it must not hear, a
// rewarded request that it must hear, and one made after another listener took its place.
TEST_F(AdsControllerTest, AListenerHearsTheRewardedRequestsOnlyUntilAnotherReplacesIt) {
    m_oAds.SetInterstitialLoaded(true);
    m_oAds.SetFallbackSupported(true);
    InitWithListener();
    // The shop's listener stays registered; the end-of-game advert's outcome is none of its
    // business (it would show the shop's message and restart its wait).
    Ads().ForceNextDraw(1);
    Ads().ShowAds();
    m_oAds.Finish(Outcome::Closed);
    Step();
    EXPECT_TRUE(m_oListener.m_vHeard.empty());
    EXPECT_EQ(Ads().Delivered(), (std::vector<V>{V::PRIMARY_INTERSTITIAL}));

    // Its own rewarded request, falling back to the interstitial: heard.
    m_oAds.SetInterstitialLoaded(true);
    Ads().ForceNextDraw(1);
    // With no rewarded video and no placement ready, draw 1 passes from the fallback to the
    // primary video and then to the interstitial loaded above.
    Ads().ShowAdsReward();
    m_oAds.Finish(Outcome::Closed);
    Step();
    EXPECT_EQ(m_oListener.m_vHeard, (std::vector<V>{V::PRIMARY_INTERSTITIAL}));

    // The delegate keeps a pointer to this local object, so no outcome may be reported through it
    // after the test body ends.
    RecordingListener oOther;
    // Assigning replaces the earlier listener rather than adding a second one, which is why the
    // first stays at one outcome below.
    Ads().OnVideoFinished = oOther.Delegate();
    m_oAds.SetInterstitialLoaded(false);
    Ads().ForceNextDraw(1);
    Ads().ShowAdsReward();
    Step();
    EXPECT_EQ(m_oListener.m_vHeard.size(), 1u);
    EXPECT_EQ(oOther.m_vHeard, (std::vector<V>{V::ERROR}));
}

// Nothing times out a showing that stays silent: after ten frames the result is still owed. The
// list at the end has one entry, from the second request, so the first showing adds no outcome of
// its own.
TEST_F(AdsControllerTest, AShowingThatNeverReportsLeavesTheResultOwedUntilTheNextRequest) {
    m_oAds.SetFallbackSupported(true);
    m_oAds.SetPlacementReady("video", true);
    InitWithListener();
    Ads().ForceNextDraw(0);
    Ads().ShowAds();
    Step(10);
    EXPECT_TRUE(Ads().canCallFinished);
    EXPECT_TRUE(m_oListener.m_vHeard.empty());
    // The next request is refused by the busy service and ends the debt with its own result.
    Ads().ForceNextDraw(0);
    Ads().ShowAds();
    Step();
    EXPECT_EQ(Ads().Delivered(), (std::vector<V>{V::WATCH_VIDEO_NOT_COMPLETE}));
}

// Leaves the draw unforced and predicts it with a second generator. Both start from seed 77 and
// must be drawn from equally often, so an extra draw by the controller for a request would put the
// two out of step.
TEST_F(AdsControllerTest, TheDrawComesFromTheGamesRandomSource) {
    m_oAds.SetFallbackSupported(true);
    m_oAds.SetPlacementReady("rewardedVideo", true);
    m_oAds.SetRewardLoaded(true);
    InitWithListener();
    // A twin of the game's random source tells which service each request picks.
    tt::SeededRandom oTwin(77);
    m_oRandom.Reseed(77);
    for (int i = 0; i < 12; ++i) {
        // The upper end is excluded, so r is 0 or 1: 1 expects the fallback's rewarded placement
        // and 0 the primary video.
        const int r = oTwin.Range(0, 2);
        Ads().ShowAdsReward();
        EXPECT_EQ(ShowingText(Ads().CurrentShowing()), r == 1 ? "fallback/rewardedVideo" : "primary/reward");
        // The outcome has to suit the service on show, and the frame after it ends the showing
        // before the next request. A service still busy would refuse that one.
        m_oAds.Finish(r == 1 ? Outcome::Finished : Outcome::Rewarded);
        Step();
    }
    // A forced draw outside the range of the request is no draw at all: the source decides.
    const int r = oTwin.Range(0, 2);
    // 2 is a valid draw for ShowAds but not for ShowAdsReward. The controller must drop it and
    // take the next number from the source, as the twin has just done.
    Ads().ForceNextDraw(2);
    Ads().ShowAdsReward();
    EXPECT_EQ(ShowingText(Ads().CurrentShowing()), r == 1 ? "fallback/rewardedVideo" : "primary/reward");
}

// The counters cover requests of both kinds, whatever came of them. Delivered() keeps the order in
// which outcomes arrived, including the one the listener does not hear.
TEST_F(AdsControllerTest, EveryRequestIsCountedAndEveryDeliveredOutcomeListedInOrder) {
    m_oAds.SetInterstitialLoaded(true);
    InitWithListener();
    Ads().ForceNextDraw(1);
    Ads().ShowAdsReward();  // nothing ready: ERROR
    Ads().ForceNextDraw(1);
    Ads().ShowAds();
    m_oAds.Finish(Outcome::Closed);
    Step();
    EXPECT_EQ(Ads().ShowAdsRewardRequests(), 1);
    EXPECT_EQ(Ads().ShowAdsRequests(), 1);
    EXPECT_EQ(Ads().Requests(), 2);
    EXPECT_EQ(Ads().Delivered(), (std::vector<V>{V::ERROR, V::PRIMARY_INTERSTITIAL}));
    EXPECT_STREQ(VideoTypeName(V::ERROR), "ERROR");
    EXPECT_STREQ(VideoTypeName(V::FALLBACK_REWARD), "FALLBACK_REWARD");
}

// Loading the scene starts nothing by itself; the first frame does. Thirty more frames, half a
// second, must not start the primary service again, which would also load its adverts anew.
TEST_F(AdsControllerTest, TheIntroStartsTheServicesOnItsFirstFrameOnly) {
    RegisterShellScenes(*m_pEngine);
    m_pEngine->LoadScene(SceneName::INTRO_SCENE);
    EXPECT_EQ(m_oAds.Requests().m_nPrimaryInits, 0);
    Step();
    EXPECT_EQ(m_oAds.Requests().m_nPrimaryInits, 1);
    EXPECT_EQ(m_oAds.Requests().m_nFallbackInits, 1);
    EXPECT_EQ(m_oAds.Requests().m_nInterstitialsCreated, 1);
    EXPECT_EQ(m_oAds.Requests().m_nRewardLoads, 1);
    Step(30);
    EXPECT_EQ(m_oAds.Requests().m_nPrimaryInits, 1);
}

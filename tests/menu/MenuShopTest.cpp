/*
 * Exercises the menu's reward shop: the two offers, what the end of a video does to the stock, the
 * shop and the toast, and the wait before another video may be asked for. The fixture taps widgets
 * by their position in the menu tree and reads labels back, while scripted advert services play
 * the video. A watched offer runs in a fixed order: set up the services, start the menu, open the
 * shop, force the draw, tap watch, finish the showing, then step one frame so the menu acts on the
 * outcome. Stocks begin at 10 hints and 5 shuffles, and expected figures are totals, not gains.
 */
#include <optional>

#include "ads/AdvertWait.h"
#include "menu/MenuFixture.h"
#include "platform/ui/Markup.h"

namespace {

using Outcome = tt::ScriptedAds::Outcome;

// Full toast text including its markup, as the tests compare the raw string. The hint offer's
// bundle is +4 and +1, so stocks of 10 and 5 become 14 and 6.
const char* const HINT_REWARD =
    "Congratulations you received [c][ffcc00][b]+4[/b][-][/c] hint and [c][ffcc00][b]+1[/b][-][/c] shuffle!";
// The shuffle offer pays the other way round: 10 + 1 = 11 hints and 5 + 3 = 8 shuffles.
const char* const SHUFFLE_REWARD =
    "Congratulations you received [c][ffcc00][b]+1[/b][-][/c] hint and [c][ffcc00][b]+3[/b][-][/c] shuffle!";
const char* const NO_ADS = "Sorry, currently unable to load ads, please try again!";
const char* const NOT_COMPLETED = "You have not completed the ads!";
const char* const NO_REWARD_SHOWN = "No rewarded video was ready: that advert gives no reward. Please try again!";

class MenuShopTest : public MenuFixture {
protected:
    // The button's node name is also what selects the offer, so the string passed here decides
    // which bundle the shop shows.
    bool OpenShop(const char* p_sButton) { return Press(p_sButton); }
    bool ShopOpen() { return Shown({MENU_ROOT_SHOP}); }
    std::string Offer() { return Text({MENU_ROOT_SHOP, PANEL_BOARD, SHOP_BOARD_OFFER}); }
    std::string Bonus() { return Text({MENU_ROOT_SHOP, PANEL_BOARD, SHOP_BOARD_BONUS}); }
    bool Watch() { return Tap({MENU_ROOT_SHOP, PANEL_BOARD, SHOP_BOARD_WATCH}); }
    tt::Node* Countdown() { return Ui({MENU_ROOT_SHOP, PANEL_BOARD, SHOP_BOARD_COUNTDOWN}); }
};

TEST_F(MenuShopTest, TheTwoButtonsOpenTheirOffers) {
    StartMenuReady();
    ASSERT_TRUE(OpenShop("Hint"));
    EXPECT_TRUE(ShopOpen());
    EXPECT_EQ(Menu().Shop().Offer(), Constants::SHOP_HINT);
    EXPECT_EQ(Offer(), "Get extra [c][ffcc00][b]+4[/b][-][/c]  hint!");
    EXPECT_EQ(Bonus(), "BONUS [c][ffcc00][b]+1[/b][-][/c]  shuffle!");
    // The click is counted only after a frame has run, so this step must come before the count.
    Step();
    EXPECT_EQ(m_oAudio.CountOf("click"), 1u);
    ASSERT_TRUE(Tap({MENU_ROOT_SHOP, PANEL_BOARD, SHOP_BOARD_CLOSE}));
    EXPECT_FALSE(ShopOpen());
    Step();  // a sound starts with the next frame
    EXPECT_EQ(m_oAudio.CountOf("click"), 2u);

    ASSERT_TRUE(OpenShop("Shuffle"));
    EXPECT_EQ(Menu().Shop().Offer(), Constants::SHOP_SHUFFLE);
    EXPECT_EQ(Offer(), "Get extra [c][ffcc00][b]+3[/b][-][/c]  shuffle!");
    EXPECT_EQ(Bonus(), "BONUS [c][ffcc00][b]+1[/b][-][/c]  hint!");
    // The amounts are bold and coloured; the rest is the label's own style.
    const auto vRuns = tt::ParseMarkup(Offer());
    // The markup splits the label into the plain "Get extra ", the styled "+3" and the plain "
    // shuffle!", hence three runs with the amount at index 1.
    ASSERT_EQ(vRuns.size(), 3u);
    EXPECT_EQ(vRuns[1].m_sText, "+3");
    EXPECT_TRUE(vRuns[1].m_bBold);
    ASSERT_TRUE(vRuns[1].m_bHasColor);
    // Green is the middle byte of ffcc00: 0xcc is 204, and 204 / 255 gives 0.8.
    EXPECT_FLOAT_EQ(vRuns[1].m_oColor.g, 0xcc / 255.0f);
    EXPECT_EQ(vRuns[2].m_sText, "  shuffle!");
    EXPECT_FALSE(vRuns[2].m_bBold);
}

// The shop chooses its offer by the pressed button's name. A name that is neither "Hint" nor
// "Shuffle" still opens it, but leaves the offer from the previous opening in place.
TEST_F(MenuShopTest, AButtonOfAnotherNameKeepsTheLastOffer) {
    StartMenuReady();
    ASSERT_TRUE(OpenShop("Shuffle"));
    ASSERT_TRUE(Tap({MENU_ROOT_SHOP, PANEL_BOARD, SHOP_BOARD_CLOSE}));
    // The node is looked up before the renaming and then tapped through the pointer, because a
    // search for "Hint" would no longer find it.
    tt::Node* pHintButton = m_pEngine->FindNode("Hint");
    pHintButton->SetName("Gift");
    ASSERT_TRUE(Tap(pHintButton));
    EXPECT_TRUE(ShopOpen());
    EXPECT_EQ(Menu().Shop().Offer(), Constants::SHOP_SHUFFLE);
    EXPECT_EQ(Offer(), "Get extra [c][ffcc00][b]+3[/b][-][/c]  shuffle!");
}

// How the shop's video ends, as the scripted services play it.
struct FlowCase {
    const char* m_sName;
    const char* m_sButton;
    bool m_bRewardLoaded;
    // An empty list also makes the test report the fallback service as unsupported.
    std::vector<std::string> m_vReady;  // fallback placements ready
    // Handed to ForceNextDraw before the watch button is tapped. The fallback cases use 1 while a
    // primary reward video is loaded too, so there the draw is what leads to the fallback.
    int m_nDraw;
    // Empty when no video starts: the request then ends by itself and there is no showing to
    // finish.
    std::optional<Outcome> m_oFinish;
    // What the controller must have delivered, as the one and only outcome of the case.
    VIDEO_TYPE m_eHeard;
    int32_t m_nHints, m_nShuffles;
    const char* m_sToast;  // nullptr: none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FlowCase. Failures then print the case name instead of the struct's raw bytes.
void PrintTo(const FlowCase& c, std::ostream* p_pOut) { *p_pOut << c.m_sName; }

class MenuShopFlowTest : public MenuShopTest, public ::testing::WithParamInterface<FlowCase> {};

// Runs the whole path from button to stock for one FlowCase. The same totals are checked in the
// player's role, the store and the header labels, so a reward that reached only one of them fails.
TEST_P(MenuShopFlowTest, TheOutcomeIsActedOnInTheNextFrame) {
    const FlowCase& c = GetParam();
    m_oAds.SetRewardLoaded(c.m_bRewardLoaded);
    m_oAds.SetFallbackSupported(!c.m_vReady.empty());
    for (const std::string& s : c.m_vReady)
        m_oAds.SetPlacementReady(s, true);
    StartMenuReady();
    ASSERT_TRUE(OpenShop(c.m_sButton));
    // Has to precede the tap, since the request is made within Watch.
    AdsController::Instance()->ForceNextDraw(c.m_nDraw);
    ASSERT_TRUE(Watch());
    if (c.m_oFinish) {
        ASSERT_TRUE(m_oAds.Finish(*c.m_oFinish));
    }
    Step();  // the outcome reaches the listener between frames, the frame acts on it
    // Comparing whole vectors also catches an outcome delivered twice, which would grant the
    // bundle twice.
    ASSERT_EQ(AdsController::Instance()->Delivered(), std::vector<VIDEO_TYPE>{c.m_eHeard});
    EXPECT_FALSE(ShopOpen());
    EXPECT_FALSE(Menu().Shop().OutcomeWaiting());
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), c.m_nHints);
    EXPECT_EQ(PlayerRole::Instance()->GetShuffle(), c.m_nShuffles);
    // The second argument is the value for a key that isn't stored, so cases without a reward pass
    // whether or not the stock was ever written.
    EXPECT_EQ(m_oStore.GetInt(Config::HINT, 10), c.m_nHints);
    EXPECT_EQ(m_oStore.GetInt(Config::SHUFFLE, 5), c.m_nShuffles);
    EXPECT_EQ(HintLabel(), std::to_string(c.m_nHints));
    EXPECT_EQ(ShuffleLabel(), std::to_string(c.m_nShuffles));
    ASSERT_TRUE(ToastShown());
    EXPECT_EQ(ToastText(), c.m_sToast);
    // The shared wait started with the outcome; the menu's frames count it down.
    EXPECT_NEAR(AdvertWait::Seconds(), 10.0f - DT, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, MenuShopFlowTest,
    ::testing::Values(
        FlowCase{"HintOfferWatched",
                 "Hint",
                 true,
                 {},
                 0,
                 Outcome::Rewarded,
                 VIDEO_TYPE::PRIMARY_REWARD_VIDEO,
                 14,
                 6,
                 HINT_REWARD},
        FlowCase{"ShuffleOfferWatched",
                 "Shuffle",
                 true,
                 {},
                 0,
                 Outcome::Rewarded,
                 VIDEO_TYPE::PRIMARY_REWARD_VIDEO,
                 11,
                 8,
                 SHUFFLE_REWARD},
        FlowCase{"FallbackRewardFinished",
                 "Hint",
                 true,
                 {"rewardedVideo"},
                 1,
                 Outcome::Finished,
                 VIDEO_TYPE::FALLBACK_REWARD,
                 14,
                 6,
                 HINT_REWARD},
        FlowCase{"LeftEarly",
                 "Hint",
                 true,
                 {},
                 0,
                 Outcome::Closed,
                 VIDEO_TYPE::WATCH_VIDEO_NOT_COMPLETE,
                 10,
                 5,
                 NOT_COMPLETED},
        FlowCase{"FallbackSkipped",
                 "Shuffle",
                 true,
                 {"rewardedVideo"},
                 1,
                 Outcome::Skipped,
                 VIDEO_TYPE::WATCH_VIDEO_NOT_COMPLETE,
                 10,
                 5,
                 NOT_COMPLETED},
        FlowCase{"NothingToShow", "Hint", false, {}, 0, std::nullopt, VIDEO_TYPE::ERROR, 10, 5, NO_ADS}),
    [](const ::testing::TestParamInfo<FlowCase>& p) { return std::string(p.param.m_sName); });

// Every outcome the listener may hear, as the advert controller hands it over.
struct ListenerCase {
    const char* m_sName;
    VIDEO_TYPE m_eType;
    // False for the outcomes that mean nothing to the shop: it stays open, with no toast and no
    // change of stock.
    bool m_bClosesShop;
    int32_t m_nHints, m_nShuffles;
    const char* m_sToast;
};

void PrintTo(const ListenerCase& c, std::ostream* p_pOut) { *p_pOut << c.m_sName; }

class MenuShopListenerTest : public MenuShopTest, public ::testing::WithParamInterface<ListenerCase> {};

// Calls the registered listener directly, which allows values no scripted video is made to end
// with, such as 9. Two failed requests come first, to show that the listener still works after
// earlier outcomes and that those left the stock at 10 and 5.
TEST_P(MenuShopListenerTest, EachOutcomeGrantsOrTellsOrLeavesTheShopAsItWas) {
    const ListenerCase& c = GetParam();
    StartMenuReady();
    ASSERT_TRUE(OpenShop("Hint"));
    ASSERT_TRUE(Watch());  // nothing is available: the request ends as an error at once
    Step();
    Wait(10.1f);  // the wait after that error is over
    ASSERT_FALSE(ShopOpen());
    ASSERT_TRUE(OpenShop("Hint"));
    ASSERT_TRUE(Watch());  // this request's listener is the menu's, registered by the button
    Step();
    Wait(10.1f);
    ASSERT_TRUE(OpenShop("Hint"));
    Wait(3.1f);  // the earlier toasts are gone
    // Held in a local copy and checked before use, as calling an empty delegate would end the test
    // badly.
    const BaseEventDelegate fnListener = AdsController::Instance()->OnVideoFinished;
    ASSERT_TRUE(fnListener);
    fnListener(c.m_eType);
    // Read before any frame has run, so the full 10 seconds are expected with no DT taken off.
    EXPECT_FLOAT_EQ(AdvertWait::Seconds(), 10.0f);  // whatever the outcome
    Step();
    EXPECT_EQ(ShopOpen(), !c.m_bClosesShop);
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), c.m_nHints);
    EXPECT_EQ(PlayerRole::Instance()->GetShuffle(), c.m_nShuffles);
    if (c.m_sToast != nullptr) {
        ASSERT_TRUE(ToastShown());
        EXPECT_EQ(ToastText(), c.m_sToast);
    } else {
        EXPECT_FALSE(ToastShown());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, MenuShopListenerTest,
    ::testing::Values(
        ListenerCase{"WatchVideoNotComplete", VIDEO_TYPE::WATCH_VIDEO_NOT_COMPLETE, true, 10, 5,
                     NOT_COMPLETED},
        ListenerCase{"Error", VIDEO_TYPE::ERROR, true, 10, 5, NO_ADS},
        // The rewarded video fell back to an interstitial: nothing is granted, and the player
        // is told so.
        ListenerCase{"PrimaryInterstitial", VIDEO_TYPE::PRIMARY_INTERSTITIAL, true, 10, 5, "No rewarded video was ready: that advert gives no reward. Please try again!"},
        ListenerCase{"PrimaryRewardVideo", VIDEO_TYPE::PRIMARY_REWARD_VIDEO, true, 14, 6, HINT_REWARD},
        ListenerCase{"FallbackVideo", VIDEO_TYPE::FALLBACK_VIDEO, false, 10, 5, nullptr},
        ListenerCase{"FallbackReward", VIDEO_TYPE::FALLBACK_REWARD, true, 14, 6, HINT_REWARD},
        ListenerCase{"UnknownValue", static_cast<VIDEO_TYPE>(9), false, 10, 5, nullptr}),
    [](const ::testing::TestParamInfo<ListenerCase>& p) { return std::string(p.param.m_sName); });

// Follows one wait from start to end. Leaving the video early starts 10 seconds; after one frame
// and 5.5 seconds a little under 4.5 remain, and a further 4.6 seconds bring it to its end.
TEST_F(MenuShopTest, DuringTheWaitTheWatchButtonOnlyClicksAndTheCountdownShowsTheSeconds) {
    m_oAds.SetRewardLoaded(true);
    StartMenuReady();
    ASSERT_TRUE(OpenShop("Hint"));
    Step();
    EXPECT_FALSE(Countdown()->ActiveSelf());  // no wait: no countdown
    AdsController::Instance()->ForceNextDraw(0);
    ASSERT_TRUE(Watch());
    ASSERT_TRUE(m_oAds.Finish(Outcome::Closed));
    Step();
    ASSERT_EQ(ToastText(), NOT_COMPLETED);
    // The outcome closed the shop, so it must be opened again before the countdown can be seen.
    ASSERT_TRUE(OpenShop("Hint"));
    Wait(5.5f);
    EXPECT_TRUE(Countdown()->ActiveSelf());
    // With just under 4.5 seconds left the label reads "4"; a value rounded up would read "5".
    EXPECT_EQ(Text(Countdown()), "4");
    // Counts are taken as a baseline because the first video already added a request and clicks.
    const int32_t nRequests = AdsController::Instance()->Requests();
    const size_t nClicks = m_oAudio.CountOf("click");
    ASSERT_TRUE(Watch());
    EXPECT_EQ(AdsController::Instance()->Requests(), nRequests);  // nothing asked for
    EXPECT_EQ(m_oAudio.CountOf("click"), nClicks + 1);
    EXPECT_FALSE(m_oAds.CurrentShowing());
    Wait(4.6f);
    EXPECT_FALSE(Countdown()->ActiveSelf());
    EXPECT_EQ(Text(Countdown()), "");
    AdsController::Instance()->ForceNextDraw(0);
    ASSERT_TRUE(Watch());  // the wait is over: a new request
    EXPECT_EQ(AdsController::Instance()->Requests(), nRequests + 1);
}

TEST_F(MenuShopTest, TheWaitCarriesIntoTheGameAndBack) {
    m_oAds.SetRewardLoaded(true);
    m_oStore.SetInt(Config::SHOW_GUIDE_ENDLESS, 1);
    StartMenuReady();
    ASSERT_TRUE(OpenShop("Hint"));
    AdsController::Instance()->ForceNextDraw(0);
    ASSERT_TRUE(Watch());
    ASSERT_TRUE(m_oAds.Finish(Outcome::Rewarded));
    Step();
    ASSERT_EQ(HintLabel(), "14");
    ASSERT_TRUE(Tap({MENU_ROOT_CLASSIC}));
    ASSERT_TRUE(StepUntilScene(SceneName::GAME_SCENE));
    const float fWait = AdvertWait::Seconds();
    // The scene change takes a number of frames this test doesn't fix, hence a range: above 7 the
    // wait was not cleared by the change, below 9.9 it kept running during it.
    EXPECT_GT(fWait, 7.0f);
    EXPECT_LT(fWait, 9.9f);
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), 14);  // stored: the game sees it too
}

// The video outlives the menu that asked for it. Its outcome must be handled without a menu
// controller: the wait restarts, but the bundle is not added.
TEST_F(MenuShopTest, AnOutcomeAfterTheMenuIsGoneOnlyRestartsTheWait) {
    m_oAds.SetRewardLoaded(true);
    StartMenuReady();
    ASSERT_TRUE(OpenShop("Hint"));
    AdsController::Instance()->ForceNextDraw(0);
    ASSERT_TRUE(Watch());
    ASSERT_TRUE(Tap({MENU_ROOT_SHOP, PANEL_BOARD, SHOP_BOARD_CLOSE}));
    ASSERT_TRUE(Tap({MENU_ROOT_TIMER}));
    ASSERT_TRUE(StepUntilScene(SceneName::GAME_SCENE));
    // Makes sure the menu's controller is really gone before the video ends; otherwise the test
    // would only repeat the ordinary reward.
    ASSERT_EQ(MenuSceneController::Instance(), nullptr);
    ASSERT_TRUE(m_oAds.Finish(Outcome::Rewarded));  // the video ends in the game scene
    Step();
    // Counted from the end of the video, not from the request, so just one frame has been taken
    // off.
    EXPECT_NEAR(AdvertWait::Seconds(), 10.0f - DT, 1e-4f);
    // Still 10, where the same outcome with the menu present gives 14.
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), 10);
}

}  // namespace

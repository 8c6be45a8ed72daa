// The end of a game with its advert or rate prompt, and the game's reward shop, over the
// scripted advertising services.
#include "GameFixture.h"
#include "ads/AdsController.h"
#include "ads/AdvertWait.h"
#include "ads/BuildSettings.h"
#include "platform/ads/ScriptedAds.h"
#include "platform/core/Links.h"
#include "platform/ui/Widgets.h"
#include "play/GameSceneTestAccess.h"
#include "progress/PlayerRole.h"

// The advert tests share one path: say what the scripted services have ready, fix the next draw,
// press a button of the game, finish the showing with an Outcome, and run a frame. The outcome
// reaches the game only in that frame, so checks made before the Step still see the old state.
class RewardsTest : public GameFixture {
protected:
    using S = GameSceneController;
    using Outcome = tt::ScriptedAds::Outcome;

    // The services are put in place before Init, so that the controller starts over the scripted
    // ones.
    void SetUp() override {
        GameFixture::SetUp();
        tt::AdServices::Set(&m_oAds.Primary(), &m_oAds.Fallback());
        AdsController::Instance()->Init();
    }
    // The services, the URL opener and the advert wait are global and would last into the next
    // test. The services point into m_oAds, which dies with this fixture, and one test sets an
    // opener that refers to a local vector.
    void TearDown() override {
        GameFixture::TearDown();
        tt::AdServices::Set(nullptr, nullptr);
        tt::SetUrlOpener(nullptr);
        AdvertWait::Reset();
    }
    AdsController& Ads() { return *AdsController::Instance(); }
    // A missing node or label gives "?", so a comparison fails with a readable text instead of
    // following a null pointer.
    std::string LabelText(const std::string& p_sName) {
        tt::Node* p = m_pEngine->FindNode(p_sName);
        return p != nullptr && p->GetComponent<tt::Label>() ? p->GetComponent<tt::Label>()->Text() : "?";
    }
    // Walks down from the toast itself, since "Text" alone would be a poor name to search the
    // whole scene for. Both children must exist: unlike in LabelText, nothing is checked on the
    // way.
    std::string ToastText() {
        tt::Node* p = Game().g_goToast->FindChild("Background")->FindChild("Text");
        return p->GetComponent<tt::Label>()->Text();
    }
    // Asks for ActiveInHierarchy, so a node under a hidden parent counts as not shown, and so does
    // a name that is not in the scene.
    bool Shown(const std::string& p_sName) {
        tt::Node* p = m_pEngine->FindNode(p_sName);
        return p != nullptr && p->ActiveInHierarchy();
    }
    void ClearTheBoard() {
        SetBoard({{2, 2, 1}, {3, 2, 1}});
        ASSERT_TRUE(Tap(2, 2));
        ASSERT_TRUE(Tap(3, 2));
        Wait(0.22f);
        ASSERT_EQ(Game().State(), S::END_GAME);
    }
    // Tiles are left on the board when the clock is at zero, so the same step serves as a loss in
    // Classic and Timer and as the normal end in Endless.
    void TimeOut() {
        SetBoard({{2, 2, 1}, {5, 5, 1}, {7, 3, 2}, {9, 6, 2}});
        GameSceneTestAccess::Clock(Game()).m_fTimeLeft = 0.0f;
        Step();
        ASSERT_EQ(Game().State(), S::END_GAME);
    }
    // The shop opened from an empty hint stock.
    void OpenHintShop() {
        // The stocks are written first and the singletons reset after, because PlayerRole reads
        // them when it is made again. The reset takes AdsController with it, so Init has to be
        // called once more. With no hints left, the hint button opens the shop and pauses the
        // game. This starts a new game at level 30, whatever was running before.
        m_oStore.SetInt(Config::HINT, 0);
        m_oStore.SetInt(Config::SHUFFLE, 5);
        ResetAllSingletons();
        AdsController::Instance()->Init();
        StartGame(Constants::CLASSIC_MODE, 30);
        // Two pairs that can be joined, so that a hint won in the shop has something to highlight.
        SetBoard({{2, 2, 1}, {3, 2, 1}, {6, 6, 4}, {7, 6, 4}});
        ASSERT_TRUE(Press("ButtonHint"));
        ASSERT_TRUE(Shown("ShopPanel"));
        ASSERT_EQ(Game().State(), S::PAUSE);
    }
    // The services hold plain pointers to this object, so it is a member and lives through the
    // whole test, even after the engine is destroyed.
    tt::ScriptedAds m_oAds;
};

// For Classic the stored level after the game decides, and adverts begin at 7. Winning 6 stores 7
// and shows one, losing 7 stays at 7 and shows one, and winning 240 wraps to 1 and shows none.
// Timer and Endless show theirs even at level 1.
TEST_F(RewardsTest, EachEndShowsItsAdvertAfterTheSequenceExceptEarlyClassicLevels) {
    struct Case {
        const char* m_sWhat;
        int32_t m_nMode;
        int32_t m_nLevel;
        bool m_bWin;
        bool m_bAdvert;
    } arCases[] = {
        {"Classic level 3 lost", Constants::CLASSIC_MODE, 3, false, false},
        {"Classic level 5 won (6 next)", Constants::CLASSIC_MODE, 5, true, false},
        {"Classic level 6 won (7 next)", Constants::CLASSIC_MODE, 6, true, true},
        {"Classic level 7 lost", Constants::CLASSIC_MODE, 7, false, true},
        {"Classic level 240 won (1 next)", Constants::CLASSIC_MODE, 240, true, false},
        {"Timer lost", Constants::TIME_MODE, 1, false, true},
        {"Endless over", Constants::ENDLESS_MODE, 1, false, true},
    };
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_sWhat);
        StartGame(c.m_nMode, c.m_nLevel);
        // The count runs on through the cases, so each compares with its own start.
        const int32_t nBefore = Ads().ShowAdsRequests();
        if (c.m_bWin) {
            ClearTheBoard();
        } else {
            TimeOut();
        }
        // 2 s pause, 0.3 s fade, 1 s count-up, 1 s pause: then the menu button and advert.
        Wait(4.2f);
        // The sequence takes 2 + 0.3 + 1 + 1 = 4.3 s. At 4.2 s nothing may show yet, and 0.3 s
        // later, at 4.5 s, both the button and the advert request must be there.
        EXPECT_FALSE(Shown("ButtonGoToMenu"));
        EXPECT_EQ(Ads().ShowAdsRequests(), nBefore);
        Wait(0.3f);
        EXPECT_TRUE(Shown("ButtonGoToMenu"));
        EXPECT_EQ(Ads().ShowAdsRequests(), nBefore + (c.m_bAdvert ? 1 : 0));
        Wait(2.0f);
        EXPECT_EQ(Ads().ShowAdsRequests(), nBefore + (c.m_bAdvert ? 1 : 0)) << "only once";
        EXPECT_FALSE(Shown("RateBoard"));
    }
}

TEST_F(RewardsTest, APostGameAdvertNeverSpeaksForTheShopUsedEarlier) {
    // The shop was used once in this game (its listener stays registered); then the level is
    // won and the advert after it fails or is closed: no shop message over the results and
    // no advert wait, so the menu's watch button is free at once.
    for (const bool bFails : {true, false}) {
        SCOPED_TRACE(bFails ? "the advert fails" : "the advert is closed");
        AdvertWait::Reset();
        StartGame(Constants::CLASSIC_MODE, 9);
        // With no fallback and no interstitial the shop finds nothing to show, which is the
        // quickest way to have its listener used once.
        m_oAds.SetFallbackSupported(false);
        m_oAds.SetInterstitialLoaded(false);
        OpenHintShop();
        ASSERT_TRUE(Press("ButtonWatch"));  // nothing to show: the shop says so
        Step();
        // An outcome in the shop restarts the advert wait at 10 s, so 10.5 s outlasts it.
        Wait(10.5f);  // its toast and its wait are over
        ASSERT_FALSE(Shown("Toast"));
        ASSERT_LE(AdvertWait::Seconds(), 0.0f);
        m_oAds.SetInterstitialLoaded(!bFails);
        Ads().ForceNextDraw(1);  // the interstitial, or nothing at all
        // The board is cleared in the game that OpenHintShop started. A new StartGame here would
        // put another controller in place, and the old listener would no longer be tested.
        ClearTheBoard();
        Wait(4.6f);  // to the menu button and the advert
        ASSERT_TRUE(Shown("ButtonGoToMenu"));
        if (!bFails) {
            ASSERT_TRUE(m_oAds.CurrentShowing().has_value());
            ASSERT_TRUE(m_oAds.Finish(Outcome::Closed));
        }
        // The outcome is delivered in a frame, so a wrong toast could not be seen before this one.
        Step();
        EXPECT_FALSE(Shown("Toast")) << "a shop message on the results: " << ToastText();
        EXPECT_LE(AdvertWait::Seconds(), 0.0f) << "the advert wait restarted";
        // Shows that an outcome really was delivered, so the quiet above is not just the result of
        // nothing having happened.
        EXPECT_EQ(Ads().Delivered().back(), bFails ? VIDEO_TYPE::ERROR : VIDEO_TYPE::PRIMARY_INTERSTITIAL);
    }
}

// The board needs a win, more than twenty starts and a prompt not shown before. The stored 20
// becomes 21 when PlayerRole is made again after the reset.
TEST_F(RewardsTest, TheRatePromptTakesTheAdvertsPlaceOnceAfterTwentyStarts) {
    m_oStore.SetInt(Config::COUNT_LAUNCH, 20);  // this start is the 21st
    ResetAllSingletons();
    AdsController::Instance()->Init();
    std::vector<std::string> vOpened;
    // Collects the addresses instead of opening them, and returns true as a working opener would.
    tt::SetUrlOpener([&vOpened](const std::string& p_sUrl) {
        vOpened.push_back(p_sUrl);
        return true;
    });
    // A loss shows the advert even so.
    StartGame(Constants::CLASSIC_MODE, 30);
    TimeOut();
    Wait(4.5f);
    EXPECT_EQ(Ads().ShowAdsRequests(), 1);
    EXPECT_FALSE(Shown("RateBoard"));
    // The first win: the rate board, stored at once, no advert.
    StartGame(Constants::CLASSIC_MODE, 30);
    ClearTheBoard();
    Wait(4.5f);
    EXPECT_TRUE(Shown("RateBoard"));
    EXPECT_EQ(Ads().ShowAdsRequests(), 1);
    // Stored when the board appears and before any button is pressed, so a player who leaves
    // without answering is not asked again.
    EXPECT_EQ(m_oStore.GetInt(Config::SHOW_RATE), 1);
    EXPECT_EQ(LabelText("Message"), "Would you like to rate " + BuildSettings::APP_DISPLAY_NAME + "?");
    ASSERT_TRUE(Press("ButtonRate"));
    ASSERT_EQ(vOpened.size(), 1u);
    EXPECT_EQ(vOpened[0], tt::StorePageUrl(BuildSettings::APP_ID));
    // The comparison above would also hold if StorePageUrl left the identifier out, so it is
    // looked for by itself.
    EXPECT_NE(vOpened[0].find(BuildSettings::APP_ID), std::string::npos);
    EXPECT_TRUE(Shown("RateBoard")) << "the board stays open after rating";
    ASSERT_TRUE(Press("ButtonCloseRate"));
    EXPECT_FALSE(Shown("RateBoard"));
    // The next win, and a later start, show the advert.
    StartGame(Constants::CLASSIC_MODE, 30);
    ClearTheBoard();
    Wait(4.5f);
    EXPECT_FALSE(Shown("RateBoard"));
    EXPECT_EQ(Ads().ShowAdsRequests(), 2);
    // Stands for a later start of the app: the new PlayerRole knows of the earlier prompt only
    // through the store.
    ResetAllSingletons();
    AdsController::Instance()->Init();
    StartGame(Constants::CLASSIC_MODE, 30);
    ClearTheBoard();
    Wait(4.5f);
    EXPECT_FALSE(Shown("RateBoard"));
}

TEST_F(RewardsTest, TheStorePageAddressEncodesTheIdentifier) {
    const std::string sUrl = tt::StorePageUrl("a.b c&d");
    // The encoded text is 11 characters long: the dot stays, the space becomes %20 and the
    // ampersand %26. A bare ampersand would end the value and begin another parameter of the
    // address.
    EXPECT_EQ(sUrl.substr(sUrl.size() - 11), "a.b%20c%26d");
    // No opener (headless): nothing opens, and the call says so.
    EXPECT_FALSE(tt::OpenUrl("https://example.invalid/"));
}

// Each case starts with 0 hints and 5 shuffles. A reward brings 4 hints and 1 shuffle, and one
// hint is used straight away, which leaves 3 and 6; any other outcome leaves 0 and 5 and explains
// itself in a toast. The shop closes in every case.
TEST_F(RewardsTest, TheShopTurnsEachOutcomeIntoItsBundleOrMessageOnTheNextFrame) {
    struct Case {
        const char* m_sWhat;
        bool m_bRewardLoaded;
        bool m_bFallback;   // the fallback service is supported
        bool m_bPlacement;  // and its "rewardedVideo" is ready
        bool m_bInterstitialLoaded;
        int32_t m_nDraw;
        std::optional<Outcome> m_oFinish;  // none: nothing showed
        int32_t m_nHints;                  // after the outcome
        int32_t m_nShuffles;
        const char* m_sToast;  // null: no toast
        bool m_bShopOpen;
    } arCases[] = {
        {"primary video watched", true, false, false, false, 0, Outcome::Rewarded, 3, 6, nullptr, false},
        {"primary video left early", true, false, false, false, 0, Outcome::Closed, 0, 5,
         "You have not completed the ads!", false},
        {"fallback video finished", false, true, true, false, 1, Outcome::Finished, 3, 6, nullptr, false},
        {"fallback video skipped", false, true, true, false, 1, Outcome::Skipped, 0, 5,
         "You have not completed the ads!", false},
        {"fallback video failed", false, true, true, false, 1, Outcome::Failed, 0, 5,
         "You have not completed the ads!", false},
        {"nothing to show", false, false, false, false, 0, std::nullopt, 0, 5,
         "Sorry, currently unable to load ads, please try again!", false},
        {"an interstitial instead", false, true, false, true, 0, std::nullopt, 0, 5,
         "No rewarded video was ready: that advert gives no reward. Please try again!", false},
    };
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_sWhat);
        AdvertWait::Reset();
        // m_oAds is shared by all the cases, so each one sets all four conditions again, including
        // those that are false.
        m_oAds.SetRewardLoaded(c.m_bRewardLoaded);
        m_oAds.SetFallbackSupported(c.m_bFallback);
        m_oAds.SetPlacementReady(AdsController::PLACEMENT_REWARDED_VIDEO, c.m_bPlacement);
        m_oAds.SetInterstitialLoaded(c.m_bInterstitialLoaded);
        OpenHintShop();
        // Must come after OpenHintShop, which resets the singletons and so starts with a new
        // AdsController. A draw fixed earlier would be lost with the old one.
        Ads().ForceNextDraw(c.m_nDraw);
        ASSERT_TRUE(Press("ButtonWatch"));
        // The interstitial case has no m_oFinish, yet an advert does show; it is closed in the
        // second branch. Only the case with nothing to show passes both by, and its message comes
        // from the press alone.
        if (c.m_oFinish) {
            ASSERT_TRUE(m_oAds.CurrentShowing().has_value());
            EXPECT_TRUE(Shown("ShopPanel")) << "the shop stays open while the video plays";
            ASSERT_TRUE(m_oAds.Finish(*c.m_oFinish));
        } else if (c.m_bInterstitialLoaded) {
            ASSERT_TRUE(m_oAds.CurrentShowing().has_value());
            ASSERT_TRUE(m_oAds.Finish(Outcome::Closed));
        }
        Step();
        // The wait is set to 10 s and the same Step has already taken one frame of 1/60 s off it,
        // so that frame is added back before comparing.
        EXPECT_FLOAT_EQ(AdvertWait::Seconds() + 1.0f / 60.0f, 10.0f) << "the wait restarts";
        EXPECT_EQ(PlayerRole::Instance()->GetHint(), c.m_nHints);
        EXPECT_EQ(PlayerRole::Instance()->GetShuffle(), c.m_nShuffles);
        // The default of -1 tells a stock that was never written from a stored 0.
        EXPECT_EQ(m_oStore.GetInt(Config::HINT, -1), c.m_nHints);
        EXPECT_EQ(LabelText("NumberHint"), std::to_string(c.m_nHints));
        EXPECT_EQ(Shown("ShopPanel"), c.m_bShopOpen);
        EXPECT_EQ(Game().State(), c.m_bShopOpen ? S::PAUSE : S::PLAYING);
        if (c.m_sToast != nullptr) {
            EXPECT_TRUE(Shown("Toast"));
            EXPECT_EQ(ToastText(), c.m_sToast);
        } else {
            EXPECT_FALSE(Shown("Toast"));
        }
        if (c.m_nHints == 3) {
            // The hint of the reward is spent at once on a highlighted pair.
            ASSERT_NE(Game().FirstHintTile(), nullptr);
            EXPECT_TRUE(
                Game().FirstHintTile()->GetNode()->GetComponent<tt::Animator>()->GetBool("bHighLight"));
        }
    }
}

// The button can still be pressed during the wait but asks for no advert. The wait runs on
// although the open shop has paused the game.
TEST_F(RewardsTest, WithinTheAdvertWaitTheWatchButtonOnlyClicksAndTheLabelCountsDown) {
    m_oAds.SetRewardLoaded(true);
    OpenHintShop();
    AdvertWait::Reset(4.5f);
    Step();
    EXPECT_TRUE(Shown("WaitLabel"));
    // After one frame about 4.48 s are left and the label says "4", so it is not rounded up as the
    // seconds beside the time bar are.
    EXPECT_EQ(LabelText("WaitLabel"), "4");
    const int32_t nRequests = Ads().Requests();
    ASSERT_TRUE(Press("ButtonWatch"));
    EXPECT_EQ(Ads().Requests(), nRequests);
    EXPECT_FALSE(m_oAds.CurrentShowing().has_value());
    // Longer than the 4.48 s left, so the wait is over: the label is empty and the same button
    // asks for an advert again.
    Wait(4.6f);
    EXPECT_FALSE(Shown("WaitLabel"));
    EXPECT_EQ(LabelText("WaitLabel"), "");
    Ads().ForceNextDraw(0);
    ASSERT_TRUE(Press("ButtonWatch"));
    EXPECT_EQ(Ads().Requests(), nRequests + 1);
}

TEST_F(RewardsTest, AShuffleRewardAddsItsBundleAndDoesNotShuffle) {
    m_oStore.SetInt(Config::SHUFFLE, 0);
    ResetAllSingletons();
    AdsController::Instance()->Init();
    m_oAds.SetRewardLoaded(true);
    StartGame(Constants::CLASSIC_MODE, 30);
    SetBoard({{2, 2, 1}, {3, 2, 1}, {6, 6, 4}, {7, 6, 4}});
    // A copy of the map, to show below that the reward moved no tile.
    const tt::Grid arBefore = Game().BoardState().m_arMap;
    ASSERT_TRUE(Press("ButtonShuffle"));
    Ads().ForceNextDraw(0);
    ASSERT_TRUE(Press("ButtonWatch"));
    ASSERT_TRUE(m_oAds.Finish(Outcome::Rewarded));
    // One frame delivers the outcome; the other two give a shuffle time to begin, if one were
    // started. All 3 shuffles are still in stock, whereas a hint reward spends one at once.
    Step(3);
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), 11);
    EXPECT_EQ(PlayerRole::Instance()->GetShuffle(), 3);
    EXPECT_EQ(LabelText("NumberShuffle"), "3");
    EXPECT_EQ(Game().BoardState().m_arMap, arBefore);
    EXPECT_EQ(Game().State(), S::PLAYING);
}

TEST_F(RewardsTest, AnOutcomeAfterTheGameSceneIsGoneOnlyRestartsTheWait) {
    m_oAds.SetRewardLoaded(true);
    OpenHintShop();
    Ads().ForceNextDraw(0);
    ASSERT_TRUE(Press("ButtonWatch"));
    // The shop's listener belonged to this scene. The outcome that follows must not reach into the
    // destroyed controller.
    m_pEngine.reset();  // the scene and its controller are gone
    // Set back to zero, so the 10 s below can only come from the outcome. No frame is run after
    // it, and the value is exactly 10.
    AdvertWait::Reset();
    ASSERT_TRUE(m_oAds.Finish(Outcome::Rewarded));
    EXPECT_FLOAT_EQ(AdvertWait::Seconds(), 10.0f);
    // PlayerRole does not belong to the engine and can still be asked. It holds the 0 that
    // OpenHintShop stored.
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), 0) << "nothing granted without the scene";
}

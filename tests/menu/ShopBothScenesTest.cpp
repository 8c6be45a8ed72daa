// The reward shop is one flow that the menu and the game both drive: each advert outcome
// is played through the shop of each scene, and what differs between them is only what is
// each scene's own (the game holds its clock under the shop and spends a watched hint at
// once; the menu congratulates).
#include <optional>

#include "ads/CountdownTimeWaitAds.h"
#include "ads/ShopFlow.h"
#include "menu/MenuFixture.h"

namespace {

using Outcome = tt::ScriptedAds::Outcome;

enum class Where { MENU, GAME };

// How the advertising services stand when the watch button is pressed, and how the
// showing ends.
struct AdSetup {
    bool m_bRewardLoaded = false;
    bool m_bFallback = false;       // the fallback service is supported
    bool m_bFallbackReady = false;  // and its "rewardedVideo" placement is ready
    bool m_bInterstitialLoaded = false;
    int32_t m_nDraw = 0;
    std::optional<Outcome> m_oFinish;  // none: nothing to finish
};

struct ShopCase {
    const char* m_sName;
    AdSetup m_oAds;
    float m_fWaitBefore;  // an advert wait already running when the button is pressed
    bool m_bRequested;    // a rewarded video is asked for
    int32_t m_nHintsMenu, m_nHintsGame, m_nShuffles;
    const char* m_sMenuToast;  // null: no toast
    const char* m_sGameToast;
    bool m_bShopStaysOpen;
};

const char* const CONGRATULATIONS =
    "Congratulations you received [c][ffcc00][b]+4[/b][-][/c] hint and [c][ffcc00][b]+1[/b][-][/c] shuffle!";
const char* const NOT_COMPLETED = "You have not completed the ads!";
const char* const NO_ADS = "Sorry, currently unable to load ads, please try again!";
const char* const NO_REWARD = "No rewarded video was ready: that advert gives no reward. Please try again!";

// The hint stock is empty and there are 5 shuffles when the hint offer is opened.
const ShopCase CASES[] = {
    // Watched: the menu adds the bundle and says so; the game adds it and spends a hint on
    // a highlighted pair at once, without a word.
    {"completed", {true, false, false, false, 0, Outcome::Rewarded}, 0.0f, true, 4, 3, 6, CONGRATULATIONS, nullptr,
     false},
    {"completed on the fallback", {false, true, true, false, 1, Outcome::Finished}, 0.0f, true, 4, 3, 6,
     CONGRATULATIONS, nullptr, false},
    {"skipped", {false, true, true, false, 1, Outcome::Skipped}, 0.0f, true, 0, 0, 5, NOT_COMPLETED, NOT_COMPLETED,
     false},
    {"left early", {true, false, false, false, 0, Outcome::Closed}, 0.0f, true, 0, 0, 5, NOT_COMPLETED, NOT_COMPLETED,
     false},
    {"failed", {false, true, true, false, 1, Outcome::Failed}, 0.0f, true, 0, 0, 5, NOT_COMPLETED, NOT_COMPLETED,
     false},
    {"nothing to show", {false, false, false, false, 0, std::nullopt}, 0.0f, true, 0, 0, 5, NO_ADS, NO_ADS, false},
    {"an interstitial instead", {false, true, false, true, 0, Outcome::Closed}, 0.0f, true, 0, 0, 5, NO_REWARD,
     NO_REWARD, false},
    // Within the wait the button asks for nothing: the shop stays open, no word.
    {"during the wait", {true, false, false, false, 0, Outcome::Rewarded}, 4.5f, false, 0, 0, 5, nullptr, nullptr,
     true},
};

class ShopBothScenesTest : public MenuFixture {
protected:
    // Opens the hint offer of the menu's shop (its header button), or of the game's (the
    // hint button with no hint left, in a Classic game started from the menu).
    void OpenHintShop(Where p_eWhere) {
        m_oStore.SetInt(Config::HINT, 0);
        m_oStore.SetInt(Config::SHUFFLE, 5);
        m_oStore.SetInt(Config::SHOW_GUIDE_ENDLESS, 1);
        m_oStore.SetInt(Config::COUNT_LAUNCH, 0);  // each case the first start (no name asked for)
        StartMenuReady();
        if (p_eWhere == Where::MENU) {
            ASSERT_TRUE(Press("Hint"));
        } else {
            ASSERT_TRUE(Tap({MENU_ROOT_CLASSIC}));
            ASSERT_TRUE(StepUntilScene(SceneName::GAME_SCENE));
            for (int i = 0; i < 120 && Game().State() != GameSceneController::PLAYING; ++i)
                Step();
            ASSERT_EQ(Game().State(), GameSceneController::PLAYING);
            ASSERT_TRUE(Press("ButtonHint"));
            EXPECT_EQ(Game().State(), GameSceneController::PAUSE) << "the game holds under its shop";
        }
        ASSERT_TRUE(ShopShown());
    }
    static GameSceneController& Game() { return *GameSceneController::Instance(); }
    bool ShopShown() {
        tt::Node* p = m_pEngine->FindNode("ShopPanel");
        return p != nullptr && p->ActiveInHierarchy();
    }
    const ShopFlow& Shop(Where p_eWhere) { return p_eWhere == Where::MENU ? Menu().Shop() : Game().Shop(); }
    // The toast on display, or null.
    std::optional<std::string> Toast(Where p_eWhere) {
        tt::Node* pToast = p_eWhere == Where::MENU ? Ui({MENU_ROOT_TOAST}) : Game().g_goToast.Get();
        if (pToast == nullptr || !pToast->ActiveInHierarchy()) return std::nullopt;
        return Text(pToast->Child(0)->Child(0));
    }
    std::string WatchCaption() { return Text(m_pEngine->FindNode("ButtonWatch")->FindChild("Caption")); }
};

TEST_F(ShopBothScenesTest, EachOutcomeIsTheSameFlowInTheMenuAndInTheGame) {
    for (const ShopCase& c : CASES) {
        for (const Where eWhere : {Where::MENU, Where::GAME}) {
            SCOPED_TRACE(std::string(c.m_sName) + (eWhere == Where::MENU ? " in the menu" : " in the game"));
            m_oAds.SetRewardLoaded(c.m_oAds.m_bRewardLoaded);
            m_oAds.SetFallbackSupported(c.m_oAds.m_bFallback);
            m_oAds.SetPlacementReady(AdsController::PLACEMENT_REWARDED_VIDEO, c.m_oAds.m_bFallbackReady);
            m_oAds.SetInterstitialLoaded(c.m_oAds.m_bInterstitialLoaded);
            OpenHintShop(eWhere);
            if (HasFatalFailure()) return;
            EXPECT_EQ(Shop(eWhere).Offer(), Constants::SHOP_HINT);
            AdvertWait::Reset(c.m_fWaitBefore);
            Step();
            EXPECT_EQ(WatchCaption(), c.m_fWaitBefore > 0.0f ? "Next video in"
                                                              : "Watch a video");
            const int32_t nRequests = AdsController::Instance()->ShowAdsRewardRequests();
            AdsController::Instance()->ForceNextDraw(c.m_oAds.m_nDraw);
            ASSERT_TRUE(Press("ButtonWatch"));
            EXPECT_EQ(AdsController::Instance()->ShowAdsRewardRequests(), nRequests + (c.m_bRequested ? 1 : 0));
            if (c.m_bRequested && c.m_oAds.m_oFinish) {
                ASSERT_TRUE(m_oAds.CurrentShowing().has_value());
                EXPECT_TRUE(ShopShown()) << "the shop stays open while the video plays";
                ASSERT_TRUE(m_oAds.Finish(*c.m_oAds.m_oFinish));
            }
            Step();  // the outcome arrives between frames; the frame acts on it

            EXPECT_FALSE(Shop(eWhere).OutcomeWaiting()) << "each outcome is taken once";
            EXPECT_EQ(ShopShown(), c.m_bShopStaysOpen);
            EXPECT_EQ(PlayerRole::Instance()->GetHint(), eWhere == Where::MENU ? c.m_nHintsMenu : c.m_nHintsGame);
            EXPECT_EQ(PlayerRole::Instance()->GetShuffle(), c.m_nShuffles);
            EXPECT_EQ(m_oStore.GetInt(Config::SHUFFLE, -1), c.m_nShuffles);
            const char* sToast = eWhere == Where::MENU ? c.m_sMenuToast : c.m_sGameToast;
            EXPECT_EQ(Toast(eWhere), sToast != nullptr ? std::optional<std::string>(sToast) : std::nullopt);
            if (c.m_bRequested) {
                EXPECT_NEAR(AdvertWait::Seconds(), AdvertWait::MAX_SECONDS - DT, 1e-4f) << "the wait restarts";
            } else {
                EXPECT_NEAR(AdvertWait::Seconds(), c.m_fWaitBefore - 2 * DT, 1e-4f) << "the wait runs on";
            }
            if (eWhere == Where::GAME) {
                EXPECT_EQ(Game().State(), c.m_bShopStaysOpen ? GameSceneController::PAUSE
                                                             : GameSceneController::PLAYING);
            }
        }
    }
}

TEST(ShopFlowResult, EachAdvertOutcomeMeansAResultOrNone) {
    using V = VIDEO_TYPE;
    using R = ShopFlow::Result;
    const std::pair<V, std::optional<R>> arCases[] = {
        {V::WATCH_VIDEO_NOT_COMPLETE, R::NOT_COMPLETED},
        {V::ERROR, R::NO_ADVERT},
        {V::PRIMARY_INTERSTITIAL, R::NO_REWARD_SHOWN},
        {V::PRIMARY_REWARD_VIDEO, R::WATCHED},
        {V::FALLBACK_VIDEO, std::nullopt},
        {V::FALLBACK_REWARD, R::WATCHED},
        {static_cast<V>(9), std::nullopt},
    };
    for (const auto& [eType, oResult] : arCases) {
        EXPECT_EQ(ShopFlow::ResultFor(eType), oResult) << static_cast<int>(eType);
    }
}

}  // namespace

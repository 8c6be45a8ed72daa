// Our own house adverts, headless: loading, the card with its countdown, what closing
// early or watching to the end reports, the paused scene under the card.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "ads/AdsFixture.h"
#include "ads/AdvertWait.h"
#include "ads/BuildSettings.h"
#include "ads/HouseAdCards.h"
#include "platform/ads/HouseAds.h"
#include "platform/ui/Widgets.h"
#include "shell/SceneKit.h"

using namespace tt;
using V = VIDEO_TYPE;

namespace {

// One frame at 60 a second. Wait turns seconds into whole frames of this length, so the tests run
// on simulated time and do not sleep.
constexpr float DT = 1.0f / 60.0f;
// Long enough for any load to have been answered.
constexpr float LOADED_AFTER = HouseAds::LOAD_SECONDS + HouseAds::LOAD_SPREAD + 0.1f;

// Counts its own starts and updates. A count that stands still while frames go by shows that the
// scene is paused.
class Probe final : public Component {
public:
    void Start() override { ++m_nStarts; }
    void Update(float) override { ++m_nUpdates; }
    int m_nStarts = 0;
    int m_nUpdates = 0;
};

// Runs the house adverts inside a real engine with a pressable scene and a kept button. A test
// first calls Use to install a service, and then moves time on with Step or Wait, since loads,
// countdowns and events advance with the engine's frames.
class HouseAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllSingletons();
        AdvertWait::Reset();
        m_pEngine = std::make_unique<Engine>();
        m_pEngine->RegisterScene("Play", [this](Node& r) {
            r.SetSize({1280, 720});
            r.CreateChild("Probe")->AddComponent<Probe>();
            MakeButton(r, "ScenePlay", "button_green", {0, 0}, {300, 120}, [this]() { ++m_nScenePresses; });
        });
        // A second scene for the change under a card; its probe has another name, so FindNode
        // cannot confuse the two.
        m_pEngine->RegisterScene("Other",
                                 [](Node& r) { r.CreateChild("OtherProbe")->AddComponent<Probe>(); });
        m_pEngine->LoadScene("Play");
        // An object kept across scenes, as the settings button is.
        Node* pKept = MakeButton(*m_pEngine->SceneRoot(), "KeptButton", "button_round", {560, -300}, {80, 80},
                                 [this]() { ++m_nKeptPresses; });
        m_pEngine->DontDestroyOnLoad(pKept);
        // Runs the first frame, so the scene has started before a test reads its counters.
        Step();
    }
    // The engine goes first, while the adverts and the log its callbacks write to still exist. The
    // registered services are cleared before m_pHouse is destroyed, so the registry is not left
    // pointing at freed objects.
    void TearDown() override {
        m_pEngine.reset();
        ResetAllSingletons();
        AdServices::Set(nullptr, nullptr);
    }

    // Replaces the current house adverts and registers the new pair. The registry holds plain
    // pointers into m_pHouse, so the two lines belong together.
    void Use(AdFill p_eFill, uint64_t p_nSeed = 3) {
        m_pHouse = MakeHouseAds(p_eFill, p_nSeed);
        AdServices::Set(&m_pHouse->Primary(), &m_pHouse->Fallback());
    }
    void Step(int p_nFrames = 1) {
        for (int i = 0; i < p_nFrames; ++i)
            m_pEngine->Step(DT);
    }
    // Rounds up to whole frames, so at least the requested time passes: 0.51 s is 30.6 frames and
    // becomes 31.
    void Wait(float p_fSeconds) { Step(static_cast<int>(std::ceil(p_fSeconds / DT))); }

    Probe& SceneProbe() { return *m_pEngine->FindNode("Probe")->GetComponent<Probe>(); }
    // The text for a missing node makes a failed comparison readable and avoids reading through
    // null when no card is on screen.
    std::string Countdown() const {
        Node* p = m_pEngine->FindNode("Countdown");
        return p != nullptr ? p->GetComponent<Label>()->Text() : "(no countdown)";
    }
    // A filled bar lies between 0 and 1, so -1 cannot be mistaken for real progress.
    float Progress() const {
        Node* p = m_pEngine->FindNode("ProgressFill");
        return p != nullptr ? p->GetComponent<FilledImage>()->Fill() : -1.0f;
    }
    bool PressClose() { return m_pEngine->Press(m_pEngine->FindNode("ButtonCloseAd")); }

    // A loaded rewarded video with its handlers writing into m_vLog.
    std::shared_ptr<IRewardedVideoAd> LoadedVideo() {
        auto pVideo = m_pHouse->Primary().RewardedVideo();
        pVideo->SetOnAdRewarded([this](const AdReward&) { m_vLog.push_back("rewarded"); });
        pVideo->SetOnAdClosed([this]() { m_vLog.push_back("closed"); });
        pVideo->LoadAd("unit");
        Wait(LOADED_AFTER);
        // An ASSERT needs a function that returns void, so a failed load is only noted here and
        // the video is returned all the same.
        EXPECT_TRUE(pVideo->IsLoaded());
        return pVideo;
    }
    // Writes the result's name to the same log as the primary events, so one list shows both what
    // was reported and in which order.
    std::function<void(ShowResult)> Result() {
        return [this](ShowResult r) { m_vLog.push_back(ShowResultName(r)); };
    }

    MemoryStore m_oStore;
    SeededRandom m_oRandom{5};
    FixedDateSource m_oDate{LocalDate{2026, 3, 1}};
    // Holds the addresses of the three members above it and must stay below them: members are
    // built in order and destroyed in reverse.
    ServicesScope m_oScope{&m_oStore, &m_oRandom, &m_oDate};
    std::unique_ptr<HouseAds> m_pHouse;
    std::unique_ptr<Engine> m_pEngine;
    std::vector<std::string> m_vLog;
    int m_nScenePresses = 0;
    int m_nKeptPresses = 0;
};

}  // namespace

// Takes the three ways of loading through both fills: an interstitial, a rewarded video and the
// fallback's placements, which start loading at Initialize. With Never, the retries during the
// long wait must not turn up an advert either.
TEST_F(HouseAdsTest, LoadingTakesAMomentAndFindsAnAdvertAsTheFillAllows) {
    struct Case {
        AdFill m_eFill;
        bool m_bLoaded;
    };
    for (const Case& c : {Case{AdFill::Always, true}, Case{AdFill::Never, false}}) {
        SCOPED_TRACE(c.m_bLoaded);
        Use(c.m_eFill);
        auto pInterstitial = m_pHouse->Primary().CreateInterstitial("unit");
        pInterstitial->LoadAd();
        auto pVideo = m_pHouse->Primary().RewardedVideo();
        pVideo->LoadAd("unit");
        m_pHouse->Fallback().Initialize("game", false);
        Step();
        EXPECT_FALSE(pInterstitial->IsLoaded()) << "not in the first frame";
        EXPECT_FALSE(pVideo->IsLoaded());
        EXPECT_FALSE(m_pHouse->Fallback().IsReady(AdsController::PLACEMENT_VIDEO));
        // With retries of the placements that found nothing, for a while.
        Wait(LOADED_AFTER + 3 * HouseAds::RETRY_SECONDS);
        EXPECT_EQ(pInterstitial->IsLoaded(), c.m_bLoaded);
        EXPECT_EQ(pVideo->IsLoaded(), c.m_bLoaded);
        EXPECT_TRUE(m_pHouse->Fallback().IsSupported());
        for (const std::string& sName :
             {AdsController::PLACEMENT_VIDEO, AdsController::PLACEMENT_REWARDED_VIDEO,
              BuildSettings::ADS_FALLBACK_INTERSTITIAL_PLACEMENT}) {
            EXPECT_EQ(m_pHouse->Fallback().IsReady(sName), c.m_bLoaded) << sName;
        }
        // A placement name the service does not know is not ready, even when every load succeeds.
        EXPECT_FALSE(m_pHouse->Fallback().IsReady("noSuchPlacement"));
    }
}

TEST_F(HouseAdsTest, AtRandomSomeLoadsFailAndMostFindAnAdvert) {
    Use(AdFill::Random, 11);
    auto pVideo = m_pHouse->Primary().RewardedVideo();
    // A set of truth values holds two at most, so this checks that both results occur within 40
    // loads, not how often. The fixed seed makes the run repeatable.
    std::set<bool> setSeen;
    for (int i = 0; i < 40; ++i) {
        pVideo->LoadAd("unit");
        Wait(LOADED_AFTER);
        setSeen.insert(pVideo->IsLoaded());
    }
    EXPECT_EQ(setSeen, (std::set<bool>{false, true}));
}

// Follows one five-second card from Show to its end. While it is up the scene stands still and
// presses are refused; afterwards both the updates and the presses work again.
TEST_F(HouseAdsTest, ARewardedCardCountsDownOverAPausedSceneAndRewardsWhenWatchedToTheEnd) {
    Use(AdFill::Always);
    auto pVideo = LoadedVideo();
    // The baseline is read before the card opens. The count has to be the same two seconds later
    // and higher after the card has gone.
    const int nUpdates = SceneProbe().m_nUpdates;
    pVideo->Show();
    ASSERT_NE(m_pHouse->Card(), nullptr);
    EXPECT_FALSE(pVideo->IsLoaded()) << "a shown advert is used up";
    // Hanging from the persistent root, the card is not part of the scene it pauses, so it can go
    // on counting and can outlive that scene.
    EXPECT_EQ(m_pHouse->Card()->Parent(), m_pEngine->PersistentRoot());
    EXPECT_EQ(Countdown(), "Watch to the end for your reward: 5 s");
    EXPECT_TRUE(m_pEngine->ScenePaused());

    Wait(2.0f);
    EXPECT_EQ(Countdown(), "Watch to the end for your reward: 3 s");
    // Two of five seconds is 0.4 of the bar; the tolerance allows for the rounding to whole
    // frames.
    EXPECT_NEAR(Progress(), 0.4f, 0.01f);
    EXPECT_EQ(SceneProbe().m_nUpdates, nUpdates) << "the scene under the card is paused";
    EXPECT_FALSE(m_pEngine->Press(m_pEngine->FindNode("ScenePlay")));
    // This button is kept outside the scene, so the refusal shows that the card also stops presses
    // on objects that are not the scene's own.
    EXPECT_FALSE(m_pEngine->Press(m_pEngine->FindNode("KeptButton")));
    EXPECT_EQ(m_nScenePresses + m_nKeptPresses, 0);
    EXPECT_TRUE(m_vLog.empty());

    Wait(HouseAds::REWARD_SECONDS - 2.0f);
    Step();  // the events reach the game at the next frame boundary
    // The order matters to a listener: the reward must be known by the time the closing settles
    // the outcome.
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"rewarded", "closed"}));
    EXPECT_EQ(m_pHouse->Card(), nullptr);
    EXPECT_EQ(m_pEngine->FindNode(HouseAds::CARD_NAME), nullptr);
    EXPECT_FALSE(m_pEngine->ScenePaused());
    EXPECT_GT(SceneProbe().m_nUpdates, nUpdates);
    EXPECT_TRUE(m_pEngine->Press(m_pEngine->FindNode("ScenePlay")));
    EXPECT_EQ(m_nScenePresses, 1);
}

TEST_F(HouseAdsTest, ClosingEarlyEarnsNothing) {
    Use(AdFill::Always);
    m_pHouse->Fallback().Initialize("game", false);
    auto pVideo = LoadedVideo();

    pVideo->Show();
    // Stops at 4.5 of 5 seconds. Being close to the end must not earn the reward.
    Wait(HouseAds::REWARD_SECONDS - 0.5f);
    ASSERT_TRUE(PressClose());
    // The card and the pause end within the press itself, while the closed event still needs the
    // frame below.
    EXPECT_EQ(m_pHouse->Card(), nullptr);
    EXPECT_FALSE(m_pEngine->ScenePaused());
    Step();
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"closed"}));

    // The fallback's rewarded placement: skipped when closed early, finished when watched.
    struct Case {
        const char* m_sPlacement;
        float m_fWatch;
        bool m_bClose;
        const char* m_sResult;
    };
    for (const Case& c :
         {Case{"rewardedVideo", 1.0f, true, "skipped"},
          Case{"rewardedVideo", HouseAds::REWARD_SECONDS, false, "finished"},
          Case{"video", HouseAds::VIDEO_SECONDS, false, "finished"}, Case{"video", 0.5f, true, "skipped"}}) {
        SCOPED_TRACE(std::string(c.m_sPlacement) + " " + c.m_sResult);
        m_vLog.clear();
        // Gives the placement used in the previous round time to load again, since a showing uses
        // its advert up.
        Wait(LOADED_AFTER);
        ASSERT_TRUE(m_pHouse->Fallback().IsReady(c.m_sPlacement));
        m_pHouse->Fallback().Show(c.m_sPlacement, Result(), true);
        ASSERT_NE(m_pHouse->Card(), nullptr);
        // The advert counts as used from the moment it is shown, not from when its card closes.
        EXPECT_FALSE(m_pHouse->Fallback().IsReady(c.m_sPlacement));
        Wait(c.m_fWatch);
        if (c.m_bClose) {
            ASSERT_TRUE(PressClose());
        }
        // The result is queued when the card ends, whether by the button or by the countdown, and
        // reaches the callback at a frame boundary.
        Step();
        EXPECT_EQ(m_pHouse->Card(), nullptr);
        EXPECT_EQ(m_vLog, (std::vector<std::string>{c.m_sResult}));
    }
    // Each placement reloads by itself after its showing.
    Wait(LOADED_AFTER);
    EXPECT_TRUE(m_pHouse->Fallback().IsReady("video"));
}

// Brackets the three seconds from both sides: the card is still there at about 2.9 s and gone at
// about 3.1 s. No press is needed.
TEST_F(HouseAdsTest, AnInterstitialClosesByItselfAfterItsCountdown) {
    Use(AdFill::Always);
    auto pInterstitial = m_pHouse->Primary().CreateInterstitial("unit");
    pInterstitial->SetOnAdClosed([this]() { m_vLog.push_back("closed"); });
    pInterstitial->LoadAd();
    Wait(LOADED_AFTER);
    pInterstitial->Show();
    EXPECT_EQ(Countdown(), "Closes in 3 s");
    Wait(HouseAds::INTERSTITIAL_SECONDS - 0.1f);
    EXPECT_NE(m_pHouse->Card(), nullptr);
    Wait(0.2f);
    EXPECT_EQ(m_pHouse->Card(), nullptr);
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"closed"}));
}

// While one card is up, neither service can open another. The fallback answers its caller with
// "failed", and both refused adverts stay loaded for a later showing.
TEST_F(HouseAdsTest, OneCardAtATime) {
    Use(AdFill::Always);
    m_pHouse->Fallback().Initialize("game", false);
    auto pVideo = LoadedVideo();
    auto pInterstitial = m_pHouse->Primary().CreateInterstitial("unit");
    pInterstitial->LoadAd();
    Wait(LOADED_AFTER);
    pVideo->Show();
    // Kept to prove that the same card is still up, not a new one that took its place.
    Node* pCard = m_pHouse->Card();
    pInterstitial->Show();
    m_pHouse->Fallback().Show("video", Result(), false);
    Step();
    EXPECT_EQ(m_pHouse->Card(), pCard);
    EXPECT_TRUE(pInterstitial->IsLoaded()) << "an advert that could not show is kept";
    EXPECT_TRUE(m_pHouse->Fallback().IsReady("video"));
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"failed"}));
}

// The card survives the scene change, and its countdown carries on from 4 s instead of starting
// again. The new scene is loaded but held back: its probe does not even start until the card has
// gone.
TEST_F(HouseAdsTest, TheCardOutlastsASceneChangeAndTheNewSceneWaitsForIt) {
    Use(AdFill::Always);
    auto pVideo = LoadedVideo();
    pVideo->Show();
    Wait(1.0f);
    m_pEngine->LoadScene("Other");
    Step();
    ASSERT_NE(m_pHouse->Card(), nullptr);
    Probe* pOther = m_pEngine->FindNode("OtherProbe")->GetComponent<Probe>();
    EXPECT_EQ(pOther->m_nStarts, 0);
    EXPECT_EQ(Countdown(), "Watch to the end for your reward: 4 s");
    // Waits the full five seconds although about four are left. The rest gives the new scene
    // frames in which to start and update.
    Wait(HouseAds::REWARD_SECONDS);
    EXPECT_EQ(m_pHouse->Card(), nullptr);
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"rewarded", "closed"}));
    EXPECT_EQ(pOther->m_nStarts, 1);
    EXPECT_GT(pOther->m_nUpdates, 0);
}

// Covers a card that is removed from outside without being closed. The primary video then reports
// closed with no reward, and the fallback reports "failed", not the "skipped" that the close
// button gives.
TEST_F(HouseAdsTest, ACardDestroyedBeforeItEndsEndsItsShowingUnwatched) {
    Use(AdFill::Always);
    m_pHouse->Fallback().Initialize("game", false);
    auto pVideo = LoadedVideo();
    pVideo->Show();
    Wait(HouseAds::REWARD_SECONDS - 0.5f);
    m_pEngine->DestroyImmediate(m_pHouse->Card());
    // The pause has to end with the card however the card goes, or the scene would stay frozen.
    EXPECT_FALSE(m_pEngine->ScenePaused());
    Step();
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"closed"}));

    m_vLog.clear();
    m_pHouse->Fallback().Show("rewardedVideo", Result(), true);
    ASSERT_NE(m_pHouse->Card(), nullptr);
    m_pEngine->DestroyImmediate(m_pHouse->Card());
    Step();
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"failed"}));

    // A new run: the engine goes with the card on screen, and nothing reaches the game.
    m_vLog.clear();
    // The first showing used the video up, so it is loaded again; its handlers are still the ones
    // writing to m_vLog.
    pVideo->LoadAd("unit");
    Wait(LOADED_AFTER);
    pVideo->Show();
    ASSERT_NE(m_pHouse->Card(), nullptr);
    m_pEngine.reset();
    // The service outlives the engine here, so it must have let go of the card that was destroyed
    // with it.
    EXPECT_EQ(m_pHouse->Card(), nullptr);
    EXPECT_TRUE(m_vLog.empty());
}

// Builds six variants on a bare node, with no engine running, and checks the parts a running card
// relies on: the close button, the countdown label and the function that fills it.
TEST_F(HouseAdsTest, TheCardIsDrawnWithTheGamesPanelsAndSaysSomethingOfTheGame) {
    std::set<std::string> setTitles;
    for (uint32_t n = 0; n < 6; ++n) {
        Node oCard("Card");
        HouseCardInfo oInfo;
        oInfo.m_eKind = HouseCardKind::Video;
        oInfo.m_fSeconds = 4.0f;
        oInfo.m_nVariant = n;
        const HouseCardParts oParts = BuildHouseAdCard(oCard, oInfo);
        ASSERT_NE(oParts.m_hClose.Get(), nullptr);
        ASSERT_NE(oParts.m_hCountdown.Get(), nullptr);
        ASSERT_TRUE(static_cast<bool>(oParts.m_fnCountdown));
        EXPECT_EQ(oCard.FindDescendant("Panel")->GetComponent<Sprite>()->SpriteName(), "panel");
        // The cover takes the taps, which keeps them from the buttons under the card.
        EXPECT_TRUE(oCard.FindChild("Cover")->BlocksTaps());
        setTitles.insert(oCard.FindDescendant("Title")->GetComponent<Label>()->Text());
    }
    // Variants may share a title, but six in a row have to give at least four different ones.
    EXPECT_GE(setTitles.size(), 4u);
    EXPECT_TRUE(setTitles.count("TRY ENDLESS MODE"));
}

TEST_F(HouseAdsTest, AModesCardShowsThatModesOwnIcon) {
    // The menu's mode buttons: Classic the star, Timer the clock, Endless the infinity sign.
    const std::map<std::string, std::string> mModeIcon = {{"TRY ENDLESS MODE", "icon_infinity"},
                                                          {"TRY TIMER MODE", "icon_clock"},
                                                          {"240 CLASSIC LEVELS", "icon_star"}};
    std::set<std::string> setSeen;
    for (uint32_t n = 0; n < 6; ++n) {
        Node oCard("Card");
        HouseCardInfo oInfo;
        oInfo.m_nVariant = n;
        BuildHouseAdCard(oCard, oInfo);
        const std::string sTitle = oCard.FindDescendant("Title")->GetComponent<Label>()->Text();
        const auto it = mModeIcon.find(sTitle);
        // Cards that do not advertise a mode are passed over. The size check after the loop then
        // makes sure all three modes did come up, so the test cannot pass by skipping everything.
        if (it == mModeIcon.end()) continue;
        setSeen.insert(sTitle);
        EXPECT_EQ(oCard.FindDescendant("Badge")->FindChild("Icon")->GetComponent<Sprite>()->SpriteName(),
                  it->second)
            << sTitle;
    }
    EXPECT_EQ(setSeen.size(), mModeIcon.size()) << "a mode has no card";
}

// The advert controller over the house adverts, as the game uses them.
TEST_F(HouseAdsTest, TheControllerHearsTheOutcomeOfAHouseAdvert) {
    struct Case {
        const char* m_sName;
        AdFill m_eFill;
        int m_nDraw;
        float m_fWatch;  // seconds watched before the close button; < 0 watch to the end
        VIDEO_TYPE m_eHeard;
    };
    const Case arCases[] = {
        {"primary watched", AdFill::Always, 0, -1.0f, V::PRIMARY_REWARD_VIDEO},
        {"primary closed early", AdFill::Always, 0, 2.0f, V::WATCH_VIDEO_NOT_COMPLETE},
        {"fallback watched", AdFill::Always, 1, -1.0f, V::FALLBACK_REWARD},
        {"fallback closed early", AdFill::Always, 1, 1.0f, V::WATCH_VIDEO_NOT_COMPLETE},
        {"no fill at all", AdFill::Never, 0, -1.0f, V::ERROR},
    };
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_sName);
        // Drops the previous round's controller, so flags, outcomes and loaded adverts start
        // afresh. Instance() is called again after this for the same reason.
        ResetAllSingletons();
        Use(c.m_eFill);
        RecordingListener oListener;
        AdsController& oAds = *AdsController::Instance();
        oAds.Init();
        // Init only asks for the adverts; a request made before they have loaded would find
        // nothing ready.
        Wait(LOADED_AFTER);
        oAds.OnVideoFinished = oListener.Delegate();
        oAds.ForceNextDraw(c.m_nDraw);
        oAds.ShowAdsReward();
        // With no fill the request ends within the call: no card opens and no frame has to be
        // stepped.
        if (c.m_eHeard != V::ERROR) {
            ASSERT_NE(m_pHouse->Card(), nullptr);
            if (c.m_fWatch < 0.0f) {
                // The extra 0.1 s covers the frame boundary at which the finished card's events
                // are delivered.
                Wait(HouseAds::REWARD_SECONDS + 0.1f);
            } else {
                Wait(c.m_fWatch);
                ASSERT_TRUE(PressClose());
                Step();
            }
        }
        EXPECT_EQ(m_pHouse->Card(), nullptr);
        EXPECT_EQ(oListener.m_vHeard, (std::vector<VIDEO_TYPE>{c.m_eHeard}));
        // One entry means one outcome, and false means the listener was called outside the
        // engine's frame, so it does not run in the middle of the scene's updates.
        EXPECT_EQ(oListener.m_vInsideFrame, (std::vector<bool>{false}));
    }
}

TEST_F(HouseAdsTest, TheRewardedPlacementShownAfterAGamePromisesNoReward) {
    // After a game the controller may show the rewarded placement without a reward: its card
    // looks like any other video's, and only a showing for the shop promises a reward.
    struct Case {
        const char* m_sName;
        bool m_bForTheShop;
        const char* m_sSponsor;
        bool m_bPromisesAReward;
        VIDEO_TYPE m_eDelivered;
    };
    const Case arCases[] = {
        {"after a game", false, "A WORD FROM TWOTURN", false, V::FALLBACK_VIDEO},
        {"for the shop", true, "REWARDED VIDEO", true, V::FALLBACK_REWARD},
    };
    Use(AdFill::Always);
    AdsController& oAds = *AdsController::Instance();
    oAds.Init();
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_sName);
        // Serves both rounds: the first waits for the load that Init began, the second for the
        // reload after the first showing.
        Wait(LOADED_AFTER);
        ASSERT_TRUE(m_pHouse->Fallback().IsReady(AdsController::PLACEMENT_REWARDED_VIDEO));
        RecordingListener oListener;
        // Each round has its own listener, destroyed when the round ends. The delegate must be
        // replaced before the next request, or it would still point at the old one.
        oAds.OnVideoFinished = oListener.Delegate();
        if (c.m_bForTheShop) {
            oAds.ForceNextDraw(1);
            oAds.ShowAdsReward();
        } else {
            // Draw 2 is the rewarded placement for an advert after a game; the shop reaches the
            // same placement with draw 1. Only the request differs, so a difference between the
            // cards comes from that.
            oAds.ForceNextDraw(2);
            oAds.ShowAds();
        }
        ASSERT_NE(m_pHouse->Card(), nullptr);
        ASSERT_TRUE(oAds.CurrentShowing().has_value());
        EXPECT_EQ(oAds.CurrentShowing()->m_sWhat, AdsController::PLACEMENT_REWARDED_VIDEO);
        Step();
        EXPECT_EQ(m_pEngine->FindNode("Sponsor")->GetComponent<Label>()->Text(), c.m_sSponsor);
        const std::string sCountdown = m_pEngine->FindNode("Countdown")->GetComponent<Label>()->Text();
        // Searches for the word instead of comparing the whole text, so the seconds shown do not
        // matter.
        EXPECT_EQ(sCountdown.find("reward") != std::string::npos, c.m_bPromisesAReward) << sCountdown;
        Wait(HouseAds::REWARD_SECONDS + 0.1f);  // watched to the end
        EXPECT_EQ(m_pHouse->Card(), nullptr);
        // The controller is shared by both rounds and its list keeps growing, so the newest entry
        // is the one to check.
        EXPECT_EQ(oAds.Delivered().back(), c.m_eDelivered);
    }
}

// The result is written through the second argument, which starts as Random so that the first
// success must really change it. Names match exactly: a capital letter, a trailing space or an
// empty text is refused.
TEST(AdFillParse, TheThreeModes) {
    AdFill e = AdFill::Random;
    EXPECT_TRUE(ParseAdFill("always", e));
    EXPECT_EQ(e, AdFill::Always);
    EXPECT_TRUE(ParseAdFill("never", e));
    EXPECT_EQ(e, AdFill::Never);
    EXPECT_TRUE(ParseAdFill("random", e));
    EXPECT_EQ(e, AdFill::Random);
    for (const char* s : {"", "Always", "sometimes", "never "})
        EXPECT_FALSE(ParseAdFill(s, e)) << s;
}

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdvertWait.h"
#include "levels/Constants.h"
#include "platform/ads/AdServices.h"
#include "platform/scene/Object.h"
#include "progress/Singleton.h"

// How an advert request ended, as its listener hears it.
enum class VIDEO_TYPE : int32_t {
    WATCH_VIDEO_NOT_COMPLETE = 0,  // a rewarded video left before its reward, or a fallback showing failed
    ERROR = 1,                     // no advert could be shown at all
    PRIMARY_INTERSTITIAL = 2,      // a primary interstitial was closed
    PRIMARY_REWARD_VIDEO = 3,      // a primary rewarded video was closed after earning its reward
    FALLBACK_VIDEO = 4,            // a fallback showing without a reward ended
    FALLBACK_REWARD = 5,           // the fallback rewarded placement, shown for a reward, finished
};
// "WATCH_VIDEO_NOT_COMPLETE", "ERROR", ...
const char* VideoTypeName(VIDEO_TYPE p_eType);

// The listener of advert outcomes.
using BaseEventDelegate = std::function<void(VIDEO_TYPE)>;

// Plays the game's adverts through the two advertising services: picks a service at
// random, falls back from one to the other when the chosen one has nothing ready, reloads
// what it used, and tells the one registered listener how each request ended, at most
// once per request. The services' events reach it between frames.
class AdsController : public Singleton<AdsController> {
public:
    // Placements of the fallback service (the interstitial one is a build setting).
    static inline const std::string PLACEMENT_REWARDED_VIDEO = "rewardedVideo";
    static inline const std::string PLACEMENT_VIDEO = "video";

    AdsController() = default;
    AdsController(const AdsController&) = delete;
    AdsController& operator=(const AdsController&) = delete;

    // Starts both services and loads the primary adverts; once per application start.
    void Init();
    // An advert after a finished game. Its outcome is recorded (Delivered) but reaches no
    // listener: the listener registered belongs to a shop's own request, and a post-game
    // advert must neither show that shop's messages nor start its wait.
    void ShowAds();
    // A rewarded video; the caller registers its listener in OnVideoFinished just before.
    void ShowAdsReward();

    // A listener that outlives its scene: the advert wait restarts whatever the outcome,
    // even when the scene is gone; the scene controller's own handler runs only while the
    // controller still exists (it is reached through a weak handle, never a raw pointer).
    //   AdsController::Instance()->OnVideoFinished =
    //       AdsController::SceneListener(tt::Handle<GameSceneController>(this),
    //                                    &GameSceneController::OnVideoFinished);
    template <class T>
    static BaseEventDelegate SceneListener(tt::Handle<T> p_hController, void (T::*p_pfnHandler)(VIDEO_TYPE)) {
        return [p_hController, p_pfnHandler](VIDEO_TYPE p_eType) {
            AdvertWait::Restart();
            if (T* p = p_hController.Get()) (p->*p_pfnHandler)(p_eType);
        };
    }

    // The next random draw of ShowAds or ShowAdsReward gives p_nValue when it lies in that
    // draw's range ([0, 3) or [0, 2)); otherwise that draw is a real one.
    void ForceNextDraw(int32_t p_nValue) { m_nForcedDraw = p_nValue; }

    // What the controller has done, for tests and the scenario dump.
    struct Showing {
        std::string m_sService;  // "primary" or "fallback"
        std::string m_sWhat;     // "interstitial", "reward" or the placement's name
    };
    const std::optional<Showing>& CurrentShowing() const { return m_oShowing; }
    int32_t ShowAdsRequests() const { return m_nShowAdsRequests; }
    int32_t ShowAdsRewardRequests() const { return m_nShowAdsRewardRequests; }
    int32_t Requests() const { return m_nShowAdsRequests + m_nShowAdsRewardRequests; }
    const std::vector<VIDEO_TYPE>& Delivered() const { return m_vDelivered; }

    std::unique_ptr<tt::IInterstitialAd> m_oInterstitialAd;
    std::shared_ptr<tt::IRewardedVideoAd> m_oPrimaryRewardVideo;
    std::string appID;
    std::string m_AdUnitIDInterstitial;
    std::string m_AdUnitIDRewardVideo;
    std::string m_FallbackGameID;
    std::string m_FallbackInterstitialPlacement;
    // The one listener; registering replaces the previous one, nothing clears it.
    BaseEventDelegate OnVideoFinished;
    bool canCallFinished = false;
    bool checkPrimaryVideoComplete = false;
    bool bFallbackRewardAds = false;
    // The current request is the listener's own (a rewarded video asked for by a shop).
    bool m_bListenerAsked = false;

private:
    void LoadInterstitialAd();
    void LoadPrimaryRewardVideo();
    void ShowInterstitialAd();
    void ShowPrimaryRewardVideo();
    void ShowFallbackRewardVideo(bool p_bReward);
    void ShowFallbackVideo();
    void ShowFallbackInterstitial();
    // ShowFallbackVideo and ShowFallbackInterstitial: the placement and its result handler.
    void ShowFallbackPlain(const std::string& p_sPlacement,
                           void (AdsController::*p_pfnResult)(tt::ShowResult));
    // The fallback has nothing to show: the primary interstitial when one is loaded,
    // otherwise the failure, with a new interstitial asked for.
    void ShowInterstitialOrFail();

    void HandleOnInterstitialAdClosed();
    void HandlePrimaryRewardVideoRewarded(const tt::AdReward& p_oReward);
    void HandlePrimaryRewardVideoClosed();
    void HandleShowResultRewardedVideo(tt::ShowResult p_eResult);
    void HandleShowResultVideo(tt::ShowResult p_eResult);
    void HandleShowResulInterstitialVideo(tt::ShowResult p_eResult);

    // A result is owed and someone listens: the debt is settled (true) and the caller
    // calls Notify; otherwise false and nothing changes.
    bool TakeResult();
    void Notify(VIDEO_TYPE p_eType);
    // TakeResult, then Notify.
    void Deliver(VIDEO_TYPE p_eType);

    int32_t Draw(int32_t p_nCount);
    bool InterstitialLoaded() const;
    bool PrimaryRewardVideoLoaded() const;
    void EndShowing(const char* p_sService, const std::string& p_sWhat);

    // Wraps a member handler for a service: it runs only while this controller lives.
    std::function<void()> Bind(void (AdsController::*p_pfn)());
    template <class A>
    std::function<void(A)> Bind(void (AdsController::*p_pfn)(A));

    std::shared_ptr<char> m_pLife = std::make_shared<char>(0);
    std::optional<int32_t> m_nForcedDraw;
    std::optional<Showing> m_oShowing;
    int32_t m_nShowAdsRequests = 0;
    int32_t m_nShowAdsRewardRequests = 0;
    std::vector<VIDEO_TYPE> m_vDelivered;
};

#pragma once
#include <functional>
#include <memory>
#include <string>

// The two advertising services the game can show adverts through, as the game sees them.
// Every event of a service (an advert closed, a reward earned, a showing's result) is
// handed to the running engine's between-frames queue (PostAdEvent), so it reaches the
// game before the next frame starts and never in the middle of a frame step.
namespace tt {

// What a rewarded video granted. The game does not look at it; a service fills it in.
struct AdReward {
    std::string m_sType;
    double m_dAmount = 0.0;
};

// --- The primary service: interstitials and one shared rewarded video. ---

class IInterstitialAd {
public:
    virtual ~IInterstitialAd() = default;
    // Starts loading with a default (empty) request. A failed load stays failed.
    virtual void LoadAd() = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the advert when it is loaded; otherwise nothing happens.
    virtual void Show() = 0;
    // The one handler of the closed event; a new one replaces the old.
    virtual void SetOnAdClosed(std::function<void()> p_fnHandler) = 0;
};

class IRewardedVideoAd {
public:
    virtual ~IRewardedVideoAd() = default;
    // Starts loading for the ad unit with a default (empty) request.
    virtual void LoadAd(const std::string& p_sAdUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    // The one handler of each event; a new one replaces the old, so handlers never pile
    // up however often the video is reloaded.
    virtual void SetOnAdRewarded(std::function<void(const AdReward&)> p_fnHandler) = 0;
    virtual void SetOnAdClosed(std::function<void()> p_fnHandler) = 0;
};

class IPrimaryAdService {
public:
    virtual ~IPrimaryAdService() = default;
    virtual void Initialize(const std::string& p_sAppId) = 0;
    // A new interstitial for the ad unit, not loaded yet.
    virtual std::unique_ptr<IInterstitialAd> CreateInterstitial(const std::string& p_sAdUnitId) = 0;
    // The service's single rewarded-video object (always the same one).
    virtual std::shared_ptr<IRewardedVideoAd> RewardedVideo() = 0;
};

// --- The fallback service: named placements that report how a showing ended. ---

enum class ShowResult { Failed, Skipped, Finished };
const char* ShowResultName(ShowResult p_eResult);

class IFallbackAdService {
public:
    virtual ~IFallbackAdService() = default;
    virtual void Initialize(const std::string& p_sGameId, bool p_bTestMode) = 0;
    virtual bool IsSupported() const = 0;
    virtual bool IsReady(const std::string& p_sPlacement) const = 0;
    // Shows the placement; p_fnResult receives how the showing ended (Failed at once,
    // through the event queue, when the placement cannot be shown). p_bForReward: the
    // showing earns a reward when finished; a rewarded placement shown without one must
    // not promise any.
    virtual void Show(const std::string& p_sPlacement, std::function<void(ShowResult)> p_fnResult,
                      bool p_bForReward) = 0;
};

// The services of this run. The application installs them; until it does (and after it
// clears them) a service that has no adverts at all answers: nothing ever loads, the
// fallback is unsupported. The pointers are not owned here.
class AdServices {
public:
    static IPrimaryAdService& Primary();
    static IFallbackAdService& Fallback();
    static void Set(IPrimaryAdService* p_pPrimary, IFallbackAdService* p_pFallback);
};

// Hands a service event to the running engine, which runs it between two frames; with
// no engine running there is no frame either, and it runs at once.
void PostAdEvent(std::function<void()> p_fnEvent);

}  // namespace tt

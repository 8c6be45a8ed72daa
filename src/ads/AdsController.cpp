/*
 * Turns each advert request into at most one recorded outcome. ShowAds and ShowAdsReward set
 * canCallFinished, draw a number and call a show method, which hands an advert to a service or
 * falls through to another. A service callback, or a show method with nothing to show, then passes
 * through TakeResult, which clears canCallFinished, and Notify, so a later event of the same
 * request reports nothing. TakeResult also needs OnVideoFinished to be set; until then no outcome
 * is even recorded. Init comes first, since it fills in the identifiers and loads the primary
 * adverts.
 */
#include "ads/AdsController.h"

#include "ads/BuildSettings.h"
#include "platform/core/Services.h"

namespace {
const char* const SERVICE_PRIMARY = "primary";
const char* const SERVICE_FALLBACK = "fallback";
const std::string WHAT_INTERSTITIAL = "interstitial";
const std::string WHAT_REWARD = "reward";
}  // namespace

// There is no default case, so a compiler that checks enum switches can point out a missing
// enumerator. A number cast to the enum from outside its values gives "UNKNOWN".
const char* VideoTypeName(VIDEO_TYPE p_eType) {
    switch (p_eType) {
        case VIDEO_TYPE::WATCH_VIDEO_NOT_COMPLETE:
            return "WATCH_VIDEO_NOT_COMPLETE";
        case VIDEO_TYPE::ERROR:
            return "ERROR";
        case VIDEO_TYPE::PRIMARY_INTERSTITIAL:
            return "PRIMARY_INTERSTITIAL";
        case VIDEO_TYPE::PRIMARY_REWARD_VIDEO:
            return "PRIMARY_REWARD_VIDEO";
        case VIDEO_TYPE::FALLBACK_VIDEO:
            return "FALLBACK_VIDEO";
        case VIDEO_TYPE::FALLBACK_REWARD:
            return "FALLBACK_REWARD";
    }
    return "UNKNOWN";
}

// The callback keeps a raw this, and the weak handle tells whether it is still good: m_pLife dies
// with the controller, so a late event finds it expired and does nothing. The check does not keep
// the controller alive, so callbacks and destruction must not overlap on different threads.
std::function<void()> AdsController::Bind(void (AdsController::*p_pfn)()) {
    std::weak_ptr<char> wLife = m_pLife;
    return [this, wLife, p_pfn]() {
        if (!wLife.expired()) (this->*p_pfn)();
    };
}

// A is the handler's exact parameter type. With const tt::AdReward& the lambda takes a reference
// too, and the reward is passed on without a copy.
template <class A>
std::function<void(A)> AdsController::Bind(void (AdsController::*p_pfn)(A)) {
    std::weak_ptr<char> wLife = m_pLife;
    return [this, wLife, p_pfn](A p_a) {
        if (!wLife.expired()) (this->*p_pfn)(p_a);
    };
}

// ---------------------------------------------------------------------------------------
// Start-up and loading

void AdsController::Init() {
    appID = BuildSettings::ADS_APP_ID;
    m_AdUnitIDInterstitial = BuildSettings::ADS_INTERSTITIAL_UNIT_ID;
    m_AdUnitIDRewardVideo = BuildSettings::ADS_REWARD_UNIT_ID;
    m_FallbackGameID = BuildSettings::ADS_FALLBACK_GAME_ID;
    m_FallbackInterstitialPlacement = BuildSettings::ADS_FALLBACK_INTERSTITIAL_PLACEMENT;

    tt::AdServices::Fallback().Initialize(m_FallbackGameID, false);
    tt::AdServices::Primary().Initialize(appID);

    LoadInterstitialAd();
    LoadPrimaryRewardVideo();

    // No result is owed yet, so an event that comes before the first request reports nothing.
    bFallbackRewardAds = false;
    canCallFinished = false;
}

void AdsController::LoadInterstitialAd() {
    // Each load replaces the interstitial object, so the closed handler has to be attached again,
    // before LoadAd can raise events. A null result makes InterstitialLoaded false, and later
    // requests take the other paths.
    m_oInterstitialAd = tt::AdServices::Primary().CreateInterstitial(m_AdUnitIDInterstitial);
    if (!m_oInterstitialAd) return;
    m_oInterstitialAd->SetOnAdClosed(Bind(&AdsController::HandleOnInterstitialAdClosed));
    m_oInterstitialAd->LoadAd();
}

void AdsController::LoadPrimaryRewardVideo() {
    m_oPrimaryRewardVideo = tt::AdServices::Primary().RewardedVideo();
    if (!m_oPrimaryRewardVideo) return;
    // The handlers replace the ones set by the load before, so they never pile up.
    m_oPrimaryRewardVideo->SetOnAdRewarded(
        Bind<const tt::AdReward&>(&AdsController::HandlePrimaryRewardVideoRewarded));
    m_oPrimaryRewardVideo->SetOnAdClosed(Bind(&AdsController::HandlePrimaryRewardVideoClosed));
    m_oPrimaryRewardVideo->LoadAd(m_AdUnitIDRewardVideo);
}

bool AdsController::InterstitialLoaded() const { return m_oInterstitialAd && m_oInterstitialAd->IsLoaded(); }

bool AdsController::PrimaryRewardVideoLoaded() const {
    return m_oPrimaryRewardVideo && m_oPrimaryRewardVideo->IsLoaded();
}

// ---------------------------------------------------------------------------------------
// Requests

int32_t AdsController::Draw(int32_t p_nCount) {
    if (m_nForcedDraw) {
        // A forced value is used up even when it doesn't fit. After ForceNextDraw(2),
        // ShowAdsReward calls Draw(2): 2 < 2 fails, the draw is random, and the 2 is gone for the
        // next request too.
        const int32_t n = *m_nForcedDraw;
        m_nForcedDraw.reset();
        if (n >= 0 && n < p_nCount) return n;
    }
    return tt::Services::Random().Range(0, p_nCount);
}

void AdsController::ShowAds() {
    ++m_nShowAdsRequests;
    // Both flags are set before the draw because a show method may deliver ERROR before it
    // returns, and Deliver and Notify read them.
    canCallFinished = true;
    m_bListenerAsked = false;
    // 1 is an interstitial, from the primary service if loaded and otherwise from the fallback; 2
    // is the fallback's rewarded placement without a reward; 0 is its plain video.
    const int32_t r = Draw(3);
    if (r == 1) {
        if (InterstitialLoaded()) {
            ShowInterstitialAd();
        } else {
            ShowFallbackInterstitial();
            LoadInterstitialAd();
        }
    } else if (r == 2) {
        ShowFallbackRewardVideo(false);
    } else if (r == 0) {
        ShowFallbackVideo();
    }
}

void AdsController::ShowAdsReward() {
    ++m_nShowAdsRewardRequests;
    canCallFinished = true;
    m_bListenerAsked = true;
    const int32_t r = Draw(2);
    if (r == 1) {
        ShowFallbackRewardVideo(true);
    } else if (r == 0) {
        if (PrimaryRewardVideoLoaded()) {
            ShowPrimaryRewardVideo();
        } else {
            ShowFallbackRewardVideo(true);
            LoadPrimaryRewardVideo();
        }
    }
}

void AdsController::ShowInterstitialAd() {
    if (InterstitialLoaded()) {
        // Recorded before Show, so that a close event raised inside Show still finds the entry to
        // clear.
        m_oShowing = Showing{SERVICE_PRIMARY, WHAT_INTERSTITIAL};
        m_oInterstitialAd->Show();
    } else {
        Deliver(VIDEO_TYPE::ERROR);
        LoadInterstitialAd();
    }
}

void AdsController::ShowPrimaryRewardVideo() {
    // Cleared for each showing; otherwise a reward earned in an earlier video would count for this
    // one.
    checkPrimaryVideoComplete = false;
    if (PrimaryRewardVideoLoaded()) {
        m_oShowing = Showing{SERVICE_PRIMARY, WHAT_REWARD};
        m_oPrimaryRewardVideo->Show();
    } else {
        Deliver(VIDEO_TYPE::ERROR);
        LoadPrimaryRewardVideo();
    }
}

// An unsupported fallback ends the request with ERROR at once, without trying the primary service.
// When the placement is merely not ready, a rewarded request tries the primary rewarded video, and
// then either kind of request tries the interstitial.
void AdsController::ShowFallbackRewardVideo(bool p_bReward) {
    tt::IFallbackAdService& oFallback = tt::AdServices::Fallback();
    if (!oFallback.IsSupported()) {
        Deliver(VIDEO_TYPE::ERROR);
        return;
    }
    if (oFallback.IsReady(PLACEMENT_REWARDED_VIDEO)) {
        // HandleShowResultRewardedVideo reads this to tell a rewarded showing from a plain one, so
        // it must be set before Show.
        bFallbackRewardAds = p_bReward;
        m_oShowing = Showing{SERVICE_FALLBACK, PLACEMENT_REWARDED_VIDEO};
        oFallback.Show(PLACEMENT_REWARDED_VIDEO,
                       Bind<tt::ShowResult>(&AdsController::HandleShowResultRewardedVideo), p_bReward);
        return;
    }
    if (p_bReward && PrimaryRewardVideoLoaded()) {
        ShowPrimaryRewardVideo();
        return;
    }
    ShowInterstitialOrFail();
}

void AdsController::ShowInterstitialOrFail() {
    if (InterstitialLoaded()) {
        ShowInterstitialAd();
        return;
    }
    // The result is taken first and the listener called last, so a request made from inside the
    // listener finds the old one settled and the new interstitial already asked for.
    if (TakeResult()) {
        LoadInterstitialAd();
        Notify(VIDEO_TYPE::ERROR);
    }
}

void AdsController::ShowFallbackVideo() {
    ShowFallbackPlain(PLACEMENT_VIDEO, &AdsController::HandleShowResultVideo);
}

void AdsController::ShowFallbackInterstitial() {
    ShowFallbackPlain(m_FallbackInterstitialPlacement, &AdsController::HandleShowResulInterstitialVideo);
}

// The placement recorded here must be the one that p_pfnResult passes to EndShowing, or the
// showing would never be cleared.
void AdsController::ShowFallbackPlain(const std::string& p_sPlacement,
                                      void (AdsController::*p_pfnResult)(tt::ShowResult)) {
    tt::IFallbackAdService& oFallback = tt::AdServices::Fallback();
    if (!oFallback.IsSupported()) {
        Deliver(VIDEO_TYPE::ERROR);
        return;
    }
    if (oFallback.IsReady(p_sPlacement)) {
        m_oShowing = Showing{SERVICE_FALLBACK, p_sPlacement};
        oFallback.Show(p_sPlacement, Bind<tt::ShowResult>(p_pfnResult), false);
        return;
    }
    ShowInterstitialOrFail();
}

// ---------------------------------------------------------------------------------------
// Service events

void AdsController::EndShowing(const char* p_sService, const std::string& p_sWhat) {
    // Clears only a matching entry, so a late event can't erase a newer showing: with "fallback"
    // and "video" recorded, the close of a primary interstitial changes nothing. The left sides
    // are std::string, so the text is compared, not the pointers.
    if (m_oShowing && m_oShowing->m_sService == p_sService && m_oShowing->m_sWhat == p_sWhat)
        m_oShowing.reset();
}

void AdsController::HandleOnInterstitialAdClosed() {
    EndShowing(SERVICE_PRIMARY, WHAT_INTERSTITIAL);
    Deliver(VIDEO_TYPE::PRIMARY_INTERSTITIAL);
    LoadInterstitialAd();
}

void AdsController::HandlePrimaryRewardVideoRewarded(const tt::AdReward&) {
    // Only a mark; the outcome waits for the close event. Rewarded then closed gives
    // PRIMARY_REWARD_VIDEO, closed alone gives WATCH_VIDEO_NOT_COMPLETE.
    checkPrimaryVideoComplete = true;
}

void AdsController::HandlePrimaryRewardVideoClosed() {
    EndShowing(SERVICE_PRIMARY, WHAT_REWARD);
    if (!TakeResult()) return;
    Notify(checkPrimaryVideoComplete ? VIDEO_TYPE::PRIMARY_REWARD_VIDEO
                                     : VIDEO_TYPE::WATCH_VIDEO_NOT_COMPLETE);
    LoadPrimaryRewardVideo();
}

void AdsController::HandleShowResultRewardedVideo(tt::ShowResult p_eResult) {
    EndShowing(SERVICE_FALLBACK, PLACEMENT_REWARDED_VIDEO);
    // Only Finished counts here, since a reward may depend on it. The two plain handlers below are
    // more lenient and accept every result but Failed.
    if (p_eResult == tt::ShowResult::Finished) {
        Deliver(bFallbackRewardAds ? VIDEO_TYPE::FALLBACK_REWARD : VIDEO_TYPE::FALLBACK_VIDEO);
    } else {
        Deliver(VIDEO_TYPE::WATCH_VIDEO_NOT_COMPLETE);
    }
}

void AdsController::HandleShowResultVideo(tt::ShowResult p_eResult) {
    EndShowing(SERVICE_FALLBACK, PLACEMENT_VIDEO);
    Deliver(p_eResult == tt::ShowResult::Failed ? VIDEO_TYPE::WATCH_VIDEO_NOT_COMPLETE
                                                : VIDEO_TYPE::FALLBACK_VIDEO);
}

void AdsController::HandleShowResulInterstitialVideo(tt::ShowResult p_eResult) {
    EndShowing(SERVICE_FALLBACK, m_FallbackInterstitialPlacement);
    Deliver(p_eResult == tt::ShowResult::Failed ? VIDEO_TYPE::WATCH_VIDEO_NOT_COMPLETE
                                                : VIDEO_TYPE::FALLBACK_VIDEO);
}

// ---------------------------------------------------------------------------------------
// Results

bool AdsController::TakeResult() {
    if (!OnVideoFinished || !canCallFinished) return false;
    // Cleared before the listener runs: a new request made by the listener sets it again, and
    // clearing it afterwards would lose that request's result.
    canCallFinished = false;
    return true;
}

void AdsController::Notify(VIDEO_TYPE p_eType) {
    // Recorded before the listener check, so the outcomes of ShowAds are kept although nobody
    // hears them.
    m_vDelivered.push_back(p_eType);
    if (!m_bListenerAsked) return;
    // A copy: the listener may register another one while it runs.
    BaseEventDelegate fnListener = OnVideoFinished;
    if (fnListener) fnListener(p_eType);
}

void AdsController::Deliver(VIDEO_TYPE p_eType) {
    if (TakeResult()) Notify(p_eType);
}

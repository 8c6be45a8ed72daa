/*
 * Chooses the advertising services that answer the game and the way their events reach it. Callers
 * go through Primary() and Fallback(), which look up the installed pointer on each call and
 * otherwise return a static object without adverts, so they need no null check.
 */
#include "platform/ads/AdServices.h"

#include "platform/scene/Engine.h"

namespace tt {

namespace {

class NoInterstitial final : public IInterstitialAd {
public:
    void LoadAd() override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void SetOnAdClosed(std::function<void()>) override {}
};

class NoRewardedVideo final : public IRewardedVideoAd {
public:
    void LoadAd(const std::string&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void SetOnAdRewarded(std::function<void(const AdReward&)>) override {}
    void SetOnAdClosed(std::function<void()>) override {}
};

class NoPrimary final : public IPrimaryAdService {
public:
    void Initialize(const std::string&) override {}
    std::unique_ptr<IInterstitialAd> CreateInterstitial(const std::string&) override {
        return std::make_unique<NoInterstitial>();
    }
    std::shared_ptr<IRewardedVideoAd> RewardedVideo() override { return m_pVideo; }

private:
    std::shared_ptr<IRewardedVideoAd> m_pVideo = std::make_shared<NoRewardedVideo>();
};

class NoFallback final : public IFallbackAdService {
public:
    void Initialize(const std::string&, bool) override {}
    bool IsSupported() const override { return false; }
    bool IsReady(const std::string&) const override { return false; }
    void Show(const std::string&, std::function<void(ShowResult)> p_fnResult, bool) override {
        // Posted like a real result, so a caller waiting for the outcome gets one; while an engine
        // runs, it arrives after Show has returned.
        if (p_fnResult) PostAdEvent([p_fnResult]() { p_fnResult(ShowResult::Failed); });
    }
};

NoPrimary g_oNoPrimary;
NoFallback g_oNoFallback;
IPrimaryAdService* g_pPrimary = nullptr;
IFallbackAdService* g_pFallback = nullptr;

}  // namespace

const char* ShowResultName(ShowResult p_eResult) {
    switch (p_eResult) {
        case ShowResult::Failed:
            return "failed";
        case ShowResult::Skipped:
            return "skipped";
        case ShowResult::Finished:
            return "finished";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "failed";
}

IPrimaryAdService& AdServices::Primary() { return g_pPrimary != nullptr ? *g_pPrimary : g_oNoPrimary; }
IFallbackAdService& AdServices::Fallback() { return g_pFallback != nullptr ? *g_pFallback : g_oNoFallback; }

// Each pointer may be null by itself, which puts the advert-free object back for that service
// alone. An installed service must stay alive until it is replaced or cleared here.
void AdServices::Set(IPrimaryAdService* p_pPrimary, IFallbackAdService* p_pFallback) {
    g_pPrimary = p_pPrimary;
    g_pFallback = p_pFallback;
}

void PostAdEvent(std::function<void()> p_fnEvent) {
    // An empty function is dropped, since calling one would throw std::bad_function_call.
    if (!p_fnEvent) return;
    if (Engine* pEngine = Engine::Current()) {
        pEngine->Post(std::move(p_fnEvent));
    } else {
        p_fnEvent();
    }
}

}  // namespace tt

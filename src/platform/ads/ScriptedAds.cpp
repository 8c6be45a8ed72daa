#include "platform/ads/ScriptedAds.h"

#include <utility>

namespace tt {

namespace {
class ScriptedInterstitial;
class ScriptedRewardedVideo;
}  // namespace

struct ScriptedAds::State {
    bool m_bInterstitialLoaded = false;
    bool m_bRewardLoaded = false;
    bool m_bSupported = false;
    std::map<std::string, bool> m_mReady;
    Record m_oRecord;

    // The showing in progress and the handlers it reports to, taken when it started.
    struct Current {
        Showing m_oShowing;
        std::function<void()> m_fnClosed;
        std::function<void(const AdReward&)> m_fnRewarded;
        std::function<void(ShowResult)> m_fnResult;
    };
    std::optional<Current> m_oCurrent;

    ScriptedInterstitial* m_pLatestInterstitial = nullptr;  // cleared by its destructor
    std::shared_ptr<ScriptedRewardedVideo> m_pRewardedVideo;
};

namespace {

using State = ScriptedAds::State;

class ScriptedInterstitial final : public IInterstitialAd {
public:
    explicit ScriptedInterstitial(const std::shared_ptr<State>& p_pState) : m_pState(p_pState) {
        p_pState->m_pLatestInterstitial = this;
    }
    ~ScriptedInterstitial() override {
        if (auto p = m_pState.lock(); p && p->m_pLatestInterstitial == this)
            p->m_pLatestInterstitial = nullptr;
    }
    void LoadAd() override {
        auto p = m_pState.lock();
        if (!p) return;
        ++p->m_oRecord.m_nInterstitialLoads;
        m_bRequested = true;
    }
    bool IsLoaded() const override {
        auto p = m_pState.lock();
        return p && m_bRequested && p->m_bInterstitialLoaded;
    }
    void Show() override {
        auto p = m_pState.lock();
        if (!p || !IsLoaded() || p->m_oCurrent) return;
        m_bRequested = false;
        ++p->m_oRecord.m_nShows;
        p->m_oCurrent = State::Current{{ScriptedAds::Service::Primary, "interstitial"}, m_fnClosed, {}, {}};
    }
    void SetOnAdClosed(std::function<void()> p_fnHandler) override { m_fnClosed = std::move(p_fnHandler); }
    const std::function<void()>& Closed() const { return m_fnClosed; }

private:
    std::weak_ptr<State> m_pState;
    bool m_bRequested = false;
    std::function<void()> m_fnClosed;
};

class ScriptedRewardedVideo final : public IRewardedVideoAd {
public:
    explicit ScriptedRewardedVideo(const std::shared_ptr<State>& p_pState) : m_pState(p_pState) {}
    void LoadAd(const std::string& p_sAdUnitId) override {
        auto p = m_pState.lock();
        if (!p) return;
        ++p->m_oRecord.m_nRewardLoads;
        p->m_oRecord.m_sRewardUnit = p_sAdUnitId;
        m_bRequested = true;
    }
    bool IsLoaded() const override {
        auto p = m_pState.lock();
        return p && m_bRequested && p->m_bRewardLoaded;
    }
    void Show() override {
        auto p = m_pState.lock();
        if (!p || !IsLoaded() || p->m_oCurrent) return;
        m_bRequested = false;
        ++p->m_oRecord.m_nShows;
        p->m_oCurrent =
            State::Current{{ScriptedAds::Service::Primary, "reward"}, m_fnClosed, m_fnRewarded, {}};
    }
    void SetOnAdRewarded(std::function<void(const AdReward&)> p_fnHandler) override {
        m_fnRewarded = std::move(p_fnHandler);
    }
    void SetOnAdClosed(std::function<void()> p_fnHandler) override { m_fnClosed = std::move(p_fnHandler); }
    const std::function<void()>& Closed() const { return m_fnClosed; }
    const std::function<void(const AdReward&)>& Rewarded() const { return m_fnRewarded; }

private:
    std::weak_ptr<State> m_pState;
    bool m_bRequested = false;
    std::function<void(const AdReward&)> m_fnRewarded;
    std::function<void()> m_fnClosed;
};

const AdReward SCRIPTED_REWARD{"coins", 1.0};

void PostClosed(const std::function<void()>& p_fn) {
    if (p_fn) PostAdEvent(p_fn);
}
void PostRewarded(const std::function<void(const AdReward&)>& p_fn) {
    if (p_fn) PostAdEvent([p_fn]() { p_fn(SCRIPTED_REWARD); });
}

class ScriptedPrimary final : public IPrimaryAdService {
public:
    explicit ScriptedPrimary(std::weak_ptr<State> p_pState) : m_pState(std::move(p_pState)) {}
    void Initialize(const std::string& p_sAppId) override {
        if (auto p = m_pState.lock()) {
            ++p->m_oRecord.m_nPrimaryInits;
            p->m_oRecord.m_sAppId = p_sAppId;
        }
    }
    std::unique_ptr<IInterstitialAd> CreateInterstitial(const std::string& p_sAdUnitId) override {
        auto p = m_pState.lock();
        if (!p) return nullptr;
        ++p->m_oRecord.m_nInterstitialsCreated;
        p->m_oRecord.m_sInterstitialUnit = p_sAdUnitId;
        return std::make_unique<ScriptedInterstitial>(p);
    }
    std::shared_ptr<IRewardedVideoAd> RewardedVideo() override {
        auto p = m_pState.lock();
        return p ? p->m_pRewardedVideo : nullptr;
    }

private:
    std::weak_ptr<State> m_pState;
};

class ScriptedFallback final : public IFallbackAdService {
public:
    explicit ScriptedFallback(std::weak_ptr<State> p_pState) : m_pState(std::move(p_pState)) {}
    void Initialize(const std::string& p_sGameId, bool p_bTestMode) override {
        if (auto p = m_pState.lock()) {
            ++p->m_oRecord.m_nFallbackInits;
            p->m_oRecord.m_sGameId = p_sGameId;
            p->m_oRecord.m_bTestMode = p_bTestMode;
        }
    }
    bool IsSupported() const override {
        auto p = m_pState.lock();
        return p && p->m_bSupported;
    }
    bool IsReady(const std::string& p_sPlacement) const override {
        auto p = m_pState.lock();
        if (!p || !p->m_bSupported) return false;
        auto it = p->m_mReady.find(p_sPlacement);
        return it != p->m_mReady.end() && it->second;
    }
    void Show(const std::string& p_sPlacement, std::function<void(ShowResult)> p_fnResult, bool) override {
        auto p = m_pState.lock();
        if (!p || !IsReady(p_sPlacement) || p->m_oCurrent) {
            if (p_fnResult) PostAdEvent([p_fnResult]() { p_fnResult(ShowResult::Failed); });
            return;
        }
        ++p->m_oRecord.m_nShows;
        p->m_oCurrent =
            State::Current{{ScriptedAds::Service::Fallback, p_sPlacement}, {}, {}, std::move(p_fnResult)};
    }

private:
    std::weak_ptr<State> m_pState;
};

}  // namespace

ScriptedAds::ScriptedAds()
    : m_pState(std::make_shared<State>()),
      m_pPrimary(std::make_unique<ScriptedPrimary>(m_pState)),
      m_pFallback(std::make_unique<ScriptedFallback>(m_pState)) {
    m_pState->m_pRewardedVideo = std::make_shared<ScriptedRewardedVideo>(m_pState);
}

ScriptedAds::~ScriptedAds() = default;

IPrimaryAdService& ScriptedAds::Primary() { return *m_pPrimary; }
IFallbackAdService& ScriptedAds::Fallback() { return *m_pFallback; }

void ScriptedAds::SetInterstitialLoaded(bool p_bLoaded) { m_pState->m_bInterstitialLoaded = p_bLoaded; }
void ScriptedAds::SetRewardLoaded(bool p_bLoaded) { m_pState->m_bRewardLoaded = p_bLoaded; }
void ScriptedAds::SetFallbackSupported(bool p_bSupported) { m_pState->m_bSupported = p_bSupported; }
void ScriptedAds::SetPlacementReady(const std::string& p_sPlacement, bool p_bReady) {
    m_pState->m_mReady[p_sPlacement] = p_bReady;
}

std::optional<ScriptedAds::Showing> ScriptedAds::CurrentShowing() const {
    if (!m_pState->m_oCurrent) return std::nullopt;
    return m_pState->m_oCurrent->m_oShowing;
}

bool ScriptedAds::Finish(Outcome p_eOutcome) {
    if (!m_pState->m_oCurrent) return false;
    State::Current& c = *m_pState->m_oCurrent;
    const bool bPrimary = c.m_oShowing.m_eService == Service::Primary;
    const bool bReward = bPrimary && c.m_oShowing.m_sWhat == "reward";
    std::function<void()> fnReport;
    if (bPrimary) {
        if (p_eOutcome == Outcome::Closed) {
            fnReport = [c]() { PostClosed(c.m_fnClosed); };
        } else if (p_eOutcome == Outcome::Rewarded && bReward) {
            fnReport = [c]() {
                PostRewarded(c.m_fnRewarded);
                PostClosed(c.m_fnClosed);
            };
        }
    } else {
        ShowResult eResult = ShowResult::Failed;
        bool bFits = true;
        switch (p_eOutcome) {
            case Outcome::Failed:
                eResult = ShowResult::Failed;
                break;
            case Outcome::Skipped:
                eResult = ShowResult::Skipped;
                break;
            case Outcome::Finished:
                eResult = ShowResult::Finished;
                break;
            default:
                bFits = false;
                break;
        }
        if (bFits) {
            fnReport = [fn = c.m_fnResult, eResult]() {
                if (fn) PostAdEvent([fn, eResult]() { fn(eResult); });
            };
        }
    }
    if (!fnReport) return false;
    // The showing is over before anything is reported: a second finish finds nothing.
    m_pState->m_oCurrent.reset();
    fnReport();
    return true;
}

void ScriptedAds::EmitInterstitialClosed() {
    if (const ScriptedInterstitial* p = m_pState->m_pLatestInterstitial) PostClosed(p->Closed());
}
void ScriptedAds::EmitRewarded() { PostRewarded(m_pState->m_pRewardedVideo->Rewarded()); }
void ScriptedAds::EmitRewardClosed() { PostClosed(m_pState->m_pRewardedVideo->Closed()); }

const ScriptedAds::Record& ScriptedAds::Requests() const { return m_pState->m_oRecord; }

bool ScriptedAds::ParseOutcome(const std::string& p_sText, Outcome& p_eOut) {
    static const std::pair<const char*, Outcome> arNames[] = {{"rewarded", Outcome::Rewarded},
                                                              {"closed", Outcome::Closed},
                                                              {"failed", Outcome::Failed},
                                                              {"skipped", Outcome::Skipped},
                                                              {"finished", Outcome::Finished}};
    for (const auto& [sName, eOutcome] : arNames) {
        if (p_sText == sName) {
            p_eOut = eOutcome;
            return true;
        }
    }
    return false;
}

}  // namespace tt

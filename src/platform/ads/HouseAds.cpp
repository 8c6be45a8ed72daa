/*
 * Plays the part of both advertising services with timed cards of its own. A load waits a partly
 * random delay and then rolls for an advert; showing a loaded one puts a HouseAdCard under the
 * engine's persistent root and pauses the scene. The card counts down and ends as watched, closed
 * early or gone, and its end handler turns that into posted events. Both services share one Stage,
 * hence one random sequence and one card at a time. The fallback's placements become ready only
 * after Initialize has started their loads.
 */
#include "platform/ads/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Random.h"

namespace tt {

// The match is exact and case-sensitive; for other text p_eOut keeps its value, so a caller can
// set a default first.
bool ParseAdFill(const std::string& p_sText, AdFill& p_eOut) {
    if (p_sText == "always") {
        p_eOut = AdFill::Always;
    } else if (p_sText == "never") {
        p_eOut = AdFill::Never;
    } else if (p_sText == "random") {
        p_eOut = AdFill::Random;
    } else {
        return false;
    }
    return true;
}

// What the two services and their adverts share: the settings, the random generator and a handle
// to the card on screen. The adverts hold it by shared_ptr, so an interstitial can outlive the
// HouseAds it came from.
struct HouseAds::Stage {
    Stage(AdFill p_eFill, uint64_t p_nSeed, HouseCardBuilder p_fnBuilder,
          std::set<std::string> p_setPlacements, std::set<std::string> p_setRewarded)
        : m_eFill(p_eFill),
          m_oRandom(p_nSeed),
          m_fnBuilder(std::move(p_fnBuilder)),
          m_setPlacements(std::move(p_setPlacements)),
          m_setRewarded(std::move(p_setRewarded)) {}

    // Whether a load finds an advert.
    bool Roll() {
        // Only the Random setting draws a number here, so the same seed gives different later
        // delays and variants under Always than under Random.
        switch (m_eFill) {
            case AdFill::Always:
                return true;
            case AdFill::Never:
                return false;
            case AdFill::Random:
                return m_oRandom.Value() < FILL_RATE;
        }
        return false;
    }
    float LoadDelay() { return LOAD_SECONDS + m_oRandom.Value() * LOAD_SPREAD; }

    // Runs p_fnAction after p_fDelay seconds of frame time while p_oOwner lives; with no
    // engine running, at once (there is no frame time to wait for).
    static void Later(const Object& p_oOwner, float p_fDelay, std::function<void()> p_fnAction) {
        if (Engine* pEngine = Engine::Current()) {
            pEngine->Schedule(p_oOwner, p_fDelay, std::move(p_fnAction));
        } else {
            p_fnAction();
        }
    }

    // Puts a card on screen; false when there is no engine or a card is already showing.
    bool Present(HouseCardKind p_eKind, float p_fSeconds, HouseAdCard::EndHandler p_fnEnd) {
        Engine* pEngine = Engine::Current();
        // The handle turns null once its card is destroyed, which frees the place for the next
        // card without any reset.
        if (pEngine == nullptr || pEngine->PersistentRoot() == nullptr || m_hCard) return false;
        Node* pCard = pEngine->PersistentRoot()->CreateChild(CARD_NAME);
        pCard->SetBlocksTaps(true);
        auto* pComponent = pCard->AddComponent<HouseAdCard>(p_fSeconds, std::move(p_fnEnd));
        Handle<HouseAdCard> hCard(pComponent);
        HouseCardInfo oInfo;
        oInfo.m_eKind = p_eKind;
        oInfo.m_fSeconds = p_fSeconds;
        oInfo.m_nVariant = static_cast<uint32_t>(m_oRandom.Range(0, 1 << 30));
        HouseCardParts oParts;
        if (m_fnBuilder) oParts = m_fnBuilder(*pCard, oInfo);
        // The builder was given the node and may have destroyed it; checking before the pause
        // keeps the scene from being paused with no card left to resume it.
        if (!hCard) return false;
        pEngine->SetScenePaused(true);
        hCard->Attach(std::move(oParts));
        // Stored last, so only a fully attached card counts as showing.
        m_hCard = hCard;
        return true;
    }

    AdFill m_eFill;
    SeededRandom m_oRandom;
    HouseCardBuilder m_fnBuilder;
    std::set<std::string> m_setPlacements;
    std::set<std::string> m_setRewarded;
    Handle<HouseAdCard> m_hCard;
};

namespace {

using Stage = HouseAds::Stage;
// The same reward for each video watched to its end.
const AdReward HOUSE_REWARD{"reward", 1.0};

// Loading state of one advert: a load in progress resolves after a moment into loaded or
// not; a newer load makes an older one's answer count for nothing.
struct Loading {
    // Idle means not asked for or used up; NoFill lasts until another Start.
    enum class State { Idle, Loading, Loaded, NoFill };
    State m_eState = State::Idle;
    uint32_t m_nGeneration = 0;

    // Without an engine the answer is there before Start returns. The delayed action keeps plain
    // pointers to this object and the stage, so p_oOwner must not outlive either: the adverts and
    // the fallback keep all three as members of one object.
    void Start(Stage& p_oStage, const Object& p_oOwner, std::function<void(bool)> p_fnDone = {}) {
        const uint32_t nGeneration = ++m_nGeneration;
        m_eState = State::Loading;
        Stage* pStage = &p_oStage;
        Stage::Later(p_oOwner, p_oStage.LoadDelay(), [this, pStage, nGeneration, p_fnDone]() {
            // Two Starts in a row give generations 1 and 2; when the first one's action runs, 1 no
            // longer equals 2 and it leaves the state to the second.
            if (nGeneration != m_nGeneration || m_eState != State::Loading) return;
            const bool bFilled = pStage->Roll();
            m_eState = bFilled ? State::Loaded : State::NoFill;
            // Called after the state is set, so the callback may start the next load.
            if (p_fnDone) p_fnDone(bFilled);
        });
    }
    bool Loaded() const { return m_eState == State::Loaded; }
    // Uses up the loaded advert. Raising the generation also cancels a load still under way, so a
    // new Start is needed before the next showing.
    void Consume() {
        ++m_nGeneration;
        m_eState = State::Idle;
    }
};

class HouseInterstitial final : public IInterstitialAd {
public:
    explicit HouseInterstitial(std::shared_ptr<Stage> p_pStage) : m_pStage(std::move(p_pStage)) {}
    void LoadAd() override { m_oLoading.Start(*m_pStage, m_oLife); }
    bool IsLoaded() const override { return m_oLoading.Loaded(); }
    void Show() override {
        if (!IsLoaded()) return;
        // The card can outlast this advert, so its handler captures a copy of the function and not
        // this. A handler set during the showing takes effect from the next one.
        auto fnClosed = m_fnClosed;
        const bool bShown = m_pStage->Present(HouseCardKind::Interstitial, HouseAds::INTERSTITIAL_SECONDS,
                                              [fnClosed](HouseAdCard::End) {
                                                  if (fnClosed) PostAdEvent(fnClosed);
                                              });
        // When no card could be put up, the advert stays loaded for another attempt.
        if (bShown) m_oLoading.Consume();
    }
    void SetOnAdClosed(std::function<void()> p_fnHandler) override { m_fnClosed = std::move(p_fnHandler); }

private:
    std::shared_ptr<Stage> m_pStage;
    Object m_oLife;  // pending loads end with this advert
    Loading m_oLoading;
    std::function<void()> m_fnClosed;
};

// Works as the interstitial does, with a reward event added; the ad unit passed to LoadAd makes no
// difference.
class HouseRewardedVideo final : public IRewardedVideoAd {
public:
    explicit HouseRewardedVideo(std::shared_ptr<Stage> p_pStage) : m_pStage(std::move(p_pStage)) {}
    void LoadAd(const std::string&) override { m_oLoading.Start(*m_pStage, m_oLife); }
    bool IsLoaded() const override { return m_oLoading.Loaded(); }
    void Show() override {
        if (!IsLoaded()) return;
        auto fnRewarded = m_fnRewarded;
        auto fnClosed = m_fnClosed;
        const bool bShown =
            m_pStage->Present(HouseCardKind::RewardedVideo, HouseAds::REWARD_SECONDS,
                              [fnRewarded, fnClosed](HouseAdCard::End p_eEnd) {
                                  // Only a full countdown earns the reward, and it is posted ahead
                                  // of the closed event. Closing early or losing the card posts
                                  // the closed event alone.
                                  if (p_eEnd == HouseAdCard::End::Watched && fnRewarded) {
                                      PostAdEvent([fnRewarded]() { fnRewarded(HOUSE_REWARD); });
                                  }
                                  if (fnClosed) PostAdEvent(fnClosed);
                              });
        if (bShown) m_oLoading.Consume();
    }
    void SetOnAdRewarded(std::function<void(const AdReward&)> p_fnHandler) override {
        m_fnRewarded = std::move(p_fnHandler);
    }
    void SetOnAdClosed(std::function<void()> p_fnHandler) override { m_fnClosed = std::move(p_fnHandler); }

private:
    std::shared_ptr<Stage> m_pStage;
    Object m_oLife;
    Loading m_oLoading;
    std::function<void(const AdReward&)> m_fnRewarded;
    std::function<void()> m_fnClosed;
};

class HousePrimary final : public IPrimaryAdService {
public:
    explicit HousePrimary(std::shared_ptr<Stage> p_pStage)
        : m_pStage(p_pStage), m_pVideo(std::make_shared<HouseRewardedVideo>(p_pStage)) {}
    void Initialize(const std::string&) override {}
    std::unique_ptr<IInterstitialAd> CreateInterstitial(const std::string&) override {
        return std::make_unique<HouseInterstitial>(m_pStage);
    }
    std::shared_ptr<IRewardedVideoAd> RewardedVideo() override { return m_pVideo; }

private:
    std::shared_ptr<Stage> m_pStage;
    std::shared_ptr<HouseRewardedVideo> m_pVideo;
};

// Keeps a separate loading state for each placement and reloads by itself, after a showing and
// after a load that found nothing.
class HouseFallback final : public IFallbackAdService {
public:
    explicit HouseFallback(std::shared_ptr<Stage> p_pStage) : m_pStage(std::move(p_pStage)) {}

    // Starts loading every placement that is not ready (again after a new run, whose
    // engine no longer holds the loads of the one before).
    void Initialize(const std::string&, bool) override {
        for (const std::string& sName : m_pStage->m_setPlacements) {
            // A placement still loading is started over too; the generation count discards the
            // older answer.
            if (!m_mPlacements[sName].Loaded()) Load(sName);
        }
    }
    bool IsSupported() const override { return true; }
    bool IsReady(const std::string& p_sPlacement) const override {
        // Looks up without inserting, so a name that was not configured is simply not ready.
        auto it = m_mPlacements.find(p_sPlacement);
        return it != m_mPlacements.end() && it->second.Loaded();
    }
    void Show(const std::string& p_sPlacement, std::function<void(ShowResult)> p_fnResult,
              bool p_bForReward) override {
        // A rewarded placement shown without a reward is a card like any other video.
        const bool bRewarded = p_bForReward && m_pStage->m_setRewarded.count(p_sPlacement) != 0;
        // The card belongs to the engine and may end after this service is gone. The weak pointer
        // tells the handler whether this can still be used; the result is reported either way.
        std::weak_ptr<char> wAlive = m_pAlive;
        const std::string sName = p_sPlacement;
        const bool bShown =
            IsReady(p_sPlacement) &&
            m_pStage->Present(bRewarded ? HouseCardKind::RewardedVideo : HouseCardKind::Video,
                              bRewarded ? HouseAds::REWARD_SECONDS : HouseAds::VIDEO_SECONDS,
                              [this, wAlive, sName, p_fnResult](HouseAdCard::End p_eEnd) {
                                  // Watched to the end gives Finished, closed early Skipped, and a
                                  // card destroyed before its end Failed.
                                  ShowResult eResult = ShowResult::Finished;
                                  if (p_eEnd == HouseAdCard::End::ClosedEarly) eResult = ShowResult::Skipped;
                                  if (p_eEnd == HouseAdCard::End::Gone) eResult = ShowResult::Failed;
                                  if (p_fnResult)
                                      PostAdEvent([p_fnResult, eResult]() { p_fnResult(eResult); });
                                  // The showing used up the advert, so the next load starts as
                                  // soon as the card ends.
                                  if (!wAlive.expired()) Load(sName);
                              });
        if (bShown) {
            // Consumed here, before the card's end handler starts the next load; the other way
            // round would cancel that load.
            m_mPlacements[p_sPlacement].Consume();
        } else if (p_fnResult) {
            PostAdEvent([p_fnResult]() { p_fnResult(ShowResult::Failed); });
        }
    }

private:
    // Loads and retries until an advert is found: an unfilled answer schedules another Load after
    // RETRY_SECONDS. The engine check matters because Later runs at once without one, so under
    // AdFill::Never the retries would recurse without end.
    void Load(const std::string& p_sName) {
        std::weak_ptr<char> wAlive = m_pAlive;
        m_mPlacements[p_sName].Start(*m_pStage, m_oLife, [this, wAlive, p_sName](bool p_bFilled) {
            // Nothing found: try again a little later (there is no later without frames).
            if (p_bFilled || wAlive.expired() || Engine::Current() == nullptr) return;
            Stage::Later(m_oLife, HouseAds::RETRY_SECONDS, [this, wAlive, p_sName]() {
                // Checked again after the wait, since Initialize may have filled the placement in
                // the meantime.
                if (!wAlive.expired() && !m_mPlacements[p_sName].Loaded()) Load(p_sName);
            });
        });
    }

    std::shared_ptr<Stage> m_pStage;
    Object m_oLife;
    // Carries no data: it expires with the service, which is what the weak copies test.
    std::shared_ptr<char> m_pAlive = std::make_shared<char>(0);
    // Pending loads hold the address of their Loading, so the container must not move its elements
    // when a name is added; std::map keeps them in place.
    std::map<std::string, Loading> m_mPlacements;
};

}  // namespace

HouseAds::HouseAds(AdFill p_eFill, uint64_t p_nSeed, HouseCardBuilder p_fnBuilder,
                   std::set<std::string> p_setPlacements, std::set<std::string> p_setRewardedPlacements)
    : m_pStage(std::make_shared<Stage>(p_eFill, p_nSeed, std::move(p_fnBuilder), std::move(p_setPlacements),
                                       std::move(p_setRewardedPlacements))),
      m_pPrimary(std::make_unique<HousePrimary>(m_pStage)),
      m_pFallback(std::make_unique<HouseFallback>(m_pStage)) {}

HouseAds::~HouseAds() = default;

IPrimaryAdService& HouseAds::Primary() { return *m_pPrimary; }
IFallbackAdService& HouseAds::Fallback() { return *m_pFallback; }
AdFill HouseAds::Fill() const { return m_pStage->m_eFill; }
// Null when no card is up or the last one has been destroyed.
Node* HouseAds::Card() const {
    HouseAdCard* p = m_pStage->m_hCard.Get();
    return p != nullptr ? p->GetNode() : nullptr;
}

// A negative length counts as 0, and such a card ends at its first Update, not during
// construction.
HouseAdCard::HouseAdCard(float p_fSeconds, EndHandler p_fnEnd)
    : m_fSeconds(std::max(0.0f, p_fSeconds)), m_fLeft(m_fSeconds), m_fnEnd(std::move(p_fnEnd)) {}

// Takes over the parts the builder made. Each is optional: a card without a close button can only
// run out or be destroyed.
void HouseAdCard::Attach(HouseCardParts p_oParts) {
    m_oParts = std::move(p_oParts);
    if (Button* pClose = m_oParts.m_hClose.Get()) {
        // The click handler holds a handle, because the button might still be clicked after this
        // component is gone.
        Handle<HouseAdCard> hSelf(this);
        pClose->SetOnClick([hSelf](Node*) {
            if (HouseAdCard* p = hSelf.Get()) p->Close();
        });
    }
    // Shows the full count at once, before the first Update.
    Refresh();
}

void HouseAdCard::Close() { Finish(End::ClosedEarly); }

void HouseAdCard::Update(float p_fDeltaTime) {
    if (m_bEnded) return;
    // A negative frame time counts as 0, so the countdown cannot go back up.
    m_fLeft = std::max(0.0f, m_fLeft - std::max(0.0f, p_fDeltaTime));
    // Frames of 1/60 s leave a rounding crumb: that counts as the end too.
    if (m_fLeft <= 1e-4f) m_fLeft = 0.0f;
    Refresh();
    if (m_fLeft <= 0.0f) Finish(End::Watched);
}

// Seconds are rounded up, so 4.2 left reads as 5 and 0 appears only at the end. The bar shows the
// part elapsed: with 2 of 5 seconds left it is 1 - 2/5 = 0.6. A card of no length shows a full
// bar, which avoids dividing by zero.
void HouseAdCard::Refresh() {
    if (Label* pLabel = m_oParts.m_hCountdown.Get(); pLabel != nullptr && m_oParts.m_fnCountdown) {
        pLabel->SetText(m_oParts.m_fnCountdown(static_cast<int>(std::ceil(m_fLeft))));
    }
    if (FilledImage* pFill = m_oParts.m_hProgress.Get()) {
        pFill->SetFill(m_fSeconds > 0.0f ? 1.0f - m_fLeft / m_fSeconds : 1.0f);
    }
}

// Ends the card once, however it is reached. The flag is set and the handler moved out before the
// call, so a handler that closes or destroys the card cannot trigger a second report.
void HouseAdCard::Finish(End p_eEnd) {
    if (m_bEnded) return;
    m_bEnded = true;
    EndHandler fnEnd = std::move(m_fnEnd);
    m_fnEnd = nullptr;
    Handle<HouseAdCard> hSelf(this);
    if (fnEnd) fnEnd(p_eEnd);
    // The handler may have destroyed the card, and then GetNode() must not be touched.
    if (!hSelf) return;
    if (Engine* pEngine = Engine::Current()) pEngine->Destroy(GetNode());
}

// Also runs after Finish, where the flag is already set and only the pause is lifted. If the node
// went away earlier, as when the engine drops its nodes, the handler hears Gone.
void HouseAdCard::OnDestroy() {
    if (!m_bEnded) {
        m_bEnded = true;
        if (m_fnEnd) m_fnEnd(End::Gone);
        m_fnEnd = nullptr;
    }
    // Undoes the pause set in Present, whichever way the card ended.
    if (Engine* pEngine = Engine::Current()) pEngine->SetScenePaused(false);
}

}  // namespace tt

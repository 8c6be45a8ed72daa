/*
 * Carries a shop offer from its opening to the goods granted. Open picks the offer, Watch asks
 * AdsController for a rewarded video, Hear keeps the result, and TakeOutcome hands it over once
 * and adds the bundle to the player's stock. Message then words that outcome.
 */
#include "ads/ShopFlow.h"

#include "ads/AdvertWait.h"
#include "levels/Constants.h"
#include "progress/PlayerRole.h"

std::optional<ShopFlow::Result> ShopFlow::ResultFor(VIDEO_TYPE p_eType) {
    switch (p_eType) {
        case VIDEO_TYPE::WATCH_VIDEO_NOT_COMPLETE:
            return Result::NOT_COMPLETED;
        case VIDEO_TYPE::ERROR:
            return Result::NO_ADVERT;
        case VIDEO_TYPE::PRIMARY_REWARD_VIDEO:
        case VIDEO_TYPE::FALLBACK_REWARD:
            return Result::WATCHED;
        case VIDEO_TYPE::PRIMARY_INTERSTITIAL:
            return Result::NO_REWARD_SHOWN;
        // FALLBACK_VIDEO lands here: it has no result for the shop, and Hear ignores it.
        default:
            return std::nullopt;
    }
}

Phrase ShopFlow::Message(const Outcome& p_oOutcome) {
    switch (p_oOutcome.m_eResult) {
        case Result::WATCHED:
            return {Txt::SHOP_RECEIVED, p_oOutcome.m_oGranted.hint, p_oOutcome.m_oGranted.shuffle};
        case Result::NOT_COMPLETED:
            return Txt::ADS_NOT_COMPLETED;
        case Result::NO_ADVERT:
            return Txt::ADS_UNABLE;
        case Result::NO_REWARD_SHOWN:
            break;
    }
    return Txt::ADS_NO_REWARD;
}

void ShopFlow::Reset() {
    m_nOffer = 0;
    m_oHeard.reset();
}

bool ShopFlow::Open(int32_t p_nOffer) {
    // An unknown offer is refused and the current one stays.
    if (p_nOffer != Constants::SHOP_HINT && p_nOffer != Constants::SHOP_SHUFFLE) return false;
    m_nOffer = p_nOffer;
    return true;
}

BonusRewardVideo ShopFlow::Bundle(int32_t p_nOffer) {
    if (p_nOffer == Constants::SHOP_HINT) return HINT_BUNDLE;
    if (p_nOffer == Constants::SHOP_SHUFFLE) return SHUFFLE_BUNDLE;
    return {};
}

// Names the kind the offer is for; BonusText names the other kind from the same bundle.
Phrase ShopFlow::OfferText() const {
    const BonusRewardVideo oBundle = Bundle(m_nOffer);
    return {Txt::SHOP_OFFER, m_nOffer == Constants::SHOP_HINT ? Phrase(Txt::SHOP_HINTS, oBundle.hint)
                                                              : Phrase(Txt::SHOP_SHUFFLES, oBundle.shuffle)};
}

Phrase ShopFlow::BonusText() const {
    const BonusRewardVideo oBundle = Bundle(m_nOffer);
    return {Txt::SHOP_BONUS, m_nOffer == Constants::SHOP_HINT ? Phrase(Txt::SHOP_SHUFFLES, oBundle.shuffle)
                                                              : Phrase(Txt::SHOP_HINTS, oBundle.hint)};
}

bool ShopFlow::Watch() {
    if (AdvertWait::Waiting()) return false;
    AdsController& oAds = *AdsController::Instance();
    // Registered before the request, because ShowAdsReward can report a failure before it returns.
    // True therefore means that a video was asked for, not that one was shown.
    oAds.OnVideoFinished = AdsController::SceneListener(tt::Handle<ShopFlow>(this), &ShopFlow::Hear);
    oAds.ShowAdsReward();
    return true;
}

void ShopFlow::Hear(VIDEO_TYPE p_eType) {
    // Only stores the result; the stock doesn't change until TakeOutcome.
    if (const std::optional<Result> oResult = ResultFor(p_eType)) m_oHeard = oResult;
}

std::optional<ShopFlow::Outcome> ShopFlow::TakeOutcome() {
    if (!m_oHeard) return std::nullopt;
    Outcome oOutcome{*m_oHeard, m_nOffer, {}};
    // Cleared as it is taken, so a second call returns nothing and one video can't be paid twice.
    m_oHeard.reset();
    if (oOutcome.m_eResult == Result::WATCHED) {
        oOutcome.m_oGranted = Bundle(m_nOffer);
        PlayerRole::Instance()->UpdateStock(oOutcome.m_oGranted.hint, oOutcome.m_oGranted.shuffle);
    }
    return oOutcome;
}

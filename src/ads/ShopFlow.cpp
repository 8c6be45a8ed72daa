#include "ads/ShopFlow.h"

#include "ads/AdvertWait.h"
#include "levels/Constants.h"
#include "progress/PlayerRole.h"

namespace {

// "[c][ffcc00][b]+4[/b][-][/c]": an amount in colour and bold.
std::string Amount(int32_t p_nAmount) {
    return "[c][ffcc00][b]+" + std::to_string(p_nAmount) + "[/b][-][/c]";
}

// "+4  hint!" as the panel's lines show it.
std::string OfferLine(int32_t p_nAmount, const char* p_sWhat) {
    return Amount(p_nAmount) + "  " + p_sWhat + "!";
}

}  // namespace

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
        default:
            return std::nullopt;
    }
}

std::string ShopFlow::Message(const Outcome& p_oOutcome) {
    switch (p_oOutcome.m_eResult) {
        case Result::WATCHED:
            return "Congratulations you received " + Amount(p_oOutcome.m_oGranted.hint) + " hint and " +
                   Amount(p_oOutcome.m_oGranted.shuffle) + " shuffle!";
        case Result::NOT_COMPLETED:
            return "You have not completed the ads!";
        case Result::NO_ADVERT:
            return "Sorry, currently unable to load ads, please try again!";
        case Result::NO_REWARD_SHOWN:
            return "No rewarded video was ready: that advert gives no reward. Please try again!";
    }
    return "";
}

void ShopFlow::Reset() {
    m_nOffer = 0;
    m_oHeard.reset();
}

bool ShopFlow::Open(int32_t p_nOffer) {
    if (p_nOffer != Constants::SHOP_HINT && p_nOffer != Constants::SHOP_SHUFFLE) return false;
    m_nOffer = p_nOffer;
    return true;
}

BonusRewardVideo ShopFlow::Bundle(int32_t p_nOffer) {
    if (p_nOffer == Constants::SHOP_HINT) return HINT_BUNDLE;
    if (p_nOffer == Constants::SHOP_SHUFFLE) return SHUFFLE_BUNDLE;
    return {};
}

std::string ShopFlow::OfferText() const {
    const BonusRewardVideo oBundle = Bundle(m_nOffer);
    return "Get extra " + (m_nOffer == Constants::SHOP_HINT ? OfferLine(oBundle.hint, "hint")
                                                            : OfferLine(oBundle.shuffle, "shuffle"));
}

std::string ShopFlow::BonusText() const {
    const BonusRewardVideo oBundle = Bundle(m_nOffer);
    return "BONUS " + (m_nOffer == Constants::SHOP_HINT ? OfferLine(oBundle.shuffle, "shuffle")
                                                        : OfferLine(oBundle.hint, "hint"));
}

bool ShopFlow::Watch() {
    if (AdvertWait::Waiting()) return false;
    AdsController& oAds = *AdsController::Instance();
    oAds.OnVideoFinished = AdsController::SceneListener(tt::Handle<ShopFlow>(this), &ShopFlow::Hear);
    oAds.ShowAdsReward();
    return true;
}

void ShopFlow::Hear(VIDEO_TYPE p_eType) {
    if (const std::optional<Result> oResult = ResultFor(p_eType)) m_oHeard = oResult;
}

std::optional<ShopFlow::Outcome> ShopFlow::TakeOutcome() {
    if (!m_oHeard) return std::nullopt;
    Outcome oOutcome{*m_oHeard, m_nOffer, {}};
    m_oHeard.reset();
    if (oOutcome.m_eResult == Result::WATCHED) {
        oOutcome.m_oGranted = Bundle(m_nOffer);
        PlayerRole::Instance()->UpdateStock(oOutcome.m_oGranted.hint, oOutcome.m_oGranted.shuffle);
    }
    return oOutcome;
}

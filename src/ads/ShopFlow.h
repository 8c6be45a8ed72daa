#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "ads/AdsController.h"
#include "platform/scene/Object.h"
#include "progress/RewardBundle.h"
#include "texts/Texts.h"

// The reward shop, as the menu and the game both run it: the offer it was opened with
// (hints or shuffles), the watch button's request for a rewarded video, the outcome the
// advert controller reports for that request and, on the scene's next frame, the bundle
// added to the player's stock or the message to show. Each scene keeps what is its own:
// how the panel opens and closes (the game holds its clock under it), which messages it
// shows and what a granted hint does next.
//
// The scene holds one as a member; the advert controller reaches it through a handle, so
// an outcome that arrives after the scene is gone only restarts the advert wait.
class ShopFlow final : public tt::Object {
public:
    // How the shop's own request ended.
    enum class Result {
        WATCHED,          // the video was watched to its reward
        NOT_COMPLETED,    // the video was left early, or the fallback's showing failed
        NO_ADVERT,        // no advert could be shown at all
        NO_REWARD_SHOWN,  // an interstitial was shown in place of the rewarded video
    };
    // What the scene's frame acts on: the result, the offer it was for and what was added
    // to the player's stock (nothing unless watched).
    struct Outcome {
        Result m_eResult;
        int32_t m_nOffer;
        BonusRewardVideo m_oGranted;
    };

    // The bundles: the offer's own amount and a smaller bonus of the other help.
    static inline const BonusRewardVideo HINT_BUNDLE{4, 1};
    static inline const BonusRewardVideo SHUFFLE_BUNDLE{1, 3};

    // The result an advert outcome means for the shop; none for an outcome that is not an
    // answer to the shop's request (a fallback video without a reward), which leaves the
    // shop as it was.
    static std::optional<Result> ResultFor(VIDEO_TYPE p_eType);
    // What the player is told: "Congratulations you received +4 hint and +1 shuffle!" for
    // a watched video (the menu says it; the game spends the hint instead), and the reason
    // nothing was granted otherwise.
    static Phrase Message(const Outcome& p_oOutcome);

    // A new visit of the scene: no offer yet and no outcome waiting.
    void Reset();

    // Opening the shop on Constants::SHOP_HINT or SHOP_SHUFFLE makes that the offer (true);
    // any other number keeps the offer, and the texts, shown last (false).
    bool Open(int32_t p_nOffer);
    int32_t Offer() const { return m_nOffer; }
    // The bundle of an offer; nothing for no offer.
    static BonusRewardVideo Bundle(int32_t p_nOffer);
    // The panel's two lines for the current offer: "Get extra +4  hint!" and
    // "BONUS +1  shuffle!", the amounts in colour and bold.
    Phrase OfferText() const;
    Phrase BonusText() const;

    // The watch button: asks the advert controller for a rewarded video, with this shop
    // as the one listener. Within the advert wait nothing is asked for (false); the
    // greyed button and its countdown show why.
    bool Watch();
    // The advert controller's report on the shop's request: kept for the next frame.
    void Hear(VIDEO_TYPE p_eType);
    bool OutcomeWaiting() const { return m_oHeard.has_value(); }
    // Once per outcome heard, on the scene's frame: a watched video's bundle is added to
    // the player's stock (and stored) before it returns.
    std::optional<Outcome> TakeOutcome();

private:
    int32_t m_nOffer = 0;
    std::optional<Result> m_oHeard;
};

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/ads/AdServices.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"

namespace tt {

// How often an advert request finds an advert to show.
enum class AdFill { Always, Never, Random };
bool ParseAdFill(const std::string& p_sText, AdFill& p_eOut);

// What a card is for.
enum class HouseCardKind { Interstitial, RewardedVideo, Video };

struct HouseCardInfo {
    HouseCardKind m_eKind = HouseCardKind::Interstitial;
    float m_fSeconds = 0.0f;  // how long it runs until it ends by itself
    uint32_t m_nVariant = 0;  // a random number the builder may pick its content with
};

// The parts of a card that the service drives; the builder makes them in the game's look.
struct HouseCardParts {
    Handle<Label> m_hCountdown;                     // shows the whole seconds left
    std::function<std::string(int)> m_fnCountdown;  // its text for a number of seconds
    Handle<FilledImage> m_hProgress;                // fills up as the card runs (optional)
    Handle<Button> m_hClose;                        // ends the card early
};
// Fills the card's node (full screen, kept across scenes, catching every tap) with its
// pictures and returns the parts above.
using HouseCardBuilder = std::function<HouseCardParts(Node& p_oCard, const HouseCardInfo& p_oInfo)>;

// Our own adverts, as both advertising services: a full-screen card over the game with a
// countdown and a close button. Loading an advert takes a moment of frame time and finds
// one as often as the fill allows. A rewarded video earns its reward only when its card
// runs to the end; closing it early earns nothing. The fallback placements reload by
// themselves after each showing and retry a little later when they found nothing.
//   While a card shows, the scene under it is paused (no Update, no taps); the card runs
// its countdown. It lives among the objects kept across scenes, so it outlasts a scene
// change; if it is destroyed before it ends (a new run), its showing ends unwatched.
class HouseAds {
public:
    static constexpr float FILL_RATE = 0.85f;
    static constexpr float LOAD_SECONDS = 0.8f;  // plus up to LOAD_SPREAD more
    static constexpr float LOAD_SPREAD = 0.7f;
    static constexpr float RETRY_SECONDS = 5.0f;  // a placement that found nothing
    static constexpr float REWARD_SECONDS = 5.0f;
    static constexpr float INTERSTITIAL_SECONDS = 3.0f;
    static constexpr float VIDEO_SECONDS = 4.0f;
    static constexpr const char* CARD_NAME = "HouseAdCard";

    // p_setRewardedPlacements are the fallback placements shown as rewarded videos; every
    // other name in p_setPlacements is a plain video.
    HouseAds(AdFill p_eFill, uint64_t p_nSeed, HouseCardBuilder p_fnBuilder,
             std::set<std::string> p_setPlacements, std::set<std::string> p_setRewardedPlacements);
    ~HouseAds();
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

    IPrimaryAdService& Primary();
    IFallbackAdService& Fallback();

    AdFill Fill() const;
    // The card on screen, or null.
    Node* Card() const;

    struct Stage;

private:
    std::shared_ptr<Stage> m_pStage;
    std::unique_ptr<IPrimaryAdService> m_pPrimary;
    std::unique_ptr<IFallbackAdService> m_pFallback;
};

// The component of a card: counts down, ends the card by itself at 0 or early through
// its close button, and keeps the scene under it paused while it lives.
class HouseAdCard final : public Component {
public:
    enum class End { Watched, ClosedEarly, Gone };
    using EndHandler = std::function<void(End)>;

    HouseAdCard(float p_fSeconds, EndHandler p_fnEnd);
    void Attach(HouseCardParts p_oParts);

    float SecondsLeft() const { return m_fLeft; }
    bool Ended() const { return m_bEnded; }
    // Ends the card as its close button does.
    void Close();

    void Update(float p_fDeltaTime) override;
    void OnDestroy() override;

private:
    void Refresh();
    void Finish(End p_eEnd);

    float m_fSeconds;
    float m_fLeft;
    EndHandler m_fnEnd;
    HouseCardParts m_oParts;
    bool m_bEnded = false;
};

}  // namespace tt

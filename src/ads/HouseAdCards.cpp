/*
 * Builds the game's own advert cards and the house advert service that shows them. MakeHouseAds
 * passes BuildHouseAdCard as the builder; each call fills a card node and returns handles to the
 * parts that change while the card is up, with a function that words the countdown.
 */
#include "ads/HouseAdCards.h"

#include <string>

#include "ads/AdsController.h"
#include "ads/BuildSettings.h"
#include "shell/SceneKit.h"

using namespace tt;

namespace {

// One card's words and pictures: the title and body as text keys, the icon and badge as sprite
// names.
struct CardContent {
    Txt m_eTitle;
    Txt m_eBody;
    const char* m_sIcon;
    const char* m_sBadge;
};

// What a card may say: the other modes, then tips for play.
const CardContent CONTENTS[] = {
    {Txt::AD_TRY_ENDLESS, Txt::AD_TRY_ENDLESS_BODY, "icon_infinity",
     "button_orange"},
    {Txt::AD_TRY_TIMER, Txt::AD_TRY_TIMER_BODY, "icon_clock", "button_blue"},
    {Txt::AD_CLASSIC_LEVELS, Txt::AD_CLASSIC_LEVELS_BODY, "icon_star", "button_green"},
    {Txt::AD_TIP, Txt::AD_TIP_EDGE, "icon_help", "button_blue"},
    {Txt::AD_TIP, Txt::AD_TIP_COMBO, "icon_hint", "button_orange"},
    {Txt::AD_TIP, Txt::AD_TIP_SHUFFLE, "icon_shuffle", "button_green"},
};
// Derived from the table, so a new row joins the choice with no other change.
constexpr size_t CONTENT_COUNT = sizeof(CONTENTS) / sizeof(CONTENTS[0]);

const Color TEXT_BROWN = Color::Hex(0x5a3a1a);

}  // namespace

HouseCardParts BuildHouseAdCard(Node& p_oCard, const HouseCardInfo& p_oInfo) {
    // The remainder keeps any variant inside the table: with six rows, variant 8 gives row 2, the
    // classic levels card.
    const CardContent& oContent = CONTENTS[p_oInfo.m_nVariant % CONTENT_COUNT];
    const bool bReward = p_oInfo.m_eKind == HouseCardKind::RewardedVideo;
    p_oCard.SetSize({1280, 720});

    // As large as the card and blocking taps, so presses beside the panel don't reach the game
    // underneath.
    Node* pCover = MakeSprite(p_oCard, "Cover", "white", {0, 0}, {1280, 720});
    pCover->GetComponent<Sprite>()->SetTint(Color{0.04f, 0.06f, 0.12f, 0.92f});
    pCover->SetBlocksTaps(true);

    Node* pPanel = MakeSprite(p_oCard, "Panel", "panel", {0, 10}, {820, 500});
    pPanel->SetBlocksTaps(true);
    Node* pClose = MakeIconButton(*pPanel, "ButtonCloseAd", "button_red", "icon_close", {380, 220}, 64);
    MakeLabel(*pPanel, "Sponsor", bReward ? Txt::AD_REWARDED_VIDEO : Txt::AD_A_WORD, {-230, 206}, 22,
              Color::Hex(0x8a6a4a), true);

    Node* pBadge = MakeSprite(*pPanel, "Badge", oContent.m_sBadge, {0, 100}, {150, 150});
    MakeSprite(*pBadge, "Icon", oContent.m_sIcon, {0, 0}, {92, 92});
    MakeLabel(*pPanel, "Title", oContent.m_eTitle, {0, -8}, 46, TEXT_BROWN, true);
    MakeLabel(*pPanel, "Body", oContent.m_eBody, {0, -62}, 26, TEXT_BROWN, false);

    // Starts empty; its words come later from m_fnCountdown.
    Node* pCountdown = MakeLabel(*pPanel, "Countdown", "", {0, -132}, 28, Color::Hex(0xd94f30), true);
    Node* pBar = MakeSprite(*pPanel, "ProgressBar", "bar_bg", {0, -186}, {520, 26});
    // Smaller than the 520 by 26 bar, which leaves a rim of 6 at each end and 5 above and below.
    Node* pFill = MakeNode(*pBar, "ProgressFill", {0, 0}, {508, 16});
    auto* pImage = pFill->AddComponent<FilledImage>();
    pImage->SetSprite("bar_fill");
    pImage->SetMethod(FillMethod::Horizontal);
    pImage->SetFill(0.0f);

    HouseCardParts oParts;
    oParts.m_hCountdown = pCountdown->GetComponent<Label>();
    if (bReward) {
        // Captures nothing, so it can outlive this call. At zero or below, the text changes from
        // the time left to the reward earned.
        oParts.m_fnCountdown = [](int n) {
            return n > 0 ? Phrase(Txt::AD_WATCH_TO_END, n).Text() : Texts::Get(Txt::AD_REWARD_EARNED);
        };
    } else {
        oParts.m_fnCountdown = [](int n) { return Phrase(Txt::AD_CLOSES_IN, n).Text(); };
    }
    oParts.m_hProgress = pImage;
    oParts.m_hClose = pClose->GetComponent<Button>();
    return oParts;
}

std::unique_ptr<HouseAds> MakeHouseAds(AdFill p_eFill, uint64_t p_nSeed) {
    // The first set must name every placement AdsController asks the fallback for, spelled the
    // same, which is why both use the same constants. The second holds the rewarded one alone.
    return std::make_unique<HouseAds>(
        p_eFill, p_nSeed, BuildHouseAdCard,
        std::set<std::string>{AdsController::PLACEMENT_REWARDED_VIDEO, AdsController::PLACEMENT_VIDEO,
                              BuildSettings::ADS_FALLBACK_INTERSTITIAL_PLACEMENT},
        std::set<std::string>{AdsController::PLACEMENT_REWARDED_VIDEO});
}

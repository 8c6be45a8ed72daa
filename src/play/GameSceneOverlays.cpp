// The game scene's overlays: the reward shop, help, the Endless guide and toasts.
#include "play/GameSceneController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "levels/Constants.h"
#include "platform/ui/Widgets.h"
#include "progress/PlayerRole.h"
#include "shell/ScaleOnPointer.h"
#include "shell/SceneController.h"
#include "shell/SceneKit.h"
#include "shell/SettingManager.h"

// ---------------------------------------------------------------------------------------
// Panels that cover the board: while any is open the game holds in PAUSE, and it plays on
// when the last one closes, if it was playing (or on its way back to play) when the first
// one opened.

std::vector<tt::Node*> GameSceneController::BoardCovers() const {
    // Pausing, resuming, hiding the board and covering the help button all go by this list, so a
    // new panel that should hold the game has to be added here. Handles may give null, and
    // OpenCovers skips those.
    return {g_goShop.Get(), g_goHelp.Get(), g_goRateBoard.Get(), g_goGuide.Get(), g_goPausePanel.Get()};
}

std::vector<std::string> GameSceneController::OpenCovers() const {
    std::vector<std::string> vNames;
    for (tt::Node* pCover : BoardCovers()) {
        if (pCover != nullptr && pCover->ActiveSelf()) vNames.push_back(pCover->Name());
    }
    return vNames;
}

// Safe to nest: a second panel finds the first one open and leaves the resume flag alone.
void GameSceneController::ShowCover(tt::Node* p_pCover) {
    if (p_pCover == nullptr) return;
    // Must run before the panel is activated, or OpenCovers would never be empty and the flag
    // never set. A game already in PAUSE or END_GAME is not resumed later.
    if (OpenCovers().empty()) m_bResumeAfterCovers = m_oState != PAUSE && m_oState != END_GAME;
    if (m_oState == PLAYING) SetState(PAUSE);
    p_pCover->SetActive(true);
    UpdateHelpButton();
    UpdateBoardShown();
}

// The panel is switched off first, so OpenCovers counts only the others. With help open over the
// shop, closing help leaves the game in PAUSE; closing the shop then sets PLAYING, if the flag was
// armed. The flag is cleared with the last panel in any state, so it cannot carry over to the next
// one.
void GameSceneController::HideCover(tt::Node* p_pCover) {
    if (p_pCover == nullptr) return;
    p_pCover->SetActive(false);
    if (OpenCovers().empty()) {
        if (m_bResumeAfterCovers && m_oState == PAUSE) SetState(PLAYING);
        m_bResumeAfterCovers = false;
    }
    UpdateHelpButton();
    UpdateBoardShown();
}

void GameSceneController::UpdateBoardShown() {
    // Both conditions are needed: a rate board opened at the end of the game leaves the board
    // visible, because the state is not PAUSE.
    const bool bHidden = m_oState == PAUSE && !OpenCovers().empty();
    // Nodes are touched only when the answer changes, so this can be called after any change of
    // state or panel.
    if (bHidden == m_bBoardHidden) return;
    m_bBoardHidden = bHidden;
    SetActive(g_tfField, !bHidden);
    SetActive(g_tfEffectZone, !bHidden);
    for (const tt::Handle<tt::Node>& hWord : m_vWords) {
        if (tt::Node* pWord = hWord.Get()) pWord->SetActive(!bHidden);
    }
}

void GameSceneController::UpdateHelpButton() {
    // The help button sits above the shop's dim and the end of the game, and the
    // challenge's question button above the end of the game: under an open panel they
    // show covered, as the buttons under its dim do, and take no tap.
    const tt::Node* pEnd = g_oEndGame.Get();
    // An end panel that is active but still fully transparent does not count as shown yet.
    const bool bEnd = pEnd != nullptr && pEnd->ActiveSelf() && pEnd->Alpha() > 0.0f;
    tt::ShowCovered(g_goHelpButton.Get(), bEnd || !OpenCovers().empty());
    tt::ShowCovered(ChildOf(g_goChallenge.Get(), "ButtonQuestion"), bEnd);
}

// ---------------------------------------------------------------------------------------
// The reward shop

void GameSceneController::OnShowShop(int32_t p_nShopType) {
    tt::Node* pPanel = g_goShop.Get();
    if (pPanel == nullptr) return;
    ShowCover(pPanel);
    tt::Node* pBoard = pPanel->FindChild("ShopBoard");
    if (pBoard == nullptr) return;
    // The labels are filled only when the shop flow accepts the offer.
    if (m_oShop.Open(p_nShopType)) {
        for (auto [sLine, sText] : {std::pair{"OfferLabel", m_oShop.OfferText()},
                                    std::pair{"BonusLabel", m_oShop.BonusText()}}) {
            if (tt::Node* pLine = pBoard->FindChild(sLine)) {
                if (auto* pLabel = pLine->GetComponent<tt::Label>()) ShowPhrase(*pLabel, sText);
            }
        }
    }
    // Wired outside the test above, so the panel can be closed even when the offer did not open.
    WireButton(pBoard->FindChild("ButtonCloseShop"), &GameSceneController::OnHideShop);
    WireButton(pBoard->FindChild("ButtonWatch"), &GameSceneController::OnClickWatchVideo);
}

void GameSceneController::OnClickWatchVideo(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    // Only starts the video. Its result is collected later by UpdateShop.
    m_oShop.Watch();
}

void GameSceneController::OnHideShop(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    HideCover(g_goShop.Get());
}

// Polls for the end of an offer and does nothing until there is one. The shop is hidden before the
// outcome is handled, so a game that is to resume is already back in PLAYING when the hint is
// asked for.
void GameSceneController::UpdateShop() {
    const std::optional<ShopFlow::Outcome> oOutcome = m_oShop.TakeOutcome();
    if (!oOutcome) return;
    HideCover(g_goShop.Get());
    // Any result other than WATCHED ends with a message; the stock display is not refreshed and no
    // hint is given.
    if (oOutcome->m_eResult != ShopFlow::Result::WATCHED) {
        Toast(ShopFlow::Message(*oOutcome));
        return;
    }
    ShowStock();
    // A hint earned this way is used straight away, while other offers only show in the refreshed
    // counts.
    if (oOutcome->m_nOffer == Constants::SHOP_HINT) OnHint();
}

// ---------------------------------------------------------------------------------------
// Help, guide and toast

void GameSceneController::OnShowHelp(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    tt::Node* pBoard = g_goHelp.Get();
    if (pBoard == nullptr) return;
    ShowCover(pBoard);
    WireButton(ChildOf(pBoard->FindChild("Panel"), "ButtonCloseHelp"), &GameSceneController::OnHideHelp);
}

void GameSceneController::OnHideHelp(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    HideCover(g_goHelp.Get());
}

// The button's overload opens the guide at once; the one without arguments waits.
void GameSceneController::OnShowGuideEndless(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    OpenGuideEndless();
}

void GameSceneController::OnShowGuideEndless() {
    // The scene may be gone when the second is over, so the callback holds a handle and checks it
    // instead of capturing this.
    tt::Handle<GameSceneController> hSelf(this);
    tt::Schedule(*this, 1.0f, [hSelf]() {
        if (GameSceneController* pSelf = hSelf.Get()) pSelf->OpenGuideEndless();
    });
}

void GameSceneController::OpenGuideEndless() {
    tt::Node* pGuide = g_goGuide.Get();
    if (pGuide == nullptr) return;
    ShowCover(pGuide);
    const NewElementController* pWidget = ChallengeWidget();
    const int32_t nValue = pWidget != nullptr ? pWidget->g_nValue : 0;
    tt::Node* pHolder = pGuide->FindChild("Panel");
    // Both pictures of the guide show the kind the challenge brings in.
    for (const char* sEntry : {"Entry0", "Entry1"}) {
        tt::Node* pPicture = ChildOf(ChildOf(ChildOf(pHolder, "Pictures"), sEntry), "Picture");
        if (pPicture == nullptr) continue;
        if (auto* pSprite = pPicture->GetComponent<tt::Sprite>()) {
            // Kinds count from 1 and the sprite names from 0, so kind 3 shows element_2.
            pSprite->SetSprite("element_" + std::to_string(nValue - 1));
        }
    }
    WireButton(ChildOf(pHolder, "ButtonCloseGuide"), &GameSceneController::OnHideGuideEndless);
}

void GameSceneController::OnHideGuideEndless(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    HideCover(g_goGuide.Get());
}

// Shows the counts as they are at the moment of the call, so it has to be called again after the
// stock changes.
void GameSceneController::ShowStock() {
    const PlayerRole& oPlayer = *PlayerRole::Instance();
    for (auto [pNode, nCount] : {std::pair{g_uiNumberHint.Get(), oPlayer.GetHint()},
                                 std::pair{g_uiNumberShuffle.Get(), oPlayer.GetShuffle()}}) {
        if (pNode != nullptr)
            ShowStockCount(pNode->GetComponent<tt::Label>(), nCount, BADGE_TEXT_WIDTH, BADGE_FONT_SIZE);
    }
}

void GameSceneController::PlayClick(tt::Node* p_pGo) {
    // A node that ScaleOnPointer reports as sounding is left out, so that one press is not heard
    // twice.
    if (!ScaleOnPointer::Sounds(p_pGo)) PlaySound(g_acSoundClick);
}

void GameSceneController::Toast(const Phrase& p_oMessage) {
    ShowToast(*this, g_goToast.Get(), p_oMessage, 2.0f);
}

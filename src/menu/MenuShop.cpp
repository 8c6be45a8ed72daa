// The menu's reward shop: hints and shuffles for a watched rewarded video.
#include "ads/AdsController.h"
#include "ads/AdvertWait.h"
#include "levels/Constants.h"
#include "menu/MenuSceneController.h"
#include "platform/ui/Widgets.h"
#include "progress/PlayerRole.h"

void MenuSceneController::OnShowShop(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    tt::Node* pPanel = g_oWidgets.g_oShop.g_goPanel.Get();
    if (pPanel == nullptr) return;
    pPanel->SetActive(true);
    tt::Node* pBoard = g_oWidgets.g_oShop.g_goBoard.Get();
    if (pBoard == nullptr) return;

    // The offer is told by the name of the button that opened the shop; any other name
    // keeps the offer (and the texts) shown last.
    const std::string sName = p_pGo != nullptr ? p_pGo->Name() : "";
    int32_t nOffer = 0;
    if (sName == "Hint") nOffer = Constants::SHOP_HINT;
    if (sName == "Shuffle") nOffer = Constants::SHOP_SHUFFLE;
    if (nOffer != 0) {
        m_ShopType = nOffer;
        const BonusRewardVideo& oBundle = nOffer == Constants::SHOP_HINT ? m_BonusHint : m_BonusShuffle;
        const Phrase oHint(Txt::SHOP_HINTS, oBundle.hint);
        const Phrase oShuffle(Txt::SHOP_SHUFFLES, oBundle.shuffle);
        const bool bHintOffer = nOffer == Constants::SHOP_HINT;
        SetText(pBoard->FindChild("OfferLabel"), Phrase(Txt::SHOP_OFFER, bHintOffer ? oHint : oShuffle));
        SetText(pBoard->FindChild("BonusLabel"), Phrase(Txt::SHOP_BONUS, bHintOffer ? oShuffle : oHint));
    }
    Wire(pBoard->FindChild("ButtonCloseShop"), &MenuSceneController::OnHideShop);
    Wire(pBoard->FindChild("ButtonWatch"), &MenuSceneController::OnClickWatchVideo);
}

void MenuSceneController::OnHideShop(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    SetActive(g_oWidgets.g_oShop.g_goPanel.Get(), false);
}

void MenuSceneController::OnClickWatchVideo(tt::Node* p_pGo) {
    PlayClick(p_pGo);
    // Within the wait after the last outcome the countdown shows the seconds left.
    if (AdvertWait::Waiting()) return;
    AdsController& oAds = *AdsController::Instance();
    oAds.OnVideoFinished = AdsController::SceneListener(tt::Handle<MenuSceneController>(this),
                                                        &MenuSceneController::OnVideoFinished);
    oAds.ShowAdsReward();
}

void MenuSceneController::OnVideoFinished(VIDEO_TYPE p_eType) {
    AdvertWait::Restart();
    if (const std::optional<int32_t> nStatus = ShopStatusFor(p_eType)) m_VideoFinishStatus = *nStatus;
}

void MenuSceneController::OnProcessRewarded() {
    if (m_VideoFinishStatus == 3) {
        BonusRewardVideo oBundle(0, 0);
        if (m_ShopType == Constants::SHOP_HINT) oBundle = m_BonusHint;
        if (m_ShopType == Constants::SHOP_SHUFFLE) oBundle = m_BonusShuffle;
        PlayerRole& oPlayer = *PlayerRole::Instance();
        oPlayer.UpdateStock(oBundle.hint, oBundle.shuffle);
        ShowStock();
        Toast(Phrase(Txt::SHOP_RECEIVED, oBundle.hint, oBundle.shuffle));
    } else if (m_VideoFinishStatus == 2) {
        Toast(Txt::ADS_UNABLE);
    } else if (m_VideoFinishStatus == 1) {
        Toast(Txt::ADS_NOT_COMPLETED);
    } else if (m_VideoFinishStatus == SHOP_STATUS_NO_REWARD_SHOWN) {
        Toast(Txt::ADS_NO_REWARD);
    }
    m_VideoFinishStatus = 0;
}

// The menu's reward shop: the panel over the menu, on the shop flow both scenes share.
#include "ads/ShopFlow.h"
#include "levels/Constants.h"
#include "menu/MenuSceneController.h"
#include "platform/ui/Widgets.h"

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
    const int32_t nOffer = sName == "Hint" ? Constants::SHOP_HINT : sName == "Shuffle" ? Constants::SHOP_SHUFFLE : 0;
    if (m_oShop.Open(nOffer)) {
        SetText(pBoard->FindChild("OfferLabel"), m_oShop.OfferText());
        SetText(pBoard->FindChild("BonusLabel"), m_oShop.BonusText());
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
    m_oShop.Watch();
}

void MenuSceneController::UpdateShop() {
    // The outcome heard since the last frame closes the shop and is told in a toast, a
    // watched video's bundle with it.
    const std::optional<ShopFlow::Outcome> oOutcome = m_oShop.TakeOutcome();
    if (!oOutcome) return;
    if (oOutcome->m_eResult == ShopFlow::Result::WATCHED) ShowStock();
    Toast(ShopFlow::Message(*oOutcome));
    SetActive(g_oWidgets.g_oShop.g_goPanel.Get(), false);
}

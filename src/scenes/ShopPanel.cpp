/*
 * Builds the shop panel from the cover up to the board's contents, then wires the components that
 * run it. The advert wait gets the countdown label, the watch button and its caption; the opening
 * motion gets the cover and the board. The offer and bonus labels start empty, and the close and
 * watch buttons get no click handler here.
 */
#include "scenes/ShopPanel.h"

#include "ads/CountdownTimeWaitAds.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Widgets.h"
#include "scenes/PanelMotion.h"
#include "shell/SceneKit.h"

using namespace tt;

Node* BuildShopPanel(Node& p_oParent, const std::string& p_sCountdownName) {
    const Color WHITE = Color::Hex(0xffffff);
    Node* pPanel = MakeNode(p_oParent, "ShopPanel", {0, 0}, {1280, 720});
    // The numbers at the line ends count the children under each parent, so a child added in
    // between shifts the ones after it.
    Node* pDim = MakeSprite(*pPanel, "ShopPanelDim", "white", {0, 0}, {1280, 720});  // 0
    pDim->GetComponent<Sprite>()->SetTint(Color{0.02f, 0.04f, 0.10f, 0.62f});
    pDim->SetBlocksTaps(true);
    pDim->AddComponent<DimCover>();
    // A board of its own colour: the gift stands out, and the gold amounts read on it.
    Node* pBoard = MakeSprite(*pPanel, "ShopBoard", "panel_gift", {0, 10}, {640, 440});  // 1
    pBoard->SetBlocksTaps(true);  // taps on the board's frame stop there
    const Vec2 v2Size = pBoard->Size();
    MakeIconButton(*pBoard, "ButtonCloseShop", "button_red", "icon_close",
                   {v2Size.x / 2 - 30, v2Size.y / 2 - 30},
                   64);                                                                      // 0
    MakeLabel(*pBoard, "ShopTitle", Txt::SHOP_TITLE, {0, 150}, 46, Color::Hex(0xffe066), true);  // 1
    MakeLabel(*pBoard, "OfferLabel", "", {0, 74}, 36, WHITE, false);                         // 2
    Node* pWatch = MakeButton(*pBoard, "ButtonWatch", "button_green", {0, -98}, {400, 96});  // 3
    pWatch->AddComponent<FocusFirst>();
    MakeSprite(*pWatch, "WatchIcon", "icon_video", {-148, 2}, {60, 60});
    Node* pCaption =
        MakeLabel(*pWatch, "Caption", Txt::WATCH_VIDEO, {34, 0}, 32, WHITE, true);
    MakeLabel(*pBoard, "BonusLabel", "", {0, 18}, 28, Color::Hex(0xe4dcff), false);  // 4
    // The seconds of the wait, on the watch button beside its caption.
    Node* pCountdown = MakeLabel(*pBoard, p_sCountdownName, "", {176, -98}, 34, WHITE, true);  // 5
    pCountdown->SetActive(false);
    MakeSprite(*pBoard, "GiftLeft", "icon_gift", {-186, 152}, {64, 64});
    MakeSprite(*pBoard, "GiftRight", "icon_gift", {186, 152}, {64, 64});
    auto* pWait = pPanel->AddComponent<CountdownTimeWaitAds>();
    pWait->labelTime = pCountdown->GetComponent<Label>();
    pWait->watchButton = pWatch;
    pWait->watchCaption = pCaption->GetComponent<Label>();
    pPanel->AddComponent<PanelMotion>()->SetParts(*pDim, *pBoard);
    // Hidden last, after SetParts has put the cover and board at rest; the opening starts when the
    // panel is next shown.
    pPanel->SetActive(false);
    return pPanel;
}

#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/scene/Math.h"
#include "texts/Texts.h"

namespace tt {
class Label;
class Node;
class Object;
}  // namespace tt

// Small builders for scene assets: each creates a named child of p_oParent with its
// rectangle (position of its centre, size) and the widget it shows.
tt::Node* MakeNode(tt::Node& p_oParent, const std::string& p_sName, tt::Vec2 p_v2Position, tt::Vec2 p_v2Size);
tt::Node* MakeSprite(tt::Node& p_oParent, const std::string& p_sName, const std::string& p_sSprite,
                     tt::Vec2 p_v2Position, tt::Vec2 p_v2Size);
// A label of digits or of nothing yet; the next one, a text of the table that follows the
// language.
tt::Node* MakeLabel(tt::Node& p_oParent, const std::string& p_sName, const std::string& p_sText,
                    tt::Vec2 p_v2Position, int p_nFontSize, tt::Color p_oColor, bool p_bBold);
tt::Node* MakeLabel(tt::Node& p_oParent, const std::string& p_sName, const Phrase& p_oText,
                    tt::Vec2 p_v2Position, int p_nFontSize, tt::Color p_oColor, bool p_bBold);
// A button with press feedback (it shrinks a little and clicks while pressed); p_fnClick
// runs on a tap.
tt::Node* MakeButton(tt::Node& p_oParent, const std::string& p_sName, const std::string& p_sSprite,
                     tt::Vec2 p_v2Position, tt::Vec2 p_v2Size, std::function<void()> p_fnClick = {});
// A square button with an icon on it (press feedback included; the click is wired later).
tt::Node* MakeIconButton(tt::Node& p_oParent, const std::string& p_sName, const std::string& p_sSprite,
                         const std::string& p_sIcon, tt::Vec2 p_v2Position, float p_fSize);
// A button with a caption (press feedback included; the click is wired later).
tt::Node* MakeTextButton(tt::Node& p_oParent, const std::string& p_sName, const std::string& p_sSprite,
                         const Phrase& p_oCaption, tt::Vec2 p_v2Position, tt::Vec2 p_v2Size);
// A full-screen background picture, named "Background", fitted to the view.
tt::Node* MakeBackground(tt::Node& p_oParent, const std::string& p_sSprite);
// Makes p_oToast a toast whose message is the label of p_oText, written on p_oBackground
// (the scene builders call it once).
void SetUpToast(tt::Node& p_oToast, tt::Node& p_oBackground, tt::Node& p_oText);
// Shows a toast set up by SetUpToast: the message, the background fitted to it, and the
// toast hidden again p_fSeconds later. A later toast replaces the earlier one and its
// hide: the earlier one's hide, when it comes due, leaves the later toast showing for its
// whole time. The hide belongs to p_oOwner and is dropped with it.
void ShowToast(const tt::Object& p_oOwner, tt::Node* p_pToast, const Phrase& p_oMessage, float p_fSeconds);

// A count of hints or shuffles as the game shows it: the number up to 999, "999+" above.
std::string StockCountText(int64_t p_nCount);
// Writes the count on its label at p_nFontSize, smaller where it would be wider than
// p_fMaxWidth.
void ShowStockCount(tt::Label* p_pLabel, int64_t p_nCount, float p_fMaxWidth, int p_nFontSize);

// How the player points at things in this build's texts: "Click" on the desktop, "Tap" on
// phones and tablets.
Txt PointerVerb();

// Whether p_pPanel is there and shown.
bool IsOpen(const tt::Node* p_pPanel);

// A panel of a scene and its controller's handler that closes it.
template <class TController>
struct PanelCloser {
    tt::Node* m_pPanel;
    void (TController::*m_fnClose)(tt::Node*);
};

// Escape in a scene: closes the first of p_lPanels (topmost first) that is open, and says
// whether there was one.
template <class TController>
bool CloseTopmostPanel(TController& p_oController,
                       std::initializer_list<PanelCloser<TController>> p_lPanels) {
    for (const PanelCloser<TController>& o : p_lPanels) {
        if (!IsOpen(o.m_pPanel)) continue;
        (p_oController.*o.m_fnClose)(nullptr);
        return true;
    }
    return false;
}

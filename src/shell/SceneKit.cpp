/*
 * Builds scene widgets in layers and runs the toast messages. MakeNode creates and places a node,
 * MakeSprite and MakeLabel add what is drawn, and the button builders put a click target and press
 * feedback on a picture. New nodes are children of the given parent, and the returned pointer is
 * for further set-up. A toast has to go through SetUpToast before ShowToast will show it; its
 * ToastParts component carries the state between the two.
 */
#include "shell/SceneKit.h"

#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"
#include "shell/BackgroundFitScreen.h"
#include "shell/ScaleOnPointer.h"
#include "shell/Sounds.h"

using namespace tt;

Node* MakeNode(Node& p_oParent, const std::string& p_sName, Vec2 p_v2Position, Vec2 p_v2Size) {
    Node* pNode = p_oParent.CreateChild(p_sName);
    pNode->SetPosition(p_v2Position);
    pNode->SetSize(p_v2Size);
    return pNode;
}

Node* MakeSprite(Node& p_oParent, const std::string& p_sName, const std::string& p_sSprite, Vec2 p_v2Position,
                 Vec2 p_v2Size) {
    Node* pNode = MakeNode(p_oParent, p_sName, p_v2Position, p_v2Size);
    pNode->AddComponent<Sprite>()->SetSprite(p_sSprite);
    return pNode;
}

Node* MakeLabel(Node& p_oParent, const std::string& p_sName, const std::string& p_sText, Vec2 p_v2Position,
                int p_nFontSize, Color p_oColor, bool p_bBold) {
    // The width is left at zero; the height is 1.3 times the font size, so a size of 46 gives
    // 59.8.
    Node* pNode = MakeNode(p_oParent, p_sName, p_v2Position, {0.0f, static_cast<float>(p_nFontSize) * 1.3f});
    auto* pLabel = pNode->AddComponent<Label>();
    pLabel->SetText(p_sText);
    pLabel->SetFontSize(p_nFontSize);
    pLabel->SetColor(p_oColor);
    pLabel->SetBold(p_bBold);
    return pNode;
}

Node* MakeLabel(Node& p_oParent, const std::string& p_sName, const Phrase& p_oText, Vec2 p_v2Position,
                int p_nFontSize, Color p_oColor, bool p_bBold) {
    Node* pNode = MakeLabel(p_oParent, p_sName, std::string(), p_v2Position, p_nFontSize, p_oColor, p_bBold);
    ShowPhrase(*pNode->GetComponent<Label>(), p_oText);
    return pNode;
}

Node* MakeButton(Node& p_oParent, const std::string& p_sName, const std::string& p_sSprite, Vec2 p_v2Position,
                 Vec2 p_v2Size, std::function<void()> p_fnClick) {
    Node* pButton = MakeSprite(p_oParent, p_sName, p_sSprite, p_v2Position, p_v2Size);
    auto* pClick = pButton->AddComponent<Button>();
    // Without a handler the button still gets its press feedback, and a click can be set on it
    // later.
    if (p_fnClick) {
        pClick->SetOnClick([fnClick = std::move(p_fnClick)](Node*) { fnClick(); });
    }
    pButton->AddComponent<ScaleOnPointer>()->g_acSoundOnScaleDown = GetClip("click");
    return pButton;
}

Node* MakeIconButton(Node& p_oParent, const std::string& p_sName, const std::string& p_sSprite,
                     const std::string& p_sIcon, Vec2 p_v2Position, float p_fSize) {
    Node* pButton = MakeButton(p_oParent, p_sName, p_sSprite, p_v2Position, {p_fSize, p_fSize});
    MakeSprite(*pButton, "Icon", p_sIcon, {0, 0}, {p_fSize * 0.6f, p_fSize * 0.6f});
    return pButton;
}

Node* MakeTextButton(Node& p_oParent, const std::string& p_sName, const std::string& p_sSprite,
                     const Phrase& p_oCaption, Vec2 p_v2Position, Vec2 p_v2Size) {
    Node* pButton = MakeButton(p_oParent, p_sName, p_sSprite, p_v2Position, p_v2Size);
    // The caption's font size is 42 % of the button's height, rounded down: a height of 96 gives
    // 40.
    MakeLabel(*pButton, "Caption", p_oCaption, {0, 0}, static_cast<int>(p_v2Size.y * 0.42f),
              Color::Hex(0xffffff), true);
    return pButton;
}

Node* MakeBackground(Node& p_oParent, const std::string& p_sSprite) {
    Node* pNode = MakeSprite(p_oParent, "Background", p_sSprite, {0, 0}, {1280, 720});
    pNode->AddComponent<BackgroundFitScreen>();
    return pNode;
}

namespace {

// A toast's parts, and which showing of it is the current one: only its own hide hides it.
// While it shows, its background keeps to the message's width (the message is written
// again when the language changes).
class ToastParts final : public Component {
public:
    Handle<Node> m_hBackground;
    Handle<Label> m_hText;
    // Goes up by one with each showing, so a scheduled hide can tell whether its own showing is
    // still the current one.
    uint64_t m_nShowing = 0;

    void FitBackground() {
        Node* pBackground = m_hBackground.Get();
        const Label* pLabel = m_hText.Get();
        if (pBackground == nullptr || pLabel == nullptr) return;
        const float fWidth = pLabel->RenderedWidth() + 100.0f;
        // Update calls this every frame, so the size is set only when the width has changed.
        if (pBackground->Size().x != fWidth) pBackground->SetSize({fWidth, pBackground->Size().y});
    }
    void Update(float) override { FitBackground(); }
};

}  // namespace

void SetUpToast(Node& p_oToast, Node& p_oBackground, Node& p_oText) {
    // Calling this again on the same toast reuses its parts and points them at the new nodes; the
    // count of showings goes on.
    auto* pParts = p_oToast.GetComponent<ToastParts>();
    if (pParts == nullptr) pParts = p_oToast.AddComponent<ToastParts>();
    pParts->m_hBackground = &p_oBackground;
    pParts->m_hText = p_oText.GetComponent<Label>();
}

void ShowToast(const Object& p_oOwner, Node* p_pToast, const Phrase& p_oMessage, float p_fSeconds) {
    auto* pParts = p_pToast != nullptr ? p_pToast->GetComponent<ToastParts>() : nullptr;
    if (pParts == nullptr) return;
    // If showing 1 is due to hide at 2 s and showing 2 starts at 1 s, the hide of showing 1 finds
    // the count at 2 and leaves the toast up.
    const uint64_t nShowing = ++pParts->m_nShowing;
    p_pToast->SetActive(true);
    if (Label* pLabel = pParts->m_hText.Get()) ShowPhrase(*pLabel, p_oMessage);
    pParts->FitBackground();
    // The toast may be destroyed before its hide is due; the handle then gives null and the hide
    // does nothing.
    Handle<Node> hToast(p_pToast);
    Schedule(p_oOwner, p_fSeconds, [hToast, nShowing]() {
        Node* p = hToast.Get();
        const auto* pCurrent = p != nullptr ? p->GetComponent<ToastParts>() : nullptr;
        if (pCurrent != nullptr && pCurrent->m_nShowing == nShowing) p->SetActive(false);
    });
}

bool IsOpen(const tt::Node* p_pPanel) { return p_pPanel != nullptr && p_pPanel->ActiveSelf(); }

// 999 is shown as it is, 1000 and above as 999+, so a large stock does not widen the label.
std::string StockCountText(int64_t p_nCount) {
    constexpr int64_t MAX_SHOWN = 999;
    return p_nCount > MAX_SHOWN ? std::to_string(MAX_SHOWN) + "+" : std::to_string(p_nCount);
}

void ShowStockCount(Label* p_pLabel, int64_t p_nCount, float p_fMaxWidth, int p_nFontSize) {
    if (p_pLabel == nullptr) return;
    constexpr int MIN_SIZE = 12;
    p_pLabel->SetText(StockCountText(p_nCount));
    // Fitted after the text is set, since the width to fit depends on it.
    p_pLabel->FitWidth(p_fMaxWidth, p_nFontSize, MIN_SIZE);
}

// __APPLE__ is defined on macOS as well, so TARGET_OS_IPHONE decides there which verb is used.
Txt PointerVerb() {
#if defined(__ANDROID__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    return Txt::VERB_TAP;
#else
    return Txt::VERB_CLICK;
#endif
}

#include "platform/ui/Widgets.h"

#include <algorithm>

namespace tt {

namespace {
const ITextMeasurer* g_pMeasurer = nullptr;
}

void SetTextMeasurer(const ITextMeasurer* p_pMeasurer) { g_pMeasurer = p_pMeasurer; }
const ITextMeasurer* GetTextMeasurer() { return g_pMeasurer; }

size_t Utf8Length(const std::string& p_sText) {
    size_t n = 0;
    for (unsigned char c : p_sText) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

void Label::SetText(const std::string& p_sText) {
    if (m_sText == p_sText) return;
    m_sText = p_sText;
    MarkSceneChanged();
}
void Label::SetFontSize(int p_nSize) {
    m_nFontSize = p_nSize;
    MarkSceneChanged();
}
void Label::SetColor(Color p_oColor) {
    m_oColor = p_oColor;
    MarkSceneChanged();
}
void Label::SetAlign(TextAlign p_eAlign) {
    m_eAlign = p_eAlign;
    MarkSceneChanged();
}
void Label::SetBold(bool p_bBold) {
    m_bBold = p_bBold;
    MarkSceneChanged();
}

float Label::RenderedWidth() const {
    if (g_pMeasurer != nullptr) return g_pMeasurer->Width(m_sText, m_nFontSize, m_bBold);
    // Without fonts: an average glyph is a little over half the font size wide.
    return static_cast<float>(Utf8Length(StripMarkup(m_sText))) * static_cast<float>(m_nFontSize) * 0.55f;
}

void Sprite::SetSprite(const std::string& p_sName) {
    if (m_sSprite == p_sName) return;
    m_sSprite = p_sName;
    MarkSceneChanged();
}
void Sprite::SetTint(Color p_oColor) {
    m_oColor = p_oColor;
    MarkSceneChanged();
}

void FilledImage::SetSprite(const std::string& p_sName) {
    if (m_sSprite == p_sName) return;
    m_sSprite = p_sName;
    MarkSceneChanged();
}
void FilledImage::SetFill(float p_fFill) {
    const float f = std::clamp(p_fFill, 0.0f, 1.0f);
    if (f == m_fFill) return;
    m_fFill = f;
    MarkSceneChanged();
}
void FilledImage::SetTint(Color p_oColor) {
    m_oColor = p_oColor;
    MarkSceneChanged();
}

void Button::Awake() {
    if (GetNode() != nullptr) GetNode()->SetBlocksTaps(true);
}
void Button::SetOnClick(Listener p_fnListener) {
    m_vListeners.clear();
    m_vListeners.push_back(std::move(p_fnListener));
}
void Button::AddListener(Listener p_fnListener) { m_vListeners.push_back(std::move(p_fnListener)); }

bool Button::Click() {
    Node* pNode = GetNode();
    if (pNode == nullptr || !pNode->ActiveInHierarchy() || !m_bInteractable) return false;
    Handle<Node> hNode(pNode);
    // A listener may destroy the button or change the listeners; run a copy.
    const std::vector<Listener> vListeners = m_vListeners;
    for (const auto& fn : vListeners) {
        if (fn) fn(hNode.Get());
    }
    return true;
}

void PointerEvents::Awake() {
    if (GetNode() != nullptr) GetNode()->SetBlocksTaps(true);
}
void PointerEvents::OnPointerDown() {
    const auto v = m_vDown;
    for (const auto& fn : v)
        fn();
}
void PointerEvents::OnPointerUp() {
    const auto v = m_vUp;
    for (const auto& fn : v)
        fn();
}

void GridLayout::Reposition() {
    Node* pNode = GetNode();
    if (pNode == nullptr) return;
    const Vec2 v2Size = pNode->Size();
    const Vec2 v2Pivot = pNode->Pivot();
    const float fLeft = -v2Pivot.x * v2Size.x;
    const float fTop = (1.0f - v2Pivot.y) * v2Size.y;
    int nIndex = 0;
    for (const auto& pChild : pNode->Children()) {
        if (!pChild->ActiveSelf()) continue;
        const int nColumn = nIndex % m_nColumns;
        const int nRow = nIndex / m_nColumns;
        pChild->SetPosition({fLeft + (static_cast<float>(nColumn) + 0.5f) * m_v2Cell.x,
                             fTop - (static_cast<float>(nRow) + 0.5f) * m_v2Cell.y});
        ++nIndex;
    }
}
void GridLayout::Update(float) { Reposition(); }

void TextInput::Awake() {
    if (GetNode() != nullptr) GetNode()->SetBlocksTaps(true);
}
void TextInput::SetValue(const std::string& p_sValue) {
    m_sValue.clear();
    Type(p_sValue);
}
void TextInput::SetMaxLength(int p_nMax) {
    m_nMaxLength = std::max(0, p_nMax);
    while (static_cast<int>(Utf8Length(m_sValue)) > m_nMaxLength)
        Backspace();
}
void TextInput::Type(const std::string& p_sUtf8) {
    size_t i = 0;
    while (i < p_sUtf8.size() && static_cast<int>(Utf8Length(m_sValue)) < m_nMaxLength) {
        size_t nLen = 1;
        const unsigned char c = static_cast<unsigned char>(p_sUtf8[i]);
        if (c >= 0xF0) {
            nLen = 4;
        } else if (c >= 0xE0) {
            nLen = 3;
        } else if (c >= 0xC0) {
            nLen = 2;
        }
        if (c < 0x20 || c == 0x7F) {  // no control characters in a name
            i += 1;
            continue;
        }
        m_sValue.append(p_sUtf8, i, nLen);
        i += nLen;
    }
    MarkSceneChanged();
}
void TextInput::Backspace() {
    if (m_sValue.empty()) return;
    size_t n = m_sValue.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(m_sValue[n]) & 0xC0) == 0x80)
        --n;
    m_sValue.erase(n);
    MarkSceneChanged();
}

}  // namespace tt

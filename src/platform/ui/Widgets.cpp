/*
 * Implements the labels, pictures, buttons, grids and text fields of the interface, plus the UTF-8
 * helpers they use. Setters store a value and mark the scene changed, several of them skipping the
 * mark when nothing differs. TextInput holds the typed value and writes it to separate Labels
 * through Refresh, which runs after edits and again on each Update. Text widths and the test for
 * drawable characters come from one shared measurer; without it widths are estimated and no
 * character is refused as undrawable.
 */
#include "platform/ui/Widgets.h"

#include <algorithm>

namespace tt {

namespace {
// Kept as a bare pointer and never deleted here, so the measurer must outlive its use or be reset
// to null.
const ITextMeasurer* g_pMeasurer = nullptr;
}

void SetTextMeasurer(const ITextMeasurer* p_pMeasurer) { g_pMeasurer = p_pMeasurer; }
const ITextMeasurer* GetTextMeasurer() { return g_pMeasurer; }

size_t Utf8Length(const std::string& p_sText) {
    size_t n = 0;
    for (unsigned char c : p_sText) {
        // Continuation bytes have the form 10xxxxxx; counting the others counts code points, so a
        // two-byte letter adds one.
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

void Label::SetText(const std::string& p_sText) {
    // A fixed text ends the source; otherwise the next RemakeText would overwrite it.
    m_fnSource = nullptr;
    WriteText(p_sText);
}
void Label::SetTextSource(std::function<std::string()> p_fnSource) {
    m_fnSource = std::move(p_fnSource);
    RemakeText();
}
void Label::RemakeText() {
    if (!m_fnSource) return;
    WriteText(m_fnSource());
    // The new text may be longer or shorter, so the fit starts over from its original font size.
    // SetText does not do this, so its callers must fit again themselves.
    if (m_oFit) FitWidth(m_oFit->m_fMaxWidth, m_oFit->m_nFontSize, m_oFit->m_nMinSize);
}
void Label::WriteText(const std::string& p_sText) {
    // Callers may set the same text on each frame; without this test each call would mark the
    // scene changed.
    if (m_sText == p_sText) return;
    m_sText = p_sText;
    MarkSceneChanged();
}
void Label::SetFontSize(int p_nSize) {
    // An explicit size ends the fit, so a later RemakeText does not replace it.
    m_oFit.reset();
    WriteFontSize(p_nSize);
}
void Label::WriteFontSize(int p_nSize) {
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

// Tries sizes downward one by one. Without a measurer, 20 characters at size 20 are 220 wide; for
// a limit of 200 the loop passes 19 (209) and stops at 18 (198). At the minimum size the text may
// still be too wide.
void Label::FitWidth(float p_fMaxWidth, int p_nFontSize, int p_nMinSize) {
    int nSize = p_nFontSize;
    WriteFontSize(nSize);
    while (nSize > p_nMinSize && RenderedWidth() > p_fMaxWidth) {
        --nSize;
        WriteFontSize(nSize);
    }
    // Stores the size asked for, not the one reached, so that a shorter text can grow back.
    m_oFit = Fit{p_fMaxWidth, p_nFontSize, p_nMinSize};
}

void RemakeTexts(const Engine& p_oEngine) {
    p_oEngine.ForEachNode([](Node& p_oNode) {
        if (auto* pLabel = p_oNode.GetComponent<Label>()) pLabel->RemakeText();
    });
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
void FilledImage::SetFill(float p_fFill, float p_fDrainPerSecond) {
    const Engine* pEngine = Engine::Current();
    const bool bDraining = p_fDrainPerSecond > 0.0f && pEngine != nullptr;
    // Set before the test for an unchanged fill, so calling again with the same fill still starts,
    // restarts or ends the drain. Without a running engine there is no frame to count from, and so
    // no drain.
    m_fDrain = bDraining ? p_fDrainPerSecond : 0.0f;
    m_nDrainFrame = bDraining ? pEngine->FrameCount() : 0;
    const float f = std::clamp(p_fFill, 0.0f, 1.0f);
    if (f == m_fFill) return;
    m_fFill = f;
    if (bDraining) {
        MarkForeseenChange();
    } else {
        MarkSceneChanged();
    }
}
void FilledImage::SetTint(Color p_oColor) {
    m_oColor = p_oColor;
    MarkSceneChanged();
}

void Button::Awake() {
    if (GetNode() != nullptr) GetNode()->SetBlocksTaps(true);
}
void Button::SetOnClick(Listener p_fnListener) {
    // Drops listeners added through AddListener too.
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
        // The handle is read anew for each listener: if an earlier one destroyed the button, the
        // later ones still run and receive null.
        if (fn) fn(hNode.Get());
    }
    return true;
}

// Answers from a cached list of covers, so the tree is walked again only after the scene or its
// structure revision changes. Opacity is read on each call, which lets a cover that fades in or
// out count correctly without a new walk.
bool DimCoverWatch::Shown(const Engine& p_oEngine) {
    const Node* pScene = p_oEngine.SceneRoot();
    if (pScene == nullptr) return false;
    if (pScene != m_pScene || StructureRevision() != m_nRevision) {
        m_pScene = pScene;
        m_nRevision = StructureRevision();
        m_vCovers.clear();
        const std::function<void(const Node&)> fnVisit = [&](const Node& p_oNode) {
            // Skips the whole branch below an inactive node. The cache therefore relies on the
            // structure revision changing when nodes are switched on or off.
            if (!p_oNode.ActiveSelf()) return;
            if (p_oNode.GetComponent<DimCover>() != nullptr) m_vCovers.emplace_back(&p_oNode);
            for (const auto& pChild : p_oNode.Children())
                fnVisit(*pChild);
        };
        fnVisit(*pScene);
    }
    return std::any_of(m_vCovers.begin(), m_vCovers.end(), [](const Handle<const Node>& h) {
        const Node* p = h.Get();
        // Null when the cover is gone; nearly transparent covers count as not shown.
        return p != nullptr && p->EffectiveAlpha() > 0.01f;
    });
}

namespace {
constexpr float COVERED_ALPHA = 0.35f;
}

void ShowCovered(Node* p_pButton, bool p_bCovered) {
    if (p_pButton == nullptr) return;
    auto* pButton = p_pButton->GetComponent<Button>();
    // Nothing happens if the state already matches. A button that was merely disabled does not
    // count as covered, so uncovering it leaves it disabled.
    if (pButton == nullptr || IsShownCovered(p_pButton) == p_bCovered) return;
    pButton->SetInteractable(!p_bCovered);
    p_pButton->SetBlocksTaps(!p_bCovered);
    p_pButton->SetAlpha(p_bCovered ? COVERED_ALPHA : 1.0f);
}

// The covered state has no field of its own: it is the pair of not interactable and not blocking
// taps. Code that changes either one separately changes this answer.
bool IsShownCovered(const Node* p_pButton) {
    const auto* pButton = p_pButton != nullptr ? p_pButton->GetComponent<Button>() : nullptr;
    return pButton != nullptr && !pButton->Interactable() && !p_pButton->BlocksTaps();
}

void PointerEvents::Awake() {
    if (GetNode() != nullptr) GetNode()->SetBlocksTaps(true);
}
void PointerEvents::OnPointerDown() {
    // Runs a copy, because a listener may change the list while it is being walked.
    const auto v = m_vDown;
    for (const auto& fn : v)
        fn();
}
void PointerEvents::OnPointerUp() {
    const auto v = m_vUp;
    for (const auto& fn : v)
        fn();
}

// Cells fill row by row from the top left corner, measured from the pivot. In a centred node of
// 200 by 100 with 4 columns and cells of 50 by 50, index 5 is column 1, row 1 and lands at (-25,
// -25). m_nColumns is a divisor and must not be zero.
void GridLayout::Reposition() {
    Node* pNode = GetNode();
    if (pNode == nullptr) return;
    const Vec2 v2Size = pNode->Size();
    const Vec2 v2Pivot = pNode->Pivot();
    const float fLeft = -v2Pivot.x * v2Size.x;
    const float fTop = (1.0f - v2Pivot.y) * v2Size.y;
    int nIndex = 0;
    for (const auto& pChild : pNode->Children()) {
        // Hidden children take no cell, so the ones after them move up.
        if (!pChild->ActiveSelf()) continue;
        const int nColumn = nIndex % m_nColumns;
        const int nRow = nIndex / m_nColumns;
        pChild->SetPosition({fLeft + (static_cast<float>(nColumn) + 0.5f) * m_v2Cell.x,
                             fTop - (static_cast<float>(nRow) + 0.5f) * m_v2Cell.y});
        ++nIndex;
    }
}
void GridLayout::Update(float) { Reposition(); }

// Returns the number of bytes read, or 0 at the end of the text and on malformed input; p_nCode is
// written on success alone. Bytes C3 A9 give (0x03 << 6) | 0x29 = 0xE9 and a length of 2.
size_t DecodeUtf8At(const std::string& p_sText, size_t p_nAt, char32_t& p_nCode) {
    if (p_nAt >= p_sText.size()) return 0;
    const auto fnByte = [&](size_t i) { return static_cast<unsigned char>(p_sText[i]); };
    const unsigned char c = fnByte(p_nAt);
    size_t nLen = 0;
    char32_t nCode = 0;
    char32_t nMin = 0;
    if (c < 0x80) {
        p_nCode = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        // C0 and C1 are left out of the range, as they could only begin overlong forms of ASCII.
        nLen = 2;
        nCode = c & 0x1F;
        nMin = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        nLen = 3;
        nCode = c & 0x0F;
        nMin = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        nLen = 4;
        nCode = c & 0x07;
        nMin = 0x10000;
    } else {
        return 0;  // a continuation byte, or a lead byte no well-formed text has
    }
    if (p_nAt + nLen > p_sText.size()) return 0;
    for (size_t i = 1; i < nLen; ++i) {
        const unsigned char b = fnByte(p_nAt + i);
        if ((b & 0xC0) != 0x80) return 0;
        nCode = (nCode << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past the end of Unicode. E0 80 80, for one,
    // decodes to 0, below the minimum of 0x800 for three bytes.
    if (nCode < nMin || nCode > 0x10FFFF || (nCode >= 0xD800 && nCode <= 0xDFFF)) return 0;
    p_nCode = nCode;
    return nLen;
}

// Tab and line breaks are included, so text typed or pasted into a field stays on one line.
bool IsControlCharacter(char32_t p_nCode) {
    return p_nCode < 0x20 || (p_nCode >= 0x7F && p_nCode <= 0x9F) || p_nCode == 0x2028 || p_nCode == 0x2029;
}

void TextInput::Awake() {
    if (GetNode() != nullptr) GetNode()->SetBlocksTaps(true);
    Refresh();
}
void TextInput::Update(float) { Refresh(); }
void TextInput::SetValue(const std::string& p_sValue) {
    m_sValue.clear();
    // Goes through Type, so a value set by code obeys the same length limit and character filter
    // as typed text.
    Type(p_sValue);
}
void TextInput::SetMaxLength(int p_nMax) {
    m_nMaxLength = std::max(0, p_nMax);
    while (static_cast<int>(Utf8Length(m_sValue)) > m_nMaxLength)
        Backspace();
}
// Appends the acceptable characters until the value is full and ignores the rest. The limit counts
// code points, not bytes.
void TextInput::Type(const std::string& p_sUtf8) {
    size_t i = 0;
    bool bRefused = false;
    while (i < p_sUtf8.size() && static_cast<int>(Utf8Length(m_sValue)) < m_nMaxLength) {
        char32_t nCode = 0;
        const size_t nLen = DecodeUtf8At(p_sUtf8, i, nCode);
        if (nLen == 0) {  // not UTF-8: the byte is dropped
            // Moving on by one byte lets decoding resume at the next valid character.
            i += 1;
            continue;
        }
        if (g_pMeasurer != nullptr && !IsControlCharacter(nCode) && !g_pMeasurer->CanDraw(nCode)) {
            bRefused = true;  // it would show as an empty box
        } else if (!IsControlCharacter(nCode)) {
            m_sValue.append(p_sUtf8, i, nLen);
        }
        i += nLen;
    }
    Refresh();
    MarkSceneChanged();
    // Comes last, when the value and its display are up to date, and once per call however many
    // characters were refused. The copy keeps the function alive if the listener replaces it.
    if (bRefused && m_fnRefused) {
        const SubmitListener fn = m_fnRefused;
        fn();
    }
}
void TextInput::Backspace() {
    if (m_sValue.empty()) return;
    size_t n = m_sValue.size() - 1;
    // Steps back over continuation bytes to the lead byte, so a whole code point goes: from 61 C3
    // A9 both last bytes are removed.
    while (n > 0 && (static_cast<unsigned char>(m_sValue[n]) & 0xC0) == 0x80)
        --n;
    m_sValue.erase(n);
    Refresh();
    MarkSceneChanged();
}
namespace {
TextInput::AskText& AskTextHook() {
    // As a local static it is built on first use, so setting it does not depend on the order in
    // which source files are initialised.
    static TextInput::AskText s_fnAsk;  // set once by a front end without a keyboard
    return s_fnAsk;
}
}  // namespace
void TextInput::SetAskText(AskText p_fnAsk) { AskTextHook() = std::move(p_fnAsk); }
void TextInput::OnPointerClick() {
    SetFocused(true);
    if (!AskTextHook()) return;
    const AskText fnAsk = AskTextHook();
    // No result leaves the value as it was, while an empty string clears it.
    if (std::optional<std::string> oText = fnAsk(m_sValue)) {
        m_sValue.clear();
        Type(*oText);
    }
}
namespace {
// Shared by all fields and raised when one gains or loses focus, so a caller can notice a change
// by comparing numbers.
uint64_t g_nFocusRevision = 0;
}  // namespace
uint64_t TextInput::FocusRevision() { return g_nFocusRevision; }
void TextInput::SetFocused(bool p_b) {
    if (m_bFocused == p_b) return;
    m_bFocused = p_b;
    ++g_nFocusRevision;
    Refresh();
    MarkSceneChanged();
}
bool TextInput::Submit() {
    if (!m_fnSubmit) return false;
    const SubmitListener fn = m_fnSubmit;  // the listener may close the field
    fn();
    return true;
}
void TextInput::SetDisplay(Label* p_pLabel) {
    m_hDisplay = p_pLabel;
    Refresh();
}
void TextInput::SetPlaceholder(Label* p_pLabel, std::function<std::string()> p_fnText) {
    m_hPlaceholder = p_pLabel;
    m_fnPlaceholder = std::move(p_fnText);
    // Also removes any source the label already had; Refresh would otherwise take the placeholder
    // as showing and keep the old source.
    if (p_pLabel != nullptr) p_pLabel->SetText("");
    Refresh();
}
// Escaping makes a typed "[b]" appear as typed. The caret is added afterwards and so is not
// escaped.
std::string TextInput::DisplayText() const { return EscapeMarkup(m_sValue) + (m_bFocused ? CARET : ""); }
void TextInput::FitDisplay(float p_fWidth, int p_nFontSize) {
    m_fDisplayWidth = p_fWidth;
    m_nDisplayFontSize = p_nFontSize;
    Refresh();
}
void TextInput::Refresh() {
    if (Label* pDisplay = m_hDisplay.Get()) {
        const std::string sText = DisplayText();
        // Must be compared before SetText, which makes the two texts equal.
        const bool bChanged = pDisplay->Text() != sText;
        pDisplay->SetText(sText);
        constexpr int MIN_FONT_SIZE = 12;
        // Unchanged text at full size needs no new fit. FitWidth starts from the full size, so the
        // text grows back as characters are deleted.
        if (m_fDisplayWidth > 0.0f && (bChanged || pDisplay->FontSize() != m_nDisplayFontSize))
            pDisplay->FitWidth(m_fDisplayWidth, m_nDisplayFontSize, MIN_FONT_SIZE);
    }
    if (Label* pPlaceholder = m_hPlaceholder.Get()) {
        // Kept as the label's text source while it shows, so it follows a change of language.
        const bool bShown = m_sValue.empty() && !m_bFocused;
        // Whether the label has a source records whether the placeholder shows, so text is set on
        // a change and not on each frame.
        if (bShown && !pPlaceholder->HasTextSource()) {
            pPlaceholder->SetTextSource(m_fnPlaceholder);
        } else if (!bShown && pPlaceholder->HasTextSource()) {
            pPlaceholder->SetText("");
        }
    }
}

}  // namespace tt

#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"

namespace tt {

enum class TextAlign { Left, Center, Right };

// Measures rendered text. The window installs one backed by real fonts; without it a
// plain estimate from the character count is used (headless runs and tests).
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // Width in layout units of the text with its markup removed, drawn at p_nFontSize.
    virtual float Width(const std::string& p_sText, int p_nFontSize, bool p_bBold) const = 0;
    // Whether some font can draw the letter; a field refuses letters none can.
    virtual bool CanDraw(char32_t /*p_nCode*/) const { return true; }
};
void SetTextMeasurer(const ITextMeasurer* p_pMeasurer);
const ITextMeasurer* GetTextMeasurer();

// A text label. The text may carry bracket markup: [b]..[/b] bold, [c][rrggbb]..[/c]
// (or [-]) colour.
class Label final : public CopyableComponent<Label> {
public:
    const std::string& Text() const { return m_sText; }
    // A fixed text (it replaces a text source).
    void SetText(const std::string& p_sText);
    // A text made again whenever the texts are remade (the language changed): written now
    // and kept. It must hold values, never pointers or references into the scene.
    void SetTextSource(std::function<std::string()> p_fnSource);
    bool HasTextSource() const { return static_cast<bool>(m_fnSource); }
    // Writes the source's text again, fitted again when FitWidth fitted it.
    void RemakeText();
    int FontSize() const { return m_nFontSize; }
    void SetFontSize(int p_nSize);
    Color TextColor() const { return m_oColor; }
    void SetColor(Color p_oColor);
    TextAlign Align() const { return m_eAlign; }
    void SetAlign(TextAlign p_eAlign);
    bool Bold() const { return m_bBold; }
    void SetBold(bool p_bBold);
    // Width of the text as drawn, in layout units.
    float RenderedWidth() const;
    // Sets the font size to p_nFontSize, or smaller (down to p_nMinSize) while the text
    // would be wider than p_fMaxWidth: a long name or number is written smaller rather
    // than run over what stands beside it.
    void FitWidth(float p_fMaxWidth, int p_nFontSize, int p_nMinSize);

private:
    void WriteText(const std::string& p_sText);
    void WriteFontSize(int p_nSize);

    std::string m_sText;
    std::function<std::string()> m_fnSource;
    struct Fit {
        float m_fMaxWidth;
        int m_nFontSize;
        int m_nMinSize;
    };
    std::optional<Fit> m_oFit;  // how FitWidth last fitted the text
    int m_nFontSize = 32;
    Color m_oColor{1, 1, 1, 1};
    TextAlign m_eAlign = TextAlign::Center;
    bool m_bBold = false;
};

// Remakes the text of every label with a text source, in the scene and the objects kept
// across scenes, shown or not.
void RemakeTexts(const Engine& p_oEngine);

// A picture chosen by sprite name, stretched over the node's rectangle.
class Sprite final : public CopyableComponent<Sprite> {
public:
    const std::string& SpriteName() const { return m_sSprite; }
    void SetSprite(const std::string& p_sName);
    Color Tint() const { return m_oColor; }
    void SetTint(Color p_oColor);

private:
    std::string m_sSprite;
    Color m_oColor{1, 1, 1, 1};
};

enum class FillMethod { Horizontal, Radial };

// A picture drawn only in part: fill 0 shows nothing, 1 all of it.
class FilledImage final : public CopyableComponent<FilledImage> {
public:
    const std::string& SpriteName() const { return m_sSprite; }
    void SetSprite(const std::string& p_sName);
    float Fill() const { return m_fFill; }
    void SetFill(float p_fFill) { SetFill(p_fFill, 0.0f); }
    // A fill that goes down by itself (a clock's bar): the fill now and how much of it goes
    // in a second of frame time. Set again every frame while the clock runs; a frame that
    // does not set it counts it as still. The window sleeps until the drawn end of a
    // draining fill next moves, and needs no second look after it moved.
    void SetFill(float p_fFill, float p_fDrainPerSecond);
    // The rate set in the engine's frame p_nFrame (Engine::FrameCount); 0 when none was.
    float DrainIn(uint64_t p_nFrame) const { return p_nFrame == m_nDrainFrame ? m_fDrain : 0.0f; }
    FillMethod Method() const { return m_eMethod; }
    void SetMethod(FillMethod p_eMethod) { m_eMethod = p_eMethod; }
    Color Tint() const { return m_oColor; }
    void SetTint(Color p_oColor);

private:
    std::string m_sSprite;
    float m_fFill = 1.0f;
    float m_fDrain = 0.0f;
    uint64_t m_nDrainFrame = 0;  // the engine frame in which m_fDrain was set (0: never)
    FillMethod m_eMethod = FillMethod::Horizontal;
    Color m_oColor{1, 1, 1, 1};
};

// A clickable control. Reacts only while its node is active in the hierarchy and the
// button is interactable; taps reach it only when nothing covers it (Engine hit test).
class Button final : public CopyableComponent<Button>, public IPointerHandler {
public:
    using Listener = std::function<void(Node*)>;
    void Awake() override;
    // Replaces every listener by this one.
    void SetOnClick(Listener p_fnListener);
    void AddListener(Listener p_fnListener);
    void ClearListeners() { m_vListeners.clear(); }
    bool Interactable() const { return m_bInteractable; }
    void SetInteractable(bool p_b) { m_bInteractable = p_b; }
    // Runs the listeners as a tap would (no hit test); false when the button can't react.
    bool Click();
    void OnPointerClick() override { Click(); }

private:
    std::vector<Listener> m_vListeners;
    bool m_bInteractable = true;
};

// The dim cover of a panel: while one shows in the running scene, whatever is drawn above
// it but belongs under it (the settings button kept across scenes, a help button) is shown
// covered.
class DimCover final : public CopyableComponent<DimCover> {};
// Whether a dim cover shows in the running scene (active and not faded out), asked every
// frame. The scene is searched for its covers only when its tree has changed since
// (StructureRevision: nodes or components added or removed, switched on or off); between
// such changes only the covers found are looked at.
class DimCoverWatch {
public:
    bool Shown(const Engine& p_oEngine);

private:
    const Node* m_pScene = nullptr;
    uint64_t m_nRevision = 0;
    std::vector<Handle<const Node>> m_vCovers;  // active in the scene when last searched
};
// A button out of reach under a panel: faded as a page button with nothing to show is,
// taking no taps (they fall on the cover below) and no keyboard focus. False undoes it.
void ShowCovered(Node* p_pButton, bool p_bCovered);
bool IsShownCovered(const Node* p_pButton);

// Pointer down and up listeners for any node (press feedback and the like).
class PointerEvents final : public Component, public IPointerHandler {
public:
    void Awake() override;
    void AddDown(std::function<void()> p_fn) { m_vDown.push_back(std::move(p_fn)); }
    void AddUp(std::function<void()> p_fn) { m_vUp.push_back(std::move(p_fn)); }
    void OnPointerDown() override;
    void OnPointerUp() override;

private:
    std::vector<std::function<void()>> m_vDown;
    std::vector<std::function<void()>> m_vUp;
};

// Lays out the active children in rows of p_nColumns cells, in child order, starting at
// the top left of the node's rectangle.
class GridLayout final : public CopyableComponent<GridLayout> {
public:
    void SetCellSize(Vec2 p_v2Cell) { m_v2Cell = p_v2Cell; }
    void SetColumns(int p_nColumns) { m_nColumns = p_nColumns > 0 ? p_nColumns : 1; }
    Vec2 CellSize() const { return m_v2Cell; }
    int Columns() const { return m_nColumns; }
    void Reposition();
    void Update(float p_fDeltaTime) override;

private:
    Vec2 m_v2Cell{100, 100};
    int m_nColumns = 1;
};

// A single-line text field with a maximum length (in characters, not bytes). It keeps
// what is typed exactly as typed: any printable UTF-8 text; control characters (C0, DEL,
// C1), line and paragraph separators, byte sequences that are not UTF-8 and letters no
// installed font can draw are refused.
// Its value may be shown by a label (with the label markup escaped, so it always reads
// literally, and a caret while focused), and a placeholder label shows while it is empty
// and not being typed into.
class TextInput final : public CopyableComponent<TextInput>, public IPointerHandler {
public:
    using SubmitListener = std::function<void()>;

    void Awake() override;
    void Update(float p_fDeltaTime) override;
    const std::string& Value() const { return m_sValue; }
    void SetValue(const std::string& p_sValue);
    int MaxLength() const { return m_nMaxLength; }
    void SetMaxLength(int p_nMax);
    // Typed text, appended while the length allows.
    void Type(const std::string& p_sUtf8);
    void Backspace();
    bool Focused() const { return m_bFocused; }
    void SetFocused(bool p_b);
    // Bumped whenever any field gains or loses the focus (with the tree's own structure
    // revision, the window knows when to look again for the focused field).
    static uint64_t FocusRevision();
    void OnPointerClick() override;
    // Where the device may have no keyboard to type with (a phone's browser), the front end
    // asks for the text its own way when the field is tapped: the answer is typed into the
    // emptied field (its length and letters checked as typing is); a cancel changes nothing.
    using AskText = std::function<std::optional<std::string>(const std::string& p_sCurrent)>;
    static void SetAskText(AskText p_fnAsk);
    // Enter in the field: runs the submit listener; false when there is none.
    bool Submit();
    void SetOnSubmit(SubmitListener p_fnListener) { m_fnSubmit = std::move(p_fnListener); }
    // Letters no installed font can draw (the text measurer says which) are refused as
    // they are typed; this listener hears of it, once per piece of typing.
    void SetOnRefused(SubmitListener p_fnListener) { m_fnRefused = std::move(p_fnListener); }
    // The label that shows the value, and the one that shows p_fnText's text while the field is
    // empty and unfocused.
    void SetDisplay(Label* p_pLabel);
    // Keeps what the display label shows within p_fWidth (layout units): written at
    // p_nFontSize, or smaller as the text grows.
    void FitDisplay(float p_fWidth, int p_nFontSize);
    void SetPlaceholder(Label* p_pLabel, std::function<std::string()> p_fnText);
    // What the display label shows now.
    std::string DisplayText() const;

    static constexpr const char* CARET = "|";

private:
    void Refresh();

    std::string m_sValue;
    int m_nMaxLength = 16;
    bool m_bFocused = false;
    SubmitListener m_fnSubmit;
    SubmitListener m_fnRefused;
    Handle<Label> m_hDisplay;
    float m_fDisplayWidth = 0.0f;  // 0: the display is not fitted
    int m_nDisplayFontSize = 0;
    Handle<Label> m_hPlaceholder;
    std::function<std::string()> m_fnPlaceholder;
};

// The first code point of p_sText at p_nAt and its length in bytes; length 0 when the
// bytes there are not well-formed UTF-8 (a stray continuation byte, a cut or overlong
// sequence, a surrogate, a value past U+10FFFF).
size_t DecodeUtf8At(const std::string& p_sText, size_t p_nAt, char32_t& p_nCode);
// True for characters a one-line name may not hold: C0 and C1 controls, DEL, and the
// line and paragraph separators.
bool IsControlCharacter(char32_t p_nCode);

// Number of characters (code points) in a UTF-8 text.
size_t Utf8Length(const std::string& p_sText);
// Removes the bracket markup, leaving the plain text.
std::string StripMarkup(const std::string& p_sText);
// The text as markup that shows it literally (see Markup.h).
std::string EscapeMarkup(const std::string& p_sText);

}  // namespace tt

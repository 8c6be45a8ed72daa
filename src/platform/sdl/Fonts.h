#pragma once
#include <SDL_ttf.h>

#include <string>

#include "platform/sdl/SdlHandles.h"
#include "platform/ui/Widgets.h"

namespace tt::sdl {

// The fonts the game draws with: DejaVu Sans (regular and bold) for text, Droid Sans
// Fallback for the letters DejaVu lacks (Chinese, Japanese, Korean) and Noto Color Emoji for
// pictures. Each font file is opened once, on first use, and set to the pixel size each
// caller asks for (one face per file, not one per size). Any of them may be missing:
// callers get null and draw without it.
class FontBook {
public:
    struct Paths {
        std::string m_sRegular;
        std::string m_sBold;
        std::string m_sEmoji;
        std::string m_sFallback;
    };
    // Looks in TWOTURN_FONT_DIR first, then in the usual system font folders. Setting
    // TWOTURN_NO_EMOJI=1 leaves the emoji font out (the game then draws its own symbols),
    // TWOTURN_NO_FALLBACK_FONT=1 the fallback font.
    static Paths FindPaths();

    // Which font draws a character of a text: the text font when it has the letter, else
    // the fallback font, else the emoji font; a letter none has is the text font's (it
    // shows as its empty box).
    enum class Face { Text, Fallback, Emoji };
    Face FaceFor(char32_t p_nCode, int p_nPixelSize, bool p_bBold);
    TTF_Font* FontOf(Face p_eFace, int p_nPixelSize, bool p_bBold);
    // Whether some installed font has the letter (spaces and controls count as drawn).
    bool CanDraw(char32_t p_nCode);
    // The fallback font at the pixel size (bold drawn by the font library); null when not
    // installed.
    TTF_Font* Fallback(int p_nPixelSize, bool p_bBold);

    explicit FontBook(Paths p_oPaths);
    ~FontBook();
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;

    // The book used by the window, the screenshots and the text measurer.
    static FontBook& Default();

    // A text font at the pixel size; null when no text font can be opened. The font is at
    // that size until the next call (which may set it to another size).
    TTF_Font* Text(int p_nPixelSize, bool p_bBold);
    // The colour emoji font (one fixed bitmap size); null when not installed.
    TTF_Font* Emoji();
    // Drops the glyphs the emoji font keeps once drawn (70 KB each, in full colour): a
    // picture made from one needs it no more. The font opens again when next asked for.
    void ForgetEmojiGlyphs();
    bool HasText();
    const Paths& FontPaths() const { return m_oPaths; }

private:
    Paths m_oPaths;
    bool m_bTtfReady = false;
    struct SizedFont {
        FontPtr m_pFont;
        int m_nSize = 0;  // the pixel size it is set to
    };
    // The font at the pixel size (set to it when it was at another).
    static TTF_Font* AtSize(SizedFont& p_oFont, int p_nPixelSize);
    SizedFont m_oRegular;
    SizedFont m_oBold;
    FontPtr m_pEmoji;
    SizedFont m_oFallback;
    SizedFont m_oFallbackBold;  // drawn bold by the font library
    bool m_bWarnedFallback = false;
    bool m_bEmojiTried = false;
    bool m_bWarnedText = false;
    bool m_bWarnedEmoji = false;
};

// Label widths from the real fonts: the width in layout units of the text as drawn at a
// scale of one pixel per layout unit.
class TtfTextMeasurer final : public ITextMeasurer {
public:
    explicit TtfTextMeasurer(FontBook& p_oFonts) : m_oFonts(p_oFonts) {}
    float Width(const std::string& p_sText, int p_nFontSize, bool p_bBold) const override;
    bool CanDraw(char32_t p_nCode) const override { return m_oFonts.CanDraw(p_nCode); }

private:
    FontBook& m_oFonts;
};

// Installs a measurer backed by FontBook::Default() for every Label; false (and the
// plain estimate stays) when no text font is installed.
bool InstallTextMeasurer();

// Code points of a UTF-8 text (invalid bytes are skipped).
std::u32string DecodeUtf8(const std::string& p_sText);
std::string EncodeUtf8(char32_t p_nCodePoint);

}  // namespace tt::sdl

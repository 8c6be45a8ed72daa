/*
 * Finds the game's font files, opens them through SDL_ttf when first needed, picks a font for each
 * character and measures text with the result. Text is decoded to code points, each code point is
 * given a face, and neighbours with the same face are measured together in that face's font. A
 * text or fallback font is one shared handle that is resized for each request, so a pointer
 * obtained earlier changes size when a later call asks for another. Failed openings give null, and
 * the warnings about them are printed once.
 */
#include "platform/sdl/Fonts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/ui/Markup.h"

namespace tt::sdl {

namespace {

// Tests by opening for reading, so a file that exists but can't be read counts as missing.
bool FileExists(const std::string& p_sPath) {
    if (p_sPath.empty()) return false;
    if (std::FILE* f = std::fopen(p_sPath.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

// The first folder holding the file wins, so the order of p_vDirs is the order of preference; the
// result is empty when none has it.
std::string FindFile(const std::vector<std::string>& p_vDirs, const char* p_sName) {
    for (const std::string& sDir : p_vDirs) {
        const std::string sPath = sDir + "/" + p_sName;
        if (FileExists(sPath)) return sPath;
    }
    return {};
}

}  // namespace

FontBook::Paths FontBook::FindPaths() {
    std::vector<std::string> vDirs;
    // An empty value is skipped because FindFile adds a slash, which would turn it into a search
    // of the root folder.
    if (const char* s = std::getenv("TWOTURN_FONT_DIR"); s != nullptr && *s != '\0') vDirs.emplace_back(s);
    for (const char* s :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
          "/usr/share/fonts/truetype/noto", "/usr/share/fonts/noto", "/usr/share/fonts/google-noto-emoji",
          "/usr/share/fonts/truetype/droid", "/usr/share/fonts/google-droid", "/usr/local/share/fonts",
          "/Library/Fonts", "/system/fonts"}) {
        vDirs.emplace_back(s);
    }
    Paths o;
    o.m_sRegular = FindFile(vDirs, "DejaVuSans.ttf");
    o.m_sBold = FindFile(vDirs, "DejaVuSans-Bold.ttf");
    const char* sNoEmoji = std::getenv("TWOTURN_NO_EMOJI");
    // Only the exact value 1 switches the font off; 0 or an empty value leaves it on.
    if (sNoEmoji == nullptr || std::string(sNoEmoji) != "1")
        o.m_sEmoji = FindFile(vDirs, "NotoColorEmoji.ttf");
    const char* sNoFallback = std::getenv("TWOTURN_NO_FALLBACK_FONT");
    if (sNoFallback == nullptr || std::string(sNoFallback) != "1")
        o.m_sFallback = FindFile(vDirs, "DroidSansFallbackFull.ttf");
    return o;
}

FontBook::FontBook(Paths p_oPaths) : m_oPaths(std::move(p_oPaths)) {
    // Each weight stands in for the other: with only the bold file present both paths name it, and
    // likewise for the regular one. With neither, both stay unusable and Text() reports it.
    if (!FileExists(m_oPaths.m_sRegular)) m_oPaths.m_sRegular = m_oPaths.m_sBold;
    if (!FileExists(m_oPaths.m_sBold)) m_oPaths.m_sBold = m_oPaths.m_sRegular;
    m_bTtfReady = TTF_Init() == 0;
}

// Members are destroyed after this body ends, so without emptying them here they would still hold
// open fonts when TTF_Quit runs.
FontBook::~FontBook() {
    // The fonts close before the library does.
    m_oRegular = {};
    m_oBold = {};
    m_oFallback = {};
    m_oFallbackBold = {};
    m_pEmoji.reset();
    if (m_bTtfReady) TTF_Quit();
}

// Built on the first call, so the environment variables are read once and later changes to them
// don't reach this book.
FontBook& FontBook::Default() {
    static FontBook s_oBook(FindPaths());
    return s_oBook;
}

TTF_Font* FontBook::AtSize(SizedFont& p_oFont, int p_nPixelSize) {
    if (p_oFont.m_nSize != p_nPixelSize) {
        if (TTF_SetFontSize(p_oFont.m_pFont.get(), p_nPixelSize) != 0) return nullptr;
        // Recorded only after the resize succeeded, so a failed one is tried again on the next
        // call.
        p_oFont.m_nSize = p_nPixelSize;
    }
    return p_oFont.m_pFont.get();
}

TTF_Font* FontBook::Text(int p_nPixelSize, bool p_bBold) {
    if (!m_bTtfReady) return nullptr;
    // Sizes outside 4 to 512 are pulled to the nearer end: 2 opens at 4, and 1000 at 512.
    const int nSize = std::clamp(p_nPixelSize, 4, 512);
    SizedFont& oFont = p_bBold ? m_oBold : m_oRegular;
    if (oFont.m_pFont) return AtSize(oFont, nSize);
    const std::string& sPath = p_bBold ? m_oPaths.m_sBold : m_oPaths.m_sRegular;
    // Only the warning is remembered, not the failure, so each later call looks for the file
    // again. Regular and bold share the warning flag.
    if (!FileExists(sPath)) {
        if (!m_bWarnedText) {
            std::fprintf(stderr, "twoturn: no DejaVu Sans font found; text is not drawn\n");
            m_bWarnedText = true;
        }
        return nullptr;
    }
    FontPtr pFont(TTF_OpenFont(sPath.c_str(), nSize));
    if (!pFont) {
        if (!m_bWarnedText) {
            std::fprintf(stderr, "twoturn: cannot open font %s: %s\n", sPath.c_str(), TTF_GetError());
            m_bWarnedText = true;
        }
        return nullptr;
    }
    TTF_SetFontHinting(pFont.get(), TTF_HINTING_LIGHT);
    oFont = {std::move(pFont), nSize};
    return oFont.m_pFont.get();
}

TTF_Font* FontBook::Emoji() {
    if (!m_bTtfReady) return nullptr;
    if (!m_bEmojiTried) {
        // Set before the attempt, so a missing or broken emoji font isn't looked for again on
        // every character.
        m_bEmojiTried = true;
        if (FileExists(m_oPaths.m_sEmoji)) {
            // The colour emoji font has one bitmap size; the size asked for is ignored.
            m_pEmoji.reset(TTF_OpenFont(m_oPaths.m_sEmoji.c_str(), 109));
        }
        if (!m_pEmoji && !m_bWarnedEmoji) {
            std::fprintf(stderr,
                         "twoturn: no colour emoji font (Noto Color Emoji) found; tiles show symbols\n");
            m_bWarnedEmoji = true;
        }
    }
    return m_pEmoji.get();
}

TTF_Font* FontBook::Fallback(int p_nPixelSize, bool p_bBold) {
    if (!m_bTtfReady || m_oPaths.m_sFallback.empty()) return nullptr;
    const int nSize = std::clamp(p_nPixelSize, 4, 512);
    SizedFont& oFont = p_bBold ? m_oFallbackBold : m_oFallback;
    if (oFont.m_pFont) return AtSize(oFont, nSize);
    FontPtr pFont(TTF_OpenFont(m_oPaths.m_sFallback.c_str(), nSize));
    if (!pFont) {
        if (!m_bWarnedFallback) {
            std::fprintf(stderr, "twoturn: cannot open font %s: %s\n", m_oPaths.m_sFallback.c_str(),
                         TTF_GetError());
            m_bWarnedFallback = true;
        }
        // Both weights read this path, so a failure in one turns the fallback off for both.
        m_oPaths.m_sFallback.clear();  // not tried again
        return nullptr;
    }
    TTF_SetFontHinting(pFont.get(), TTF_HINTING_LIGHT);
    // The style belongs to the handle, and both weights come from the same file, which is why bold
    // keeps a handle of its own.
    if (p_bBold) TTF_SetFontStyle(pFont.get(), TTF_STYLE_BOLD);
    oFont = {std::move(pFont), nSize};
    return oFont.m_pFont.get();
}

// ASCII is answered without opening a font. For other codes the lookup resizes the fonts it asks:
// after Text(32, false), a call here with size 16 and no bold leaves that same handle at 16.
// Face::Text can mean either that the text font has the letter or that no font does; CanDraw()
// tells these apart.
FontBook::Face FontBook::FaceFor(char32_t p_nCode, int p_nPixelSize, bool p_bBold) {
    if (p_nCode <= 0x7f) return Face::Text;
    TTF_Font* pText = Text(p_nPixelSize, p_bBold);
    if (pText != nullptr && TTF_GlyphIsProvided32(pText, p_nCode)) return Face::Text;
    if (TTF_Font* pFallback = Fallback(p_nPixelSize, p_bBold);
        pFallback != nullptr && TTF_GlyphIsProvided32(pFallback, p_nCode))
        return Face::Fallback;
    if (TTF_Font* pEmoji = Emoji(); pEmoji != nullptr && TTF_GlyphIsProvided32(pEmoji, p_nCode))
        return Face::Emoji;
    return Face::Text;
}

TTF_Font* FontBook::FontOf(Face p_eFace, int p_nPixelSize, bool p_bBold) {
    switch (p_eFace) {
        case Face::Fallback:
            return Fallback(p_nPixelSize, p_bBold);
        case Face::Emoji:
            return Emoji();
        case Face::Text:
            break;
    }
    return Text(p_nPixelSize, p_bBold);
}

bool FontBook::CanDraw(char32_t p_nCode) {
    // With no text font at all, every character counts as drawable instead of every one being
    // reported missing.
    if (p_nCode <= 0x20 || IsControlCharacter(p_nCode) || !HasText()) return true;
    constexpr int PROBE_SIZE = 16;
    const Face eFace = FaceFor(p_nCode, PROBE_SIZE, false);
    // The other faces are returned only after their glyph was found, whereas Face::Text is also
    // the answer for ASCII and for letters no font has, so the text font is asked directly below.
    if (eFace != Face::Text) return true;
    TTF_Font* pText = Text(PROBE_SIZE, false);
    return pText != nullptr && TTF_GlyphIsProvided32(pText, p_nCode);
}

// Pointers returned earlier by Emoji() are invalid after this. Clearing the tried flag is what
// lets the next Emoji() call open the font again.
void FontBook::ForgetEmojiGlyphs() {
    m_pEmoji.reset();
    m_bEmojiTried = false;
}

// Really opens the font, and leaves the regular handle set to 16 pixels.
bool FontBook::HasText() { return Text(16, false) != nullptr; }

float TtfTextMeasurer::Width(const std::string& p_sText, int p_nFontSize, bool p_bBold) const {
    // Runs add up along a line; a text of several lines is as wide as its widest line.
    float fLine = 0.0f;
    float fWidest = 0.0f;
    for (const TextRun& oRun : ParseMarkup(p_sText)) {
        const bool bBold = p_bBold || oRun.m_bBold;
        // Each stretch of one face is measured in its own font, as it is drawn.
        std::string sPiece;
        FontBook::Face ePiece = FontBook::Face::Text;
        auto fnFlush = [&]() {
            if (sPiece.empty()) return;
            TTF_Font* pFont = m_oFonts.FontOf(ePiece, p_nFontSize, bBold);
            int w = 0;
            int h = 0;
            if (pFont == nullptr || TTF_SizeUTF8(pFont, sPiece.c_str(), &w, &h) != 0) {
                // Without a usable font the width is estimated at 0.55 of the font size per
                // character: 4 characters at size 20 give 44.
                w = static_cast<int>(static_cast<float>(Utf8Length(sPiece)) *
                                     static_cast<float>(p_nFontSize) * 0.55f);
            } else if (ePiece == FontBook::Face::Emoji && h > 0) {
                // Emoji come at one size and are drawn to the line's height.
                if (TTF_Font* pText = m_oFonts.Text(p_nFontSize, bBold))
                    w = static_cast<int>(static_cast<float>(w) * TTF_FontHeight(pText) * 0.92f /
                                         static_cast<float>(h));
            }
            fLine += static_cast<float>(w);
            sPiece.clear();
        };
        for (char32_t c : DecodeUtf8(oRun.m_sText)) {
            if (c == '\n') {
                fnFlush();
                fWidest = std::max(fWidest, fLine);
                fLine = 0.0f;
                continue;
            }
            const FontBook::Face eFace = m_oFonts.FaceFor(c, p_nFontSize, bBold);
            if (eFace != ePiece) {
                // Must run before ePiece changes, because fnFlush reads ePiece by reference and
                // would otherwise measure the old piece in the new font.
                fnFlush();
                ePiece = eFace;
            }
            sPiece += EncodeUtf8(c);
        }
        fnFlush();
    }
    // The last line has no newline to close it, so it is compared here.
    return std::max(fWidest, fLine);
}

bool InstallTextMeasurer() {
    // Static because SetTextMeasurer is handed its address. Default() finishes building the book
    // during this initialisation, so the book is also destroyed after the measurer that refers to
    // it.
    static TtfTextMeasurer s_oMeasurer(FontBook::Default());
    if (!FontBook::Default().HasText()) return false;
    SetTextMeasurer(&s_oMeasurer);
    return true;
}

// The lead byte gives the length and the top bits, and each following byte adds six more: E2 82 AC
// starts as 2, becomes 0x82, then 0x20AC.
std::u32string DecodeUtf8(const std::string& p_sText) {
    std::u32string s;
    size_t i = 0;
    while (i < p_sText.size()) {
        const unsigned char c = static_cast<unsigned char>(p_sText[i]);
        size_t nLen = 0;
        char32_t nCode = 0;
        if (c < 0x80) {
            nLen = 1;
            nCode = c;
        } else if ((c & 0xE0) == 0xC0) {
            nLen = 2;
            nCode = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            nLen = 3;
            nCode = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            nLen = 4;
            nCode = c & 0x07;
        } else {
            ++i;
            continue;
        }
        // A sequence that would run past the end of the text stops the decoding.
        if (i + nLen > p_sText.size()) break;
        bool bValid = true;
        for (size_t k = 1; k < nLen; ++k) {
            const unsigned char cc = static_cast<unsigned char>(p_sText[i + k]);
            if ((cc & 0xC0) != 0x80) {
                bValid = false;
                break;
            }
            nCode = (nCode << 6) | (cc & 0x3F);
        }
        if (!bValid) {
            // Steps over the lead byte alone, so the byte that broke the sequence is read afresh:
            // C3 41 still yields the letter A.
            ++i;
            continue;
        }
        s.push_back(nCode);
        i += nLen;
    }
    return s;
}

// The reverse of DecodeUtf8, using the shortest form for the value: 0xE9 is below 0x800 and
// becomes C3 A9.
std::string EncodeUtf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

}  // namespace tt::sdl

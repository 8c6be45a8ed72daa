#include "platform/sdl/Fonts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/ui/Markup.h"

namespace tt::sdl {

namespace {

bool FileExists(const std::string& p_sPath) {
    if (p_sPath.empty()) return false;
    if (std::FILE* f = std::fopen(p_sPath.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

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
    if (const char* s = std::getenv("TWOTURN_FONT_DIR"); s != nullptr && *s != '\0') vDirs.emplace_back(s);
    for (const char* s :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
          "/usr/share/fonts/truetype/noto", "/usr/share/fonts/noto", "/usr/share/fonts/google-noto-emoji",
          "/usr/local/share/fonts", "/Library/Fonts", "/system/fonts"}) {
        vDirs.emplace_back(s);
    }
    Paths o;
    o.m_sRegular = FindFile(vDirs, "DejaVuSans.ttf");
    o.m_sBold = FindFile(vDirs, "DejaVuSans-Bold.ttf");
    const char* sNoEmoji = std::getenv("TWOTURN_NO_EMOJI");
    if (sNoEmoji == nullptr || std::string(sNoEmoji) != "1")
        o.m_sEmoji = FindFile(vDirs, "NotoColorEmoji.ttf");
    return o;
}

FontBook::FontBook(Paths p_oPaths) : m_oPaths(std::move(p_oPaths)) {
    if (!FileExists(m_oPaths.m_sRegular)) m_oPaths.m_sRegular = m_oPaths.m_sBold;
    if (!FileExists(m_oPaths.m_sBold)) m_oPaths.m_sBold = m_oPaths.m_sRegular;
    m_bTtfReady = TTF_Init() == 0;
}

FontBook::~FontBook() {
    // The fonts close before the library does.
    m_oRegular.m_pFont.reset();
    m_oBold.m_pFont.reset();
    m_pEmoji.reset();
    if (m_bTtfReady) TTF_Quit();
}

FontBook& FontBook::Default() {
    static FontBook s_oBook(FindPaths());
    return s_oBook;
}

TTF_Font* FontBook::Text(int p_nPixelSize, bool p_bBold) {
    if (!m_bTtfReady) return nullptr;
    const int nSize = std::clamp(p_nPixelSize, 4, 512);
    Face& oFace = p_bBold ? m_oBold : m_oRegular;
    if (oFace.m_pFont) {
        if (oFace.m_nSize != nSize) {
            if (TTF_SetFontSize(oFace.m_pFont.get(), nSize) != 0) return nullptr;
            oFace.m_nSize = nSize;
        }
        return oFace.m_pFont.get();
    }
    const std::string& sPath = p_bBold ? m_oPaths.m_sBold : m_oPaths.m_sRegular;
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
    oFace.m_nSize = nSize;
    oFace.m_pFont = std::move(pFont);
    return oFace.m_pFont.get();
}

TTF_Font* FontBook::Emoji() {
    if (!m_bTtfReady) return nullptr;
    if (!m_bEmojiTried) {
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

void FontBook::ForgetEmojiGlyphs() {
    m_pEmoji.reset();
    m_bEmojiTried = false;
}

bool FontBook::HasText() { return Text(16, false) != nullptr; }

float TtfTextMeasurer::Width(const std::string& p_sText, int p_nFontSize, bool p_bBold) const {
    // Runs add up along a line; a text of several lines is as wide as its widest line.
    float fLine = 0.0f;
    float fWidest = 0.0f;
    for (const TextRun& oRun : ParseMarkup(p_sText)) {
        TTF_Font* pFont = m_oFonts.Text(p_nFontSize, p_bBold || oRun.m_bBold);
        size_t nStart = 0;
        while (nStart <= oRun.m_sText.size()) {
            const size_t nEnd = std::min(oRun.m_sText.find('\n', nStart), oRun.m_sText.size());
            const std::string sPiece = oRun.m_sText.substr(nStart, nEnd - nStart);
            int w = 0;
            int h = 0;
            if (pFont == nullptr || TTF_SizeUTF8(pFont, sPiece.c_str(), &w, &h) != 0) {
                w = static_cast<int>(static_cast<float>(Utf8Length(sPiece)) *
                                     static_cast<float>(p_nFontSize) * 0.55f);
            }
            fLine += static_cast<float>(w);
            if (nEnd == oRun.m_sText.size()) break;
            fWidest = std::max(fWidest, fLine);
            fLine = 0.0f;
            nStart = nEnd + 1;
        }
    }
    return std::max(fWidest, fLine);
}

bool InstallTextMeasurer() {
    static TtfTextMeasurer s_oMeasurer(FontBook::Default());
    if (!FontBook::Default().HasText()) return false;
    SetTextMeasurer(&s_oMeasurer);
    return true;
}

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
            ++i;
            continue;
        }
        s.push_back(nCode);
        i += nLen;
    }
    return s;
}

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

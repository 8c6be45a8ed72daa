/*
 * Turns label text with bracket tags into runs of one style each, and back into plain or escaped
 * text. ParseMarkup scans once from left to right, collecting characters in sCurrent; a style tag
 * first flushes them under the old style and then changes it. Tags need not be balanced: an open
 * one lasts to the end of the text, and a surplus closing one changes nothing.
 */
#include "platform/ui/Markup.h"

#include <cctype>

#include "platform/ui/Widgets.h"

namespace tt {

namespace {
bool IsHexColor(const std::string& p_s, size_t p_nAt) {
    if (p_nAt + 8 > p_s.size() || p_s[p_nAt] != '[' || p_s[p_nAt + 7] != ']') return false;
    for (size_t i = p_nAt + 1; i < p_nAt + 7; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(p_s[i]))) return false;
    }
    return true;
}
// Near the end of the text compare sees fewer characters than the tag has, so a cut-off tag does
// not match.
bool Matches(const std::string& p_s, size_t p_nAt, const char* p_sTag) {
    return p_s.compare(p_nAt, std::char_traits<char>::length(p_sTag), p_sTag) == 0;
}
}  // namespace

std::vector<TextRun> ParseMarkup(const std::string& p_sText) {
    std::vector<TextRun> vRuns;
    bool bBold = false;
    std::vector<Color> vColors;
    std::string sCurrent;
    auto flush = [&]() {
        if (sCurrent.empty()) return;
        TextRun oRun;
        oRun.m_sText = std::move(sCurrent);
        oRun.m_bBold = bBold;
        oRun.m_bHasColor = !vColors.empty();
        if (oRun.m_bHasColor) oRun.m_oColor = vColors.back();
        vRuns.push_back(std::move(oRun));
        // A moved-from string has no guaranteed content, so it is emptied explicitly before reuse.
        sCurrent.clear();
    };
    size_t i = 0;
    while (i < p_sText.size()) {
        if (p_sText[i] == '[') {
            // Tested before the tags, so "[[b]" yields the literal text "[b]".
            if (Matches(p_sText, i, "[[")) {
                sCurrent += '[';
                i += 2;
                continue;
            }
            if (Matches(p_sText, i, "[b]")) {
                flush();
                // Bold is a flag, not a stack: one [/b] ends it however many [b] came before.
                bBold = true;
                i += 3;
                continue;
            }
            if (Matches(p_sText, i, "[/b]")) {
                flush();
                bBold = false;
                i += 4;
                continue;
            }
            if (Matches(p_sText, i, "[c]")) {
                // Pushes no colour; the hex tag that follows does, and [/c] pops it.
                flush();
                i += 3;
                continue;
            }
            if (Matches(p_sText, i, "[/c]") || Matches(p_sText, i, "[-]")) {
                flush();
                if (!vColors.empty()) vColors.pop_back();
                // "[-]" is 3 characters long, "[/c]" is 4.
                i += p_sText[i + 1] == '-' ? 3 : 4;
                continue;
            }
            if (IsHexColor(p_sText, i)) {
                flush();
                vColors.push_back(
                    Color::Hex(static_cast<unsigned>(std::stoul(p_sText.substr(i + 1, 6), nullptr, 16))));
                i += 8;
                continue;
            }
        }
        sCurrent += p_sText[i];
        ++i;
    }
    flush();
    return vRuns;
}

std::string EscapeMarkup(const std::string& p_sText) {
    std::string sEscaped;
    sEscaped.reserve(p_sText.size());
    for (char c : p_sText) {
        sEscaped += c;
        if (c == '[') sEscaped += '[';
    }
    return sEscaped;
}

// Going through the parser turns "[[" back into a single "[", so the result holds the characters a
// label shows.
std::string StripMarkup(const std::string& p_sText) {
    std::string sPlain;
    for (const TextRun& oRun : ParseMarkup(p_sText))
        sPlain += oRun.m_sText;
    return sPlain;
}

}  // namespace tt

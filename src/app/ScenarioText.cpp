/*
 * Turns script text and command-line words into checked values. A script comes in through one
 * bounded read, a cursor hands it out line by line, and the trimming, comment and number functions
 * work on views of those lines, so the text must stay alive and unchanged while they are in use.
 * Functions that can fail return false and write their result only on success, so a caller's
 * earlier value survives bad input.
 */
#include "app/ScenarioText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/Json.h"
#include "platform/store/StoreFile.h"

namespace scenario {

namespace {

// "%g" drops trailing zeros, so the limits read as "60" and "0.0001" in messages, where
// std::to_string would give "60.000000".
std::string Seconds(double p_d) {
    char sBuffer[32];
    std::snprintf(sBuffer, sizeof(sBuffer), "%g", p_d);
    return sBuffer;
}

}  // namespace

bool ReadScriptFile(const std::string& p_sPath, std::string& p_sText, std::string& p_sError) {
    namespace fs = std::filesystem;
    // Only looked at first, so that a folder or a device gets a clear word; the read itself
    // checks again on what it opened.
    std::error_code oError;
    // Follows links, so a link is judged by its target, and reports failure through oError instead
    // of throwing.
    const fs::file_status oStatus = fs::status(p_sPath, oError);
    if (oStatus.type() == fs::file_type::not_found) {
        p_sError = "there is no such file";
        return false;
    }
    if (oStatus.type() == fs::file_type::directory) {
        p_sError = "it is a folder, not a script file";
        return false;
    }
    // When the status itself could not be had, the type says nothing useful; the read below then
    // supplies the reason.
    if (!oError && oStatus.type() != fs::file_type::regular) {
        p_sError = "it is not a regular file (a device, a pipe or a socket)";
        return false;
    }
    std::vector<char> vBytes;
    std::string sReason;
    // Asks for one byte more than a script may have: a file of exactly 16777216 bytes passes,
    // while a longer one shows itself by the extra byte.
    if (!tt::storefile::ReadRegularFile(p_sPath, &vBytes, &sReason, MAX_SCRIPT_BYTES + 1)) {
        p_sError = sReason == "not a regular file" ? "it is not a regular file" : sReason;
        return false;
    }
    if (vBytes.size() > MAX_SCRIPT_BYTES) {
        p_sError = "it is larger than " + std::to_string(MAX_SCRIPT_BYTES / (1024 * 1024)) +
                   " MiB, too large for a script";
        return false;
    }
    p_sText.assign(vBytes.begin(), vBytes.end());
    return true;
}

ScriptLines::ScriptLines(std::string_view p_sText) : m_sText(p_sText) {
    // On a text shorter than three bytes substr just gives what is there, so an empty script is
    // fine here.
    if (m_sText.substr(0, 3) == "\xEF\xBB\xBF") m_nAt = 3;
}

// A final "\n" ends the last line and starts no new one: "a\n\nb\n" gives "a", "" and "b". Empty
// lines are still returned and counted, which keeps Number in step with the file.
bool ScriptLines::Next(std::string_view& p_sLine) {
    if (m_nAt >= m_sText.size()) return false;
    const size_t nEnd = m_sText.find('\n', m_nAt);
    const size_t nStop = nEnd == std::string_view::npos ? m_sText.size() : nEnd;
    p_sLine = m_sText.substr(m_nAt, nStop - m_nAt);
    if (!p_sLine.empty() && p_sLine.back() == '\r') p_sLine.remove_suffix(1);
    m_nAt = nEnd == std::string_view::npos ? m_sText.size() : nEnd + 1;
    ++m_nNumber;
    return true;
}

// A fixed set, independent of the locale; std::isspace would also be undefined for negative char
// values, as in UTF-8 bytes.
bool IsSpace(char p_c) {
    return p_c == ' ' || p_c == '\t' || p_c == '\n' || p_c == '\v' || p_c == '\f' || p_c == '\r';
}

std::string_view Trim(std::string_view p_sText) {
    size_t a = 0;
    while (a < p_sText.size() && IsSpace(p_sText[a]))
        ++a;
    size_t b = p_sText.size();
    // Stopping at a, not at 0, makes an all-blank text come out empty instead of letting b - a
    // wrap around.
    while (b > a && IsSpace(p_sText[b - 1]))
        --b;
    return p_sText.substr(a, b - a);
}

std::vector<std::string> Words(std::string_view p_sText) {
    std::vector<std::string> v;
    size_t i = 0;
    while (i < p_sText.size()) {
        while (i < p_sText.size() && IsSpace(p_sText[i]))
            ++i;
        const size_t nStart = i;
        while (i < p_sText.size() && !IsSpace(p_sText[i]))
            ++i;
        // After trailing white space no word is left and i equals nStart; without this test "wait
        // 5 " would end in an empty word.
        if (i > nStart) v.emplace_back(p_sText.substr(nStart, i - nStart));
    }
    return v;
}

std::string_view StripComment(std::string_view p_sLine) {
    // set-board, store-text and type carry free text; only a '#' that starts a word starts a
    // comment, so "#" inside a text value (as in stored records) is kept.
    const std::string_view sTrim = Trim(p_sLine);
    if (!sTrim.empty() && sTrim[0] == '#') return {};
    if (sTrim.substr(0, 10) == "store-text") return p_sLine;
    // type carries the text to type, spaces and '#' included.
    if (sTrim.substr(0, 4) == "type" && (sTrim.size() == 4 || IsSpace(sTrim[4]))) return p_sLine;
    // "wait 5 # x" becomes "wait 5", while "a#b" stays whole.
    const size_t nAt = p_sLine.find(" #");
    return nAt == std::string_view::npos ? p_sLine : p_sLine.substr(0, nAt);
}

namespace {

// Digits, and with p_bPoint at most one '.' between digits.
bool IsPlainDecimal(std::string_view p_sText, bool p_bPoint) {
    if (p_sText.empty()) return false;
    bool bPoint = false;
    for (size_t i = 0; i < p_sText.size(); ++i) {
        const char c = p_sText[i];
        if (c >= '0' && c <= '9') continue;
        // The point needs a digit on both sides: "1.5" passes, ".5", "5." and "1.2.3" do not.
        if (c != '.' || !p_bPoint || bPoint || i == 0 || i + 1 == p_sText.size()) return false;
        bPoint = true;
    }
    return true;
}

}  // namespace

bool ParseCommandLineWhole(std::string_view p_sText, uint64_t& p_nOut) {
    if (!IsPlainDecimal(p_sText, false)) return false;
    uint64_t n = 0;
    const char* pEnd = p_sText.data() + p_sText.size();
    const auto [pPtr, eError] = std::from_chars(p_sText.data(), pEnd, n);
    // A value past 64 bits is an error, not a wrapped number: 18446744073709551615 is the largest
    // accepted.
    if (eError != std::errc() || pPtr != pEnd) return false;
    p_nOut = n;
    return true;
}

bool ParseCommandLineFraction(std::string_view p_sText, double& p_dOut) {
    // Must come before from_chars, which by itself would accept "-1", ".5" and "inf".
    if (!IsPlainDecimal(p_sText, true)) return false;
    double d = 0.0;
    const char* pEnd = p_sText.data() + p_sText.size();
    const auto [pPtr, eError] = std::from_chars(p_sText.data(), pEnd, d, std::chars_format::fixed);
    if (eError != std::errc() || pPtr != pEnd || !std::isfinite(d)) return false;
    p_dOut = d;
    return true;
}

// "+5" gives 5, but "+-5" keeps its '+' and is refused by from_chars; dropping the '+' there would
// read it as -5.
bool ParseInteger(std::string_view p_sText, int64_t& p_nOut) {
    // from_chars takes a '-' but no '+'; a '+' alone in front is a sign too.
    if (p_sText.size() > 1 && p_sText[0] == '+' && p_sText[1] != '-') p_sText.remove_prefix(1);
    if (p_sText.empty()) return false;
    int64_t n = 0;
    const char* pEnd = p_sText.data() + p_sText.size();
    const auto [pPtr, eError] = std::from_chars(p_sText.data(), pEnd, n);
    if (eError != std::errc() || pPtr != pEnd) return false;
    p_nOut = n;
    return true;
}

bool ParseNumber(std::string_view p_sText, double& p_dOut) {
    if (p_sText.size() > 1 && p_sText[0] == '+' && p_sText[1] != '-') p_sText.remove_prefix(1);
    if (p_sText.empty()) return false;
    double d = 0.0;
    const char* pEnd = p_sText.data() + p_sText.size();
    const auto [pPtr, eError] = std::from_chars(p_sText.data(), pEnd, d, std::chars_format::general);
    // from_chars accepts "inf" and "nan" as numbers, so the finite test is what turns them away.
    if (eError != std::errc() || pPtr != pEnd || !std::isfinite(d)) return false;
    p_dOut = d;
    return true;
}

bool CheckFrameTime(double p_dSeconds, std::string& p_sError) {
    // NaN fails each of these comparisons and so is refused.
    if (p_dSeconds == 0.0 || (p_dSeconds >= MIN_FRAME_SECONDS && p_dSeconds <= MAX_FRAME_SECONDS))
        return true;
    p_sError = "the frame time must be 0 or between " + Seconds(MIN_FRAME_SECONDS) + " and " +
               Seconds(MAX_FRAME_SECONDS) + " seconds";
    return false;
}

bool FramesFor(double p_dSeconds, float p_fDelta, const std::string& p_sWhat, int64_t& p_nFrames,
               std::string& p_sError) {
    // Written as a negated range so that NaN is refused too.
    if (!(p_dSeconds >= 0.0 && p_dSeconds <= MAX_GAME_SECONDS)) {
        p_sError = p_sWhat + " must be between 0 and " + Seconds(MAX_GAME_SECONDS) + " seconds";
        return false;
    }
    // Also keeps the division below from a zero divisor; even a wait of 0 seconds gets
    // ZERO_TIME_FRAMES here.
    if (!(p_fDelta > 0.0f)) {
        p_nFrames = ZERO_TIME_FRAMES;
        return true;
    }
    // Part of a frame counts as a whole one. The small slack absorbs float rounding: 7 s at 0.7f
    // divides to about 10.0000002 and gives 10 frames, not 11.
    const double dFrames = std::ceil(p_dSeconds / static_cast<double>(p_fDelta) - 1e-6);
    // A time within its own range can still fail here: 86400 s at 0.0001 s is about 864 million
    // frames.
    if (dFrames > static_cast<double>(MAX_FRAMES_PER_COMMAND)) {
        p_sError = p_sWhat + " of " + Seconds(p_dSeconds) + " s takes " +
                   std::to_string(static_cast<int64_t>(dFrames)) + " frames of " + Seconds(p_fDelta) +
                   " s; one command runs at most " + std::to_string(MAX_FRAMES_PER_COMMAND) + " frames";
        return false;
    }
    // For 0 seconds the slack makes the quotient slightly negative and ceil gives -0.0, which
    // becomes a plain 0.
    p_nFrames = dFrames > 0.0 ? static_cast<int64_t>(dFrames) : 0;
    return true;
}

bool ParseBoard(std::string_view p_sJson, tt::Grid& p_arMap, std::string& p_sError) {
    std::vector<std::vector<int64_t>> vGrid;
    if (!ParseIntMatrix(std::string(p_sJson), vGrid, p_sError)) return false;
    // The messages spell out 14 and 9 while the tests use the constants, so a change of grid size
    // has to touch both.
    if (vGrid.size() != static_cast<size_t>(tt::GRID_WIDTH)) {
        p_sError = "the grid must have 14 columns (map[x][y]), got " + std::to_string(vGrid.size());
        return false;
    }
    // Filled aside and copied out at the end, so a bad cell halfway leaves the caller's grid as it
    // was.
    tt::Grid arMap{};
    for (size_t x = 0; x < vGrid.size(); ++x) {
        // Each column is measured on its own, since the JSON arrays may differ in length and y
        // indexes arMap directly.
        if (vGrid[x].size() != static_cast<size_t>(tt::GRID_HEIGHT)) {
            p_sError =
                "column " + std::to_string(x) + " must have 9 cells, got " + std::to_string(vGrid[x].size());
            return false;
        }
        for (size_t y = 0; y < vGrid[x].size(); ++y) {
            const int64_t n = vGrid[x][y];
            // Tested on the 64-bit value, before the narrowing to int32_t could change it.
            if (n < 0 || n > 32) {
                p_sError = "value " + std::to_string(n) + " at (" + std::to_string(x) + ", " +
                           std::to_string(y) + ") is outside 0-32";
                return false;
            }
            // With 14 x 9 cells the border is x 0 or 13 and y 0 or 8, which leaves 12 x 7 cells
            // for tiles.
            const bool bBorder = x == 0 || y == 0 || x == tt::GRID_WIDTH - 1 || y == tt::GRID_HEIGHT - 1;
            if (bBorder && n != 0) {
                p_sError = "the border cell (" + std::to_string(x) + ", " + std::to_string(y) + ") must be 0";
                return false;
            }
            arMap[x][y] = static_cast<int32_t>(n);
        }
    }
    p_arMap = arMap;
    return true;
}

}  // namespace scenario

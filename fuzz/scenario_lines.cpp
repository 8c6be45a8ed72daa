// The scenario runner's reading of a script: lines, comments, words, numbers, the frames a
// time limit takes and the set-board grid, on any text. Beyond not crashing, the pieces
// must agree with each other as the runner relies on them.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "app/ScenarioText.h"

namespace {

void CheckNumber(const std::string& p_sWord) {
    int64_t n = 0;
    if (scenario::ParseInteger(p_sWord, n)) {
        // An integer reads as the same number.
        double d = 0.0;
        FUZZ_CHECK(scenario::ParseNumber(p_sWord, d), p_sWord);
        FUZZ_CHECK(std::fabs(d - static_cast<double>(n)) <= std::fabs(static_cast<double>(n)) * 1e-15,
                   p_sWord);
        // Written back in decimal, it reads again as itself.
        int64_t nAgain = 0;
        FUZZ_CHECK(scenario::ParseInteger(std::to_string(n), nAgain) && nAgain == n, p_sWord);
    }
    double d = 0.0;
    if (!scenario::ParseNumber(p_sWord, d)) return;
    FUZZ_CHECK(std::isfinite(d), p_sWord);
    std::string sError;
    const bool bFrameTime = scenario::CheckFrameTime(d, sError);
    FUZZ_CHECK(
        bFrameTime == (d == 0.0 || (d >= scenario::MIN_FRAME_SECONDS && d <= scenario::MAX_FRAME_SECONDS)),
        p_sWord);
    // Every frame time a script may set, and a few others, against this number as a limit.
    for (float fDelta : {0.0f, 1e-4f, 1.0f / 60.0f, 0.5f, 60.0f, static_cast<float>(d)}) {
        int64_t nFrames = -1;
        sError.clear();
        const bool bOk = scenario::FramesFor(d, fDelta, "the time", nFrames, sError);
        FUZZ_CHECK(bOk == sError.empty(), p_sWord + ": " + sError);
        if (!bOk) {
            FUZZ_CHECK(nFrames == -1, p_sWord);
            continue;
        }
        FUZZ_CHECK(d >= 0.0 && d <= scenario::MAX_GAME_SECONDS, p_sWord);
        FUZZ_CHECK(nFrames >= 0 && nFrames <= scenario::MAX_FRAMES_PER_COMMAND, p_sWord);
        if (fDelta > 0.0f) {
            // Enough frames to cover the time (within a millionth of a frame), not one more.
            const double dExact = d / static_cast<double>(fDelta);
            FUZZ_CHECK(static_cast<double>(nFrames) >= dExact - 1e-6, p_sWord);
            FUZZ_CHECK(static_cast<double>(nFrames) < dExact + 1.0, p_sWord);
        } else {
            FUZZ_CHECK(nFrames == scenario::ZERO_TIME_FRAMES, p_sWord);
        }
    }
}

void CheckBoard(std::string_view p_sJson) {
    tt::Grid arMap{};
    std::string sError;
    if (!scenario::ParseBoard(p_sJson, arMap, sError)) {
        FUZZ_CHECK(!sError.empty(), std::string(p_sJson.substr(0, 100)));
        return;
    }
    for (int x = 0; x < tt::GRID_WIDTH; ++x) {
        for (int y = 0; y < tt::GRID_HEIGHT; ++y) {
            const int32_t n = arMap[static_cast<size_t>(x)][static_cast<size_t>(y)];
            FUZZ_CHECK(n >= 0 && n <= 32, std::to_string(n));
            const bool bBorder = x == 0 || y == 0 || x == tt::GRID_WIDTH - 1 || y == tt::GRID_HEIGHT - 1;
            FUZZ_CHECK(!bBorder || n == 0, std::to_string(x) + "," + std::to_string(y));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_pData, size_t p_nSize) {
    const std::string_view sScript = fuzz::Text(p_pData, p_nSize);
    scenario::ScriptLines oLines(sScript);
    std::string_view sLine;
    int nLast = 0;
    size_t nBytes = 0;
    while (oLines.Next(sLine)) {
        FUZZ_CHECK(oLines.Number() == nLast + 1, std::to_string(oLines.Number()));
        nLast = oLines.Number();
        FUZZ_CHECK(sLine.find('\n') == std::string_view::npos, "a line holds a line end");
        nBytes += sLine.size();
        FUZZ_CHECK(nBytes <= sScript.size(), "the lines are longer than the script");
        if (sLine.size() > scenario::MAX_LINE_BYTES) continue;  // a line error in the runner

        const std::string_view sCode = scenario::StripComment(sLine);
        FUZZ_CHECK(sCode.size() <= sLine.size() && sLine.substr(0, sCode.size()) == sCode,
                   "a comment is not a tail");
        const std::string_view sTrimmed = scenario::Trim(sCode);
        const std::vector<std::string> vWords = scenario::Words(sTrimmed);
        // The runner skips a line that trims to nothing and reads the first word of every other.
        FUZZ_CHECK(sTrimmed.empty() == vWords.empty(), std::string(sTrimmed));
        FUZZ_CHECK(
            sTrimmed.empty() || (!scenario::IsSpace(sTrimmed.front()) && !scenario::IsSpace(sTrimmed.back())),
            "white space left after trimming");
        for (const std::string& sWord : vWords) {
            FUZZ_CHECK(!sWord.empty(), "an empty word");
            for (char c : sWord)
                FUZZ_CHECK(!scenario::IsSpace(c), "white space in a word");
            CheckNumber(sWord);
        }
        if (!vWords.empty() && vWords[0] == "set-board") CheckBoard(scenario::Trim(sTrimmed.substr(9)));
    }
    // The byte-order mark is the only thing not in a line; line ends the only separators.
    const size_t nMark = sScript.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    FUZZ_CHECK(nBytes <= sScript.size() - nMark, "the lines hold the byte-order mark");
    return 0;
}

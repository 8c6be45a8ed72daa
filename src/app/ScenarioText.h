#pragma once
// The text side of scenario scripts: reading the file within its bounds, its lines, the
// words and numbers of a line, the frames a time limit takes and the set-board grid.
// Parsing only: nothing here runs a game, so all of it can be tested (and fuzzed) alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/Grid.h"

namespace scenario {

// A script is a regular file of at most this many bytes, with lines of at most
// MAX_LINE_BYTES (the line end not counted).
constexpr size_t MAX_SCRIPT_BYTES = 16u * 1024u * 1024u;
constexpr size_t MAX_LINE_BYTES = 64u * 1024u;

// The frame time is 0 or between these two (seconds).
constexpr double MIN_FRAME_SECONDS = 1e-4;
constexpr double MAX_FRAME_SECONDS = 60.0;
// A wait or a time limit is 0 to MAX_GAME_SECONDS of frame time, and one command runs at
// most MAX_FRAMES_PER_COMMAND frames (as many as `frames N` may ask for).
constexpr double MAX_GAME_SECONDS = 86400.0;
constexpr int64_t MAX_FRAMES_PER_COMMAND = 10'000'000;
// With a frame time of 0 no time passes: a wait runs this many frames instead.
constexpr int64_t ZERO_TIME_FRAMES = 1000;

// Reads the script at p_sPath whole. False, with one line saying why, for anything but a
// regular file (or a link to one) of at most MAX_SCRIPT_BYTES; a folder, a pipe or a device
// is refused without being read or waited on.
bool ReadScriptFile(const std::string& p_sPath, std::string& p_sText, std::string& p_sError);

// The lines of a script in order, each without its "\n" or "\r\n". A UTF-8 byte-order mark
// at the very start of the text is not part of the first line.
class ScriptLines {
public:
    explicit ScriptLines(std::string_view p_sText);
    // The next line; false after the last one.
    bool Next(std::string_view& p_sLine);
    // The 1-based number of the line Next gave last.
    int Number() const { return m_nNumber; }

private:
    std::string_view m_sText;
    size_t m_nAt = 0;
    int m_nNumber = 0;
};

// White space between words: space, tab, and the line, page and carriage controls
// ("\n", "\v", "\f", "\r"). Trim and Words agree on it, so a line that trims to something
// always has a first word.
bool IsSpace(char p_c);
std::string_view Trim(std::string_view p_sText);
std::vector<std::string> Words(std::string_view p_sText);
// The line without its comment: a line whose first word starts with '#' is all comment;
// otherwise a '#' after a space starts one, except in store-text, whose text runs to the
// end of the line.
std::string_view StripComment(std::string_view p_sLine);

// Every number on the command line (--seed, --seeds, --levels, --jobs, --think) is read by
// one rule: decimal digits and nothing else (no sign, space, exponent or hexadecimal), with
// one decimal point among them where a fraction is allowed ("1.5", "0.25").
bool ParseCommandLineWhole(std::string_view p_sText, uint64_t& p_nOut);
bool ParseCommandLineFraction(std::string_view p_sText, double& p_dOut);

// A whole decimal integer: an optional sign, digits, nothing else, within 64 bits.
bool ParseInteger(std::string_view p_sText, int64_t& p_nOut);
// A finite decimal number ("2", "-0.5", "1e-3", ".25"); no hex, no inf or nan.
bool ParseNumber(std::string_view p_sText, double& p_dOut);

// The frame time a `dt` value gives; false with the reason when it is out of range.
bool CheckFrameTime(double p_dSeconds, std::string& p_sError);
// The frames that p_dSeconds of frame time take at frames of p_fDelta seconds (or
// ZERO_TIME_FRAMES for a frame time of 0). False with the reason when p_dSeconds is outside
// 0 to MAX_GAME_SECONDS or the frames would pass MAX_FRAMES_PER_COMMAND; p_sWhat names the
// value in the reason ("the time", "the time limit").
bool FramesFor(double p_dSeconds, float p_fDelta, const std::string& p_sWhat, int64_t& p_nFrames,
               std::string& p_sError);

// The set-board grid: a 14 x 9 `map[x][y]` JSON array of arrays, values 0 to 32, the border
// 0. False with the reason (as the line error shows it, after "set-board: ") otherwise.
bool ParseBoard(std::string_view p_sJson, tt::Grid& p_arMap, std::string& p_sError);

}  // namespace scenario

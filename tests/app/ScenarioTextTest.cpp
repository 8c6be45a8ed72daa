/*
 * Checks, by tables of cases, the text functions that a scenario script passes through before a
 * command can run. A script is read from disk, split into numbered lines, stripped of comments and
 * cut into words; the words are then read as integers, decimals, frame times, waits or a whole
 * board. The readers return a bool and hand back the value through a reference, some with an error
 * text beside it. Many cases start from a marker value, to show that a refusal leaves the caller's
 * variable alone. Messages are compared in full, so a change of wording has to be made here too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ScenarioText.h"

namespace {

using namespace scenario;

// Form feed, vertical tab and carriage return count as white space along with space and tab. Trim
// and Words must use the same set: if they differed, a line could be non-empty after trimming and
// still have no first word.
TEST(ScenarioTextTest, TrimAndWordsAgreeOnEveryKindOfWhiteSpace) {
    struct Case {
        std::string sLine;
        std::string sTrimmed;
        std::vector<std::string> vWords;
    };
    // Trim touches only the two ends, so "dump  store" keeps both inner spaces while Words drops
    // them. A newline inside the text separates words too.
    const std::vector<Case> vCases = {
        {"", "", {}},
        {"   \t ", "", {}},
        {"\f", "", {}},
        {"\v", "", {}},
        {"\r", "", {}},
        {" \f\v\t\r ", "", {}},
        {"frames 3", "frames 3", {"frames", "3"}},
        {"\fframes\v3\f", "frames\v3", {"frames", "3"}},
        {"\t dump  store \t", "dump  store", {"dump", "store"}},
        {"a\nb", "a\nb", {"a", "b"}},
    };
    for (const Case& c : vCases) {
        EXPECT_EQ(Trim(c.sLine), c.sTrimmed) << testing::PrintToString(c.sLine);
        EXPECT_EQ(Words(c.sLine), c.vWords) << testing::PrintToString(c.sLine);
        // The runner skips a line that trims to nothing and reads the first word of any other.
        EXPECT_EQ(Trim(c.sLine).empty(), Words(c.sLine).empty()) << testing::PrintToString(c.sLine);
    }
}

// A hash counts only at the start of the line or after white space, so "store#kept" stays whole.
// The blanks before a comment go with it. A store-text line is the exception: its hash is part of
// the text to store and is kept.
TEST(ScenarioTextTest, CommentsStartAtAHashThatStartsAWord) {
    struct Case {
        const char* sLine;
        const char* sKept;
    };
    for (const Case& c : {
             Case{"# a comment", ""},
             Case{"  \t# indented comment", ""},
             Case{"\f#", ""},
             Case{"dump store # what is stored", "dump store"},
             Case{"dump store#kept", "dump store#kept"},
             Case{"store-text qz_cls 0-1 # not a comment", "store-text qz_cls 0-1 # not a comment"},
             Case{"set-board [[0]] # note", "set-board [[0]]"},
         }) {
        EXPECT_EQ(StripComment(c.sLine), c.sKept) << c.sLine;
    }
}

// A newline ends a line and does not start another, so "a\nb\n" is two lines, "\n" is one empty
// line and an empty text has none. A last line without a newline still counts. A carriage return
// is dropped right before a newline, but one in the middle of a line stays.
TEST(ScenarioTextTest, LinesSplitOnNewlinesWithoutTheirEndsAndWithoutAByteOrderMark) {
    struct Case {
        std::string sText;
        std::vector<std::string> vLines;
    };
    // Some literals are cut in two after the mark because "f" is a hexadecimal digit and would be
    // read as part of the escape before it. The text with a zero byte is built with its length, 4,
    // since a plain literal would end at that byte; its line keeps the byte and is 3 long.
    const std::vector<Case> vCases = {
        {"", {}},
        {"\n", {""}},
        {"a", {"a"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n\r\n", {"a", "b", ""}},
        {"a\rb\n", {"a\rb"}},
        {"\xEF\xBB\xBFstart\nframes 1\n", {"start", "frames 1"}},
        {"\xEF\xBB\xBF", {}},
        // Only at the very start: a mark later on is part of its line.
        {"start\n\xEF\xBB\xBF"
         "frames 1",
         {"start",
          "\xEF\xBB\xBF"
          "frames 1"}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const Case& c : vCases) {
        // The splitter hands out views, and each is copied into a string at once, so the
        // comparison at the end does not depend on how long a view stays valid.
        ScriptLines oLines(c.sText);
        std::vector<std::string> vGot;
        std::string_view sLine;
        while (oLines.Next(sLine)) {
            vGot.emplace_back(sLine);
            // Numbers start at 1 and blank lines are counted, so the number is the one an editor
            // shows for that line.
            EXPECT_EQ(oLines.Number(), static_cast<int>(vGot.size()));
        }
        EXPECT_EQ(vGot, c.vLines) << testing::PrintToString(c.sText);
    }
}

TEST(ScenarioTextTest, CommandLineNumbersArePlainDecimalDigits) {
    // One rule for every number on the command line: digits, and one point where a fraction
    // is allowed; a hexadecimal, a sign, a space or an exponent is refused.
    struct Case {
        const char* sText;
        bool bWhole;  // read by ParseCommandLineWhole
        bool bFraction;  // read by ParseCommandLineFraction
        // The largest 64-bit value, 18446744073709551615, has no exact double and rounds to the
        // power of two above it. The value read is converted the same way before it is compared,
        // so the two sides agree. One more no longer fits the whole number and is accepted only as
        // a fraction.
        double dValue;
    };
    for (const Case& c : {
             Case{"0", true, true, 0.0},
             Case{"16", true, true, 16.0},
             Case{"007", true, true, 7.0},
             Case{"1.5", false, true, 1.5},
             Case{"0.25", false, true, 0.25},
             Case{"18446744073709551615", true, true, 18446744073709551615.0},
             Case{"18446744073709551616", false, true, 18446744073709551616.0},
             Case{"0x10", false, false, 0},
             Case{" 5", false, false, 0},
             Case{"5 ", false, false, 0},
             Case{"+5", false, false, 0},
             Case{"-5", false, false, 0},
             Case{"1e1", false, false, 0},
             Case{".5", false, false, 0},
             Case{"1.", false, false, 0},
             Case{"1.2.3", false, false, 0},
             Case{"inf", false, false, 0},
             Case{"", false, false, 0},
         }) {
        SCOPED_TRACE(std::string("'") + c.sText + "'");
        // No row expects 99, nor -1 for the fraction below, so a reader that returned true without
        // writing its result would be caught.
        uint64_t nWhole = 99;
        EXPECT_EQ(ParseCommandLineWhole(c.sText, nWhole), c.bWhole);
        if (c.bWhole) {
            EXPECT_EQ(static_cast<double>(nWhole), c.dValue);
        }
        double dFraction = -1.0;
        EXPECT_EQ(ParseCommandLineFraction(c.sText, dFraction), c.bFraction);
        if (c.bFraction) {
            EXPECT_EQ(dFraction, c.dValue);
        }
    }
}

// Unlike numbers on the command line, these may carry a single sign. Leading zeros do not mean
// octal: "007" is 7. Both ends of the 64-bit range are accepted, and one past the upper end is
// refused, not wrapped or clamped.
TEST(ScenarioTextTest, IntegersAreWholeDecimalNumbersWithin64Bits) {
    struct Case {
        const char* sText;
        bool bOk;
        int64_t nValue;
    };
    for (const Case& c : {
             Case{"0", true, 0},
             Case{"42", true, 42},
             Case{"-7", true, -7},
             Case{"+7", true, 7},
             Case{"007", true, 7},
             Case{"9223372036854775807", true, INT64_MAX},
             Case{"-9223372036854775808", true, INT64_MIN},
             Case{"9223372036854775808", false, 0},
             Case{"99999999999999999999999", false, 0},
             Case{"", false, 0},
             Case{"+", false, 0},
             Case{"-", false, 0},
             Case{"+-1", false, 0},
             Case{"++1", false, 0},
             Case{"1.0", false, 0},
             Case{"1e3", false, 0},
             Case{"0x10", false, 0},
             Case{" 1", false, 0},
             Case{"1 ", false, 0},
             Case{"many", false, 0},
         }) {
        // No accepted row has the value -1, so this start value shows both that an accepted text
        // is written and that a refused one leaves the variable as it was.
        int64_t n = -1;
        EXPECT_EQ(ParseInteger(c.sText, n), c.bOk) << c.sText;
        EXPECT_EQ(n, c.bOk ? c.nValue : -1) << c.sText;
    }
}

// Wider than the command line's rule: a sign, an exponent and a bare point at either end are
// accepted. A number must also fit a double: 1e309 is too large, and 1e-400 is refused because it
// is too small to be told from zero. The words for infinity and not-a-number are refused although
// common conversion functions take them.
TEST(ScenarioTextTest, NumbersAreFiniteDecimals) {
    struct Case {
        const char* sText;
        bool bOk;
        double dValue;
    };
    for (const Case& c : {
             Case{"0", true, 0.0},        Case{"2.5", true, 2.5},   Case{"-0.5", true, -0.5},
             Case{"+3", true, 3.0},       Case{".25", true, 0.25},  Case{"5.", true, 5.0},
             Case{"1e-3", true, 1e-3},    Case{"1E2", true, 100.0}, Case{"1e308", true, 1e308},
             Case{"1e309", false, 0},     Case{"1e-400", false, 0}, Case{"inf", false, 0},
             Case{"-infinity", false, 0}, Case{"nan", false, 0},    Case{"0x10", false, 0},
             Case{"1,5", false, 0},       Case{"", false, 0},       Case{"-", false, 0},
             Case{"+-1", false, 0},       Case{"e5", false, 0},     Case{"2s", false, 0},
         }) {
        // As with the integers, -1 is no row's expected value, and it must survive a refusal.
        double d = -1.0;
        EXPECT_EQ(ParseNumber(c.sText, d), c.bOk) << c.sText;
        EXPECT_EQ(d, c.bOk ? c.dValue : -1.0) << c.sText;
    }
}

// Zero is a case of its own, meaning that no time passes. Otherwise both bounds belong to the
// range: 0.0001 and 60 are accepted, 0.000099 and 60.001 are not. Very small positive values are
// refused and not treated as zero.
TEST(ScenarioTextTest, FrameTimeIsZeroOrATenThousandthToSixtySeconds) {
    struct Case {
        double dSeconds;
        bool bOk;
    };
    for (const Case& c : {Case{0.0, true}, Case{1e-4, true}, Case{1.0 / 60.0, true}, Case{60.0, true},
                          Case{1e-7, false}, Case{1e-30, false}, Case{9.9e-5, false}, Case{60.001, false},
                          Case{-1.0 / 60.0, false}, Case{1e308, false}}) {
        std::string sError;
        EXPECT_EQ(CheckFrameTime(c.dSeconds, sError), c.bOk) << c.dSeconds;
        if (!c.bOk) {
            EXPECT_EQ(sError, "the frame time must be 0 or between 0.0001 and 60 seconds");
        }
    }
}

// The range of the time is checked first, so -5 seconds is refused even with a frame time of zero.
// A zero frame time then gives a fixed count. Otherwise the count is the time divided by the frame
// time, rounded up: 0.01 s at a sixtieth is 0.6 of a frame and takes 1. Last comes the limit of
// 10000000 frames.
TEST(ScenarioTextTest, WaitsAreBoundedInGameTimeAndInFrames) {
    struct Case {
        double dSeconds;
        // A float, so the count follows the value really stored. Stored as a float, 0.0001 is
        // slightly smaller, and 999 s comes to a little over 9990000 frames, which rounds up to
        // 9990001.
        float fDelta;
        bool bOk;
        int64_t nFrames;
        const char* sError;
    };
    const float fSixtieth = 1.0f / 60.0f;
    // The step of 0.0078125 is 1/128 and exact as a float, which lets the rows meet the limit
    // precisely: 78125 s times 128 is 10000000 frames and is accepted, while 78125.5 s makes
    // 10000064 and is refused.
    for (const Case& c : {
             Case{0.0, fSixtieth, true, 0, ""},
             Case{1.0, fSixtieth, true, 60, ""},
             Case{0.01, fSixtieth, true, 1, ""},
             Case{30.0, 0.5f, true, 60, ""},
             Case{86400.0, fSixtieth, true, 5184000, ""},
             Case{78125.0, 0.0078125f, true, 10000000, ""},
             Case{999.0, 1e-4f, true, 9990001, ""},  // 1e-4 is a little less as a float
             // No time passes: a fixed number of frames, whatever the limit.
             Case{5.0, 0.0f, true, ZERO_TIME_FRAMES, ""},
             Case{86400.0, 0.0f, true, ZERO_TIME_FRAMES, ""},
             Case{1e9, fSixtieth, false, 0, "the time must be between 0 and 86400 seconds"},
             Case{1e308, fSixtieth, false, 0, "the time must be between 0 and 86400 seconds"},
             Case{-5.0, fSixtieth, false, 0, "the time must be between 0 and 86400 seconds"},
             Case{-5.0, 0.0f, false, 0, "the time must be between 0 and 86400 seconds"},
             Case{86400.5, 0.0f, false, 0, "the time must be between 0 and 86400 seconds"},
             Case{36000.0, 1e-4f, false, 0,
                  "the time of 36000 s takes 360000010 frames of 0.0001 s; one command runs at most 10000000 "
                  "frames"},
             Case{78125.5, 0.0078125f, false, 0,
                  "the time of 78125.5 s takes 10000064 frames of 0.0078125 s; one command runs at most "
                  "10000000 frames"},
         }) {
        int64_t n = -1;
        std::string sError;
        // The label passed in opens the error text, so a caller can name the quantity that was out
        // of range. On success the error stays empty.
        EXPECT_EQ(FramesFor(c.dSeconds, c.fDelta, "the time", n, sError), c.bOk)
            << c.dSeconds << " at " << c.fDelta;
        EXPECT_EQ(n, c.bOk ? c.nFrames : -1) << c.dSeconds << " at " << c.fDelta;
        EXPECT_EQ(sError, c.sError) << c.dSeconds << " at " << c.fDelta;
    }
}

// Takes the cells already separated by commas and only adds the brackets, so a test can write a
// column that is too short or holds a bad value.
std::string Column(const std::string& p_sCells) { return "[" + p_sCells + "]"; }
// Joins finished columns into the JSON text of a board. The outer position is x and the place
// within a column is y; an empty list gives "[]".
std::string Grid(std::vector<std::string> p_vColumns) {
    std::string s = "[";
    for (size_t i = 0; i < p_vColumns.size(); ++i)
        s += (i > 0 ? "," : "") + p_vColumns[i];
    return s + "]";
}
// A full column of nine zeros. The boards below start as 14 of these and change only the column
// under test, so each has a single thing wrong with it.
const std::string EMPTY = Column("0,0,0,0,0,0,0,0,0");

TEST(ScenarioTextTest, BoardsAre14By9WithinRangeAndAnEmptyBorder) {
    std::vector<std::string> vGood(14, EMPTY);
    // Values sit in the outermost cells that are not border: x of 1 and 12, y of 1 and 7. With 32,
    // the largest value allowed, they check that the border rule takes one cell from each side and
    // no more.
    vGood[1] = Column("0,3,0,0,0,0,0,32,0");
    vGood[12] = Column("0,0,0,0,0,0,0,3,0");
    std::vector<std::string> vBorder(14, EMPTY);
    vBorder[13] = Column("0,0,0,0,1,0,0,0,0");
    std::vector<std::string> vTop(14, EMPTY);
    vTop[4] = Column("0,0,0,0,0,0,0,0,2");
    std::vector<std::string> vValue(14, EMPTY);
    vValue[2] = Column("0,0,33,0,0,0,0,0,0");
    std::vector<std::string> vNegative(14, EMPTY);
    vNegative[2] = Column("0,0,-1,0,0,0,0,0,0");
    std::vector<std::string> vShort(14, EMPTY);
    vShort[5] = Column("0,0,0");
    std::vector<std::string> vHuge(14, EMPTY);
    // Twelve digits are still read as an integer and then refused for their range, with the number
    // in the message. The board with thirteen digits below is refused earlier, as no integer at
    // all.
    vHuge[3] = Column("0,999999999999,0,0,0,0,0,0,0");
    std::vector<std::string> vTooLong(14, EMPTY);
    vTooLong[3] = Column("0,9999999999999,0,0,0,0,0,0,0");
    struct Case {
        std::string sJson;
        const char* sError;  // empty: accepted
    };
    // Malformed text is reported where reading stops: "[[0" and "[[0,]]" would also be too small a
    // board, but the missing or unexpected character is named first. In "[[1.5]]" the 1 is read as
    // a whole cell, so the complaint is about the point after it. White space around the grid is
    // allowed, other text after it is not.
    const std::vector<Case> vCases = {
        {Grid(vGood), ""},
        {" " + Grid(vGood) + " \f", ""},
        {Grid(std::vector<std::string>(13, EMPTY)), "the grid must have 14 columns (map[x][y]), got 13"},
        {"[]", "the grid must have 14 columns (map[x][y]), got 0"},
        {Grid(vBorder), "the border cell (13, 4) must be 0"},
        {Grid(vTop), "the border cell (4, 8) must be 0"},
        {Grid(vValue), "value 33 at (2, 2) is outside 0-32"},
        {Grid(vNegative), "value -1 at (2, 2) is outside 0-32"},
        {Grid(vShort), "column 5 must have 9 cells, got 3"},
        {Grid(vHuge), "value 999999999999 at (3, 1) is outside 0-32"},
        {Grid(vTooLong), "expected an integer in column 3"},
        {"", "expected '[' at the start of the grid"},
        {"[[0", "expected ',' or ']' in column 0"},
        {"[[0,]]", "expected an integer in column 0"},
        {"[[-]]", "expected an integer in column 0"},
        {Grid(vGood) + "x", "unexpected text after the grid"},
        {"[[1.5]]", "expected ',' or ']' in column 0"},
    };
    for (const Case& c : vCases) {
        tt::Grid arMap{};
        std::string sError;
        const bool bOk = ParseBoard(c.sJson, arMap, sError);
        EXPECT_EQ(bOk, std::string(c.sError).empty()) << c.sJson;
        EXPECT_EQ(sError, c.sError) << c.sJson;
        // Both accepted rows hold the same board, so fixed cells can be checked. Reading (12, 7)
        // and (1, 7) back also shows that x is the first index of the grid.
        if (bOk) {
            EXPECT_EQ(arMap[1][1], 3);
            EXPECT_EQ(arMap[1][7], 32);
            EXPECT_EQ(arMap[12][7], 3);
            EXPECT_EQ(arMap[5][5], 0);
        }
    }
}

// A script file on disk, removed afterwards.
class ScriptFileTest : public ::testing::Test {
protected:
    // The process id and the test's name make the folder's name, so neither two runs at once nor
    // two tests of this class write to the same place.
    void SetUp() override {
        m_oDir = std::filesystem::temp_directory_path() /
                 ("twoturn-script-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_oDir);
    }
    void TearDown() override { std::filesystem::remove_all(m_oDir); }
    // Binary mode keeps the bytes as given, which matters where sizes are compared. The stream is
    // a temporary and closes at the end of its statement, so the file is complete before its path
    // is returned.
    std::string Write(const std::string& p_sName, const std::string& p_sText) {
        const std::string sPath = (m_oDir / p_sName).string();
        std::ofstream(sPath, std::ios::binary) << p_sText;
        return sPath;
    }
    std::filesystem::path m_oDir;
};

TEST_F(ScriptFileTest, OnlyARegularFileOfBoundedSizeIsAScript) {
    const std::string sScript = Write("ok.scn", "start\nframes 1\n");
    const std::string sEmpty = Write("empty.scn", "");
    const std::string sFolder = (m_oDir / "folder").string();
    std::filesystem::create_directory(sFolder);
    const std::string sFifo = (m_oDir / "fifo").string();
    // Opening a pipe for reading normally waits until someone writes to it, and nobody does here.
    // A reader that opened the path before looking at its kind would hang this test.
    ASSERT_EQ(::mkfifo(sFifo.c_str(), 0600), 0);
    const std::string sLink = (m_oDir / "link.scn").string();
    std::filesystem::create_symlink(sScript, sLink);
    const std::string sDangling = (m_oDir / "dangling.scn").string();
    // The link exists but its target does not, so it must give the same answer as a missing file.
    // The link above is followed to its script and read.
    std::filesystem::create_symlink(m_oDir / "nothing", sDangling);
    const std::string sBig = (m_oDir / "big.scn").string();
    {
        // Seeking to the bound and writing one byte gives a file of that size plus one without
        // writing 16 MiB of data. The block closes the stream, so the size is final before the
        // file is read.
        std::ofstream oBig(sBig, std::ios::binary);
        oBig.seekp(static_cast<std::streamoff>(MAX_SCRIPT_BYTES));
        oBig.put('\n');  // one byte over the bound
    }
    const std::string sAtBound = (m_oDir / "bound.scn").string();
    {
        // The same with the last byte one place earlier: the file is exactly as large as the
        // bound, which is still accepted.
        std::ofstream oBound(sAtBound, std::ios::binary);
        oBound.seekp(static_cast<std::streamoff>(MAX_SCRIPT_BYTES - 1));
        oBound.put('\n');
    }
    struct Case {
        std::string sPath;
        const char* sError;  // empty: read
        size_t nSize;
    };
    // The size 15 is "start" and "frames 1" with a newline each, 6 and 9 bytes. An empty file is a
    // valid script of no bytes. "/dev/zero" never comes to an end, so it has to be refused by its
    // kind and not by how much was read.
    const std::vector<Case> vCases = {
        {sScript, "", 15},
        {sEmpty, "", 0},
        {sLink, "", 15},
        {sAtBound, "", MAX_SCRIPT_BYTES},
        {sFolder, "it is a folder, not a script file", 0},
        {sFifo, "it is not a regular file (a device, a pipe or a socket)", 0},
        {"/dev/zero", "it is not a regular file (a device, a pipe or a socket)", 0},
        {"/dev/null", "it is not a regular file (a device, a pipe or a socket)", 0},
        {sDangling, "there is no such file", 0},
        {(m_oDir / "missing.scn").string(), "there is no such file", 0},
        {sBig, "it is larger than 16 MiB, too large for a script", 0},
    };
    for (const Case& c : vCases) {
        // A refusal must leave the caller's text alone. For the empty file, which is accepted, the
        // same start value shows that the old text is replaced and not added to.
        std::string sText = "untouched";
        std::string sError;
        const bool bOk = ReadScriptFile(c.sPath, sText, sError);
        EXPECT_EQ(bOk, std::string(c.sError).empty()) << c.sPath;
        EXPECT_EQ(sError, c.sError) << c.sPath;
        if (bOk) {
            EXPECT_EQ(sText.size(), c.nSize) << c.sPath;
        } else {
            EXPECT_EQ(sText, "untouched") << c.sPath;
        }
    }
}

}  // namespace

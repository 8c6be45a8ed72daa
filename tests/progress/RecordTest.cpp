// The stored-text record helper: split, join, strict numbers, saturating sums.
#include <gtest/gtest.h>

#include <climits>

#include "progress/Record.h"

// Cuts stored text at a separator and joins it again, reads whole numbers from text and adds
// amounts without wrapping. Split and Join run over one table as inverses, so empty pieces must
// survive both ways.
TEST(RecordTest, SplitKeepsEveryPieceAndJoinGivesTheTextBack) {
    struct Case {
        const char* m_sText;
        std::vector<std::string> m_vParts;
    } arCases[] = {
        {"", {""}},
        {"7", {"7"}},
        {"0-12-3", {"0", "12", "3"}},
        {"a--b", {"a", "", "b"}},
        {"-", {"", ""}},
        {"1-2-", {"1", "2", ""}},
    };
    for (const Case& c : arCases) {
        EXPECT_EQ(Record::Split(c.m_sText, '-'), c.m_vParts) << c.m_sText;
        EXPECT_EQ(Record::Join(c.m_vParts, '-'), c.m_sText) << c.m_sText;
    }
    // Pieces cut at '#' keep their '-', ready for a second split into fields.
    EXPECT_EQ(Record::Split("1-2#3-4", '#'), (std::vector<std::string>{"1-2", "3-4"}));
}

TEST(RecordTest, ParseIntTakesOnlyWholeDecimalNumbersThatFit) {
    struct Case {
        const char* m_sText;
        bool m_bOk;
        int32_t m_nValue;
    } arCases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"-6", true, -6},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"2147483648", false, 99},
        {"", false, 99},
        {" 4", false, 99},
        {"4 ", false, 99},
        {"+4", false, 99},
        {"4x", false, 99},
        {"0x10", false, 99},
        {"1e3", false, 99},
        {"-", false, 99},
        {"99999999999999999999", false, 99},
    };
    for (const Case& c : arCases) {
        // Set afresh for each case: a refused text must leave the caller's value at 99.
        int32_t nValue = 99;
        EXPECT_EQ(Record::ParseInt(c.m_sText, nValue), c.m_bOk) << c.m_sText;
        EXPECT_EQ(nValue, c.m_nValue) << c.m_sText;
    }
}

TEST(RecordTest, SaturatingAddHoldsAtTheEnds) {
    EXPECT_EQ(Record::SaturatingAdd(5, 7), 12);
    EXPECT_EQ(Record::SaturatingAdd(INT_MAX - 1, 5), INT_MAX);
    EXPECT_EQ(Record::SaturatingAdd(INT_MIN + 1, -5), INT_MIN);
    // The added amount is 64 bits wide, and the cast comes before the doubling, which would
    // overflow an int. The sum is 2147483647 - 4294967296 = -2147483649, one below INT_MIN, so it
    // is held there.
    EXPECT_EQ(Record::SaturatingAdd(INT_MAX, static_cast<int64_t>(INT_MIN) * 2), INT_MIN);
}

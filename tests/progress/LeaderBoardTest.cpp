// The three simulated leaderboards: generated boards, their stored texts, names, and
// stored texts that the game did not write.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "progress/LeaderBoard.h"
#include "progress/Record.h"
#include "progress/Singleton.h"
#include "store/DyingStore.h"

namespace {

// One board as the tests read it: its key, its Init, and its entries as (id, rank, name,
// value).
struct Entry {
    // Both numbers count from zero: on these boards entry i has id i and rank i, 0 to 99.
    int32_t m_nIdName, m_nRank;
    std::string m_sName;
    int32_t m_nValue;
};
// Holds what differs between the three boards as data, so one test body can loop over them. The
// two functions look the board up on each call instead of keeping a reference, so a Board stays
// usable after ResetAllSingletons.
struct Board {
    const char* m_sWhat;
    std::string m_sKey;
    std::function<void()> m_fnInit;
    std::function<std::vector<Entry>()> m_fnEntries;
    // Points into the config's own table and owns nothing. It covers places 0 to 49 only.
    const std::array<std::string_view, 50>* m_pNames;
    // True when values fall from place to place, false when they rise. Equal neighbours are in
    // order either way.
    bool m_bHigherFirst;
    // False means Init replaces even a sound stored text with the generated board.
    bool m_bKeepsStored;
};

// Copies the entries out, so the result stays valid when the singletons are reset afterwards.
std::vector<Entry> EntriesOf(const LeaderBoardConfig& p_oConfig) {
    std::vector<Entry> v;
    for (const LeaderEntry& e : LeaderBoard::Of(p_oConfig).GetPlayers())
        v.push_back({e.g_IDName, e.g_Rank, e.g_Name, e.g_Value});
    return v;
}

// Both lambdas capture the config by reference and m_pNames points into it, so p_oConfig must
// outlive the Board. A temporary config would leave all three dangling.
Board BoardOf(const char* p_sWhat, const std::string& p_sKey, const LeaderBoardConfig& p_oConfig,
              bool p_bHigherFirst, bool p_bKeepsStored) {
    return {p_sWhat,
            p_sKey,
            [&p_oConfig] { LeaderBoard::Of(p_oConfig).Init(); },
            [&p_oConfig] { return EntriesOf(p_oConfig); },
            &p_oConfig.m_arNames,
            p_bHigherFirst,
            p_bKeepsStored};
}

// The stored keys and orders as the game has always had them.
std::vector<Board> Boards() {
    // The order counts: AFreshStoreGetsTheGeneratedBoards pairs these boards with its expected
    // values by index.
    return {
        BoardOf("Classic", "qz_top_classic", LeaderBoard::Classic(), true, true),
        BoardOf("Timer", "qz_top_timer", LeaderBoard::Timer(), false, true),
        BoardOf("Endless", "qz_top_endless", LeaderBoard::Endless(), true, false),
    };
}

// A sound board of 100 records with values of our own, in board order, ties included.
std::vector<std::string> OwnRecords(bool p_bHigherFirst) {
    std::vector<std::string> v;
    for (int32_t i = 0; i < 100; ++i) {
        // The integer division gives each pair of neighbours one value: places 2 and 3 both get
        // 499900 when higher comes first, or 60100 when lower does. The last pair, 98 and 99, gets
        // 495100 or 64900.
        const int32_t nValue = p_bHigherFirst ? 500000 - 100 * (i / 2) : 60000 + 100 * (i / 2);
        v.push_back(std::to_string(i) + "-" + std::to_string(nValue));
    }
    return v;
}

// Characters, not bytes: the names carry accented letters.
size_t CountCharacters(std::string_view p_sText) {
    size_t n = 0;
    // In UTF-8 each byte after the first of a character has the form 10xxxxxx, so counting the
    // other bytes counts characters. An "é" is C3 A9: C3 counts, A9 does not. The char is unsigned
    // so the mask works on the plain byte value.
    for (unsigned char c : p_sText)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

class LeaderBoardTest : public ::testing::Test {
protected:
    // Singletons outlive a single test, so a board loaded by the test before would otherwise still
    // be in memory here.
    void SetUp() override { ResetAllSingletons(); }
    // Runs before the fixture's members are destroyed, so the singletons go while the store and
    // date source still exist.
    void TearDown() override { ResetAllSingletons(); }
    std::string Stored(const Board& p_oBoard) const { return m_oStore.GetText(p_oBoard.m_sKey); }

    // Declared before m_oServices, which takes the addresses of the store and the date source.
    // Members are destroyed in reverse order, so the scope ends before the objects it points to.
    tt::MemoryStore m_oStore;
    tt::FixedDateSource m_oDate{tt::LocalDate{2024, 1, 7}};
    tt::ServicesScope m_oServices{&m_oStore, nullptr, &m_oDate};
};

TEST_F(LeaderBoardTest, AFreshStoreGetsTheGeneratedBoards) {
    struct Case {
        const char* m_sBegin;
        const char* m_sEnd;
        int32_t m_arValues[4];  // places 0, 49, 50 and 99
    } arCases[] = {
        {"0-418870#1-417200#2-416060#", "#98-398030#99-398010", {418870, 400270, 398990, 398010}},
        {"0-83269#1-84125#", "#99-98990", {83269, 97935, 98500, 98990}},
        {"0-34790#1-34630#", "#99-30930", {34790, 32930, 31910, 30930}},
    };
    const std::vector<Board> vBoards = Boards();
    for (size_t b = 0; b < vBoards.size(); ++b) {
        const Board& oBoard = vBoards[b];
        const Case& c = arCases[b];
        SCOPED_TRACE(oBoard.m_sWhat);
        oBoard.m_fnInit();
        const std::string sText = Stored(oBoard);
        // Searching backwards from position 0 can match only at the start, so the result is 0
        // exactly when the text begins with m_sBegin.
        EXPECT_EQ(sText.rfind(c.m_sBegin, 0), 0u) << sText.substr(0, 40);
        EXPECT_TRUE(sText.ends_with(c.m_sEnd)) << sText.substr(sText.size() - 40);

        // 100 hyphenated pairs joined by 99 "#", first numbers 0 ... 99 in order, and the
        // text is exactly the entries.
        const std::vector<std::string> vRecords = Record::Split(sText, '#');
        const std::vector<Entry> vEntries = oBoard.m_fnEntries();
        // The two size checks are ASSERTs because the loop indexes both vectors up to 99.
        ASSERT_EQ(vRecords.size(), 100u);
        ASSERT_EQ(vEntries.size(), 100u);
        for (int32_t i = 0; i < 100; ++i) {
            EXPECT_EQ(vRecords[i], std::to_string(i) + "-" + std::to_string(vEntries[i].m_nValue));
            EXPECT_EQ(vEntries[i].m_nIdName, i);
            EXPECT_EQ(vEntries[i].m_nRank, i);
            // The name table ends at place 49. From 50 on the name is made from the place itself,
            // as in "Player 50".
            const std::string sName =
                i < 50 ? std::string((*oBoard.m_pNames)[i]) : "Player " + std::to_string(i);
            EXPECT_EQ(vEntries[i].m_sName, sName) << i;
            if (i > 0) {
                if (oBoard.m_bHigherFirst) {
                    EXPECT_GE(vEntries[i - 1].m_nValue, vEntries[i].m_nValue) << i;
                } else {
                    EXPECT_LE(vEntries[i - 1].m_nValue, vEntries[i].m_nValue) << i;
                }
            }
        }
        // The four places are both ends of the board and the two sides of the step from table
        // names to numbered ones, so a shift in either half shows up.
        EXPECT_EQ(vEntries[0].m_nValue, c.m_arValues[0]);
        EXPECT_EQ(vEntries[49].m_nValue, c.m_arValues[1]);
        EXPECT_EQ(vEntries[50].m_nValue, c.m_arValues[2]);
        EXPECT_EQ(vEntries[99].m_nValue, c.m_arValues[3]);
        EXPECT_EQ(vEntries[50].m_sName, "Player 50");
        EXPECT_EQ(vEntries[99].m_sName, "Player 99");
    }
}

TEST_F(LeaderBoardTest, TheNameTablesHoldFiftyDistinctPersonNamesEach) {
    // One set serves all three boards, so a name used on two boards fails just like one repeated
    // within a board.
    std::set<std::string_view> oAll;
    size_t nAccented = 0;
    for (const Board& oBoard : Boards()) {
        SCOPED_TRACE(oBoard.m_sWhat);
        for (std::string_view sName : *oBoard.m_pNames) {
            EXPECT_GE(CountCharacters(sName), 6u) << sName;
            EXPECT_LE(CountCharacters(sName), 20u) << sName;
            EXPECT_TRUE(oAll.insert(sName).second) << "shared: " << sName;
            // The byte and character counts differ only when a name has a multi-byte character.
            if (CountCharacters(sName) != sName.size()) ++nAccented;
        }
    }
    EXPECT_EQ(oAll.size(), 150u);
    EXPECT_GT(nAccented, 0u);
}

TEST_F(LeaderBoardTest, InitTwiceGivesTheSameBoardAndText) {
    for (const Board& oBoard : Boards()) {
        SCOPED_TRACE(oBoard.m_sWhat);
        oBoard.m_fnInit();
        const std::string sFirst = Stored(oBoard);
        oBoard.m_fnInit();
        // A second Init on a live board must replace its entries; appending would give 200.
        EXPECT_EQ(oBoard.m_fnEntries().size(), 100u);
        EXPECT_EQ(Stored(oBoard), sFirst);
        // A new process reading the stored boards back changes nothing either.
        ResetAllSingletons();
        oBoard.m_fnInit();
        EXPECT_EQ(oBoard.m_fnEntries().size(), 100u);
        EXPECT_EQ(Stored(oBoard), sFirst);
    }
}

TEST_F(LeaderBoardTest, ClassicAndTimerReadASoundStoredBoardBackEndlessIsAlwaysGenerated) {
    for (const Board& oBoard : Boards()) {
        SCOPED_TRACE(oBoard.m_sWhat);
        oBoard.m_fnInit();
        // Taken before the text is overwritten, as this is what Endless must put back.
        const std::string sGenerated = Stored(oBoard);
        const std::string sOwn = Record::Join(OwnRecords(oBoard.m_bHigherFirst), '#');
        m_oStore.SetText(oBoard.m_sKey, sOwn);
        // Drops the entries in memory, so the values checked below can only come from the stored
        // text or from generating again.
        ResetAllSingletons();
        oBoard.m_fnInit();
        const std::vector<Entry> vEntries = oBoard.m_fnEntries();
        ASSERT_EQ(vEntries.size(), 100u);
        if (oBoard.m_bKeepsStored) {
            EXPECT_EQ(Stored(oBoard), sOwn);
            // Place 3 is in the second pair of OwnRecords, 3 / 2 = 1, one step of 100 from the
            // start value.
            EXPECT_EQ(vEntries[3].m_nValue, oBoard.m_bHigherFirst ? 499900 : 60100);
        } else {
            EXPECT_EQ(Stored(oBoard), sGenerated);
            // The generated Endless value at place 3; the stored text had 499900 there.
            EXPECT_EQ(vEntries[3].m_nValue, 34500);
        }
        // The names come from the table whatever the values.
        EXPECT_EQ(vEntries[3].m_sName, std::string((*oBoard.m_pNames)[3]));
        EXPECT_EQ(vEntries[77].m_sName, "Player 77");
    }
}

TEST_F(LeaderBoardTest, AStoredBoardTheGameCouldNotHaveWrittenIsGeneratedAgain) {
    using Records = std::vector<std::string>;
    // Each case takes the sound records of OwnRecords and spoils one thing before they are joined.
    // Classic and Timer must reject the result, while Endless generates whatever is stored.
    struct Case {
        const char* m_sWhat;
        std::function<void(Records&)> m_fnDamage;
    } arCases[] = {
        {"99 pairs", [](Records& v) { v.pop_back(); }},
        {"one pair", [](Records& v) { v.resize(1); }},
        {"101 pairs", [](Records& v) { v.push_back("100-1"); }},
        {"a trailing separator", [](Records& v) { v.push_back(""); }},
        {"an empty record", [](Records& v) { v[40] = ""; }},
        {"no hyphen", [](Records& v) { v[7] = "7"; }},
        {"two hyphens", [](Records& v) { v[7] += "-5"; }},
        {"a negative value", [](Records& v) { v[99] = "99--5"; }},
        {"not a number", [](Records& v) { v[12] = "12-abc"; }},
        {"a space", [](Records& v) { v[12] = "12- 5"; }},
        {"too large for a number", [](Records& v) { v[12] = "12-99999999999"; }},
        // Equal values: only the places are wrong.
        {"a place out of order", [](Records& v) { std::swap(v[4], v[5]); }},
        {"a place beyond the board", [](Records& v) { v[99] = "150" + v[99].substr(2); }},
        {"a place that is not a number", [](Records& v) { v[0] = "x" + v[0].substr(1); }},
        {"values out of board order",
         [](Records& v) {
             // Swaps the values but keeps the places. On Classic, 3-499900 and 30-498500 become
             // 3-498500 and 30-499900, so only the order of values is wrong. The offsets 2 and 3
             // skip "3-" and "30-".
             std::string sA = v[3].substr(2), sB = v[30].substr(3);
             v[3] = "3-" + sB;
             v[30] = "30-" + sA;
         }},
        // Leading zeros still read as the same number; only the length is wrong.
        {"a huge text", [](Records& v) { v.back() = "99-" + std::string(100000, '0') + v.back().substr(3); }},
    };
    for (const Board& oBoard : Boards()) {
        oBoard.m_fnInit();
        const std::string sGenerated = Stored(oBoard);
        for (const Case& c : arCases) {
            SCOPED_TRACE(std::string(oBoard.m_sWhat) + ": " + c.m_sWhat);
            // Built anew for each case, so one case's damage does not reach the next.
            Records vRecords = OwnRecords(oBoard.m_bHigherFirst);
            c.m_fnDamage(vRecords);
            m_oStore.SetText(oBoard.m_sKey, Record::Join(vRecords, '#'));
            ResetAllSingletons();
            oBoard.m_fnInit();
            EXPECT_EQ(Stored(oBoard), sGenerated);
            EXPECT_EQ(oBoard.m_fnEntries().size(), 100u);
        }
        SCOPED_TRACE(oBoard.m_sWhat);
        // Nothing readable at all: an empty text, or a number under the key.
        m_oStore.SetText(oBoard.m_sKey, "");
        // No reset comes before this Init, so a board already in memory must also go back to the
        // store and not trust its old entries.
        oBoard.m_fnInit();
        EXPECT_EQ(Stored(oBoard), sGenerated);
        m_oStore.SetInt(oBoard.m_sKey, 7);
        oBoard.m_fnInit();
        EXPECT_EQ(Stored(oBoard), sGenerated);
    }
}

TEST_F(LeaderBoardTest, AGameKilledBetweenAnyTwoWritesOfInitLeavesAWholeBoardStored) {
    // Each board, over one stored before: whatever write the kill comes after, the file
    // holds a whole board under the key (the one before, or the new one), never none.
    const auto InitOn = [](storetest::DyingStore& p_oStore, const Board& p_oBoard) {
        // The store is switched before the reset, so the board is created and loaded against
        // p_oStore. The second reset leaves no board from this run alive once that store is gone.
        tt::Services::SetStore(&p_oStore);
        ResetAllSingletons();
        p_oBoard.m_fnInit();
        ResetAllSingletons();
    };
    for (const Board& oBoard : Boards()) {
        SCOPED_TRACE(oBoard.m_sWhat);
        ResetAllSingletons();
        oBoard.m_fnInit();
        const tt::MemoryStore oBefore = m_oStore;
        // With this limit no write is lost, so the run just counts how many writes one Init makes.
        storetest::DyingStore oCount(oBefore, std::numeric_limits<int>::max());
        InitOn(oCount, oBoard);
        ASSERT_GT(oCount.Writes(), 0);
        // Zero kept writes leaves the earlier file as it was, and the last round keeps them all,
        // so both ends are covered as well as each point between.
        for (int nKeep = 0; nKeep <= oCount.Writes(); ++nKeep) {
            SCOPED_TRACE("writes kept: " + std::to_string(nKeep));
            storetest::DyingStore oStore(oBefore, nKeep);
            InitOn(oStore, oBoard);
            ASSERT_TRUE(oStore.KeptFile().HasKey(oBoard.m_sKey));
            EXPECT_EQ(Record::Split(oStore.KeptFile().GetText(oBoard.m_sKey), '#').size(), 100u);
        }
        // The dying stores are gone by now, so Services must point at the fixture's store again
        // before the next board's Init.
        tt::Services::SetStore(&m_oStore);
    }
}

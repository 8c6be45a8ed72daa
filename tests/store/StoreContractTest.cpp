// What every settings store backend must do within one session.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "StoreTestUtil.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteStore.h"

using namespace std::string_literals;
using storetest::TempDir;

namespace {

// Holds the in-memory store and the SQLite store to the same behaviour. Each backend is a name and
// a function that opens a store; the fixture calls that function with a fresh temporary folder
// before every test, so each test starts on an empty store. The tests then go through
// ISettingsStore alone, which keeps them valid for both backends. A last test covers the memory
// store's initial entries, which have no counterpart in the shared interface.
struct Backend {
    const char* m_pName;
    std::function<std::unique_ptr<tt::ISettingsStore>(const TempDir&)> m_fOpen;
};

std::ostream& operator<<(std::ostream& p_oOut, const Backend& p_oBackend) {
    return p_oOut << p_oBackend.m_pName;
}

// The folder is a member and therefore exists before SetUp hands it to the opener. A null store is
// a fatal failure there, so GoogleTest skips the test body that would dereference it.
class StoreContract : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        m_pStore = GetParam().m_fOpen(m_oDir);
        ASSERT_NE(m_pStore, nullptr);
    }
    TempDir m_oDir;
    // Declared after m_oDir so that it is destroyed first: the store closes its files before their
    // folder goes.
    std::unique_ptr<tt::ISettingsStore> m_pStore;
};

// Zero and the two ends of the range matter most: 0 is also GetInt's usual default, and the ends
// would suffer from any narrowing or sign error.
const int32_t INT_VALUES[] = {
    0, 1, -1, 10, -240, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};

const std::string TEXT_VALUES[] = {
    "",
    "Nick",
    "Đang tải ...",
    "2024-17",
    "1-0-0#2-5-1#3-10-0",
    "line one\nline two\ttab",
    "nul\0inside"s,
    std::string(20000, 'x'),
};

// Keys that would break an SQL text built by pasting them in.
const std::string ODD_KEYS[] = {
    "x'); DROP TABLE settings; --",
    "\"settings\"; DELETE FROM settings WHERE 1=1; SELECT '",
    "SELECT * FROM sqlite_master",
    "?1",
    "",
    "Đang tải",
};

TEST_P(StoreContract, AbsentKeysYieldTheCallersDefault) {
    EXPECT_EQ(m_pStore->GetInt("qz_cl", 1), 1);
    EXPECT_EQ(m_pStore->GetInt("qz_hint", 10), 10);
    EXPECT_EQ(m_pStore->GetInt("qz_game_mode"), 0);
    EXPECT_EQ(m_pStore->GetText("qz_nn"), "");
    EXPECT_EQ(m_pStore->GetText("qz_nn", "Player"), "Player");
    EXPECT_FALSE(m_pStore->HasKey("qz_nn"));
    // Asking for absent keys with a default must not create them.
    EXPECT_TRUE(m_pStore->Entries().empty());
}

TEST_P(StoreContract, IntegersRoundTrip) {
    for (int32_t nValue : INT_VALUES) {
        SCOPED_TRACE(nValue);
        m_pStore->SetInt("qz_tbt", nValue);
        // The default 12345 is not among the tested values, so a lost write cannot pass as a
        // successful read.
        EXPECT_EQ(m_pStore->GetInt("qz_tbt", 12345), nValue);
        EXPECT_TRUE(m_pStore->HasKey("qz_tbt"));
    }
}

TEST_P(StoreContract, TextsRoundTrip) {
    for (const std::string& sValue : TEXT_VALUES) {
        // Cut to 40 characters so that the text of 20000 does not flood a failure message.
        SCOPED_TRACE(sValue.substr(0, 40));
        m_pStore->SetText("qz_cls", sValue);
        EXPECT_EQ(m_pStore->GetText("qz_cls", "default"), sValue);
        // Holds for the empty text too: a key set to "" is present, which differs from an absent
        // key that merely reads as "".
        EXPECT_TRUE(m_pStore->HasKey("qz_cls"));
    }
}

TEST_P(StoreContract, ReadingTheOtherTypeYieldsTheDefault) {
    m_pStore->SetInt("MUSIC", 1);
    EXPECT_EQ(m_pStore->GetText("MUSIC", "none"), "none");
    m_pStore->SetText("qz_nn", "42");
    // The text "42" looks like a number but is not parsed; the caller gets -7.
    EXPECT_EQ(m_pStore->GetInt("qz_nn", -7), -7);
}

TEST_P(StoreContract, OverwritingWithTheOtherTypeReplacesTheValue) {
    m_pStore->SetInt("k", 5);
    m_pStore->SetText("k", "five");
    EXPECT_EQ(m_pStore->GetText("k"), "five");
    EXPECT_EQ(m_pStore->GetInt("k", -1), -1);

    m_pStore->SetInt("k", 6);
    EXPECT_EQ(m_pStore->GetInt("k"), 6);
    EXPECT_EQ(m_pStore->GetText("k", "none"), "none");
    // Two types under one key still make one entry, so the later write replaced the earlier one
    // instead of standing beside it.
    EXPECT_EQ(m_pStore->Entries().size(), 1u);
}

TEST_P(StoreContract, DeleteKeyRemovesOnlyThatKey) {
    m_pStore->SetInt("qz_hint", 3);
    m_pStore->SetText("qz_nn", "Lan");
    m_pStore->DeleteKey("qz_hint");
    EXPECT_FALSE(m_pStore->HasKey("qz_hint"));
    EXPECT_EQ(m_pStore->GetInt("qz_hint", 10), 10);
    EXPECT_TRUE(m_pStore->HasKey("qz_nn"));
    EXPECT_EQ(m_pStore->GetText("qz_nn"), "Lan");

    m_pStore->DeleteKey("never_written");  // nothing to delete: no effect
    EXPECT_EQ(m_pStore->Entries().size(), 1u);
}

TEST_P(StoreContract, EntriesAreSortedByKeyWithTheirValues) {
    m_pStore->SetInt("qz_shuffle", 5);
    m_pStore->SetText("QZ_DailyMission", "1-0-0");
    m_pStore->SetInt("MUSIC", 0);
    m_pStore->SetText("qz_nn", "An");
    // The order is by byte, so capitals come before small letters: "MUSIC", "QZ_DailyMission",
    // then the "qz_" keys.
    const std::map<std::string, tt::StoreValue> mExpected = {
        {"MUSIC", int32_t{0}}, {"QZ_DailyMission", "1-0-0"s}, {"qz_nn", "An"s}, {"qz_shuffle", int32_t{5}}};
    const auto mEntries = m_pStore->Entries();
    EXPECT_EQ(mEntries, mExpected);
    std::vector<std::string> arKeys;
    for (const auto& [sKey, oValue] : mEntries)
        arKeys.push_back(sKey);
    EXPECT_TRUE(std::is_sorted(arKeys.begin(), arKeys.end()));
}

TEST_P(StoreContract, KeysAreStoredVerbatim) {
    int32_t n = 0;
    for (const std::string& sKey : ODD_KEYS)
        m_pStore->SetInt(sKey, ++n);
    m_pStore->SetText("qz_nn", "'); DROP TABLE settings; --");
    // Counting restarts so that the keys are matched with the numbers 1 to 6 they were given; two
    // keys confused with each other would show a wrong number.
    n = 0;
    for (const std::string& sKey : ODD_KEYS) {
        SCOPED_TRACE(sKey);
        EXPECT_EQ(m_pStore->GetInt(sKey, -1), ++n);
    }
    EXPECT_EQ(m_pStore->GetText("qz_nn"), "'); DROP TABLE settings; --");
    // Six odd keys and qz_nn make seven entries, so none was merged, dropped or added by the SQL
    // inside the texts.
    EXPECT_EQ(m_pStore->Entries().size(), std::size(ODD_KEYS) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, StoreContract,
    testing::Values(Backend{"Memory", [](const TempDir&) { return std::make_unique<tt::MemoryStore>(); }},
                    Backend{"Sqlite",
                            [](const TempDir& p_oDir) {
                                std::string sWarning;
                                auto pStore = tt::SqliteStore::OpenOrRecover(
                                    (p_oDir / "settings.db").string(), &sWarning);
                                // EXPECT is used because GoogleTest's fatal assertions work only
                                // in functions returning void, and this one returns the store.
                                EXPECT_EQ(sWarning, "");
                                // Guards against a fallback to the memory store, which would pass
                                // the tests without touching SQLite.
                                EXPECT_NE(dynamic_cast<tt::SqliteStore*>(pStore.get()), nullptr);
                                return pStore;
                            }}),
    [](const testing::TestParamInfo<Backend>& p_oInfo) { return std::string(p_oInfo.param.m_pName); });

TEST(MemoryStore, StartsWithTheGivenEntries) {
    tt::MemoryStore oStore({{"qz_hint", int32_t{3}}, {"qz_nn", "Mai"s}});
    EXPECT_EQ(oStore.GetInt("qz_hint", 10), 3);
    EXPECT_EQ(oStore.GetText("qz_nn"), "Mai");
    EXPECT_EQ(oStore.Entries().size(), 2u);
}

}  // namespace

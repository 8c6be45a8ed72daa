// The SQLite settings file: what survives, how the file is laid out on disk, and how a file
// that cannot be used is put aside without losing its bytes.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "StoreTestUtil.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteStore.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#include <unistd.h>
#define TT_TEST_POSIX 1
#endif

using namespace std::string_literals;
using storetest::RawDb;
using storetest::ReadBytes;
using storetest::TempDir;
using storetest::WriteBytes;
namespace fs = std::filesystem;

namespace {

using Entries = std::map<std::string, tt::StoreValue>;

// A bit of everything the game keeps: ints at both ends of the range, texts of all kinds, and
// keys that would break hand-built SQL.
Entries SampleEntries() {
    return {
        {"qz_cl", int32_t{17}},
        {"qz_tbt", std::numeric_limits<int32_t>::max()},
        {"qz_low", std::numeric_limits<int32_t>::min()},
        {"qz_neg", int32_t{-1}},
        {"qz_zero", int32_t{0}},
        {"qz_nn", "Đang tải ..."s},
        {"qz_empty", ""s},
        {"qz_digits", "123"s},
        {"qz_cls", "0-120-80-0"s},
        {"qz_nul", "nul\0inside"s},
        {"qz_long", std::string(20000, 'x') + "#end"},
        {"Đang tải", int32_t{1}},
        {"x'); DROP TABLE settings; --", "'; DELETE FROM settings; SELECT '"s},
        {"SELECT * FROM \"settings\" WHERE 1=1;", int32_t{9}},
    };
}

void WriteAll(tt::ISettingsStore& p_oStore, const Entries& p_mEntries) {
    for (const auto& [sKey, oValue] : p_mEntries) {
        if (const int32_t* pInt = std::get_if<int32_t>(&oValue)) {
            p_oStore.SetInt(sKey, *pInt);
        } else {
            p_oStore.SetText(sKey, std::get<std::string>(oValue));
        }
    }
}

std::unique_ptr<tt::ISettingsStore> Open(const fs::path& p_oPath, std::string* p_pWarning = nullptr) {
    std::string sWarning;
    auto pStore = tt::SqliteStore::OpenOrRecover(p_oPath.string(), &sWarning);
    if (p_pWarning != nullptr) {
        *p_pWarning = sWarning;
    } else {
        EXPECT_EQ(sWarning, "") << "opening " << p_oPath;
    }
    return pStore;
}

bool IsSqlite(const std::unique_ptr<tt::ISettingsStore>& p_pStore) {
    return dynamic_cast<tt::SqliteStore*>(p_pStore.get()) != nullptr;
}

fs::path Companion(const fs::path& p_oPath, const char* p_pSuffix) { return p_oPath.string() + p_pSuffix; }

std::vector<char> RandomBytes(size_t p_nCount, uint32_t p_nSeed) {
    std::mt19937 oRandom(p_nSeed);
    std::vector<char> arBytes(p_nCount);
    for (char& c : arBytes)
        c = static_cast<char>(oRandom() & 0xff);
    return arBytes;
}

bool IsRoot() {
#ifdef TT_TEST_POSIX
    return ::geteuid() == 0;
#else
    return false;
#endif
}

// ---- What survives -------------------------------------------------------------------------

TEST(SqliteStorePersistence, ReopeningAfterCloseShowsTheSameData) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    Entries mExpected = SampleEntries();
    {
        auto pStore = Open(oPath);
        ASSERT_TRUE(IsSqlite(pStore));
        WriteAll(*pStore, mExpected);
        pStore->SetText("qz_cl", "replaced by a text");  // overwrite with the other type
        mExpected["qz_cl"] = "replaced by a text"s;
        pStore->SetInt("qz_nn", 3);
        mExpected["qz_nn"] = int32_t{3};
        pStore->SetInt("qz_gone", 1);
        pStore->DeleteKey("qz_gone");
    }
    EXPECT_FALSE(fs::exists(Companion(oPath, "-wal"))) << "a clean close folds the -wal back in";

    auto pReopened = Open(oPath);
    ASSERT_TRUE(IsSqlite(pReopened));
    EXPECT_EQ(pReopened->Entries(), mExpected);
    EXPECT_FALSE(pReopened->HasKey("qz_gone"));
    EXPECT_EQ(pReopened->GetInt("qz_digits", -1), -1) << "a text of digits stays a text";
    EXPECT_EQ(pReopened->GetText("qz_digits"), "123");
}

TEST(SqliteStorePersistence, EveryWriteIsVisibleToAnotherConnectionBeforeTheFirstCloses) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    auto pFirst = Open(oPath);
    WriteAll(*pFirst, SampleEntries());
    pFirst->DeleteKey("qz_zero");

    // The first connection is never closed before the second looks: as if the game had died.
    auto pSecond = Open(oPath);
    ASSERT_TRUE(IsSqlite(pSecond));
    Entries mExpected = SampleEntries();
    mExpected.erase("qz_zero");
    EXPECT_EQ(pSecond->Entries(), mExpected);
}

TEST(SqliteStorePersistence, FilesCopiedWhileTheStoreIsOpenHoldEveryWrite) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    auto pStore = Open(oPath);
    WriteAll(*pStore, SampleEntries());
    pStore->SetInt("qz_cl", 18);

    // Writes sit in the -wal until a checkpoint; copying the two files is what a crash leaves.
    ASSERT_TRUE(fs::exists(Companion(oPath, "-wal")));
    EXPECT_GT(fs::file_size(Companion(oPath, "-wal")), 0u);
    const fs::path oCopy = oDir / "copy.db";
    fs::copy_file(oPath, oCopy);
    fs::copy_file(Companion(oPath, "-wal"), Companion(oCopy, "-wal"));

    auto pCopy = Open(oCopy);
    ASSERT_TRUE(IsSqlite(pCopy));
    Entries mExpected = SampleEntries();
    mExpected["qz_cl"] = int32_t{18};
    EXPECT_EQ(pCopy->Entries(), mExpected);
}

TEST(SqliteStoreFile, IsAWalDatabaseWithOneSettingsTableOfNativeValues) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    {
        auto pStore = Open(oPath);
        pStore->SetInt("qz_hint", 7);
        pStore->SetText("qz_nn", "7");
    }
    RawDb oRaw(oPath);
    sqlite3_stmt* pStmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(oRaw.Handle(), "PRAGMA journal_mode", -1, &pStmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(pStmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(pStmt, 0)), "wal");
    sqlite3_finalize(pStmt);

    ASSERT_EQ(sqlite3_prepare_v2(oRaw.Handle(), "SELECT key, typeof(value) FROM settings ORDER BY key", -1,
                                 &pStmt, nullptr),
              SQLITE_OK);
    std::vector<std::pair<std::string, std::string>> arRows;
    while (sqlite3_step(pStmt) == SQLITE_ROW) {
        arRows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(pStmt, 0)),
                            reinterpret_cast<const char*>(sqlite3_column_text(pStmt, 1)));
    }
    sqlite3_finalize(pStmt);
    const std::vector<std::pair<std::string, std::string>> arExpected = {{"qz_hint", "integer"},
                                                                         {"qz_nn", "text"}};
    EXPECT_EQ(arRows, arExpected);
}

TEST(SqliteStoreFile, ValuesThatAreNeitherInt32NorTextReadAsAbsent) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    Open(oPath)->SetInt("qz_hint", 4);
    {
        RawDb oRaw(oPath);
        ASSERT_EQ(
            oRaw.Exec("INSERT INTO settings VALUES ('big', 4294967296), ('real', 1.5), ('blob', x'00ff'),"
                      " ('small', -2147483649)"),
            SQLITE_OK);
    }
    auto pStore = Open(oPath);
    EXPECT_EQ(pStore->GetInt("qz_hint"), 4);
    for (const char* pKey : {"big", "real", "blob", "small"}) {
        SCOPED_TRACE(pKey);
        EXPECT_FALSE(pStore->HasKey(pKey));
        EXPECT_EQ(pStore->GetInt(pKey, 77), 77);
        EXPECT_EQ(pStore->GetText(pKey, "none"), "none");
    }
}

#ifdef TT_TEST_POSIX
TEST(SqliteStoreFile, NewFoldersAndFilesAreForTheUserOnly) {
    TempDir oDir;
    const mode_t nOldMask = ::umask(022);
    const fs::path oPath = oDir / "data" / "twoturn" / "settings.db";
    struct stat oBefore {};
    ASSERT_EQ(::stat(oDir.Path().c_str(), &oBefore), 0);
    {
        auto pStore = Open(oPath);
        ASSERT_TRUE(IsSqlite(pStore));
        pStore->SetInt("qz_co_la", 1);
        for (const fs::path& oFile : {oPath, Companion(oPath, "-wal"), Companion(oPath, "-shm")}) {
            struct stat oStat {};
            ASSERT_EQ(::stat(oFile.c_str(), &oStat), 0) << oFile;
            EXPECT_EQ(oStat.st_mode & 0777, 0600u) << oFile;
        }
    }
    ::umask(nOldMask);
    for (const fs::path& oFolder : {oDir / "data", oDir / "data" / "twoturn"}) {
        struct stat oStat {};
        ASSERT_EQ(::stat(oFolder.c_str(), &oStat), 0) << oFolder;
        EXPECT_TRUE(S_ISDIR(oStat.st_mode));
        EXPECT_EQ(oStat.st_mode & 0777, 0700u) << oFolder;
    }
    struct stat oAfter {};
    ASSERT_EQ(::stat(oDir.Path().c_str(), &oAfter), 0);
    EXPECT_EQ(oAfter.st_mode, oBefore.st_mode) << "a folder that already existed keeps its permissions";
}
#endif

// ---- Files that cannot be used ---------------------------------------------------------------

struct DamagedCase {
    const char* m_pName;
    // Leaves a file at the given path that must not be taken for a settings store.
    std::function<void(const fs::path&)> m_fMake;
};

std::ostream& operator<<(std::ostream& p_oOut, const DamagedCase& p_oCase) {
    return p_oOut << p_oCase.m_pName;
}

// A valid store file with a few entries, closed cleanly.
void MakeValidStore(const fs::path& p_oPath, int p_nEntries = 3) {
    auto pStore = Open(p_oPath);
    for (int i = 0; i < p_nEntries; ++i)
        pStore->SetText("key" + std::to_string(i), std::string(200, 'a' + i % 26));
}

const DamagedCase DAMAGED_CASES[] = {
    {"RandomBytes", [](const fs::path& p) { WriteBytes(p, RandomBytes(8192, 7)); }},
    {"TruncatedHeader",
     [](const fs::path& p) {
         MakeValidStore(p);
         auto arBytes = ReadBytes(p);
         arBytes.resize(20);
         WriteBytes(p, arBytes);
     }},
    {"ZeroedHeader",
     [](const fs::path& p) {
         MakeValidStore(p);
         auto arBytes = ReadBytes(p);
         std::fill(arBytes.begin(), arBytes.begin() + 100, '\0');
         WriteBytes(p, arBytes);
     }},
    {"GarbageAfterTheHeader",
     [](const fs::path& p) {
         MakeValidStore(p);
         auto arBytes = ReadBytes(p);
         auto arNoise = RandomBytes(arBytes.size(), 11);
         std::copy(arNoise.begin() + 100, arNoise.end(), arBytes.begin() + 100);
         WriteBytes(p, arBytes);
     }},
    {"CutInHalf",
     [](const fs::path& p) {
         MakeValidStore(p, 2000);
         auto arBytes = ReadBytes(p);
         arBytes.resize(arBytes.size() / 2);
         WriteBytes(p, arBytes);
     }},
    {"DamagedFreeList",
     [](const fs::path& p) {
         // Only an integrity check finds this: the live entries read back fine.
         {
             auto pStore = Open(p);
             for (int i = 0; i < 300; ++i)
                 pStore->SetText("k" + std::to_string(i), std::string(1000, 'f'));
             for (int i = 1; i < 300; ++i)
                 pStore->DeleteKey("k" + std::to_string(i));
         }
         auto arBytes = ReadBytes(p);
         auto Be = [&](size_t nAt, int nCount) {
             uint32_t n = 0;
             for (int i = 0; i < nCount; ++i)
                 n = n << 8 | static_cast<unsigned char>(arBytes[nAt + i]);
             return n;
         };
         const uint32_t nPageSize = Be(16, 2), nTrunk = Be(32, 4);
         ASSERT_GT(nTrunk, 1u);
         const auto arNoise = RandomBytes(nPageSize, 5);
         std::copy(arNoise.begin(), arNoise.end(), arBytes.begin() + (nTrunk - 1) * nPageSize);
         WriteBytes(p, arBytes);
     }},
    {"AnotherProgramsDatabase",
     [](const fs::path& p) {
         RawDb oRaw(p);
         ASSERT_EQ(oRaw.Exec("CREATE TABLE notes(x); INSERT INTO notes VALUES (1)"), SQLITE_OK);
     }},
    {"WrittenByANewerGame",
     [](const fs::path& p) {
         MakeValidStore(p);
         RawDb oRaw(p);
         ASSERT_EQ(oRaw.Exec("PRAGMA user_version = 2"), SQLITE_OK);
     }},
    {"SettingsTableOfAnotherShape",
     [](const fs::path& p) {
         RawDb oRaw(p);
         ASSERT_EQ(oRaw.Exec("PRAGMA application_id = 1417114741; PRAGMA user_version = 1;"
                             "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER, v)"),
                   SQLITE_OK);
     }},
};

class DamagedFile : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedFile, IsMovedAsideWithItsBytesAndAFreshStoreTakesItsPlace) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    GetParam().m_fMake(oPath);
    ASSERT_FALSE(fs::exists(Companion(oPath, "-wal")));
    const std::vector<char> arOriginal = ReadBytes(oPath);
    const fs::path oAside = oPath.string() + ".corrupt-1";

    std::string sWarning;
    auto pStore = Open(oPath, &sWarning);
    ASSERT_TRUE(IsSqlite(pStore));
    EXPECT_EQ(sWarning.find('\n'), std::string::npos);
    EXPECT_NE(sWarning.find(oPath.string()), std::string::npos) << sWarning;
    EXPECT_NE(sWarning.find(oAside.string()), std::string::npos) << sWarning;
    ASSERT_TRUE(fs::exists(oAside));
    EXPECT_EQ(ReadBytes(oAside), arOriginal);
    for (const char* pSuffix : {"-wal", "-shm", "-journal"}) {
        EXPECT_FALSE(fs::exists(Companion(oAside, pSuffix)))
            << "nothing but what was there is kept: " << pSuffix;
    }

    EXPECT_TRUE(pStore->Entries().empty());
    pStore->SetInt("qz_cl", 2);
    pStore.reset();
    auto pReopened = Open(oPath);
    ASSERT_TRUE(IsSqlite(pReopened));
    EXPECT_EQ(pReopened->GetInt("qz_cl"), 2);
    EXPECT_EQ(ReadBytes(oAside), arOriginal);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, testing::ValuesIn(DAMAGED_CASES),
                         [](const testing::TestParamInfo<DamagedCase>& p_oInfo) {
                             return std::string(p_oInfo.param.m_pName);
                         });

TEST(SqliteStoreRecovery, ALaterDamageNeverOverwritesAnEarlierAsideFile) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    const auto arFirst = RandomBytes(4096, 1);
    const auto arSecond = RandomBytes(4096, 2);
    const auto arThird = RandomBytes(4096, 3);

    std::string sWarning;
    WriteBytes(oPath, arFirst);
    Open(oPath, &sWarning);
    WriteBytes(oPath, arSecond);  // the fresh store is damaged in turn
    Open(oPath, &sWarning);
    EXPECT_NE(sWarning.find(oPath.string() + ".corrupt-2"), std::string::npos) << sWarning;
    EXPECT_EQ(ReadBytes(oPath.string() + ".corrupt-1"), arFirst);
    EXPECT_EQ(ReadBytes(oPath.string() + ".corrupt-2"), arSecond);

    // A name is taken as long as any file of that set is there, even a lone -wal.
    WriteBytes(oPath.string() + ".corrupt-3-wal", {'w'});
    WriteBytes(oPath, arThird);
    Open(oPath, &sWarning);
    EXPECT_NE(sWarning.find(oPath.string() + ".corrupt-4"), std::string::npos) << sWarning;
    EXPECT_EQ(ReadBytes(oPath.string() + ".corrupt-4"), arThird);
    EXPECT_EQ(ReadBytes(oPath.string() + ".corrupt-3-wal"), std::vector<char>{'w'});
    EXPECT_FALSE(fs::exists(oPath.string() + ".corrupt-3"));
}

TEST(SqliteStoreRecovery, TheWalOfADamagedFileMovesWithItUntouched) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    const fs::path oBuild = oDir / "build.db";
    {
        // A store whose latest writes are still in its -wal, as a crash leaves it.
        auto pStore = Open(oBuild);
        pStore->SetText("qz_nn", "Hoa");
        fs::copy_file(oBuild, oPath);
        fs::copy_file(Companion(oBuild, "-wal"), Companion(oPath, "-wal"));
    }
    auto arMain = ReadBytes(oPath);
    std::fill(arMain.begin(), arMain.begin() + 16, 'X');  // no longer "SQLite format 3"
    WriteBytes(oPath, arMain);
    const auto arWal = ReadBytes(Companion(oPath, "-wal"));
    ASSERT_FALSE(arWal.empty());

    std::string sWarning;
    auto pStore = Open(oPath, &sWarning);
    ASSERT_TRUE(IsSqlite(pStore));
    const fs::path oAside = oPath.string() + ".corrupt-1";
    EXPECT_EQ(ReadBytes(oAside), arMain);
    EXPECT_EQ(ReadBytes(Companion(oAside, "-wal")), arWal);
    EXPECT_TRUE(pStore->Entries().empty()) << "the old -wal must not be played into the new file";
}

TEST(SqliteStoreRecovery, AWalLeftWithoutItsFileIsKeptAside) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    const fs::path oBuild = oDir / "build.db";
    {
        auto pStore = Open(oBuild);
        pStore->SetText("qz_nn", "Hoa");
        fs::copy_file(Companion(oBuild, "-wal"), Companion(oPath, "-wal"));
    }
    const auto arWal = ReadBytes(Companion(oPath, "-wal"));

    std::string sWarning;
    auto pStore = Open(oPath, &sWarning);
    ASSERT_TRUE(IsSqlite(pStore));
    EXPECT_NE(sWarning.find(oPath.string() + ".corrupt-1"), std::string::npos) << sWarning;
    EXPECT_EQ(ReadBytes(oPath.string() + ".corrupt-1-wal"), arWal);
    EXPECT_TRUE(pStore->Entries().empty());
}

TEST(SqliteStoreRecovery, ALoneShmIndexIsNoReasonForAWarning) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    WriteBytes(Companion(oPath, "-shm"), RandomBytes(32768, 9));
    auto pStore = Open(oPath);  // expects no warning
    ASSERT_TRUE(IsSqlite(pStore));
    pStore->SetInt("qz_cl", 4);
    pStore.reset();
    EXPECT_EQ(Open(oPath)->GetInt("qz_cl"), 4);
    EXPECT_FALSE(fs::exists(oPath.string() + ".corrupt-1-shm"));
}

TEST(SqliteStoreRecovery, AFileLockedByAnotherProgramIsLeftInPlace) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    MakeValidStore(oPath);
    {
        RawDb oHolder(oPath);
        ASSERT_EQ(oHolder.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                               " INSERT INTO settings VALUES ('held', 1)"),
                  SQLITE_OK);
        std::string sWarning;
        auto pStore = Open(oPath, &sWarning);
        EXPECT_FALSE(IsSqlite(pStore));
        EXPECT_NE(sWarning.find(oPath.string()), std::string::npos) << sWarning;
        EXPECT_FALSE(fs::exists(oPath.string() + ".corrupt-1"));
        pStore->SetInt("qz_cl", 5);  // the session still runs, in memory
        EXPECT_EQ(pStore->GetInt("qz_cl"), 5);
        ASSERT_EQ(oHolder.Exec("ROLLBACK"), SQLITE_OK);
    }
    auto pStore = Open(oPath);
    EXPECT_EQ(pStore->GetText("key0"), std::string(200, 'a'));
    EXPECT_FALSE(pStore->HasKey("qz_cl"));
}

// ---- Places that cannot be written -----------------------------------------------------------

TEST(SqliteStoreFallback, AnUncreatableFileGivesAWorkingMemoryStoreAndAWarning) {
    TempDir oDir;
    WriteBytes(oDir / "plainfile", {'x'});
    const std::vector<fs::path> arPaths = {oDir / "plainfile" / "settings.db",
                                           oDir / "plainfile" / "deeper" / "settings.db"};
    for (const fs::path& oPath : arPaths) {
        SCOPED_TRACE(oPath);
        std::string sWarning;
        auto pStore = Open(oPath, &sWarning);
        ASSERT_NE(pStore, nullptr);
        EXPECT_FALSE(IsSqlite(pStore));
        EXPECT_NE(sWarning.find(oPath.string()), std::string::npos) << sWarning;
        EXPECT_EQ(sWarning.find('\n'), std::string::npos);
        pStore->SetText("qz_nn", "Tam");
        EXPECT_EQ(pStore->GetText("qz_nn"), "Tam");
    }
    EXPECT_EQ(ReadBytes(oDir / "plainfile"), std::vector<char>{'x'});
}

TEST(SqliteStoreFallback, AnEmptyPathGivesAMemoryStoreAndAWarning) {
    std::string sWarning;
    auto pStore = tt::SqliteStore::OpenOrRecover("", &sWarning);
    ASSERT_NE(pStore, nullptr);
    EXPECT_FALSE(IsSqlite(pStore));
    EXPECT_FALSE(sWarning.empty());
    auto pQuiet = tt::SqliteStore::OpenOrRecover("", nullptr);  // no warning wanted: still a store
    ASSERT_NE(pQuiet, nullptr);
}

TEST(SqliteStoreFallback, AReadOnlyFolderGivesAMemoryStore) {
    if (IsRoot()) GTEST_SKIP() << "permissions do not bind root";
    TempDir oDir;
    fs::create_directory(oDir / "locked");
    fs::permissions(oDir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path oPath = oDir / "locked" / "settings.db";
    std::string sWarning;
    auto pStore = Open(oPath, &sWarning);
    EXPECT_FALSE(IsSqlite(pStore));
    EXPECT_NE(sWarning.find(oPath.string()), std::string::npos) << sWarning;
    EXPECT_FALSE(fs::exists(oPath));
}

TEST(SqliteStoreFallback, AValidReadOnlyFileIsLoadedIntoMemoryAndLeftAlone) {
    if (IsRoot()) GTEST_SKIP() << "permissions do not bind root";
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    MakeValidStore(oPath);
    const auto arBytes = ReadBytes(oPath);
    fs::permissions(oPath, fs::perms::owner_read);
    std::string sWarning;
    auto pStore = Open(oPath, &sWarning);
    EXPECT_FALSE(IsSqlite(pStore));
    EXPECT_NE(sWarning.find(oPath.string()), std::string::npos) << sWarning;
    EXPECT_EQ(pStore->GetText("key1"), std::string(200, 'b'));
    pStore->SetInt("qz_cl", 3);
    EXPECT_EQ(pStore->GetInt("qz_cl"), 3);
    EXPECT_EQ(ReadBytes(oPath), arBytes);
    EXPECT_FALSE(fs::exists(oPath.string() + ".corrupt-1"));
}

TEST(SqliteStoreFallback, AWriteTheFileRefusesIsReportedAndStillSeenThisSession) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    auto pStore = Open(oPath);
    pStore->SetInt("qz_hint", 10);
    auto* pSqlite = dynamic_cast<tt::SqliteStore*>(pStore.get());
    ASSERT_NE(pSqlite, nullptr);
    EXPECT_EQ(pSqlite->LastError(), "");
    {
        RawDb oWriter(oPath);
        ASSERT_EQ(oWriter.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // holds the only write lock
        pStore->SetInt("qz_hint", 9);
        EXPECT_NE(pSqlite->LastError().find("qz_hint"), std::string::npos) << pSqlite->LastError();
        EXPECT_EQ(pStore->GetInt("qz_hint"), 9);
        ASSERT_EQ(oWriter.Exec("ROLLBACK"), SQLITE_OK);
    }
    pStore->SetInt("qz_shuffle", 4);  // the file takes writes again
    pStore.reset();
    auto pReopened = Open(oPath);
    EXPECT_EQ(pReopened->GetInt("qz_hint"), 10) << "the refused write never reached the file";
    EXPECT_EQ(pReopened->GetInt("qz_shuffle"), 4);
}

}  // namespace

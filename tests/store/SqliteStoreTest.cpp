// The SQLite settings file: what survives, how the file is laid out on disk, and how a file
// that cannot be used is put aside without losing its bytes.
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "StoreTestUtil.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteStore.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#include <unistd.h>
// Exercises the SQLite settings store on real files in temporary folders. The persistence tests
// write through one store and then look again through a reopened store, a plain SQLite connection
// or copies of the files. The file tests check the table, the value types and the permissions. The
// recovery tests plant damaged, orphaned or locked files and check where the bytes end up and
// whether the caller gets a file store or a memory store. Much depends on when a store is closed,
// since a clean close removes the -wal. The macro marks systems with stat and umask, which the
// permissions test needs.
#define TT_TEST_POSIX 1
#endif

using namespace std::string_literals;
using storetest::Companion;
using storetest::Entries;
using storetest::MakeValidStore;
using storetest::RandomBytes;
using storetest::RawDb;
using storetest::ReadBytes;
using storetest::TempDir;
using storetest::WriteBytes;
namespace fs = std::filesystem;

namespace {

// A bit of everything the game keeps: ints at both ends of the range, texts of all kinds, and
// keys that would break hand-built SQL.
Entries SampleEntries() {
    // The s suffix matters for "nul\0inside": it keeps all 10 bytes, where a plain literal would
    // stop after "nul". The "#end" after 20000 characters shows up a long text that was cut short.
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

// Picks the setter by the type each entry holds, so a text of digits goes in as a text. Outside
// WriteTogether, every entry is a write of its own.
void WriteAll(tt::ISettingsStore& p_oStore, const Entries& p_mEntries) {
    for (const auto& [sKey, oValue] : p_mEntries) {
        if (const int32_t* pInt = std::get_if<int32_t>(&oValue)) {
            p_oStore.SetInt(sKey, *pInt);
        } else {
            p_oStore.SetText(sKey, std::get<std::string>(oValue));
        }
    }
}

// Without p_pWarning a warning fails the test, so plain Open(path) also asserts a trouble-free
// open. With it, the caller's string is replaced on every call, by an empty text if there was no
// warning, so it can be reused between opens.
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

// OpenOrRecover returns a store even when the file cannot be used, so a non-null pointer proves
// nothing; the concrete type tells whether writes go to a file.
bool IsSqlite(const std::unique_ptr<tt::ISettingsStore>& p_pStore) {
    return dynamic_cast<tt::SqliteStore*>(p_pStore.get()) != nullptr;
}

// ---- What survives -------------------------------------------------------------------------

TEST(SqliteStorePersistence, ReopeningAfterCloseShowsTheSameData) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    // Kept in step with the writes below, so that it holds the state expected after reopening.
    Entries mExpected = SampleEntries();
    {
        auto pStore = Open(oPath);
        ASSERT_TRUE(IsSqlite(pStore));
        WriteAll(*pStore, mExpected);
        pStore->SetText("qz_cl", "replaced by a text");  // overwrite with the other type
        mExpected["qz_cl"] = "replaced by a text"s;
        pStore->SetInt("qz_nn", 3);
        mExpected["qz_nn"] = int32_t{3};
        // Written and deleted within the same session; the key must not come back from the file.
        pStore->SetInt("qz_gone", 1);
        pStore->DeleteKey("qz_gone");
    }
    EXPECT_FALSE(fs::exists(Companion(oPath, "-wal"))) << "a clean close folds the -wal back in";

    auto pReopened = Open(oPath);
    ASSERT_TRUE(IsSqlite(pReopened));
    EXPECT_EQ(pReopened->Entries(), mExpected);
    EXPECT_FALSE(pReopened->HasKey("qz_gone"));
    // A column with numeric affinity would turn "123" into the integer 123, and this read would
    // then give 123 instead of the default -1.
    EXPECT_EQ(pReopened->GetInt("qz_digits", -1), -1) << "a text of digits stays a text";
    EXPECT_EQ(pReopened->GetText("qz_digits"), "123");
}

TEST(SqliteStorePersistence, EveryWriteIsVisibleToAnotherConnectionBeforeTheFirstCloses) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    // Stays open to the end of the test, so nothing seen below can be owed to a clean close.
    auto pFirst = Open(oPath);
    WriteAll(*pFirst, SampleEntries());
    pFirst->DeleteKey("qz_zero");

    // The first connection is never closed before the second looks: as if the game had died.
    // (Another game would not start on the file while this one runs; a plain reader may look.)
    RawDb oSecond(oPath);
    Entries mSeen;
    sqlite3_stmt* pSelect = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(oSecond.Handle(), "SELECT key, value FROM settings", -1, &pSelect, nullptr),
              SQLITE_OK);
    while (sqlite3_step(pSelect) == SQLITE_ROW) {
        // The byte count is passed along because the sample holds a text with a NUL inside;
        // building from the pointer alone would cut it to "nul".
        const std::string sKey(reinterpret_cast<const char*>(sqlite3_column_text(pSelect, 0)),
                               sqlite3_column_bytes(pSelect, 0));
        // The type is asked before the value is fetched, because fetching a value as another type
        // can convert it and make a later answer meaningless.
        if (sqlite3_column_type(pSelect, 1) == SQLITE_INTEGER) {
            mSeen[sKey] = static_cast<int32_t>(sqlite3_column_int64(pSelect, 1));
        } else {
            mSeen[sKey] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(pSelect, 1)),
                                      sqlite3_column_bytes(pSelect, 1));
        }
    }
    // Has to happen before oSecond goes away: SQLite refuses to close a connection that still has
    // statements.
    sqlite3_finalize(pSelect);
    Entries mExpected = SampleEntries();
    mExpected.erase("qz_zero");
    EXPECT_EQ(mSeen, mExpected);
}

TEST(SqliteStorePersistence, FilesCopiedWhileTheStoreIsOpenHoldEveryWrite) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    // Must stay open while the files are copied, since closing it would fold the -wal into the
    // main file and leave nothing to prove.
    auto pStore = Open(oPath);
    WriteAll(*pStore, SampleEntries());
    pStore->SetInt("qz_cl", 18);

    // Writes sit in the -wal until a checkpoint; copying the two files is what a crash leaves.
    ASSERT_TRUE(fs::exists(Companion(oPath, "-wal")));
    EXPECT_GT(fs::file_size(Companion(oPath, "-wal")), 0u);
    const fs::path oCopy = oDir / "copy.db";
    fs::copy_file(oPath, oCopy);
    // The copy's -wal has to carry the copy's name for SQLite to find it. The -shm is not copied,
    // because SQLite rebuilds that index from the -wal.
    fs::copy_file(Companion(oPath, "-wal"), Companion(oCopy, "-wal"));

    auto pCopy = Open(oCopy);
    ASSERT_TRUE(IsSqlite(pCopy));
    Entries mExpected = SampleEntries();
    mExpected["qz_cl"] = int32_t{18};
    EXPECT_EQ(pCopy->Entries(), mExpected);
}

TEST(SqliteStorePersistence, WritesKeptTogetherReachTheFileAllAtOnce) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    auto pStore = Open(oPath);
    pStore->SetInt("qz_hint", 10);
    pStore->SetText("QZ_DailyMission", "4-1-0");
    // What a crash leaves at this moment: the two files as they are.
    int nCopies = 0;
    // Each call uses a fresh name, copy1.db, copy2.db and so on, because copy_file throws if the
    // target exists and opening a copy changes it. Open is called without a warning string, so a
    // copy taken in mid-group must also open without complaint.
    const auto CrashCopy = [&] {
        const fs::path oCopy = oDir / ("copy" + std::to_string(++nCopies) + ".db");
        fs::copy_file(oPath, oCopy);
        if (fs::exists(Companion(oPath, "-wal")))
            fs::copy_file(Companion(oPath, "-wal"), Companion(oCopy, "-wal"));
        return Open(oCopy)->Entries();
    };
    const Entries mBefore = {{"QZ_DailyMission", "4-1-0"s}, {"qz_hint", int32_t{10}}};
    const Entries mAfter = {
        {"QZ_DailyMission", "4-1-2"s}, {"qz_hint", int32_t{12}}, {"qz_shuffle", int32_t{6}}};

    pStore->WriteTogether([&] {
        pStore->SetInt("qz_hint", 12);
        // The inner call has returned by the time of the first copy below. If it committed by
        // itself, that copy would already hold qz_shuffle = 6.
        pStore->WriteTogether([&] { pStore->SetInt("qz_shuffle", 6); });  // part of the outer one
        EXPECT_EQ(CrashCopy(), mBefore) << "half-way: nothing of the group is in the file";
        pStore->SetText("QZ_DailyMission", "4-1-2");
        EXPECT_EQ(pStore->GetInt("qz_shuffle"), 6) << "the game reads its own writes at once";
        EXPECT_EQ(CrashCopy(), mBefore);
    });
    EXPECT_EQ(CrashCopy(), mAfter) << "once it returns, the whole group is in the file";
    pStore->SetInt("qz_hint", 11);  // and single writes commit on their own again
    Entries mLater = mAfter;
    // Had the group left a transaction open, the copy would still show 12 here.
    mLater["qz_hint"] = int32_t{11};
    EXPECT_EQ(CrashCopy(), mLater);
}

TEST(SqliteStoreFile, IsAWalDatabaseWithOneSettingsTableOfNativeValues) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    {
        // The store is closed at the end of this block, so the raw connection below looks at a
        // finished file.
        auto pStore = Open(oPath);
        pStore->SetInt("qz_hint", 7);
        // The same digit as a text and as a number: only typeof can tell the two rows apart.
        pStore->SetText("qz_nn", "7");
    }
    RawDb oRaw(oPath);
    sqlite3_stmt* pStmt = nullptr;
    // WAL mode is recorded in the database file, so a new connection that sets nothing still
    // reports it.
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
    // The temporary store closes at the end of this statement, leaving a file with its table for
    // the raw connection to add rows to.
    Open(oPath)->SetInt("qz_hint", 4);
    {
        RawDb oRaw(oPath);
        // The two integers lie just outside what int32 can hold or wrap to honestly: 4294967296 is
        // 2^32 and would be cut to 0, and -2147483649 is one below the minimum and would turn into
        // 2147483647.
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
        // The default 77 is none of the planted values or their cut-down forms, so getting it back
        // means the row was treated as absent.
        EXPECT_EQ(pStore->GetInt(pKey, 77), 77);
        EXPECT_EQ(pStore->GetText(pKey, "none"), "none");
    }
}

#ifdef TT_TEST_POSIX
TEST(SqliteStoreFile, NewFoldersAndFilesAreForTheUserOnly) {
    TempDir oDir;
    // With umask 022, ordinary creation would give 0755 folders and 0644 files, so the stricter
    // modes below cannot come from the environment. The mask belongs to the whole process and is
    // put back after the store closes.
    const mode_t nOldMask = ::umask(022);
    // Two folder levels are missing, so both the intermediate and the last one have to be created
    // and checked.
    const fs::path oPath = oDir / "data" / "twoturn" / "settings.db";
    struct stat oBefore {};
    ASSERT_EQ(::stat(oDir.Path().c_str(), &oBefore), 0);
    {
        auto pStore = Open(oPath);
        ASSERT_TRUE(IsSqlite(pStore));
        pStore->SetInt("qz_co_la", 1);
        // Checked while the store is open and after a write, because the -wal and -shm go away on
        // a clean close.
        for (const fs::path& oFile : {oPath, Companion(oPath, "-wal"), Companion(oPath, "-shm")}) {
            struct stat oStat {};
            ASSERT_EQ(::stat(oFile.c_str(), &oStat), 0) << oFile;
            // The mask drops the file-type bits, leaving just the permission bits to compare.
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

TEST(SqliteStoreRecovery, ALaterDamageNeverOverwritesAnEarlierAsideFile) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    // Three different contents, so that each aside file can be matched to the damage it came from.
    const auto arFirst = RandomBytes(4096, 1);
    const auto arSecond = RandomBytes(4096, 2);
    const auto arThird = RandomBytes(4096, 3);

    std::string sWarning;
    WriteBytes(oPath, arFirst);
    // The returned store is dropped at once, which closes the fresh file before the next line
    // overwrites it.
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
    // The number 3 is passed over as a whole: the third damage goes to .corrupt-4, and no main
    // file joins the lone -wal under .corrupt-3.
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
        // Both copies are taken while the store is open; after a close there would be no -wal to
        // copy.
        fs::copy_file(oBuild, oPath);
        fs::copy_file(Companion(oBuild, "-wal"), Companion(oPath, "-wal"));
    }
    auto arMain = ReadBytes(oPath);
    // The header string is 15 characters and a closing NUL, 16 bytes in all, so overwriting them
    // makes SQLite reject the file while the rest stays as it was.
    std::fill(arMain.begin(), arMain.begin() + 16, 'X');  // no longer "SQLite format 3"
    WriteBytes(oPath, arMain);
    // Read before the store opens the path, because opening moves the file away.
    const auto arWal = ReadBytes(Companion(oPath, "-wal"));
    ASSERT_FALSE(arWal.empty());

    std::string sWarning;
    auto pStore = Open(oPath, &sWarning);
    ASSERT_TRUE(IsSqlite(pStore));
    const fs::path oAside = oPath.string() + ".corrupt-1";
    // Compared with the bytes after the damage, which shows that the file was moved and not
    // repaired.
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
        // Only the -wal gets the settings name; there is no settings.db beside it.
        fs::copy_file(Companion(oBuild, "-wal"), Companion(oPath, "-wal"));
    }
    const auto arWal = ReadBytes(Companion(oPath, "-wal"));

    std::string sWarning;
    auto pStore = Open(oPath, &sWarning);
    ASSERT_TRUE(IsSqlite(pStore));
    // The warning gives the base name .corrupt-1, though the file kept under it is .corrupt-1-wal.
    EXPECT_NE(sWarning.find(oPath.string() + ".corrupt-1"), std::string::npos) << sWarning;
    EXPECT_EQ(ReadBytes(oPath.string() + ".corrupt-1-wal"), arWal);
    EXPECT_TRUE(pStore->Entries().empty());
}

TEST(SqliteStoreRecovery, ALoneShmIndexIsNoReasonForAWarning) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    // The -shm is an index that SQLite can rebuild and holds no settings, so even random bytes in
    // it lose nothing.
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
        // In WAL mode BEGIN EXCLUSIVE alone still lets readers in; the exclusive locking mode
        // keeps them out too, so the store cannot even read the file.
        ASSERT_EQ(oHolder.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                               " INSERT INTO settings VALUES ('held', 1)"),
                  SQLITE_OK);
        std::string sWarning;
        auto pStore = Open(oPath, &sWarning);
        EXPECT_FALSE(IsSqlite(pStore));
        EXPECT_NE(sWarning.find(oPath.string()), std::string::npos) << sWarning;
        // A locked file is not a damaged one: moving it would take it away from the program using
        // it.
        EXPECT_FALSE(fs::exists(oPath.string() + ".corrupt-1"));
        pStore->SetInt("qz_cl", 5);  // the session still runs, in memory
        EXPECT_EQ(pStore->GetInt("qz_cl"), 5);
        // Takes back the 'held' row, so the file is as MakeValidStore left it when it is opened
        // again.
        ASSERT_EQ(oHolder.Exec("ROLLBACK"), SQLITE_OK);
    }
    auto pStore = Open(oPath);
    EXPECT_EQ(pStore->GetText("key0"), std::string(200, 'a'));
    // The 5 was written to the memory store and must not have found its way into the file.
    EXPECT_FALSE(pStore->HasKey("qz_cl"));
}

// ---- No place at all ------------------------------------------------------------------------

TEST(SqliteStoreFallback, AnEmptyPathGivesAMemoryStoreAndAWarning) {
    std::string sWarning;
    // An empty path leaves no place for a file, so the caller still gets a working store, together
    // with a warning that nothing will be kept.
    auto pStore = tt::SqliteStore::OpenOrRecover("", &sWarning);
    ASSERT_NE(pStore, nullptr);
    EXPECT_FALSE(IsSqlite(pStore));
    EXPECT_FALSE(sWarning.empty());
    auto pQuiet = tt::SqliteStore::OpenOrRecover("", nullptr);  // no warning wanted: still a store
    ASSERT_NE(pQuiet, nullptr);
}

}  // namespace

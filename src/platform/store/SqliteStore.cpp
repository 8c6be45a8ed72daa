#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/store/StoreFile.h"

namespace fs = std::filesystem;

namespace tt {

namespace {

using storefile::Exists;
using storefile::Quoted;

// Marks the file as this game's settings store ("TwTu"), so that a database of another program
// found at the same place is never taken for ours.
constexpr int32_t APPLICATION_ID = 0x54775475;
// The layout of the settings table; a file with a higher number comes from a newer game.
constexpr int32_t SCHEMA_VERSION = 1;
// How long a statement waits for another connection's lock before it gives up.
constexpr int BUSY_TIMEOUT_MS = 1000;

const char* const CREATE_SQL =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
const char* const UPSERT_SQL =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
const char* const DELETE_SQL = "DELETE FROM settings WHERE key = ?1";
const char* const SELECT_SQL = "SELECT key, value FROM settings";

// Every SQLite database file starts with these 16 bytes, in a header of 100.
constexpr char SQLITE_MAGIC[] = "SQLite format 3";  // with its terminating zero: 16 bytes
constexpr size_t SQLITE_HEADER_SIZE = 100;

// Companion files SQLite keeps beside the database; they belong to it and move with it.
const char* const COMPANION_SUFFIXES[] = {"-wal", "-shm", "-journal"};

const char* const NOT_SAVED = "; progress will not be saved this session";

// One line: a path or an SQLite message could in theory hold a line break.
std::string OneLine(std::string p_sText) {
    for (char& c : p_sText) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return p_sText;
}

// Renames the file and its companions to the first "<file>.corrupt-<n>" whose names are all
// free. Nothing is deleted or overwritten. Returns the new name of the file, empty on failure.
std::string MoveAside(const fs::path& p_oFile, std::string* p_pError) {
    const std::string sBase = p_oFile.string();
    for (int n = 1; n < 10000; ++n) {
        const std::string sAside = sBase + ".corrupt-" + std::to_string(n);
        bool bFree = !Exists(sAside);
        for (const char* pSuffix : COMPANION_SUFFIXES)
            bFree = bFree && !Exists(sAside + pSuffix);
        if (!bFree) continue;

        std::error_code oError;
        if (Exists(p_oFile)) {
            fs::rename(p_oFile, sAside, oError);
            if (oError) {
                *p_pError = "cannot rename it: " + oError.message();
                return "";
            }
        }
        // A stale -wal or -journal left beside a new file would be played into it, so a
        // companion that cannot be moved makes the whole move fail.
        for (const char* pSuffix : COMPANION_SUFFIXES) {
            if (!Exists(sBase + pSuffix)) continue;
            fs::rename(sBase + pSuffix, sAside + pSuffix, oError);
            if (oError) {
                *p_pError = "cannot rename " + Quoted(sBase + pSuffix) + ": " + oError.message();
                return "";
            }
        }
        return sAside;
    }
    *p_pError = "no free name to move it to";
    return "";
}

// Result codes that mean the file is not a usable settings database, as opposed to a passing
// condition (locked by another program, out of memory, a failing disk, a folder that refuses the
// -wal file) that leaves it in place.
bool MeansDamaged(int p_nCode) {
    switch (p_nCode & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
            return true;
        default:
            return false;
    }
}

// Result codes of a file that cannot be written here and now (a read-only place, a full or failing
// disk) but may well be read: its values are then loaded from a private copy.
bool MayReadACopy(int p_nCode) {
    switch (p_nCode & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_PERM:
            return true;
        default:
            return false;
    }
}

// Finalizes a statement when it goes out of scope.
struct Statement {
    sqlite3_stmt* m_pStmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(m_pStmt); }
    sqlite3_stmt* Release() { return std::exchange(m_pStmt, nullptr); }
};

// A folder of the user's own under the temp folder, removed with its contents at the end.
class PrivateFolder {
public:
    PrivateFolder() = default;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder() {
        std::error_code oError;
        if (!m_oPath.empty()) fs::remove_all(m_oPath, oError);
    }

    bool Make(std::string* p_pError) {
        std::error_code oError;
        const fs::path oTemp = fs::temp_directory_path(oError);
        if (oError) {
            *p_pError = oError.message();
            return false;
        }
        std::random_device oRandom;
        for (int nTry = 0; nTry < 100; ++nTry) {
            const fs::path oPath = oTemp / ("twoturn-store-copy-" + std::to_string(oRandom()));
            if (fs::create_directory(oPath, oError)) {
                m_oPath = oPath;
                fs::permissions(m_oPath, fs::perms::owner_all, oError);
                return true;
            }
            if (oError) {
                *p_pError = oError.message();
                return false;
            }
        }
        *p_pError = "no free name";
        return false;
    }
    const fs::path& Path() const { return m_oPath; }

private:
    fs::path m_oPath;
};

bool WriteFile(const fs::path& p_oPath, const std::vector<char>& p_arBytes) {
    std::ofstream oOut(p_oPath, std::ios::binary | std::ios::trunc);
    oOut.write(p_arBytes.data(), static_cast<std::streamsize>(p_arBytes.size()));
    oOut.close();
    return !oOut.fail();
}

}  // namespace

// Opens one file and tells how it went; OpenOrRecover decides what to do about it.
struct SqliteStoreOpener {
    enum class Outcome {
        OPENED,      // m_pStore is ready
        UNWRITABLE,  // a valid file that cannot be written: m_mValues holds its entries
        DAMAGED,     // not a usable settings database: move it aside
        FAILED,      // nothing usable now, but whatever is at the path must stay as it is
        IN_USE,      // another game has the file open: this one must not start on it
    };

    fs::path m_oPath;  // as given (absolute)
    storefile::Place m_oPlace;
    Outcome m_eOutcome = Outcome::FAILED;
    std::string m_sReason;
    std::unique_ptr<SqliteStore> m_pStore;
    std::map<std::string, StoreValue> m_mValues;
    sqlite3* m_pDb = nullptr;
    int m_nFailedCode = SQLITE_OK;                 // the SQLite result that ended the latest attempt
    std::vector<std::string> m_arCompanionsFound;  // companion files there before the file was opened
    bool m_bSound = false;                         // checked and loaded: a failure now is not damage
    bool m_bOnACopy = false;                       // m_pDb holds a private copy, not the player's file
    PrivateFolder m_oCopyFolder;
    int m_nLockFd = -1;  // this game's lock on the file, once taken

    explicit SqliteStoreOpener(fs::path p_oPath) : m_oPath(std::move(p_oPath)) {}
    ~SqliteStoreOpener() {
        sqlite3_close_v2(m_pDb);
        storefile::Unlock(m_nLockFd);
    }

    void Run() {
        m_oPlace = storefile::Inspect(m_oPath);
        if (m_oPlace.m_eKind == storefile::Place::Kind::REFUSED) {
            m_sReason = m_oPlace.m_sReason;
            m_eOutcome = Outcome::FAILED;
            return;
        }
        const bool bExisted = m_oPlace.m_eKind == storefile::Place::Kind::FILE;
        // Taken before the file is even looked at: a file another game is writing is neither
        // judged nor moved aside by this one.
        if (bExisted && !Lock()) return;
        NoteCompanions();
        if (!bExisted) {
            // A -wal or -journal without its file is a remnant of a lost store; SQLite would
            // delete it or play it into the new file, so it is kept aside instead. (A lone -shm
            // is only an index that SQLite rebuilds.)
            for (const char* pSuffix : {"-wal", "-journal"}) {
                if (Exists(m_oPath.string() + pSuffix)) {
                    m_sReason = "the file is missing but its " + std::string(pSuffix + 1) + " file was left";
                    m_eOutcome = Outcome::DAMAGED;
                    return;
                }
            }
            if (!storefile::CreateStoreFile(m_oPath, &m_sReason)) {
                // Another game starting at the same moment may have made it first.
                if (Exists(m_oPath) && !m_bRetried) {
                    m_bRetried = true;
                    Run();
                    return;
                }
                m_eOutcome = Outcome::FAILED;
                return;
            }
            m_oPlace = storefile::Inspect(m_oPath);
            if (m_oPlace.m_eKind != storefile::Place::Kind::FILE) {
                m_sReason = m_oPlace.m_sReason;
                m_eOutcome = Outcome::FAILED;
                return;
            }
            if (!Lock()) return;
            NoteCompanions();
        } else if (!IsWhole()) {
            return;
        }
        if (!m_oPlace.m_bWritable) {
            ReadACopy(m_oPlace.m_sReason);
            return;
        }
        OpenForWriting();
        if (m_eOutcome == Outcome::FAILED && bExisted && MayReadACopy(m_nFailedCode)) {
            ReadACopy("the disk refuses writes: " + m_sReason);
        }
    }

    bool m_bRetried = false;
    bool m_bLookingOnly = false;  // another game's file: nothing beside it is touched

    // False (IN_USE) when another game holds the file. Where the file system has no locks the
    // game goes on without one, as it always did.
    bool Lock() {
        if (storefile::LockFile(m_oPlace.m_oFile, &m_nLockFd) != storefile::LockOutcome::IN_USE) return true;
        ReadWhileInUse();
        m_sReason = "another TwoTurn game is using it";
        m_eOutcome = Outcome::IN_USE;
        return false;
    }

    // The entries of a file another game has open, read through a read-only connection as that
    // game's own commits stand (for a caller that only looks). Nothing is checked, judged or
    // removed: whatever fails leaves the entries empty.
    void ReadWhileInUse() {
        m_bLookingOnly = true;
        if (sqlite3_open_v2(m_oPlace.m_oFile.string().c_str(), &m_pDb,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(m_pDb, BUSY_TIMEOUT_MS);
            bool bFresh = false;
            if (!CheckLayout(&bFresh) || (!bFresh && !LoadValues())) m_mValues.clear();
        }
        sqlite3_close_v2(std::exchange(m_pDb, nullptr));
    }

    void NoteCompanions() {
        m_arCompanionsFound.clear();
        for (const char* pSuffix : COMPANION_SUFFIXES) {
            const std::string sCompanion = m_oPlace.m_oFile.string() + pSuffix;
            if (Exists(sCompanion)) m_arCompanionsFound.push_back(sCompanion);
        }
    }

    // Looks at the file's header before SQLite does. SQLite takes a file shorter than its header
    // for an empty database and would write over it; and it reads a file cut short by a few bytes
    // as if they were zeros, taking the lost end of a value for part of it, with no integrity
    // check noticing. Either is damage.
    bool IsWhole() {
        std::vector<char> arHead;
        std::string sError;
        std::error_code oError;
        const uintmax_t nSize = fs::file_size(m_oPlace.m_oFile, oError);
        if (oError || !storefile::ReadRegularFile(m_oPlace.m_oFile, &arHead, &sError, SQLITE_HEADER_SIZE)) {
            m_sReason = "it cannot be read: " + (oError ? oError.message() : sError);
            m_eOutcome = Outcome::FAILED;
            return false;
        }
        if (arHead.empty()) return true;  // SQLite's empty database
        // A game killed in the middle of a write leaves its rollback journal, and SQLite puts the
        // file back as it was from it (a first start killed half-way becomes an empty store
        // again). Until then the file may look cut short or unfinished: SQLite judges it.
        if (storefile::IsNonEmptyRegularFile(m_oPlace.m_oFile.string() + "-journal")) return true;
        if (arHead.size() < SQLITE_HEADER_SIZE ||
            std::memcmp(arHead.data(), SQLITE_MAGIC, sizeof SQLITE_MAGIC) != 0) {
            m_sReason = "it is not an SQLite database";
            m_eOutcome = Outcome::DAMAGED;
            return false;
        }
        // Pages still in an unfinished -wal may be missing from the file; SQLite judges those.
        if (storefile::IsNonEmptyRegularFile(m_oPlace.m_oFile.string() + "-wal")) return true;
        auto fBigEndian = [&arHead](size_t p_nAt, int p_nBytes) {
            uint64_t n = 0;
            for (int i = 0; i < p_nBytes; ++i)
                n = n << 8 | static_cast<unsigned char>(arHead[p_nAt + i]);
            return n;
        };
        const uint64_t nPageSize = fBigEndian(16, 2) == 1 ? 65536 : fBigEndian(16, 2);
        if (nPageSize < 512 || (nPageSize & (nPageSize - 1)) != 0) return true;  // SQLite says what is wrong
        // The page count in the header holds when it was written with the change counter.
        const bool bCountHolds = fBigEndian(24, 4) == fBigEndian(92, 4) && fBigEndian(28, 4) != 0;
        if (nSize % nPageSize != 0 || (bCountHolds && nSize < fBigEndian(28, 4) * nPageSize)) {
            m_sReason =
                "it was cut short: " + std::to_string(nSize) + " bytes, not the whole pages it should hold";
            m_eOutcome = Outcome::DAMAGED;
            return false;
        }
        return true;
    }

    void OpenForWriting() {
        int nCode = sqlite3_open_v2(m_oPlace.m_oFile.string().c_str(), &m_pDb,
                                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
        if (nCode != SQLITE_OK) {
            FailWith(nCode);
            return;
        }
        sqlite3_extended_result_codes(m_pDb, 1);
        sqlite3_busy_timeout(m_pDb, BUSY_TIMEOUT_MS);
        // While the file is only being looked at, closing it must leave a -wal file untouched:
        // if the file turns out damaged, it is kept exactly as found.
        sqlite3_db_config(m_pDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        bool bFresh = false;
        if (!CheckAndLoad(&bFresh)) return;

        if (sqlite3_db_readonly(m_pDb, "main") == 1) {
            m_sReason = "the file is read-only";
            Fail(Outcome::UNWRITABLE);
            return;
        }
        if (bFresh) {
            if (!CreateLayout()) return;
        } else {
            // A file in WAL mode (as this game leaves every file) takes the proof below as it
            // takes every later commit, with synchronous=NORMAL (see below): under SQLite's
            // default, FULL, the proof's commit would wait for the disk once more, on the way
            // to the first frame. The first commit still syncs the -wal's header (and the
            // folder that holds the new -wal).
            std::string sMode;
            if (!QueryText("PRAGMA journal_mode", &sMode, &nCode)) return;
            if (sMode == "wal" && !Exec("PRAGMA synchronous = NORMAL")) {
                Fail(Outcome::UNWRITABLE);
                return;
            }
            if (!Exec("PRAGMA user_version = " + std::to_string(SCHEMA_VERSION))) {
                // Rewriting the version number proves the file (and its folder, for the journal)
                // takes writes before the game relies on it.
                Fail(Outcome::UNWRITABLE);
                return;
            }
        }

        // WAL: a commit is one append to the -wal file. With synchronous=NORMAL a committed write
        // survives the process ending at any moment (it is in the operating system's hands);
        // only a power cut or system crash can undo the latest commits, never break the file.
        // Where WAL cannot be had, the rollback journal with FULL gives the same guarantee.
        std::string sMode;
        if (!QueryText("PRAGMA journal_mode = WAL", &sMode, &nCode)) return;
        if (!Exec(sMode == "wal" ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL")) {
            Fail(Outcome::UNWRITABLE);
            return;
        }

        Statement oUpsert, oDelete;
        if (!Prepare(UPSERT_SQL, &oUpsert) || !Prepare(DELETE_SQL, &oDelete)) return;

        // From here on a clean close folds the -wal back into the file and removes it.
        sqlite3_db_config(m_pDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        m_pStore.reset(new SqliteStore(std::exchange(m_pDb, nullptr), oUpsert.Release(), oDelete.Release(),
                                       m_oPlace.m_oFile.string(), std::move(m_mValues),
                                       std::exchange(m_nLockFd, -1)));
        m_eOutcome = Outcome::OPENED;
    }

    // Checks the database and loads its entries; false when the attempt has failed.
    bool CheckAndLoad(bool* p_pFresh) {
        int nCode = SQLITE_OK;
        std::string sCheck;
        if (!QueryText("PRAGMA quick_check", &sCheck, &nCode)) return false;
        if (sCheck != "ok") {
            // The first finding is enough for the player; the file itself keeps the rest.
            constexpr size_t MOST_SHOWN = 100;
            if (sCheck.size() > MOST_SHOWN) sCheck = sCheck.substr(0, MOST_SHOWN) + "...";
            m_sReason = "integrity check failed: " + sCheck;
            Fail(Outcome::DAMAGED);
            return false;
        }
        if (!CheckLayout(p_pFresh)) return false;
        if (!*p_pFresh && !LoadValues()) return false;
        // The file is sound: from here on nothing may move it aside.
        m_bSound = true;
        return true;
    }

    // Loads the entries of a file that cannot be written from a private copy of it, so that
    // nothing at all is written beside it: not even the -shm index SQLite would make to read it.
    void ReadACopy(const std::string& p_sWhyNotWritable) {
        sqlite3_close_v2(std::exchange(m_pDb, nullptr));
        m_bOnACopy = true;
        m_bSound = false;
        m_mValues.clear();
        std::vector<char> arMain;
        std::string sError;
        if (!storefile::ReadRegularFile(m_oPlace.m_oFile, &arMain, &sError)) {
            m_sReason = p_sWhyNotWritable + " and it cannot be read: " + sError;
            m_eOutcome = Outcome::FAILED;
            return;
        }
        const fs::path oWal = m_oPlace.m_oFile.string() + "-wal";
        bool bFresh = false;
        if (storefile::IsNonEmptyRegularFile(oWal) ? !OpenCopyWithLog(arMain, oWal) : !OpenImage(&arMain)) {
            if (m_eOutcome == Outcome::FAILED) m_sReason = p_sWhyNotWritable + " and " + m_sReason;
            return;
        }
        if (!CheckAndLoad(&bFresh)) return;
        sqlite3_close_v2(std::exchange(m_pDb, nullptr));
        m_sReason = p_sWhyNotWritable;
        m_eOutcome = Outcome::UNWRITABLE;
    }

    // The file's bytes as an in-memory database.
    bool OpenImage(std::vector<char>* p_pBytes) {
        int nCode = sqlite3_open_v2(":memory:", &m_pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (nCode != SQLITE_OK) {
            FailWith(nCode);
            return false;
        }
        sqlite3_extended_result_codes(m_pDb, 1);
        if (p_pBytes->empty()) return true;  // SQLite's empty database
        // An image in memory has no -wal to go with it: read it as a rollback-journal database.
        if (p_pBytes->size() >= SQLITE_HEADER_SIZE && (*p_pBytes)[18] == 2 && (*p_pBytes)[19] == 2) {
            (*p_pBytes)[18] = 1;
            (*p_pBytes)[19] = 1;
        }
        const sqlite3_int64 nSize = static_cast<sqlite3_int64>(p_pBytes->size());
        auto* pImage = static_cast<unsigned char*>(sqlite3_malloc64(p_pBytes->size()));
        if (pImage == nullptr) {
            FailWith(SQLITE_NOMEM);
            return false;
        }
        std::memcpy(pImage, p_pBytes->data(), p_pBytes->size());
        nCode = sqlite3_deserialize(m_pDb, "main", pImage, nSize, nSize,
                                    SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
        if (nCode != SQLITE_OK) {
            FailWith(nCode);
            return false;
        }
        return true;
    }

    // The file and its unfinished -wal copied into a private folder, where SQLite may replay the
    // log as it opens the copy.
    bool OpenCopyWithLog(const std::vector<char>& p_arMain, const fs::path& p_oWal) {
        std::vector<char> arWal;
        std::string sError;
        if (!storefile::ReadRegularFile(p_oWal, &arWal, &sError)) {
            m_sReason = "its unfinished -wal file cannot be read: " + sError;
            m_eOutcome = Outcome::FAILED;
            return false;
        }
        if (!m_oCopyFolder.Make(&sError) || !WriteFile(m_oCopyFolder.Path() / "settings.db", p_arMain) ||
            !WriteFile(m_oCopyFolder.Path() / "settings.db-wal", arWal)) {
            m_sReason = "no private copy of it and its unfinished -wal file could be made" +
                        (sError.empty() ? std::string() : ": " + sError);
            m_eOutcome = Outcome::FAILED;
            return false;
        }
        const int nCode = sqlite3_open_v2((m_oCopyFolder.Path() / "settings.db").string().c_str(), &m_pDb,
                                          SQLITE_OPEN_READWRITE, nullptr);
        if (nCode != SQLITE_OK) {
            FailWith(nCode);
            return false;
        }
        sqlite3_extended_result_codes(m_pDb, 1);
        return true;
    }

    void Fail(Outcome p_eOutcome) {
        m_eOutcome = m_bSound ? Outcome::UNWRITABLE : p_eOutcome;
        if (m_pDb == nullptr) return;
        sqlite3_close_v2(std::exchange(m_pDb, nullptr));
        if (m_bOnACopy || m_bLookingOnly) return;
        if (m_eOutcome != Outcome::DAMAGED) {
            // A disk that refuses writes can leave SQLite's empty -wal and its index behind.
            storefile::RemoveLeftovers(m_oPlace.m_oFile, m_arCompanionsFound);
            return;
        }
        // Looking at a damaged file can make SQLite create an empty -wal and its index; those
        // hold nothing of the player's and would only clutter the aside files.
        for (const char* pSuffix : COMPANION_SUFFIXES) {
            const std::string sCompanion = m_oPlace.m_oFile.string() + pSuffix;
            bool bFound = false;
            for (const std::string& sFound : m_arCompanionsFound)
                bFound = bFound || sFound == sCompanion;
            std::error_code oError;
            if (!bFound) fs::remove(sCompanion, oError);
        }
    }

    void FailWith(int p_nCode) {
        m_nFailedCode = p_nCode;
        m_sReason = m_pDb != nullptr ? sqlite3_errmsg(m_pDb) : sqlite3_errstr(p_nCode);
        Fail(MeansDamaged(p_nCode) ? Outcome::DAMAGED : Outcome::FAILED);
    }

    bool Prepare(const char* p_pSql, Statement* p_pStatement) {
        int nCode = sqlite3_prepare_v2(m_pDb, p_pSql, -1, &p_pStatement->m_pStmt, nullptr);
        if (nCode != SQLITE_OK) {
            FailWith(nCode);
            return false;
        }
        return true;
    }

    bool Exec(const std::string& p_sSql) {
        int nCode = sqlite3_exec(m_pDb, p_sSql.c_str(), nullptr, nullptr, nullptr);
        if (nCode != SQLITE_OK) {
            m_sReason = sqlite3_errmsg(m_pDb);
            return false;
        }
        return true;
    }

    // The first column of the first row of a fixed statement, as text ("" when no row).
    bool QueryText(const char* p_pSql, std::string* p_pResult, int* p_pCode) {
        Statement oStatement;
        if (!Prepare(p_pSql, &oStatement)) return false;
        *p_pCode = sqlite3_step(oStatement.m_pStmt);
        if (*p_pCode == SQLITE_ROW) {
            const unsigned char* pText = sqlite3_column_text(oStatement.m_pStmt, 0);
            *p_pResult = pText != nullptr ? reinterpret_cast<const char*>(pText) : "";
        } else if (*p_pCode == SQLITE_DONE) {
            p_pResult->clear();
        } else {
            FailWith(*p_pCode);
            return false;
        }
        return true;
    }

    bool QueryInt(const char* p_pSql, int64_t* p_pResult) {
        Statement oStatement;
        if (!Prepare(p_pSql, &oStatement)) return false;
        int nCode = sqlite3_step(oStatement.m_pStmt);
        if (nCode != SQLITE_ROW && nCode != SQLITE_DONE) {
            FailWith(nCode);
            return false;
        }
        *p_pResult = nCode == SQLITE_ROW ? sqlite3_column_int64(oStatement.m_pStmt, 0) : 0;
        return true;
    }

    // An empty database is fresh; anything else must be this game's settings table.
    bool CheckLayout(bool* p_pFresh) {
        int64_t nTables = 0, nApplicationId = 0, nVersion = 0;
        if (!QueryInt("SELECT count(*) FROM sqlite_master", &nTables) ||
            !QueryInt("PRAGMA application_id", &nApplicationId) ||
            !QueryInt("PRAGMA user_version", &nVersion)) {
            return false;
        }
        if (nTables == 0 && nApplicationId == 0 && nVersion == 0) {
            *p_pFresh = true;
            return true;
        }
        *p_pFresh = false;
        if (nApplicationId != APPLICATION_ID) {
            m_sReason = "it is not a TwoTurn settings file";
            Fail(Outcome::DAMAGED);
            return false;
        }
        if (nVersion > SCHEMA_VERSION) {
            m_sReason = "it was written by a newer version of the game, layout " + std::to_string(nVersion);
            Fail(Outcome::DAMAGED);
            return false;
        }
        Statement oColumns;
        if (!Prepare("PRAGMA table_info(settings)", &oColumns)) return false;
        std::vector<std::pair<std::string, int64_t>> arColumns;  // name, place in the primary key
        int nCode;
        while ((nCode = sqlite3_step(oColumns.m_pStmt)) == SQLITE_ROW) {
            const unsigned char* pName = sqlite3_column_text(oColumns.m_pStmt, 1);
            arColumns.emplace_back(pName != nullptr ? reinterpret_cast<const char*>(pName) : "",
                                   sqlite3_column_int64(oColumns.m_pStmt, 5));
        }
        if (nCode != SQLITE_DONE) {
            FailWith(nCode);
            return false;
        }
        const std::vector<std::pair<std::string, int64_t>> arExpected = {{"key", 1}, {"value", 0}};
        if (arColumns != arExpected) {
            m_sReason = "its settings table has an unknown layout";
            Fail(Outcome::DAMAGED);
            return false;
        }
        return true;
    }

    bool CreateLayout() {
        const std::string sSql = "BEGIN IMMEDIATE; " + std::string(CREATE_SQL) +
                                 "; PRAGMA application_id = " + std::to_string(APPLICATION_ID) +
                                 "; PRAGMA user_version = " + std::to_string(SCHEMA_VERSION) + "; COMMIT";
        if (!Exec(sSql)) {
            sqlite3_exec(m_pDb, "ROLLBACK", nullptr, nullptr, nullptr);
            Fail(Outcome::UNWRITABLE);
            return false;
        }
        return true;
    }

    // Loads every entry; a value that is neither a 32-bit integer nor a text reads as absent.
    bool LoadValues() {
        Statement oSelect;
        if (!Prepare(SELECT_SQL, &oSelect)) return false;
        int nCode;
        while ((nCode = sqlite3_step(oSelect.m_pStmt)) == SQLITE_ROW) {
            const char* pKey = reinterpret_cast<const char*>(sqlite3_column_text(oSelect.m_pStmt, 0));
            std::string sKey(pKey != nullptr ? pKey : "", sqlite3_column_bytes(oSelect.m_pStmt, 0));
            switch (sqlite3_column_type(oSelect.m_pStmt, 1)) {
                case SQLITE_INTEGER: {
                    int64_t nValue = sqlite3_column_int64(oSelect.m_pStmt, 1);
                    if (nValue >= std::numeric_limits<int32_t>::min() &&
                        nValue <= std::numeric_limits<int32_t>::max()) {
                        m_mValues[sKey] = static_cast<int32_t>(nValue);
                    }
                    break;
                }
                case SQLITE_TEXT: {
                    const char* pText =
                        reinterpret_cast<const char*>(sqlite3_column_text(oSelect.m_pStmt, 1));
                    m_mValues[sKey] =
                        std::string(pText != nullptr ? pText : "", sqlite3_column_bytes(oSelect.m_pStmt, 1));
                    break;
                }
                default:
                    break;
            }
        }
        if (nCode != SQLITE_DONE) {
            FailWith(nCode);
            return false;
        }
        return true;
    }
};

std::unique_ptr<ISettingsStore> SqliteStore::OpenOrRecover(const std::string& p_sPath,
                                                           std::string* p_pWarning, bool* p_pInUse) {
    std::string sWarning;
    if (p_pInUse != nullptr) *p_pInUse = false;
    std::unique_ptr<ISettingsStore> pResult;

    std::error_code oError;
    fs::path oPath = p_sPath.empty() ? fs::path() : fs::absolute(p_sPath, oError);
    if (oPath.empty() || oError) {
        sWarning = "no place for the settings file is known (" + Quoted(p_sPath) + ")" + NOT_SAVED;
        pResult = std::make_unique<MemoryStore>();
    } else {
        const std::string sFile = Quoted(oPath.string());
        SqliteStoreOpener oFirst(oPath);
        oFirst.Run();
        switch (oFirst.m_eOutcome) {
            case SqliteStoreOpener::Outcome::OPENED:
                pResult = std::move(oFirst.m_pStore);
                break;
            case SqliteStoreOpener::Outcome::UNWRITABLE:
                sWarning = "settings file " + sFile + " cannot be written (" + oFirst.m_sReason +
                           "); the game plays on from a copy in memory" + NOT_SAVED;
                pResult = std::make_unique<MemoryStore>(std::move(oFirst.m_mValues));
                break;
            case SqliteStoreOpener::Outcome::FAILED:
                sWarning =
                    "settings file " + sFile + " cannot be used (" + oFirst.m_sReason + ")" + NOT_SAVED;
                pResult = std::make_unique<MemoryStore>();
                break;
            case SqliteStoreOpener::Outcome::IN_USE:
                sWarning = "another TwoTurn game is already using the settings file " + sFile;
                if (p_pInUse != nullptr) *p_pInUse = true;
                pResult = std::make_unique<MemoryStore>(std::move(oFirst.m_mValues));
                break;
            case SqliteStoreOpener::Outcome::DAMAGED: {
                if (oFirst.m_oPlace.m_bLink) {
                    // The file a link leads to is the player's business wherever it lies (it may
                    // well be a document of theirs): it is never renamed.
                    sWarning = "settings file " + sFile + " could not be used (" + oFirst.m_sReason +
                               "); it is a link, and the file it leads to, " +
                               Quoted(oFirst.m_oPlace.m_oFile.string()) + ", is left as it is" + NOT_SAVED;
                    pResult = std::make_unique<MemoryStore>();
                    break;
                }
                std::string sMoveError;
                const std::string sAside = MoveAside(oFirst.m_oPlace.m_oFile, &sMoveError);
                sWarning = "settings file " + sFile + " could not be used (" + oFirst.m_sReason + ")";
                if (sAside.empty()) {
                    sWarning += " and could not be moved aside (" + sMoveError + ")" + NOT_SAVED;
                    pResult = std::make_unique<MemoryStore>();
                    break;
                }
                SqliteStoreOpener oFresh(oPath);
                oFresh.Run();
                if (oFresh.m_eOutcome == SqliteStoreOpener::Outcome::OPENED) {
                    sWarning +=
                        "; it was moved to " + Quoted(sAside) + " and a new settings file was started";
                    pResult = std::move(oFresh.m_pStore);
                } else {
                    sWarning += "; it was moved to " + Quoted(sAside) +
                                ", but a new one could not be made (" + oFresh.m_sReason + ")" + NOT_SAVED;
                    pResult = std::make_unique<MemoryStore>();
                }
                break;
            }
        }
    }
    if (p_pWarning != nullptr) *p_pWarning = OneLine(sWarning);
    return pResult;
}

SqliteStore::SqliteStore(sqlite3* p_pDb, sqlite3_stmt* p_pUpsert, sqlite3_stmt* p_pDelete,
                         std::string p_sPath, std::map<std::string, StoreValue> p_mValues, int p_nLockFd)
    : m_pDb(p_pDb),
      m_pUpsert(p_pUpsert),
      m_pDelete(p_pDelete),
      m_sPath(std::move(p_sPath)),
      m_nLockFd(p_nLockFd),
      m_oValues(std::move(p_mValues)) {
    m_bIdentityKnown = storefile::IdentityOf(m_sPath, &m_oIdentity);
    NoteCompanionIdentities();
}

SqliteStore::~SqliteStore() {
    // A clean close folds the -wal into the file and deletes the -wal by name: only right
    // while the name is still this store's.
    if (m_pDb != nullptr) StillTheFile();
    sqlite3_finalize(m_pUpsert);
    sqlite3_finalize(m_pDelete);
    sqlite3_close_v2(m_pDb);
    storefile::Unlock(m_nLockFd);
}

void SqliteStore::NoteCompanionIdentities() {
    // SQLite makes them as it goes into WAL mode or at the first write; once made they stay
    // the same files while this connection is open.
    if (!m_bWalKnown) m_bWalKnown = storefile::IdentityOf(m_sPath + "-wal", &m_oWal);
    if (!m_bShmKnown) m_bShmKnown = storefile::IdentityOf(m_sPath + "-shm", &m_oShm);
}

bool SqliteStore::StillTheFile() {
    if (m_pDb == nullptr) return false;
    storefile::Identity oNow;
    if (!m_bIdentityKnown || (storefile::IdentityOf(m_sPath, &oNow) && oNow == m_oIdentity)) return true;
    Detach();
    return false;
}

void SqliteStore::Detach() {
    m_sLastError = OneLine("the settings file " + Quoted(m_sPath) +
                           " was replaced or removed while the game ran; it is left as it is, and progress "
                           "from now on is not saved this session");
    std::fprintf(stderr, "twoturn: %s\n", m_sLastError.c_str());
    m_bFailureReported = true;  // one line says it all
    // The log's commits go into the file they came from (wherever it now is, if anywhere),
    // and the log is emptied through this connection's own handle.
    sqlite3_wal_checkpoint_v2(m_pDb, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // Closing may then neither checkpoint nor delete by name: the names now belong to the new
    // file, and a -wal or -shm found beside it may be its own.
    sqlite3_db_config(m_pDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_finalize(std::exchange(m_pUpsert, nullptr));
    sqlite3_finalize(std::exchange(m_pDelete, nullptr));
    sqlite3_close_v2(std::exchange(m_pDb, nullptr));
    // This store's own (emptied) log and index must not be played into the new file at its
    // next start; anything else under those names is not ours.
    for (const auto& [sSuffix, bKnown, oIdentity] :
         {std::tuple{"-wal", m_bWalKnown, m_oWal}, std::tuple{"-shm", m_bShmKnown, m_oShm}}) {
        storefile::Identity oNow;
        if (bKnown && storefile::IdentityOf(m_sPath + sSuffix, &oNow) && oNow == oIdentity) {
            std::error_code oError;
            fs::remove(m_sPath + sSuffix, oError);
        }
    }
    storefile::Unlock(std::exchange(m_nLockFd, -1));
}

int32_t SqliteStore::GetInt(const std::string& p_sKey, int32_t p_nDefault) const {
    return m_oValues.GetInt(p_sKey, p_nDefault);
}

std::string SqliteStore::GetText(const std::string& p_sKey, const std::string& p_sDefault) const {
    return m_oValues.GetText(p_sKey, p_sDefault);
}

bool SqliteStore::HasKey(const std::string& p_sKey) const { return m_oValues.HasKey(p_sKey); }

bool SqliteStore::MayWrite() {
    // Inside a group the file was checked as the group began. Once a write of the group has
    // failed, the rest of it stays off the file: SQLite may already have rolled the
    // transaction back, and a later write would then be committed on its own.
    return m_bTogether ? m_pDb != nullptr && !m_bGroupFailed : StillTheFile();
}

void SqliteStore::SetInt(const std::string& p_sKey, int32_t p_nValue) {
    if (MayWrite()) {
        sqlite3_bind_int(m_pUpsert, 2, p_nValue);
        RunWrite(m_pUpsert, p_sKey);
    }
    m_oValues.SetInt(p_sKey, p_nValue);
}

void SqliteStore::SetText(const std::string& p_sKey, const std::string& p_sValue) {
    if (MayWrite()) {
        sqlite3_bind_text64(m_pUpsert, 2, p_sValue.data(), p_sValue.size(), SQLITE_STATIC, SQLITE_UTF8);
        RunWrite(m_pUpsert, p_sKey);
    }
    m_oValues.SetText(p_sKey, p_sValue);
}

void SqliteStore::DeleteKey(const std::string& p_sKey) {
    if (MayWrite()) RunWrite(m_pDelete, p_sKey);
    m_oValues.DeleteKey(p_sKey);
}

void SqliteStore::WriteTogether(const std::function<void()>& p_fnWrites) {
    // Inside another WriteTogether these writes are part of its transaction. Where none can
    // be begun (the file went away, the disk is full), each write goes on its own as usual.
    if (m_bTogether || !StillTheFile() ||
        sqlite3_exec(m_pDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        p_fnWrites();
        return;
    }
    m_bTogether = true;
    m_bGroupFailed = false;
    const auto RollBack = [this] {
        if (sqlite3_get_autocommit(m_pDb) == 0) sqlite3_exec(m_pDb, "ROLLBACK", nullptr, nullptr, nullptr);
    };
    try {
        p_fnWrites();
    } catch (...) {
        m_bTogether = false;
        RollBack();
        throw;
    }
    m_bTogether = false;
    // A group with a failed write is kept not at all rather than in part (the failure is
    // already reported; the session still sees its own values).
    if (m_bGroupFailed) {
        RollBack();
    } else if (sqlite3_exec(m_pDb, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Failed(OneLine("cannot save to " + Quoted(m_sPath) + ": " + sqlite3_errmsg(m_pDb)));
        RollBack();  // a failed COMMIT may leave the transaction open
    } else if (m_fnCommitted) {
        m_fnCommitted();
    }
}

void SqliteStore::Failed(const std::string& p_sWhat) {
    m_sLastError = p_sWhat;
    // The player hears of the first failure only: once the disk is full, every move of the
    // game would fail again.
    if (!m_bFailureReported) {
        m_bFailureReported = true;
        std::fprintf(stderr, "twoturn: %s; progress from now on may not be kept (later failures are not reported)\n",
                     m_sLastError.c_str());
    }
}

bool SqliteStore::RunWrite(sqlite3_stmt* p_pStatement, const std::string& p_sKey) {
    // Outside WriteTogether no transaction is open on this connection, so the statement
    // commits on its own before sqlite3_step returns.
    sqlite3_bind_text64(p_pStatement, 1, p_sKey.data(), p_sKey.size(), SQLITE_STATIC, SQLITE_UTF8);
    int nCode = sqlite3_step(p_pStatement);
    bool bDone = nCode == SQLITE_DONE;
    if (!bDone) {
        if (m_bTogether) m_bGroupFailed = true;
        Failed(OneLine("cannot save " + Quoted(p_sKey) + " to " + Quoted(m_sPath) + ": " +
                       sqlite3_errmsg(m_pDb)));
    }
    sqlite3_reset(p_pStatement);
    sqlite3_clear_bindings(p_pStatement);
    if (bDone) NoteCompanionIdentities();
    if (bDone && !m_bTogether && m_fnCommitted) m_fnCommitted();
    return bDone;
}

}  // namespace tt

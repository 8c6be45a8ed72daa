#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#define TT_STORE_POSIX 1
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace tt {

namespace {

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

// Companion files SQLite keeps beside the database; they belong to it and move with it.
const char* const COMPANION_SUFFIXES[] = {"-wal", "-shm", "-journal"};

std::string SystemError(int p_nErrno) { return std::error_code(p_nErrno, std::generic_category()).message(); }

// One line: a path or an SQLite message could in theory hold a line break.
std::string OneLine(std::string p_sText) {
    for (char& c : p_sText) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return p_sText;
}

std::string Quoted(const std::string& p_sPath) { return "\"" + p_sPath + "\""; }

bool Exists(const fs::path& p_oPath) {
    std::error_code oError;
    // symlink_status: a dangling link still occupies the name.
    return fs::symlink_status(p_oPath, oError).type() != fs::file_type::not_found && !oError;
}

// Creates the missing folders above p_oFile, each readable by the user only.
bool CreateParentFolders(const fs::path& p_oFile, std::string* p_pError) {
    std::vector<fs::path> arMissing;
    for (fs::path oFolder = p_oFile.parent_path(); !oFolder.empty() && !Exists(oFolder);
         oFolder = oFolder.parent_path()) {
        arMissing.push_back(oFolder);
        if (oFolder == oFolder.parent_path()) break;
    }
    for (auto it = arMissing.rbegin(); it != arMissing.rend(); ++it) {
#ifdef TT_STORE_POSIX
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            *p_pError = "cannot create folder " + Quoted(it->string()) + ": " + SystemError(errno);
            return false;
        }
#else
        std::error_code oError;
        fs::create_directory(*it, oError);
        if (oError) {
            *p_pError = "cannot create folder " + Quoted(it->string()) + ": " + oError.message();
            return false;
        }
#endif
    }
    return true;
}

// Creates the empty store file readable and writable by the user only; SQLite gives its -wal and
// -shm files the same permissions.
bool CreateEmptyFile(const fs::path& p_oFile, std::string* p_pError) {
#ifdef TT_STORE_POSIX
    int nFd = ::open(p_oFile.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (nFd < 0) {
        if (errno == EEXIST) return true;
        *p_pError = SystemError(errno);
        return false;
    }
    ::close(nFd);
#else
    (void)p_oFile;
    (void)p_pError;
#endif
    return true;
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
// condition (locked by another program, out of memory, a failing disk) that leaves it in place.
bool MeansDamaged(int p_nCode) {
    switch (p_nCode & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_CANTOPEN:
        case SQLITE_ERROR:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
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

}  // namespace

// Opens one file and tells how it went; OpenOrRecover decides what to do about it.
struct SqliteStoreOpener {
    enum class Outcome {
        OPENED,      // m_pStore is ready
        UNWRITABLE,  // a valid file that cannot be written: m_mValues holds its entries
        DAMAGED,     // not a usable settings database: move it aside
        FAILED,      // nothing usable now, but the file must stay where it is
    };

    fs::path m_oPath;
    Outcome m_eOutcome = Outcome::FAILED;
    std::string m_sReason;
    std::unique_ptr<SqliteStore> m_pStore;
    std::map<std::string, StoreValue> m_mValues;
    sqlite3* m_pDb = nullptr;
    std::vector<std::string> m_arCompanionsFound;  // companion files there before the file was opened
    bool m_bSound = false;                         // checked and loaded: a failure now is not damage

    explicit SqliteStoreOpener(fs::path p_oPath) : m_oPath(std::move(p_oPath)) {}
    ~SqliteStoreOpener() { sqlite3_close_v2(m_pDb); }

    void Run() {
        bool bExisted = Exists(m_oPath);
        for (const char* pSuffix : COMPANION_SUFFIXES) {
            if (Exists(m_oPath.string() + pSuffix)) m_arCompanionsFound.push_back(m_oPath.string() + pSuffix);
        }
        if (!bExisted) {
            // A -wal or -journal without its file is a remnant of a lost store; SQLite would
            // delete it or play it into the new file, so it is kept aside instead. (A lone -shm
            // is only an index that SQLite rebuilds.)
            for (const char* pSuffix : {"-wal", "-journal"}) {
                if (Exists(m_oPath.string() + pSuffix)) {
                    m_sReason = "the file is missing but its " + std::string(pSuffix + 1) + " file was left";
                    Fail(Outcome::DAMAGED);
                    return;
                }
            }
            if (!CreateParentFolders(m_oPath, &m_sReason) || !CreateEmptyFile(m_oPath, &m_sReason)) {
                Fail(Outcome::FAILED);
                return;
            }
        }
        int nCode = sqlite3_open_v2(m_oPath.string().c_str(), &m_pDb,
                                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (nCode != SQLITE_OK) {
            m_sReason = m_pDb != nullptr ? sqlite3_errmsg(m_pDb) : sqlite3_errstr(nCode);
            Fail(bExisted ? Classify(nCode) : Outcome::FAILED);
            return;
        }
        sqlite3_extended_result_codes(m_pDb, 1);
        sqlite3_busy_timeout(m_pDb, BUSY_TIMEOUT_MS);
        // While the file is only being looked at, closing it must leave a -wal file untouched:
        // if the file turns out damaged, it is kept exactly as found.
        sqlite3_db_config(m_pDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        std::string sCheck;
        if (!QueryText("PRAGMA quick_check", &sCheck, &nCode)) return;
        if (sCheck != "ok") {
            m_sReason = "integrity check failed: " + sCheck;
            Fail(Outcome::DAMAGED);
            return;
        }
        bool bFresh = false;
        if (!CheckLayout(&bFresh)) return;
        if (!bFresh && !LoadValues()) return;
        // The file is sound: from here on nothing may move it aside.
        m_bSound = true;

        if (sqlite3_db_readonly(m_pDb, "main") == 1) {
            m_sReason = "the file is read-only";
            Fail(Outcome::UNWRITABLE);
            return;
        }
        if (bFresh) {
            if (!CreateLayout()) return;
        } else if (!Exec("PRAGMA user_version = " + std::to_string(SCHEMA_VERSION))) {
            // Rewriting the version number proves the file (and its folder, for the journal)
            // takes writes before the game relies on it.
            Fail(Outcome::UNWRITABLE);
            return;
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
                                       m_oPath.string(), std::move(m_mValues)));
        m_eOutcome = Outcome::OPENED;
    }

    Outcome Classify(int p_nCode) const { return MeansDamaged(p_nCode) ? Outcome::DAMAGED : Outcome::FAILED; }

    void Fail(Outcome p_eOutcome) {
        m_eOutcome = m_bSound ? Outcome::UNWRITABLE : p_eOutcome;
        if (m_pDb == nullptr) return;
        sqlite3_close_v2(std::exchange(m_pDb, nullptr));
        if (m_eOutcome != Outcome::DAMAGED) return;
        // Looking at a damaged file can make SQLite create an empty -wal and its index; those
        // hold nothing of the player's and would only clutter the aside files.
        for (const char* pSuffix : COMPANION_SUFFIXES) {
            const std::string sCompanion = m_oPath.string() + pSuffix;
            bool bFound = false;
            for (const std::string& sFound : m_arCompanionsFound)
                bFound = bFound || sFound == sCompanion;
            std::error_code oError;
            if (!bFound) fs::remove(sCompanion, oError);
        }
    }

    void FailWith(int p_nCode) {
        m_sReason = sqlite3_errmsg(m_pDb);
        Fail(Classify(p_nCode));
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
            m_sReason =
                "it was written by a newer version of the game (layout " + std::to_string(nVersion) + ")";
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
                                                           std::string* p_pWarning) {
    std::string sWarning;
    std::unique_ptr<ISettingsStore> pResult;
    const std::string sNotSaved = "; progress will not be saved this session";

    std::error_code oError;
    fs::path oPath = p_sPath.empty() ? fs::path() : fs::absolute(p_sPath, oError);
    if (oPath.empty() || oError) {
        sWarning = "no place for the settings file is known (" + Quoted(p_sPath) + ")" + sNotSaved;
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
                           "); changes will not be kept after this session";
                pResult = std::make_unique<MemoryStore>(std::move(oFirst.m_mValues));
                break;
            case SqliteStoreOpener::Outcome::FAILED:
                sWarning =
                    "settings file " + sFile + " could not be opened (" + oFirst.m_sReason + ")" + sNotSaved;
                pResult = std::make_unique<MemoryStore>();
                break;
            case SqliteStoreOpener::Outcome::DAMAGED: {
                std::string sMoveError;
                const std::string sAside = MoveAside(oPath, &sMoveError);
                sWarning = "settings file " + sFile + " could not be used (" + oFirst.m_sReason + ")";
                if (sAside.empty()) {
                    sWarning += " and could not be moved aside (" + sMoveError + ")" + sNotSaved;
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
                                ", but a new one could not be created (" + oFresh.m_sReason + ")" + sNotSaved;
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
                         std::string p_sPath, std::map<std::string, StoreValue> p_mValues)
    : m_pDb(p_pDb),
      m_pUpsert(p_pUpsert),
      m_pDelete(p_pDelete),
      m_sPath(std::move(p_sPath)),
      m_oValues(std::move(p_mValues)) {}

SqliteStore::~SqliteStore() {
    sqlite3_finalize(m_pUpsert);
    sqlite3_finalize(m_pDelete);
    sqlite3_close_v2(m_pDb);
}

int32_t SqliteStore::GetInt(const std::string& p_sKey, int32_t p_nDefault) const {
    return m_oValues.GetInt(p_sKey, p_nDefault);
}

std::string SqliteStore::GetText(const std::string& p_sKey, const std::string& p_sDefault) const {
    return m_oValues.GetText(p_sKey, p_sDefault);
}

bool SqliteStore::HasKey(const std::string& p_sKey) const { return m_oValues.HasKey(p_sKey); }

void SqliteStore::SetInt(const std::string& p_sKey, int32_t p_nValue) {
    sqlite3_bind_int(m_pUpsert, 2, p_nValue);
    RunWrite(m_pUpsert, p_sKey);
    m_oValues.SetInt(p_sKey, p_nValue);
}

void SqliteStore::SetText(const std::string& p_sKey, const std::string& p_sValue) {
    sqlite3_bind_text64(m_pUpsert, 2, p_sValue.data(), p_sValue.size(), SQLITE_STATIC, SQLITE_UTF8);
    RunWrite(m_pUpsert, p_sKey);
    m_oValues.SetText(p_sKey, p_sValue);
}

void SqliteStore::DeleteKey(const std::string& p_sKey) {
    RunWrite(m_pDelete, p_sKey);
    m_oValues.DeleteKey(p_sKey);
}

bool SqliteStore::RunWrite(sqlite3_stmt* p_pStatement, const std::string& p_sKey) {
    // No transaction is open on this connection, so the statement commits on its own before
    // sqlite3_step returns.
    sqlite3_bind_text64(p_pStatement, 1, p_sKey.data(), p_sKey.size(), SQLITE_STATIC, SQLITE_UTF8);
    int nCode = sqlite3_step(p_pStatement);
    bool bDone = nCode == SQLITE_DONE;
    if (!bDone) {
        m_sLastError = OneLine("cannot save " + Quoted(p_sKey) + " to " + Quoted(m_sPath) + ": " +
                               sqlite3_errmsg(m_pDb));
    }
    sqlite3_reset(p_pStatement);
    sqlite3_clear_bindings(p_pStatement);
    return bDone;
}

}  // namespace tt

#pragma once
#include <memory>
#include <string>

#include "platform/store/SettingsStore.h"
#include "platform/store/StoreFile.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tt {

// The settings store kept in an SQLite file: one table `settings(key, value)`, where the value
// column holds either an INTEGER or a TEXT. Every write is its own committed transaction, so a
// value that has been set survives the process ending at any later moment. The file runs in WAL
// mode with synchronous=NORMAL: a power cut or a crash of the whole system may undo the latest
// commits, never break the file.
//
// Reads are served from a copy of the table held in memory and loaded at open; writes go to the
// file first and then to the copy. A write that the file refuses (disk full, file taken away)
// still updates the copy, so the running game sees its own progress; the first such failure of a
// session is reported in one line on stderr, and LastError() tells the latest.
class SqliteStore final : public ISettingsStore {
public:
    // Opens the store file at p_sPath, creating it (and its missing folders, user-only) when
    // nothing is there. Never returns null, and never harms what it finds:
    // - A file that SQLite opens and finds damaged (not a database, cut short, malformed, another
    //   program's, written by a newer game) is renamed to "<file>.corrupt-<n>" (the first n for
    //   which no such file exists; its -wal, -shm and -journal files move along) and a new store
    //   is started in its place. Only a regular file at the path itself is renamed: a damaged
    //   file that a link at the path leads to is left as it is (the game plays from memory).
    //   Nothing else is ever renamed, and nothing deleted but the empty -wal and -shm files
    //   SQLite itself made while looking.
    // - A valid file that cannot be written (read-only file or folder, full disk) is read from a
    //   private copy: its entries are played from memory and nothing is written beside it.
    // - Anything else at the path (a folder, a link to a folder, a dangling link, a pipe, a
    //   device, a file the user may not read, a folder that cannot be reached or created) is
    //   left as it is, without being opened, and the game plays from an empty store in memory.
    // - A file another game has open (each game holds a lock on its store file while it runs) is
    //   not touched: p_pInUse (may be null) is set, the store in memory starts with the entries
    //   that game has committed so far, and the caller should not start a game on it, since
    //   the two would each write over the other's progress. The warning names the file; the
    //   caller says what it does about it.
    // p_pWarning (may be null) receives one line for the player's console, empty when all went
    // well.
    // While the store is open, a file put at the path in place of the one opened (a backup
    // restored, a sync) is noticed before the next write: it is left as it is, this store's
    // log is kept from it, the change is said once on stderr, and the session plays on from
    // memory.
    static std::unique_ptr<ISettingsStore> OpenOrRecover(const std::string& p_sPath, std::string* p_pWarning,
                                                         bool* p_pInUse = nullptr);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t GetInt(const std::string& p_sKey, int32_t p_nDefault = 0) const override;
    std::string GetText(const std::string& p_sKey, const std::string& p_sDefault = "") const override;
    void SetInt(const std::string& p_sKey, int32_t p_nValue) override;
    void SetText(const std::string& p_sKey, const std::string& p_sValue) override;
    bool HasKey(const std::string& p_sKey) const override;
    void DeleteKey(const std::string& p_sKey) override;
    void WriteTogether(const std::function<void()>& p_fnWrites) override;
    std::map<std::string, StoreValue> Entries() const override { return m_oValues.Entries(); }

    // The absolute path of the store file.
    const std::string& Path() const { return m_sPath; }
    // Why the latest write that failed did not reach the file; empty while every write has.
    const std::string& LastError() const { return m_sLastError; }

private:
    SqliteStore(sqlite3* p_pDb, sqlite3_stmt* p_pUpsert, sqlite3_stmt* p_pDelete, std::string p_sPath,
                std::map<std::string, StoreValue> p_mValues, int p_nLockFd);
    friend struct SqliteStoreOpener;

    // Whether a write may go to the file now (checks the file outside a group of writes).
    bool MayWrite();
    // True while the file at the path is still the one opened; false, detached, once it is not.
    bool StillTheFile();
    // Stops writing to the file for good, without letting this store's log reach another file.
    void Detach();
    void NoteCompanionIdentities();

    // Runs one prepared write statement to its end; false (with LastError set) when it failed.
    bool RunWrite(sqlite3_stmt* p_pStatement, const std::string& p_sKey);
    // Sets LastError to p_sWhat and says the first failure on stderr.
    void Failed(const std::string& p_sWhat);

    sqlite3* m_pDb;  // null once detached: the session plays on from memory
    sqlite3_stmt* m_pUpsert;
    sqlite3_stmt* m_pDelete;
    std::string m_sPath;
    std::string m_sLastError;
    bool m_bFailureReported = false;
    bool m_bTogether = false;     // a WriteTogether's transaction is open
    bool m_bGroupFailed = false;  // and one of its writes failed: none of them is kept
    int m_nLockFd;                // holds this game's lock on the file
    bool m_bIdentityKnown = false;
    storefile::Identity m_oIdentity;  // the file opened
    bool m_bWalKnown = false, m_bShmKnown = false;
    storefile::Identity m_oWal, m_oShm;  // its -wal and -shm, once SQLite made them
    MemoryStore m_oValues;
};

}  // namespace tt

#pragma once
// An SQLite file layer that ends the process, as a kill does, just before its N-th change to
// the disk (a write, a truncation, a sync, a file deleted), and counts the syncs. Installed as
// the default in a child process, it shows what every moment of a store's work leaves behind.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>

namespace storetest {

// The exit status of a child that the layer ended.
inline constexpr int KILLED_BY_VFS = 77;

namespace killingvfs {

inline sqlite3_vfs* g_pBase = nullptr;
inline int g_nChangesLeft = 0;
inline int g_nSyncs = 0;  // syncs asked for so far (each waits for the disk)

inline void Change() {
    if (--g_nChangesLeft < 0) ::_exit(KILLED_BY_VFS);
}

struct File {
    sqlite3_file m_oBase;  // first, so that SQLite's pointer is also ours
    sqlite3_file* m_pReal;
};

inline sqlite3_file* Real(sqlite3_file* p_pFile) { return reinterpret_cast<File*>(p_pFile)->m_pReal; }

inline int Close(sqlite3_file* f) {
    const int n = Real(f)->pMethods->xClose(Real(f));
    return n;
}
inline int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    return Real(f)->pMethods->xRead(Real(f), p, n, o);
}
inline int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    Change();
    return Real(f)->pMethods->xWrite(Real(f), p, n, o);
}
inline int Truncate(sqlite3_file* f, sqlite3_int64 n) {
    Change();
    return Real(f)->pMethods->xTruncate(Real(f), n);
}
inline int Sync(sqlite3_file* f, int n) {
    Change();
    ++g_nSyncs;
    return Real(f)->pMethods->xSync(Real(f), n);
}
inline int FileSize(sqlite3_file* f, sqlite3_int64* p) { return Real(f)->pMethods->xFileSize(Real(f), p); }
inline int Lock(sqlite3_file* f, int n) { return Real(f)->pMethods->xLock(Real(f), n); }
inline int Unlock(sqlite3_file* f, int n) { return Real(f)->pMethods->xUnlock(Real(f), n); }
inline int CheckReservedLock(sqlite3_file* f, int* p) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), p);
}
inline int FileControl(sqlite3_file* f, int n, void* p) {
    return Real(f)->pMethods->xFileControl(Real(f), n, p);
}
inline int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
inline int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
inline int ShmMap(sqlite3_file* f, int i, int n, int b, void volatile** p) {
    return Real(f)->pMethods->xShmMap(Real(f), i, n, b, p);
}
inline int ShmLock(sqlite3_file* f, int o, int n, int fl) {
    return Real(f)->pMethods->xShmLock(Real(f), o, n, fl);
}
inline void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
inline int ShmUnmap(sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); }

// Memory-mapped I/O would change pages without xWrite: the layer offers none (version 2).
inline const sqlite3_io_methods METHODS = {
    2,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    nullptr,
    nullptr,
};

inline int Open(sqlite3_vfs*, sqlite3_filename zName, sqlite3_file* p_pFile, int nFlags, int* pOutFlags) {
    File* pFile = reinterpret_cast<File*>(p_pFile);
    pFile->m_pReal = reinterpret_cast<sqlite3_file*>(pFile + 1);
    const int n = g_pBase->xOpen(g_pBase, zName, pFile->m_pReal, nFlags, pOutFlags);
    pFile->m_oBase.pMethods = pFile->m_pReal->pMethods != nullptr ? &METHODS : nullptr;
    return n;
}
inline int Delete(sqlite3_vfs*, const char* zName, int nSync) {
    Change();
    return g_pBase->xDelete(g_pBase, zName, nSync);
}
inline int Access(sqlite3_vfs*, const char* z, int f, int* p) { return g_pBase->xAccess(g_pBase, z, f, p); }
inline int FullPathname(sqlite3_vfs*, const char* z, int n, char* o) {
    return g_pBase->xFullPathname(g_pBase, z, n, o);
}
inline void* DlOpen(sqlite3_vfs*, const char* z) { return g_pBase->xDlOpen(g_pBase, z); }
inline void DlError(sqlite3_vfs*, int n, char* z) { g_pBase->xDlError(g_pBase, n, z); }
inline void (*DlSym(sqlite3_vfs*, void* p, const char* z))(void) { return g_pBase->xDlSym(g_pBase, p, z); }
inline void DlClose(sqlite3_vfs*, void* p) { g_pBase->xDlClose(g_pBase, p); }
inline int Randomness(sqlite3_vfs*, int n, char* z) { return g_pBase->xRandomness(g_pBase, n, z); }
inline int Sleep(sqlite3_vfs*, int n) { return g_pBase->xSleep(g_pBase, n); }
inline int CurrentTime(sqlite3_vfs*, double* p) { return g_pBase->xCurrentTime(g_pBase, p); }
inline int GetLastError(sqlite3_vfs*, int n, char* z) { return g_pBase->xGetLastError(g_pBase, n, z); }
inline int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* p) { return g_pBase->xCurrentTimeInt64(g_pBase, p); }

}  // namespace killingvfs

// In a child process: every store opened from now on dies before its p_nChanges + 1-th change.
inline void DieAtChange(int p_nChanges) {
    namespace k = killingvfs;
    static sqlite3_vfs s_oVfs{};
    k::g_pBase = sqlite3_vfs_find(nullptr);
    k::g_nChangesLeft = p_nChanges;
    s_oVfs.iVersion = 2;
    s_oVfs.szOsFile = static_cast<int>(sizeof(k::File)) + k::g_pBase->szOsFile;
    s_oVfs.mxPathname = k::g_pBase->mxPathname;
    s_oVfs.zName = "killing";
    s_oVfs.xOpen = k::Open;
    s_oVfs.xDelete = k::Delete;
    s_oVfs.xAccess = k::Access;
    s_oVfs.xFullPathname = k::FullPathname;
    s_oVfs.xDlOpen = k::DlOpen;
    s_oVfs.xDlError = k::DlError;
    s_oVfs.xDlSym = k::DlSym;
    s_oVfs.xDlClose = k::DlClose;
    s_oVfs.xRandomness = k::Randomness;
    s_oVfs.xSleep = k::Sleep;
    s_oVfs.xCurrentTime = k::CurrentTime;
    s_oVfs.xGetLastError = k::GetLastError;
    s_oVfs.xCurrentTimeInt64 = k::CurrentTimeInt64;
    sqlite3_vfs_register(&s_oVfs, 1);
}

}  // namespace storetest

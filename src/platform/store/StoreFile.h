#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The file system side of the settings store: what lies at the settings path, making a new store
// file, reading a file whole. Nothing here opens a pipe or a device, follows a dangling link or
// changes what it only looks at.
namespace tt::storefile {

// What was found at the settings path.
struct Place {
    enum class Kind {
        MISSING,  // nothing there yet: a store may be created
        FILE,     // a regular file (or a link to one) that can be read
        REFUSED,  // not a store file and not ours to replace: see m_sReason
    };
    Kind m_eKind = Kind::REFUSED;
    // The file to open: for FILE with its links and folders resolved, for MISSING the path given.
    std::filesystem::path m_oFile;
    // FILE: the file and its folder take writes (SQLite keeps its -wal and -shm beside the file).
    bool m_bWritable = false;
    // REFUSED: why the path cannot hold a store; FILE and not writable: why it cannot be written.
    std::string m_sReason;
    // FILE: the name at the path is a link, so the file belongs to wherever the link points and
    // is never renamed by the game, however damaged.
    bool m_bLink = false;
};

// Which file a name stands for (device and inode), to tell a file replaced under its name.
struct Identity {
    uint64_t m_nDevice = 0;
    uint64_t m_nInode = 0;
    bool operator==(const Identity&) const = default;
};
// The identity of the file at p_oPath (links followed); false when nothing is there.
bool IdentityOf(const std::filesystem::path& p_oPath, Identity* p_pIdentity);

// One game at a time on a store file: an exclusive lock held on it for as long as the returned
// descriptor stays open, and dropped by the system when the process ends however it ends.
enum class LockOutcome {
    LOCKED,    // *p_pFd holds the lock
    IN_USE,    // another process holds it
    NO_LOCKS,  // the file system offers no locks: the game goes on without one (*p_pFd is -1)
};
LockOutcome LockFile(const std::filesystem::path& p_oFile, int* p_pFd);
void Unlock(int p_nFd);

// Looks at p_oPath (absolute) without opening anything but a regular file.
Place Inspect(const std::filesystem::path& p_oPath);

// Creates the folders missing above p_oPath and an empty file there, all for the user only. On
// failure the folders it made are removed again and p_pError says why.
bool CreateStoreFile(const std::filesystem::path& p_oPath, std::string* p_pError);

// Reads a regular file whole, or its first p_nMost bytes; refuses anything else without waiting on
// it.
bool ReadRegularFile(const std::filesystem::path& p_oPath, std::vector<char>* p_pBytes, std::string* p_pError,
                     size_t p_nMost = SIZE_MAX);

// Removes the empty -wal and the -shm index that a failed attempt to open p_oFile left beside it,
// as SQLite itself does when its last connection closes: only while no other connection has the
// database open, and never one of p_arFoundBefore (those were there before the attempt).
void RemoveLeftovers(const std::filesystem::path& p_oFile, const std::vector<std::string>& p_arFoundBefore);

// Something, even a dangling link, occupies the name.
bool Exists(const std::filesystem::path& p_oPath);
// A regular file (not a link) with at least one byte in it is at p_oPath.
bool IsNonEmptyRegularFile(const std::filesystem::path& p_oPath);

std::string SystemError(int p_nErrno);
std::string Quoted(const std::string& p_sText);

}  // namespace tt::storefile

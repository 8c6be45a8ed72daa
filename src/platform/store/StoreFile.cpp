#include "platform/store/StoreFile.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#define TT_STORE_POSIX 1
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace tt::storefile {

std::string SystemError(int p_nErrno) { return std::error_code(p_nErrno, std::generic_category()).message(); }

std::string Quoted(const std::string& p_sText) { return "\"" + p_sText + "\""; }

bool Exists(const fs::path& p_oPath) {
    std::error_code oError;
    // symlink_status: a dangling link still occupies the name.
    return fs::symlink_status(p_oPath, oError).type() != fs::file_type::not_found && !oError;
}

bool IsNonEmptyRegularFile(const fs::path& p_oPath) {
    std::error_code oError;
    const fs::file_status oStatus = fs::symlink_status(p_oPath, oError);
    if (oError || oStatus.type() != fs::file_type::regular) return false;
    const uintmax_t nSize = fs::file_size(p_oPath, oError);
    return !oError && nSize > 0;
}

#ifdef TT_STORE_POSIX

namespace {

// "a folder", "a pipe"...: what a non-file found at the path is, for the warning.
const char* KindOf(mode_t p_nMode) {
    if (S_ISDIR(p_nMode)) return "a folder";
    if (S_ISFIFO(p_nMode)) return "a pipe";
    if (S_ISCHR(p_nMode) || S_ISBLK(p_nMode)) return "a device";
    if (S_ISSOCK(p_nMode)) return "a socket";
    return "something other than a file";
}

Place Refused(std::string p_sReason) {
    Place oPlace;
    oPlace.m_eKind = Place::Kind::REFUSED;
    oPlace.m_sReason = std::move(p_sReason);
    return oPlace;
}

bool CanWrite(const fs::path& p_oPath, int p_nMode) {
    return ::faccessat(AT_FDCWD, p_oPath.c_str(), p_nMode, AT_EACCESS) == 0;
}

}  // namespace

Place Inspect(const fs::path& p_oPath) {
    struct stat oOwn {};
    if (::lstat(p_oPath.c_str(), &oOwn) != 0) {
        switch (errno) {
            case ENOENT: {
                Place oPlace;
                oPlace.m_eKind = Place::Kind::MISSING;
                oPlace.m_oFile = p_oPath;
                return oPlace;
            }
            case ENOTDIR:
                return Refused("a part of its folder path is a file, not a folder");
            default:
                return Refused("its folder cannot be reached: " + SystemError(errno));
        }
    }
    struct stat oTarget = oOwn;
    std::string sLink;  // "it is a link to "...", which ": how a description of the target starts
    if (S_ISLNK(oOwn.st_mode)) {
        std::error_code oError;
        const fs::path oTargetName = fs::read_symlink(p_oPath, oError);
        sLink = "it is a link to " + Quoted(oTargetName.string()) + ", which ";
        if (::stat(p_oPath.c_str(), &oTarget) != 0) {
            // A file made through a dangling link would appear wherever the link points.
            if (errno == ENOENT)
                return Refused(sLink + "does not exist, and no file is made through such a link");
            if (errno == ELOOP) return Refused("it is a link that leads round in a circle");
            return Refused(sLink + "cannot be reached: " + SystemError(errno));
        }
    }
    if (!S_ISREG(oTarget.st_mode)) {
        const std::string sKind = KindOf(oTarget.st_mode);
        return Refused(sLink.empty() ? "it is " + sKind + ", not a file"
                                     : sLink + "is " + sKind + ", not a file");
    }

    // O_NONBLOCK: should the file have been swapped for a pipe meanwhile, opening it cannot wait.
    const int nFd = ::open(p_oPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (nFd < 0) return Refused("it cannot be read: " + SystemError(errno));
    ::close(nFd);

    std::error_code oError;
    Place oPlace;
    oPlace.m_eKind = Place::Kind::FILE;
    oPlace.m_bLink = S_ISLNK(oOwn.st_mode);
    // The store is the file a link points to: its -wal and -shm live beside that file, and a
    // damaged one is moved aside there, leaving the link as it is.
    oPlace.m_oFile = fs::canonical(p_oPath, oError);
    if (oError) return Refused("its real place cannot be found: " + oError.message());

    const fs::path oFolder = oPlace.m_oFile.parent_path();
    if (!CanWrite(oPlace.m_oFile, W_OK)) {
        oPlace.m_sReason = errno == EROFS ? "it is on a read-only disk" : "the file is read-only";
    } else if (!CanWrite(oFolder, W_OK | X_OK)) {
        oPlace.m_sReason = errno == EROFS ? "it is on a read-only disk"
                                          : "its folder " + Quoted(oFolder.string()) + " is read-only";
    } else {
        oPlace.m_bWritable = true;
    }
    return oPlace;
}

bool CreateStoreFile(const fs::path& p_oPath, std::string* p_pError) {
    std::vector<fs::path> arMissing;
    for (fs::path oFolder = p_oPath.parent_path(); !oFolder.empty() && !Exists(oFolder);
         oFolder = oFolder.parent_path()) {
        arMissing.push_back(oFolder);
        if (oFolder == oFolder.parent_path()) break;
    }
    std::vector<fs::path> arMade;
    auto fUndo = [&arMade] {
        for (auto it = arMade.rbegin(); it != arMade.rend(); ++it)
            ::rmdir(it->c_str());
    };
    for (auto it = arMissing.rbegin(); it != arMissing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0) {
            *p_pError = "cannot create the folder " + Quoted(it->string()) + ": " + SystemError(errno);
            fUndo();
            return false;
        }
        arMade.push_back(*it);
    }
    // O_EXCL: never opens what appeared meanwhile, nor a file through a link. SQLite gives its
    // -wal and -shm files the permissions of this one.
    const int nFd = ::open(p_oPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (nFd < 0) {
        *p_pError = "it cannot be created: " + SystemError(errno);
        fUndo();
        return false;
    }
    ::close(nFd);
    return true;
}

void RemoveLeftovers(const fs::path& p_oFile, const std::vector<std::string>& p_arFoundBefore) {
    const std::string sWal = p_oFile.string() + "-wal", sShm = p_oFile.string() + "-shm";
    for (const std::string& sFound : p_arFoundBefore) {
        if (sFound == sWal || sFound == sShm) return;  // another connection's, or a crash's: not ours
    }
    struct stat oWal {};
    if (::lstat(sWal.c_str(), &oWal) == 0 && (!S_ISREG(oWal.st_mode) || oWal.st_size != 0)) return;
    const int nFd = ::open(p_oFile.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (nFd < 0) return;
    // Every connection to a database in WAL mode holds a read lock on the shared range of the
    // lock-byte page for as long as it is open; a write lock on it proves there is none. (The
    // range is part of SQLite's file format, shared by every program that opens the file.)
    constexpr off_t PENDING_BYTE = 0x40000000;
    struct flock oLock {};
    oLock.l_type = F_WRLCK;
    oLock.l_whence = SEEK_SET;
    oLock.l_start = PENDING_BYTE + 2;
    oLock.l_len = 510;
    if (::fcntl(nFd, F_SETLK, &oLock) == 0) {
        ::unlink(sWal.c_str());
        ::unlink(sShm.c_str());
    }
    ::close(nFd);  // drops the lock
}

bool IdentityOf(const fs::path& p_oPath, Identity* p_pIdentity) {
    struct stat oStat {};
    if (::stat(p_oPath.c_str(), &oStat) != 0) return false;
    p_pIdentity->m_nDevice = static_cast<uint64_t>(oStat.st_dev);
    p_pIdentity->m_nInode = static_cast<uint64_t>(oStat.st_ino);
    return true;
}

LockOutcome LockFile(const fs::path& p_oFile, int* p_pFd) {
    *p_pFd = -1;
    // flock, not fcntl: SQLite's own fcntl locks on the same file are untouched by it, and it
    // stays with this descriptor when SQLite closes its own.
    const int nFd = ::open(p_oFile.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (nFd < 0) return LockOutcome::NO_LOCKS;
    int nResult;
    while ((nResult = ::flock(nFd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (nResult != 0) {
        const bool bHeld = errno == EWOULDBLOCK;
        ::close(nFd);
        return bHeld ? LockOutcome::IN_USE : LockOutcome::NO_LOCKS;
    }
    *p_pFd = nFd;
    return LockOutcome::LOCKED;
}

void Unlock(int p_nFd) {
    if (p_nFd >= 0) ::close(p_nFd);
}

bool ReadRegularFile(const fs::path& p_oPath, std::vector<char>* p_pBytes, std::string* p_pError,
                     size_t p_nMost) {
    const int nFd = ::open(p_oPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (nFd < 0) {
        *p_pError = SystemError(errno);
        return false;
    }
    struct stat oStat {};
    if (::fstat(nFd, &oStat) != 0 || !S_ISREG(oStat.st_mode)) {
        *p_pError = "not a regular file";
        ::close(nFd);
        return false;
    }
    p_pBytes->clear();
    char arBuffer[16384];
    while (p_pBytes->size() < p_nMost) {
        const size_t nWant = std::min(sizeof arBuffer, p_nMost - p_pBytes->size());
        const ssize_t nRead = ::read(nFd, arBuffer, nWant);
        if (nRead == 0) break;
        if (nRead < 0) {
            if (errno == EINTR) continue;
            *p_pError = SystemError(errno);
            ::close(nFd);
            return false;
        }
        p_pBytes->insert(p_pBytes->end(), arBuffer, arBuffer + nRead);
    }
    ::close(nFd);
    return true;
}

#else  // without POSIX calls: the standard library's view, and SQLite decides the rest

Place Inspect(const fs::path& p_oPath) {
    std::error_code oError;
    Place oPlace;
    const fs::file_status oOwn = fs::symlink_status(p_oPath, oError);
    if (oOwn.type() == fs::file_type::not_found) {
        oPlace.m_eKind = Place::Kind::MISSING;
        oPlace.m_oFile = p_oPath;
        return oPlace;
    }
    const fs::file_status oTarget = fs::status(p_oPath, oError);
    if (oTarget.type() == fs::file_type::not_found) {
        oPlace.m_sReason =
            "it is a link to a place that does not exist, and no file is made through such a link";
        return oPlace;
    }
    if (oTarget.type() != fs::file_type::regular) {
        oPlace.m_sReason =
            oTarget.type() == fs::file_type::directory ? "it is a folder, not a file" : "it is not a file";
        return oPlace;
    }
    oPlace.m_eKind = Place::Kind::FILE;
    oPlace.m_oFile = fs::canonical(p_oPath, oError);
    if (oError) oPlace.m_oFile = p_oPath;
    oPlace.m_bWritable = true;
    return oPlace;
}

bool CreateStoreFile(const fs::path& p_oPath, std::string* p_pError) {
    std::error_code oError;
    fs::create_directories(p_oPath.parent_path(), oError);
    if (oError) {
        *p_pError = "cannot create its folder: " + oError.message();
        return false;
    }
    std::ofstream oFile(p_oPath, std::ios::binary | std::ios::app);
    if (!oFile) {
        *p_pError = "it cannot be created";
        return false;
    }
    return true;
}

void RemoveLeftovers(const fs::path&, const std::vector<std::string>&) {}

bool IdentityOf(const fs::path& p_oPath, Identity* p_pIdentity) {
    // No inode here: a file that is there counts as the one opened.
    std::error_code oError;
    *p_pIdentity = Identity{};
    return fs::exists(p_oPath, oError);
}

LockOutcome LockFile(const fs::path&, int* p_pFd) {
    *p_pFd = -1;
    return LockOutcome::NO_LOCKS;
}

void Unlock(int) {}

bool ReadRegularFile(const fs::path& p_oPath, std::vector<char>* p_pBytes, std::string* p_pError,
                     size_t p_nMost) {
    std::ifstream oIn(p_oPath, std::ios::binary);
    if (!oIn) {
        *p_pError = "it cannot be read";
        return false;
    }
    p_pBytes->assign(std::istreambuf_iterator<char>(oIn), std::istreambuf_iterator<char>());
    if (p_pBytes->size() > p_nMost) p_pBytes->resize(p_nMost);
    return true;
}

#endif

}  // namespace tt::storefile

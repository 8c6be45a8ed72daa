#pragma once
// Runs a piece of a test in a child process as an ordinary player would run the game: not as root
// (root ignores permission bits, so a read-only file is not read-only to it), with its own stderr
// and its own resource limits. What the child returns travels back as a string.
#if defined(__unix__) || defined(__APPLE__)
#define TT_PLAYER_PROCESS 1

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/mount.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"

namespace storetest {

// The account a child runs as: "nobody" when the tests run as root, else the current user.
struct Player {
    bool m_bDropsRoot = false;
    uid_t m_nUid = 0;
    gid_t m_nGid = 0;
    std::string m_sUnavailable;  // why no child can run as a player; empty when one can
};

inline Player ThePlayer() {
    Player oPlayer;
    if (::geteuid() != 0) {
        oPlayer.m_nUid = ::geteuid();
        oPlayer.m_nGid = ::getegid();
        return oPlayer;
    }
    const passwd* pNobody = ::getpwnam("nobody");
    if (pNobody == nullptr || pNobody->pw_uid == 0) {
        oPlayer.m_sUnavailable = "running as root and there is no unprivileged user \"nobody\" to become";
        return oPlayer;
    }
    oPlayer.m_bDropsRoot = true;
    oPlayer.m_nUid = pNobody->pw_uid;
    oPlayer.m_nGid = pNobody->pw_gid;
    return oPlayer;
}

// Lets the player own a folder the test made, so that it can work in it.
inline void HandOver(const std::filesystem::path& p_oFolder) {
    const Player oPlayer = ThePlayer();
    if (oPlayer.m_bDropsRoot && ::chown(p_oFolder.c_str(), oPlayer.m_nUid, oPlayer.m_nGid) != 0) {
        throw std::runtime_error("cannot hand " + p_oFolder.string() +
                                 " to the player: " + std::strerror(errno));
    }
}

struct ChildResult {
    std::string m_sUnavailable;  // the child could not be started as a player (the test skips)
    bool m_bExited = false;      // ended by returning from its work
    std::string m_sFailure;      // why the child did not end normally
    std::string m_sOutput;       // what the work returned
    std::string m_sStderr;       // everything the child wrote to stderr
};

// A child that never comes back (blocked on a pipe, say) is ended after this many seconds so that
// the test reports it instead of hanging; it is a guard, not a measure of speed.
inline constexpr unsigned HANG_GUARD_SECONDS = 60;

inline std::string ReadAllFrom(std::FILE* p_pFile) {
    std::string sText;
    std::rewind(p_pFile);
    char arBuffer[4096];
    size_t nRead;
    while ((nRead = std::fread(arBuffer, 1, sizeof arBuffer, p_pFile)) > 0)
        sText.append(arBuffer, nRead);
    std::fclose(p_pFile);
    return sText;
}

// Runs p_fWork in a child process as ThePlayer(). The work may throw; it must not use test
// assertions (they would be lost with the child).
inline ChildResult RunAsPlayer(const std::function<std::string()>& p_fWork) {
    ChildResult oResult;
    const Player oPlayer = ThePlayer();
    if (!oPlayer.m_sUnavailable.empty()) {
        oResult.m_sUnavailable = oPlayer.m_sUnavailable;
        return oResult;
    }
    std::FILE* pOut = std::tmpfile();
    std::FILE* pErr = std::tmpfile();
    if (pOut == nullptr || pErr == nullptr) {
        oResult.m_sFailure = "no temporary file for the child's output";
        return oResult;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t nPid = ::fork();
    if (nPid < 0) {
        oResult.m_sFailure = std::string("fork: ") + std::strerror(errno);
        return oResult;
    }
    if (nPid == 0) {
        ::alarm(HANG_GUARD_SECONDS);
        ::dup2(::fileno(pErr), STDERR_FILENO);
        if (oPlayer.m_bDropsRoot && (::setgroups(0, nullptr) != 0 || ::setgid(oPlayer.m_nGid) != 0 ||
                                     ::setuid(oPlayer.m_nUid) != 0)) {
            const char* pMessage = "cannot become the player\n";
            (void)!::write(::fileno(pOut), pMessage, std::strlen(pMessage));
            ::_exit(90);
        }
        std::string sOutput;
        int nCode = 0;
        try {
            sOutput = p_fWork();
        } catch (const std::exception& oError) {
            sOutput = oError.what();
            nCode = 91;
        } catch (...) {
            sOutput = "unknown exception";
            nCode = 91;
        }
        const char* pNext = sOutput.data();
        size_t nLeft = sOutput.size();
        while (nLeft > 0) {
            const ssize_t nWritten = ::write(::fileno(pOut), pNext, nLeft);
            if (nWritten <= 0) ::_exit(92);
            pNext += nWritten;
            nLeft -= static_cast<size_t>(nWritten);
        }
        ::_exit(nCode);
    }
    int nStatus = 0;
    while (::waitpid(nPid, &nStatus, 0) < 0 && errno == EINTR) {
    }
    oResult.m_sOutput = ReadAllFrom(pOut);
    oResult.m_sStderr = ReadAllFrom(pErr);
    if (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) {
        oResult.m_bExited = true;
    } else if (WIFEXITED(nStatus)) {
        oResult.m_sFailure =
            "the child failed (" + std::to_string(WEXITSTATUS(nStatus)) + "): " + oResult.m_sOutput;
    } else if (WIFSIGNALED(nStatus)) {
        oResult.m_sFailure = "the child was killed by signal " + std::to_string(WTERMSIG(nStatus)) +
                             (WTERMSIG(nStatus) == SIGALRM ? " (it blocked)" : "");
    }
    return oResult;
}

// Makes every write that would grow a file beyond p_nBytes fail, as a full disk does, for the rest
// of the calling (child) process or until the returned limits are set again.
inline rlimit LimitFileSizes(uint64_t p_nBytes) {
    ::signal(SIGXFSZ, SIG_IGN);  // a refused write then fails with EFBIG instead of ending the process
    rlimit oOld{};
    ::getrlimit(RLIMIT_FSIZE, &oOld);
    rlimit oLimit = oOld;
    oLimit.rlim_cur = static_cast<rlim_t>(p_nBytes);  // the hard limit stays, so that it can be undone
    if (::setrlimit(RLIMIT_FSIZE, &oLimit) != 0) {
        throw std::runtime_error(std::string("setrlimit: ") + std::strerror(errno));
    }
    return oOld;
}

// A 256 KiB tmpfs owned by the player, mounted for one test (Linux, as root).
class SmallDisk {
public:
    explicit SmallDisk(const std::filesystem::path& p_oFolder) : m_oFolder(p_oFolder) {
#ifdef __linux__
        if (::geteuid() != 0) {
            m_sUnavailable = "mounting needs root";
            return;
        }
        std::filesystem::create_directory(m_oFolder);
        const Player oPlayer = ThePlayer();
        const std::string sOptions = "size=256k,mode=0700,uid=" + std::to_string(oPlayer.m_nUid) +
                                     ",gid=" + std::to_string(oPlayer.m_nGid);
        if (::mount("tmpfs", m_oFolder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, sOptions.c_str()) != 0) {
            m_sUnavailable = std::string("mount: ") + std::strerror(errno);
            return;
        }
        m_bMounted = true;
#else
        m_sUnavailable = "no tmpfs here";
#endif
    }
    ~SmallDisk() {
#ifdef __linux__
        if (m_bMounted) ::umount2(m_oFolder.c_str(), MNT_DETACH);
#endif
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    // Why there is no disk; empty when it is mounted.
    const std::string& Unavailable() const { return m_sUnavailable; }

private:
    std::filesystem::path m_oFolder;
    bool m_bMounted = false;
    std::string m_sUnavailable;
};

// Writes a filler file until the disk refuses even one more byte.
inline void FillDisk(const std::filesystem::path& p_oFiller) {
    const int nFd = ::open(p_oFiller.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (nFd < 0) throw std::runtime_error(std::string("cannot create the filler: ") + std::strerror(errno));
    const std::vector<char> arChunk(4096, 'f');
    for (size_t nSize = arChunk.size(); nSize > 0;) {
        if (::write(nFd, arChunk.data(), nSize) < 0) {
            if (errno != ENOSPC) {
                ::close(nFd);
                throw std::runtime_error(std::string("filling the disk: ") + std::strerror(errno));
            }
            nSize /= 2;
        }
    }
    ::close(nFd);
}

// Entries and other results, written by a child and read back by the test.
class Packer {
public:
    void Int(int64_t p_nValue) { m_sData += std::to_string(p_nValue) + ";"; }
    void Text(const std::string& p_sText) {
        Int(static_cast<int64_t>(p_sText.size()));
        m_sData += p_sText;
    }
    void Values(const std::map<std::string, tt::StoreValue>& p_mEntries) {
        Int(static_cast<int64_t>(p_mEntries.size()));
        for (const auto& [sKey, oValue] : p_mEntries) {
            Text(sKey);
            if (const int32_t* pInt = std::get_if<int32_t>(&oValue)) {
                Int(0);
                Int(*pInt);
            } else {
                Int(1);
                Text(std::get<std::string>(oValue));
            }
        }
    }
    const std::string& Data() const { return m_sData; }

private:
    std::string m_sData;
};

class Unpacker {
public:
    explicit Unpacker(std::string p_sData) : m_sData(std::move(p_sData)) {}
    int64_t Int() {
        const size_t nEnd = m_sData.find(';', m_nAt);
        if (nEnd == std::string::npos) throw std::runtime_error("truncated result from the child");
        const int64_t nValue = std::stoll(m_sData.substr(m_nAt, nEnd - m_nAt));
        m_nAt = nEnd + 1;
        return nValue;
    }
    std::string Text() {
        const size_t nSize = static_cast<size_t>(Int());
        if (m_nAt + nSize > m_sData.size()) throw std::runtime_error("truncated text from the child");
        std::string sText = m_sData.substr(m_nAt, nSize);
        m_nAt += nSize;
        return sText;
    }
    std::map<std::string, tt::StoreValue> Values() {
        std::map<std::string, tt::StoreValue> mEntries;
        for (int64_t n = Int(); n > 0; --n) {
            std::string sKey = Text();
            if (Int() == 0) {
                mEntries[sKey] = static_cast<int32_t>(Int());
            } else {
                mEntries[sKey] = Text();
            }
        }
        return mEntries;
    }

private:
    std::string m_sData;
    size_t m_nAt = 0;
};

}  // namespace storetest

#endif

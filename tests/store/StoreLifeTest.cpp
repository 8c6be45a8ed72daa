// The store file among other processes: a game killed at any moment of its very first start, a
// second game started on the same file, and the file replaced under a running game.
#include <gtest/gtest.h>

#include "StoreTestUtil.h"
#include "platform/store/SqliteStore.h"

#if defined(__unix__) || defined(__APPLE__)

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "KillingVfs.h"

using namespace std::string_literals;
using storetest::Companion;
using storetest::Entries;
using storetest::ReadBytes;
using storetest::TempDir;
namespace fs = std::filesystem;

namespace {

// Runs p_fWork in a child process and returns its exit status (-signal when killed).
int InChild(const std::function<int()>& p_fWork) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t nPid = ::fork();
    if (nPid == 0) {
        ::alarm(60);  // a guard against a child that never ends
        ::_exit(p_fWork());
    }
    int nStatus = 0;
    while (::waitpid(nPid, &nStatus, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -WTERMSIG(nStatus);
}

std::unique_ptr<tt::ISettingsStore> Open(const fs::path& p_oPath, std::string* p_pWarning,
                                         bool* p_pInUse = nullptr) {
    return tt::SqliteStore::OpenOrRecover(p_oPath.string(), p_pWarning, p_pInUse);
}

bool IsSqlite(const std::unique_ptr<tt::ISettingsStore>& p_pStore) {
    return dynamic_cast<tt::SqliteStore*>(p_pStore.get()) != nullptr;
}

// ---- The first start, killed ----------------------------------------------------------------

TEST(StoreFirstStart, KilledAtAnyMomentLeavesNoStoreOrAWholeOne) {
    // Every change to the disk that a first start and its first write make, in turn, is the one
    // the game is killed before; the next start must find no damage.
    int nKills = 0;
    for (int nChanges = 0;; ++nChanges) {
        SCOPED_TRACE("killed before change " + std::to_string(nChanges + 1));
        TempDir oDir;
        const fs::path oPath = oDir / "twoturn" / "settings.db";
        const int nStatus = InChild([&] {
            storetest::DieAtChange(nChanges);
            std::string sWarning;
            auto pStore = Open(oPath, &sWarning);
            if (!sWarning.empty() || !IsSqlite(pStore)) return 1;
            pStore->SetInt("qz_co_la", 1);
            return 0;
        });
        ASSERT_TRUE(nStatus == 0 || nStatus == storetest::KILLED_BY_VFS) << "status " << nStatus;

        std::string sWarning;
        auto pStore = Open(oPath, &sWarning);
        EXPECT_EQ(sWarning, "");
        EXPECT_TRUE(IsSqlite(pStore));
        const Entries mSeen = pStore->Entries();
        const Entries mWritten = {{"qz_co_la", int32_t{1}}};
        EXPECT_TRUE(mSeen.empty() || mSeen == mWritten) << mSeen.size() << " entries";
        EXPECT_FALSE(fs::exists(oPath.string() + ".corrupt-1"));
        pStore->SetInt("qz_hint", 3);  // and the store takes writes
        pStore.reset();
        EXPECT_EQ(Open(oPath, &sWarning)->GetInt("qz_hint"), 3);
        if (nStatus == 0) break;
        ++nKills;
        ASSERT_LT(nKills, 500) << "the first start never ends";
    }
    EXPECT_GT(nKills, 3) << "the layer saw the start's writes";
}

// ---- A returning player's start ------------------------------------------------------------

// A store a player has played on before, closed cleanly: one entry.
void MakeReturningStore(const fs::path& p_oPath) {
    std::string sWarning;
    auto pStore = Open(p_oPath, &sWarning);
    ASSERT_TRUE(IsSqlite(pStore)) << sWarning;
    pStore->SetInt("qz_cl", 4);
}

TEST(StoreLaterStart, WaitsForTheDiskOnceBeforeTheGameGoesOn) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    MakeReturningStore(oPath);
    const int nSyncs = InChild([&] {
        storetest::DieAtChange(std::numeric_limits<int>::max());  // only counting
        std::string sWarning;
        auto pStore = Open(oPath, &sWarning);
        if (!sWarning.empty() || !IsSqlite(pStore) || pStore->GetInt("qz_cl") != 4) return 100;
        return storetest::killingvfs::g_nSyncs;  // before the close, which syncs on its own
    });
    // The proof that the file takes writes is the first commit to a new -wal: its header is
    // synced (SQLite orders the -wal's writes so); the commit itself, like every later one,
    // is not waited for.
    EXPECT_EQ(nSyncs, 1);
}

TEST(StoreLaterStart, KilledAtAnyMomentKeepsWhatWasThere) {
    // Every change to the disk that a returning start, its first write and its close make, in
    // turn, is the one the game is killed before; the next start finds the entry of before,
    // no damage, and the new write either whole or not at all.
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    MakeReturningStore(oPath);
    int nKills = 0;
    for (int nChanges = 0;; ++nChanges) {
        SCOPED_TRACE("killed before change " + std::to_string(nChanges + 1));
        const int nStatus = InChild([&] {
            storetest::DieAtChange(nChanges);
            std::string sWarning;
            auto pStore = Open(oPath, &sWarning);
            if (!sWarning.empty() || !IsSqlite(pStore)) return 1;
            pStore->SetText("qz_nn", "Tiler" + std::to_string(nChanges));
            return 0;
        });
        ASSERT_TRUE(nStatus == 0 || nStatus == storetest::KILLED_BY_VFS) << "status " << nStatus;

        std::string sWarning;
        auto pStore = Open(oPath, &sWarning);
        EXPECT_EQ(sWarning, "");
        ASSERT_TRUE(IsSqlite(pStore));
        EXPECT_EQ(pStore->GetInt("qz_cl"), 4);
        const std::string sName = pStore->GetText("qz_nn");
        EXPECT_TRUE(sName.empty() || sName.rfind("Tiler", 0) == 0) << sName;
        EXPECT_FALSE(fs::exists(oPath.string() + ".corrupt-1"));
        pStore->DeleteKey("qz_nn");
        pStore.reset();
        if (nStatus == 0) break;
        ++nKills;
        ASSERT_LT(nKills, 500) << "the start never ends";
    }
    EXPECT_GT(nKills, 3) << "the layer saw the start's writes";
}

// ---- A second game on the same store --------------------------------------------------------

TEST(StoreSecondGame, IsRefusedWhileTheFirstRunsAndStartsOnceItEnded) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    storetest::MakeValidStore(oPath);
    int arReady[2], arRelease[2];
    ASSERT_EQ(::pipe(arReady), 0);
    ASSERT_EQ(::pipe(arRelease), 0);
    std::fflush(stderr);
    const pid_t nFirst = ::fork();
    if (nFirst == 0) {
        ::alarm(60);
        std::string sWarning;
        auto pStore = Open(oPath, &sWarning);
        pStore->SetInt("qz_cl", 3);  // the first game's win of level 2
        (void)!::write(arReady[1], "r", 1);
        char c;
        (void)!::read(arRelease[0], &c, 1);  // runs until the test ends it
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(arReady[0], &c, 1), 1);
    const auto arBefore = ReadBytes(oPath);

    std::string sWarning;
    bool bInUse = false;
    auto pSecond = Open(oPath, &sWarning, &bInUse);
    EXPECT_TRUE(bInUse);
    EXPECT_FALSE(IsSqlite(pSecond));
    EXPECT_NE(sWarning.find("another TwoTurn game"), std::string::npos) << sWarning;
    EXPECT_NE(sWarning.find(oPath.string()), std::string::npos) << sWarning;
    EXPECT_EQ(sWarning.find('\n'), std::string::npos);
    EXPECT_EQ(pSecond->GetInt("qz_cl"), 3) << "a look at the store shows the first game's progress";
    pSecond->SetInt("qz_cl", 2);  // the second game's stale win
    pSecond.reset();
    EXPECT_EQ(ReadBytes(oPath), arBefore) << "the second game changed nothing";

    // The first game is killed: its lock goes with it.
    ::kill(nFirst, SIGKILL);
    int nStatus = 0;
    ::waitpid(nFirst, &nStatus, 0);
    auto pNext = Open(oPath, &sWarning, &bInUse);
    EXPECT_FALSE(bInUse);
    EXPECT_EQ(sWarning, "");
    ASSERT_TRUE(IsSqlite(pNext));
    EXPECT_EQ(pNext->GetInt("qz_cl"), 3) << "the first game's progress is all there";
    ::close(arReady[0]);
    ::close(arReady[1]);
    ::close(arRelease[0]);
    ::close(arRelease[1]);
}

TEST(StoreSecondGame, InTheSameProcessIsRefusedToo) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    std::string sWarning;
    bool bInUse = false;
    auto pFirst = Open(oPath, &sWarning, &bInUse);
    ASSERT_TRUE(IsSqlite(pFirst));
    EXPECT_FALSE(bInUse);
    auto pSecond = Open(oPath, &sWarning, &bInUse);
    EXPECT_TRUE(bInUse);
    EXPECT_FALSE(IsSqlite(pSecond));
    pFirst.reset();
    auto pThird = Open(oPath, &sWarning, &bInUse);
    EXPECT_FALSE(bInUse);
    EXPECT_TRUE(IsSqlite(pThird));
}

// ---- The file replaced while the game runs --------------------------------------------------

struct Replacement {
    const char* m_sName;
    // Puts something else at p_oPath (run by the game's process while it plays).
    std::function<void(const fs::path& p_oPath, const fs::path& p_oBackup)> m_fReplace;
    bool m_bBackupAtPath;  // a backup (BACKUP below) is at the path afterwards; else nothing is
};

// A backup of the store from before the session: a closed, whole store file.
const Entries BACKUP = {{"qz_cl", int32_t{40}}, {"qz_nn", "Backup"s}};
void MakeBackup(const fs::path& p_oBackup) {
    std::string sWarning;
    auto pStore = Open(p_oBackup, &sWarning);
    pStore->SetInt("qz_cl", 40);
    pStore->SetText("qz_nn", "Backup");
}

const Replacement REPLACEMENTS[] = {
    {"RenamedOverByABackup",
     [](const fs::path& p_oPath, const fs::path& p_oBackup) {
         MakeBackup(p_oBackup);
         fs::rename(p_oBackup, p_oPath);
     },
     true},
    {"MovedAwayAndABackupPutInItsPlace",
     [](const fs::path& p_oPath, const fs::path& p_oBackup) {
         MakeBackup(p_oBackup);
         fs::rename(p_oPath, p_oPath.parent_path() / "old.db");
         fs::rename(p_oBackup, p_oPath);
     },
     true},
    {"RemovedWithItsCompanions",
     [](const fs::path& p_oPath, const fs::path&) {
         for (const char* pSuffix : {"", "-wal", "-shm"})
             fs::remove(p_oPath.string() + pSuffix);
     },
     false},
};

std::ostream& operator<<(std::ostream& p_oOut, const Replacement& p_oCase) {
    return p_oOut << p_oCase.m_sName;
}

class ReplacedStore : public testing::TestWithParam<Replacement> {};

TEST_P(ReplacedStore, IsLeftAsItIsAndTheOldLogNeverReachesIt) {
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    std::string sStderr;
    std::FILE* pErr = std::tmpfile();
    ASSERT_NE(pErr, nullptr);
    const int nStatus = InChild([&] {
        ::dup2(::fileno(pErr), STDERR_FILENO);
        std::string sWarning;
        auto pStore = Open(oPath, &sWarning);
        if (!IsSqlite(pStore)) return 1;
        pStore->SetInt("qz_cl", 5);
        pStore->SetText("qz_nn", "Session");
        GetParam().m_fReplace(oPath, oDir / "backup.db");
        pStore->SetInt("qz_cl", 6);  // noticed here
        pStore->WriteTogether([&] {
            pStore->SetInt("qz_cts", 900);
            pStore->SetText("qz_cls", "0-900");
        });
        if (pStore->GetInt("qz_cl") != 6 || pStore->GetInt("qz_cts") != 900) return 2;  // plays on
        (void)pStore.release();  // and is killed: nothing is closed
        return 0;
    });
    ASSERT_EQ(nStatus, 0);
    std::rewind(pErr);
    char arBuffer[4096];
    size_t nRead;
    while ((nRead = std::fread(arBuffer, 1, sizeof arBuffer, pErr)) > 0)
        sStderr.append(arBuffer, nRead);
    std::fclose(pErr);

    EXPECT_EQ(std::count(sStderr.begin(), sStderr.end(), '\n'), 1) << "said once:\n" << sStderr;
    EXPECT_NE(sStderr.find("replaced or removed"), std::string::npos) << sStderr;
    EXPECT_NE(sStderr.find(oPath.string()), std::string::npos) << sStderr;

    // What the next start finds: the replacement alone, untouched by the session's log.
    std::string sWarning;
    auto pNext = Open(oPath, &sWarning);
    EXPECT_EQ(sWarning, "");
    ASSERT_TRUE(IsSqlite(pNext));
    EXPECT_EQ(pNext->Entries(), GetParam().m_bBackupAtPath ? BACKUP : Entries{});
    if (fs::exists(oDir / "old.db")) {
        // A file moved away keeps what was written to it before the move.
        pNext.reset();
        auto pOld = Open(oDir / "old.db", &sWarning);
        EXPECT_EQ(pOld->GetInt("qz_cl"), 5);
        EXPECT_EQ(pOld->GetText("qz_nn"), "Session");
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, ReplacedStore, testing::ValuesIn(REPLACEMENTS),
                         [](const testing::TestParamInfo<Replacement>& p_oInfo) {
                             return std::string(p_oInfo.param.m_sName);
                         });

TEST(ReplacedStoreWithItsOwnLog, KeepsTheLogThatCameWithIt) {
    // A sync tool brings the file and its unfinished -wal: both stay, and their entries are read.
    TempDir oDir;
    const fs::path oPath = oDir / "settings.db";
    const fs::path oOther = oDir / "other" / "settings.db";
    std::string sWarning;
    auto pStore = Open(oPath, &sWarning);
    pStore->SetInt("qz_cl", 5);
    {
        auto pOther = Open(oOther, &sWarning);
        pOther->SetInt("qz_cl", 70);
        fs::copy_file(oOther, oDir / "incoming.db");
        fs::copy_file(Companion(oOther, "-wal"), oDir / "incoming.db-wal");
    }
    fs::rename(oDir / "incoming.db-wal", Companion(oPath, "-wal"));
    fs::rename(oDir / "incoming.db", oPath);
    const auto arWal = ReadBytes(Companion(oPath, "-wal"));
    pStore->SetInt("qz_cl", 6);
    EXPECT_EQ(ReadBytes(Companion(oPath, "-wal")), arWal);
    pStore.reset();
    EXPECT_EQ(ReadBytes(Companion(oPath, "-wal")), arWal) << "closing the old store leaves the new log";
    auto pNext = Open(oPath, &sWarning);
    EXPECT_EQ(sWarning, "");
    EXPECT_EQ(pNext->GetInt("qz_cl"), 70);
}

}  // namespace

#endif

// A save that fails in the middle of a session: the player hears of it once, on stderr, and the
// session still sees its own progress.
#include <gtest/gtest.h>

#include "PlayerProcess.h"
#include "StoreTestUtil.h"
#include "platform/store/SqliteStore.h"

#ifdef TT_PLAYER_PROCESS

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

using namespace std::string_literals;
using storetest::Companion;
using storetest::Entries;
using storetest::TempDir;
namespace fs = std::filesystem;

namespace {

// Runs a player session whose settings store starts failing to save half-way, and checks what the
// session, stderr and the next session then see. A table supplies ways to break writing, and the
// parameterized test pushes the same sequence of writes through each entry. A second test breaks a
// group of writes from the inside. In both, the store is used inside RunAsPlayer, and the results
// travel back as one packed string, so the unpacking order must mirror the packing order.
struct FailureCase {
    std::string m_sName;
    std::string m_sStore;  // relative to the case folder
    // When set, the test creates a SmallDisk at "disk" in the case folder, so m_sStore has to lie
    // below "disk/" for the filling to affect it.
    bool m_bNeedsSmallDisk = false;
    // Makes the next writes of the open store fail; returns what ends that, if anything.
    std::function<std::function<void()>(const fs::path& p_oStore)> m_fBreak;
};

// GoogleTest prints parameters through this operator; without it a failing case would show up as a
// dump of raw bytes.
std::ostream& operator<<(std::ostream& p_oOut, const FailureCase& p_oCase) {
    return p_oOut << p_oCase.m_sName;
}

const FailureCase FAILURE_CASES[] = {
    {"AnotherProgramHoldsTheWriteLock", "settings.db", false,
     [](const fs::path& p_oStore) -> std::function<void()> {
         // The connection is shared because std::function needs a copyable target, and because the
         // mending function must keep it alive: closing it would release the lock early.
         auto pHolder = std::make_shared<storetest::RawDb>(p_oStore);
         // BEGIN IMMEDIATE takes the write lock at once instead of waiting for a first write, so
         // the store is already shut out when this returns.
         if (pHolder->Exec("BEGIN IMMEDIATE") != SQLITE_OK) throw std::runtime_error("cannot take the lock");
         return [pHolder] { pHolder->Exec("ROLLBACK"); };
     }},
    {"TheDiskFills", "disk/settings.db", true,
     [](const fs::path& p_oStore) -> std::function<void()> {
         // The filler goes into the store's own folder so that it uses up the space of the same
         // disk.
         storetest::FillDisk(p_oStore.parent_path() / "filler");
         return [p_oStore] { fs::remove(p_oStore.parent_path() / "filler"); };
     }},
    {"FilesMayNotGrow", "settings.db", false,
     [](const fs::path& p_oStore) -> std::function<void()> {
         // The limit equals the present size of the -wal, so appending to it fails. The -wal must
         // exist by now, or file_size throws; the save made before the break sees to that.
         const rlimit oOld = storetest::LimitFileSizes(fs::file_size(Companion(p_oStore, "-wal")));
         return [oOld] { ::setrlimit(RLIMIT_FSIZE, &oOld); };
     }},
};

class FailedSave : public testing::TestWithParam<FailureCase> {};

TEST_P(FailedSave, IsReportedOnceOnStderrAndTheSessionKeepsItsProgress) {
    const FailureCase& oCase = GetParam();
    TempDir oDir;
    storetest::HandOver(oDir.Path());
    // Declared after oDir so that it is destroyed first, while the folder holding it still exists.
    std::unique_ptr<storetest::SmallDisk> pDisk;
    if (oCase.m_bNeedsSmallDisk) {
        pDisk = std::make_unique<storetest::SmallDisk>(oDir / "disk");
        if (!pDisk->Unavailable().empty()) {
            GTEST_SKIP() << "no small disk to fill (" << pDisk->Unavailable()
                         << "); FilesMayNotGrow covers it";
        }
    }
    const fs::path oStore = oDir / oCase.m_sStore;
    // At SQLite's default page size of 4096 bytes this text needs about five pages, so saving it
    // has to make the files grow.
    const std::string sBig(20000, 'x');

    const auto oRun = storetest::RunAsPlayer([&] {
        storetest::Packer oOut;
        std::string sWarning;
        auto pStore = tt::SqliteStore::OpenOrRecover(oStore.string(), &sWarning);
        // OpenOrRecover can also return a store without a file. The cast rules that out and gives
        // access to LastError, which the test calls on the concrete class.
        auto* pSqlite = dynamic_cast<tt::SqliteStore*>(pStore.get());
        if (pSqlite == nullptr || !sWarning.empty()) throw std::runtime_error("no store file: " + sWarning);
        // This save succeeds before anything is broken. Its value 10 is what the next session must
        // find.
        pStore->SetInt("qz_hint", 10);
        oOut.Text(pSqlite->LastError());

        std::function<void()> fMend = oCase.m_fBreak(oStore);
        pStore->SetText("qz_top_classic", sBig);  // the first save that fails
        oOut.Text(pSqlite->LastError());
        pStore->SetText("qz_top_timer", sBig);  // and the next
        // The deletion fails on disk but counts in the session: qz_hint is gone from the session's
        // entries, yet still 10 after reopening.
        pStore->DeleteKey("qz_hint");
        oOut.Text(pSqlite->LastError());
        pStore->WriteTogether([&] {  // a group fails as a whole, and is not reported again
            pStore->SetInt("qz_shuffle", 6);
            pStore->SetText("QZ_DailyMission", sBig);
        });
        oOut.Values(pStore->Entries());  // the session's own view
        // Mending comes before closing and reopening, so the second open meets a usable file and
        // shows what was really saved. The function may be empty, hence the test.
        if (fMend) fMend();
        pStore.reset();

        auto pNext = tt::SqliteStore::OpenOrRecover(oStore.string(), &sWarning);
        oOut.Text(sWarning);
        oOut.Values(pNext->Entries());
        return oOut.Data();
    });
    if (!oRun.m_sUnavailable.empty()) GTEST_SKIP() << oRun.m_sUnavailable;
    ASSERT_TRUE(oRun.m_bExited) << oRun.m_sFailure;
    // Reads in the order packed above: three LastError texts, the session's entries, the second
    // open's warning, the entries found then.
    storetest::Unpacker oIn(oRun.m_sOutput);
    const std::string sErrorBefore = oIn.Text();
    const std::string sFirstError = oIn.Text();
    const std::string sLastError = oIn.Text();
    const Entries mSession = oIn.Values();
    const std::string sNextWarning = oIn.Text();
    const Entries mNext = oIn.Values();

    EXPECT_EQ(sErrorBefore, "");
    EXPECT_NE(sFirstError.find("qz_top_classic"), std::string::npos) << sFirstError;
    EXPECT_NE(sLastError.find("qz_hint"), std::string::npos) << "LastError follows the latest failure";

    // Exactly one line on stderr, about the first failure.
    const std::string& sErr = oRun.m_sStderr;
    // This check must come first: for an empty text, find gives npos and size() - 1 wraps round to
    // the same value, so the next comparison would pass.
    ASSERT_FALSE(sErr.empty()) << "a failed save went unreported";
    // The first newline must be the last character. For "twoturn: ab\n", 12 characters long, find
    // gives 11, which is 12 - 1; a second line would put the first newline earlier.
    EXPECT_EQ(sErr.find('\n'), sErr.size() - 1) << "one line, once:\n" << sErr;
    // With start position 0, rfind can match at the very beginning only, which makes this a prefix
    // test.
    EXPECT_EQ(sErr.rfind("twoturn: ", 0), 0u) << sErr;
    EXPECT_NE(sErr.find(oStore.string()), std::string::npos) << sErr;
    EXPECT_NE(sErr.find("qz_top_classic"), std::string::npos) << sErr;
    EXPECT_EQ(sErr.find("qz_top_timer"), std::string::npos) << sErr;

    const Entries mExpectedSession = {{"QZ_DailyMission", sBig},
                                      {"qz_shuffle", int32_t{6}},
                                      {"qz_top_classic", sBig},
                                      {"qz_top_timer", sBig}};
    EXPECT_EQ(mSession, mExpectedSession) << "the session sees its own progress";
    EXPECT_EQ(sNextWarning, "");
    // None of the failed writes turns up after mending, so closing the store does not save them
    // late.
    const Entries mExpectedNext = {{"qz_hint", int32_t{10}}};
    EXPECT_EQ(mNext, mExpectedNext) << "what was saved before the failure is still there";
}

TEST(FailedSaveInsideAGroup, RollsBackTheWritesThatWentBeforeIt) {
    // The group's transaction is open and its first write done when the second fails: a text
    // larger than SQLite's page cache goes to the -wal at once, and the -wal may not grow.
    TempDir oDir;
    storetest::HandOver(oDir.Path());
    const fs::path oStore = oDir / "settings.db";
    const auto oRun = storetest::RunAsPlayer([&] {
        storetest::Packer oOut;
        std::string sWarning;
        auto pStore = tt::SqliteStore::OpenOrRecover(oStore.string(), &sWarning);
        auto* pSqlite = dynamic_cast<tt::SqliteStore*>(pStore.get());
        if (pSqlite == nullptr) throw std::runtime_error("no store file: " + sWarning);
        // These two values are committed on their own and form the state that the group must fall
        // back to: 4 and 100.
        pStore->SetInt("qz_cl", 4);
        pStore->SetInt("qz_cts", 100);
        // With 4096-byte pages a -wal frame takes 4120 bytes, so 8192 bytes leave room for one
        // more frame but not for two (8240).
        const rlimit oOld = storetest::LimitFileSizes(fs::file_size(Companion(oStore, "-wal")) + 8192);
        pStore->WriteTogether([&] {
            pStore->SetInt("qz_cts", 250);                         // fits the cache: not yet on disk
            pStore->SetText("qz_cls", std::string(8 << 20, '1'));  // does not: fails in the group
            // Read before the group ends, so the error must come from the write itself and not
            // from the commit.
            oOut.Text(pSqlite->LastError());
            pStore->SetInt("qz_cl", 5);  // after the failure
        });
        ::setrlimit(RLIMIT_FSIZE, &oOld);
        oOut.Int(pStore->GetInt("qz_cl"));
        // Succeeds only if the failed group left no transaction open: 9 must be in the file next
        // to the old 4 and 100.
        pStore->SetInt("qz_hint", 9);  // the store takes single writes again
        pStore.reset();
        auto pNext = tt::SqliteStore::OpenOrRecover(oStore.string(), &sWarning);
        oOut.Text(sWarning);
        oOut.Values(pNext->Entries());
        return oOut.Data();
    });
    if (!oRun.m_sUnavailable.empty()) GTEST_SKIP() << oRun.m_sUnavailable;
    ASSERT_TRUE(oRun.m_bExited) << oRun.m_sFailure;
    storetest::Unpacker oIn(oRun.m_sOutput);
    const std::string sInGroup = oIn.Text();
    EXPECT_NE(sInGroup.find("qz_cls"), std::string::npos)
        << "the failing write is the one inside: " << sInGroup;
    EXPECT_EQ(oIn.Int(), 5) << "the session sees its own values";
    EXPECT_EQ(oIn.Text(), "");
    const Entries mExpected = {{"qz_cl", int32_t{4}}, {"qz_cts", int32_t{100}}, {"qz_hint", int32_t{9}}};
    EXPECT_EQ(oIn.Values(), mExpected) << "nothing of the group is kept";
}

INSTANTIATE_TEST_SUITE_P(Ways, FailedSave, testing::ValuesIn(FAILURE_CASES),
                         [](const testing::TestParamInfo<FailureCase>& p_oInfo) {
                             // GoogleTest builds the test name from this, so names in the table
                             // must be unique and made of letters, digits and underscores.
                             return p_oInfo.param.m_sName;
                         });

}  // namespace

#endif

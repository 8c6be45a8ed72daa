// Every kind of file, folder or failing disk a player's settings path may hold, opened the way the
// game opens it: the game always gets a working store, a damaged file is kept aside with its
// bytes, nothing else is renamed or changed, and what happened is said in one line.
#include <gtest/gtest.h>

#include "KillingVfs.h"
#include "PlayerProcess.h"
#include "StoreTestUtil.h"
#include "platform/store/SqliteStore.h"

#ifdef TT_PLAYER_PROCESS

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace std::string_literals;
using storetest::Companion;
using storetest::Entries;
using storetest::MakeValidStore;
using storetest::RandomBytes;
using storetest::ReadBytes;
using storetest::TempDir;
using storetest::WriteBytes;
namespace fs = std::filesystem;

namespace {

// ---- What a folder holds, to tell what an open changed ---------------------------------------

struct Node {
    std::string m_sKind;     // "file", "folder", "link", "pipe" or "other"
    unsigned m_nMode = 0;    // permission bits
    std::string m_sContent;  // a file's bytes, a link's target
    // Compares kind, permission bits and content together, so a file whose bytes survive but whose
    // mode changed still counts as changed. Times and owner are not recorded and so are not
    // compared.
    bool operator==(const Node&) const = default;
};
using Tree = std::map<std::string, Node>;  // by path relative to the case folder

// GoogleTest prints a Node through this when a comparison fails. The size stands in for the
// content to keep a message short even for a large store, and std::dec is put back so that the
// size is not printed in octal.
std::ostream& operator<<(std::ostream& p_oOut, const Node& p_oNode) {
    return p_oOut << p_oNode.m_sKind << " " << std::oct << p_oNode.m_nMode << std::dec << " ("
                  << p_oNode.m_sContent.size() << " bytes)";
}

// Walks the whole case folder and records each entry it can look at. The test takes one tree
// before the opens and one after them, then compares the two.
Tree Snapshot(const fs::path& p_oRoot) {
    Tree mTree;
    std::error_code oError;
    // With an error_code, neither the constructor nor increment throws. A folder that refuses to
    // be listed is recorded itself but not entered, and links to folders are not followed, which
    // is the iterator's default.
    for (auto it =
             fs::recursive_directory_iterator(p_oRoot, fs::directory_options::skip_permission_denied, oError);
         it != fs::recursive_directory_iterator(); it.increment(oError)) {
        struct stat oStat {};
        // lstat describes a link itself where stat would describe its target, so links, even
        // dangling ones, get a kind of their own. An entry that cannot be examined is left out of
        // the tree.
        if (::lstat(it->path().c_str(), &oStat) != 0) continue;
        Node oNode;
        // Keeps the permission bits with setuid, setgid and sticky, and drops the file type bits,
        // which m_sKind already tells.
        oNode.m_nMode = oStat.st_mode & 07777;
        if (S_ISREG(oStat.st_mode)) {
            oNode.m_sKind = "file";
            const auto arBytes = ReadBytes(it->path());  // never a pipe: only regular files are read
            oNode.m_sContent.assign(arBytes.begin(), arBytes.end());
        } else if (S_ISDIR(oStat.st_mode)) {
            oNode.m_sKind = "folder";
        } else if (S_ISLNK(oStat.st_mode)) {
            oNode.m_sKind = "link";
            oNode.m_sContent = fs::read_symlink(it->path(), oError).string();
        } else if (S_ISFIFO(oStat.st_mode)) {
            oNode.m_sKind = "pipe";
        } else {
            oNode.m_sKind = "other";
        }
        mTree[fs::relative(it->path(), p_oRoot).string()] = oNode;
    }
    return mTree;
}

// ---- The cases -------------------------------------------------------------------------------

enum class Expect {
    OPENED,       // a store file in use, no warning
    MOVED_ASIDE,  // the file kept as "<file>.corrupt-1", a fresh store file in its place
    IN_MEMORY,    // played from memory, nothing on disk changed
};

// What a case needs from the machine beyond a plain folder. The test skips a case whose need
// cannot be met instead of failing it.
enum class Needs { NOTHING, SMALL_DISK };

struct CaseFolder {
    fs::path m_oRoot;   // the folder the case builds in
    fs::path m_oStore;  // where the game is told its settings file is
};

// One row of the table: how to build the situation and what the opens must then show. The methods
// below are chained on a temporary, which is why they are &&-qualified, and each moves the case on
// into its result.
struct DamageCase {
    // Builds the case as the player; returns the entries a reader of the file should see.
    using Make = std::function<Entries(const CaseFolder&)>;

    DamageCase(std::string p_sName, std::string p_sStore, Make p_fMake, Expect p_eExpect)
        : m_sName(std::move(p_sName)),
          m_sStore(std::move(p_sStore)),
          m_fMake(std::move(p_fMake)),
          m_eExpect(p_eExpect) {}
    DamageCase KeepsValues() && {
        m_bKeepsValues = true;
        return std::move(*this);
    }
    // The words are looked for as a plain substring of the first session's warning, so case and
    // spacing count. A second call replaces the words of the first.
    DamageCase Says(std::string p_sWords) && {
        m_sWarningSays = std::move(p_sWords);
        return std::move(*this);
    }
    DamageCase OnASmallDisk() && {
        m_eNeeds = Needs::SMALL_DISK;
        return std::move(*this);
    }
    DamageCase BeforeOpen(std::function<void(const CaseFolder&)> p_fBeforeOpen) && {
        m_fBeforeOpen = std::move(p_fBeforeOpen);
        return std::move(*this);
    }

    std::string m_sName;
    std::string m_sStore;  // the settings path, relative to the case folder
    Make m_fMake;
    Expect m_eExpect;
    // When false, the first session must start empty, whatever entries m_fMake returned.
    bool m_bKeepsValues = false;  // the session starts with the entries the file held
    std::string m_sWarningSays;   // words the warning must contain (empty: none asked)
    Needs m_eNeeds = Needs::NOTHING;
    // It runs after the "before" snapshot is taken, so a change it made to the disk would be
    // counted as a change made by the store.
    std::function<void(const CaseFolder&)> m_fBeforeOpen;  // runs in the player's process, last
};

// GoogleTest shows the parameter of a failed test through this; without it the raw bytes of the
// object would be printed.
std::ostream& operator<<(std::ostream& p_oOut, const DamageCase& p_oCase) {
    return p_oOut << p_oCase.m_sName;
}

// Turns a failed setup step into an exception, so that a half-built case is not passed on as if it
// were ready. The text of errno is added to the message.
void Check(bool p_bOk, const std::string& p_sWhat) {
    if (!p_bOk) throw std::runtime_error(p_sWhat + ": " + std::strerror(errno));
}

// A store with a hundred entries, several pages long, cut to a length computed from its size.
DamageCase Truncated(const std::string& p_sName, std::function<size_t(size_t)> p_fLength) {
    // The lambda takes p_fLength by copy, since the case is run long after this function's
    // parameters are gone. A length of zero does not belong here: an empty file is expected to
    // open as a new store, not to be moved aside.
    return DamageCase(
        "TruncatedTo" + p_sName, "settings.db",
        [p_fLength](const CaseFolder& c) {
            MakeValidStore(c.m_oStore, 100);
            auto arBytes = ReadBytes(c.m_oStore);
            // The length comes from the real size of the file: for a file of 20480 bytes, Half
            // leaves 10240 and AllButOnePage leaves 16384.
            arBytes.resize(p_fLength(arBytes.size()));
            WriteBytes(c.m_oStore, arBytes);
            return Entries{};
        },
        Expect::MOVED_ASIDE);
}

// Replaces bytes of a valid store file from p_nFrom on.
Entries OverwriteStore(const fs::path& p_oPath, size_t p_nFrom, const std::vector<char>& p_arBytes) {
    MakeValidStore(p_oPath);
    auto arBytes = ReadBytes(p_oPath);
    // The copy stops at the end of the file, so its length never changes: with 1 MiB of noise from
    // offset 100 on a 20480-byte file, 20380 bytes are replaced. p_nFrom must not lie beyond the
    // end of the file, or the unsigned subtraction wraps round.
    std::copy(p_arBytes.begin(), p_arBytes.begin() + std::min(p_arBytes.size(), arBytes.size() - p_nFrom),
              arBytes.begin() + p_nFrom);
    WriteBytes(p_oPath, arBytes);
    return {};
}

// A valid store whose latest writes are still in its -wal, as a crash leaves it.
Entries MakeStoreWithUnfinishedLog(const fs::path& p_oPath) {
    // The store is built in a folder of its own, which is removed at the end, so that only the
    // file and its -wal remain at p_oPath.
    const fs::path oBuild = p_oPath.parent_path() / "build" / "settings.db";
    fs::create_directory(oBuild.parent_path());
    Entries mEntries = MakeValidStore(oBuild);
    std::string sWarning;
    auto pStore = tt::SqliteStore::OpenOrRecover(oBuild.string(), &sWarning);
    // This entry is the one expected to live in the -wal alone. A reader that ignores the log
    // would miss it, and the comparison with the returned entries would show that.
    pStore->SetText("qz_nn", "Hoa");
    mEntries["qz_nn"] = "Hoa"s;
    // Both files are copied while the store is still open. The last connection to close normally
    // moves the log into the database and deletes it, which would leave no unfinished log to copy.
    fs::copy_file(oBuild, p_oPath);
    fs::copy_file(Companion(oBuild, "-wal"), Companion(p_oPath, "-wal"));
    pStore.reset();
    fs::remove_all(oBuild.parent_path());
    return mEntries;
}

// What a first start killed half-way leaves: the new file's first page written and the hot
// journal that undoes it beside it.
Entries MakeFirstStartKilledHalfWay(const fs::path& p_oPath) {
    // Each round runs a first start in a child process that dies one change later than the child
    // before it, until a round leaves the wanted pair of files.
    for (int nChanges = 1; nChanges < 100; ++nChanges) {
        // fork copies unwritten stdio buffers, so text still waiting here could come out twice.
        std::fflush(stderr);
        const pid_t nPid = ::fork();
        if (nPid == 0) {
            // Armed in the child only, after the fork, so the test's own process goes on unharmed.
            storetest::DieAtChange(nChanges);
            std::string sWarning;
            // The returned store is a temporary that is destroyed at the end of this statement, so
            // the changes made by closing it are among those the child can die at.
            tt::SqliteStore::OpenOrRecover(p_oPath.string(), &sWarning);
            ::_exit(0);
        }
        int nStatus = 0;
        ::waitpid(nPid, &nStatus, 0);
        std::error_code oError;
        if (fs::file_size(p_oPath, oError) > 0 && fs::file_size(Companion(p_oPath, "-journal"), oError) > 0) {
            return Entries{};
        }
        // Clears what this round left, so that the next child makes a first start again and not a
        // later one. Names that do not exist are no error for remove.
        for (const char* pSuffix : {"", "-journal", "-wal", "-shm"})
            fs::remove(p_oPath.string() + pSuffix, oError);
    }
    throw std::runtime_error("no moment of the first start left a page and its journal");
}

// Without the write bit, files inside can be listed and opened, but none can be created, renamed
// or deleted there, which also rules out new SQLite companions. Root is not held back by
// permission bits, so a case like this means something only for an ordinary user.
void ReadOnlyFolder(const fs::path& p_oFolder) {
    fs::permissions(p_oFolder, fs::perms::owner_read | fs::perms::owner_exec);
}

// The table of cases. Each one pairs a builder with the outcome expected from it, and a builder
// returns the entries the file holds only where the session should be able to show them.
std::vector<DamageCase> AllCases() {
    std::vector<DamageCase> arCases = {
        DamageCase(
            "AValidStore", "settings.db", [](const CaseFolder& c) { return MakeValidStore(c.m_oStore); },
            Expect::OPENED)
            .KeepsValues(),
        DamageCase(
            "NoFileYet", "data/twoturn/settings.db", [](const CaseFolder&) { return Entries{}; },
            Expect::OPENED),
        // SQLite's empty database: nothing of the player's is in it, so it simply becomes the store.
        DamageCase(
            "AZeroLengthFile", "settings.db",
            [](const CaseFolder& c) {
                WriteBytes(c.m_oStore, {});
                return Entries{};
            },
            Expect::OPENED),
        DamageCase(
            "ALinkToAValidStore", "settings.db",
            [](const CaseFolder& c) {
                fs::create_directory(c.m_oRoot / "real");
                Entries mEntries = MakeValidStore(c.m_oRoot / "real" / "store.db");
                // A relative target is resolved from the folder the link is in, so this works
                // wherever the temporary folder is.
                fs::create_symlink("real/store.db", c.m_oStore);
                return mEntries;
            },
            Expect::OPENED)
            .KeepsValues(),

        // A rollback journal beside the file: SQLite plays it back, and what is left is a store.
        DamageCase(
            "AFirstStartKilledHalfWay", "settings.db",
            [](const CaseFolder& c) { return MakeFirstStartKilledHalfWay(c.m_oStore); }, Expect::OPENED),

        Truncated("1Byte", [](size_t) { return 1; }),
        Truncated("20Bytes", [](size_t) { return 20; }),
        Truncated("99Bytes", [](size_t) { return 99; }),
        Truncated("100Bytes", [](size_t) { return 100; }),
        Truncated("OnePage", [](size_t) { return 4096; }),
        Truncated("Half", [](size_t n) { return n / 2; }),
        // SQLite alone reads the missing byte as a zero, at the end of a value, and finds no damage.
        Truncated("AllButOneByte", [](size_t n) { return n - 1; }),
        Truncated("AllButOnePage", [](size_t n) { return n - 4096; }),
        DamageCase(
            "RandomBytes", "settings.db",
            [](const CaseFolder& c) {
                WriteBytes(c.m_oStore, RandomBytes(8192, 7));
                return Entries{};
            },
            Expect::MOVED_ASIDE),
        DamageCase(
            "ZeroedHeader", "settings.db",
            [](const CaseFolder& c) { return OverwriteStore(c.m_oStore, 0, std::vector<char>(100, '\0')); },
            Expect::MOVED_ASIDE),
        DamageCase(
            "GarbageAfterTheHeader", "settings.db",
            [](const CaseFolder& c) { return OverwriteStore(c.m_oStore, 100, RandomBytes(1 << 20, 11)); },
            Expect::MOVED_ASIDE),
        DamageCase(
            "DamagedFreeList", "settings.db",
            [](const CaseFolder& c) {
                // Only an integrity check finds this: the live entries read back fine.
                {
                    // The inner block closes the store before its bytes are read below, so the
                    // file itself holds the result and not just its log.
                    std::string sWarning;
                    auto pStore = tt::SqliteStore::OpenOrRecover(c.m_oStore.string(), &sWarning);
                    // About 300 KB of values fill many pages. Deleting all but k0 then empties
                    // most of them, and SQLite puts emptied pages on its free list.
                    for (int i = 0; i < 300; ++i)
                        pStore->SetText("k" + std::to_string(i), std::string(1000, 'f'));
                    for (int i = 1; i < 300; ++i)
                        pStore->DeleteKey("k" + std::to_string(i));
                }
                auto arBytes = ReadBytes(c.m_oStore);
                // Reads an unsigned big-endian number, the byte order of the SQLite header: the
                // bytes 0x10 0x00 give 4096. The cast to unsigned char keeps a byte of 0x80 or
                // more from being sign-extended and spoiling the higher bits.
                auto Be = [&](size_t nAt, int nCount) {
                    uint32_t n = 0;
                    for (int i = 0; i < nCount; ++i)
                        n = n << 8 | static_cast<unsigned char>(arBytes[nAt + i]);
                    return n;
                };
                // In the SQLite header, offset 16 holds the page size and offset 32 the number of
                // the first free-list trunk page.
                const uint32_t nPageSize = Be(16, 2), nTrunk = Be(32, 4);
                // Zero means that the free list is empty, and page 1 holds the header and so is
                // never a trunk page. Stopping here keeps the noise from landing on live data or
                // before the start of the file.
                if (nTrunk <= 1) throw std::runtime_error("no free list was made");
                const auto arNoise = RandomBytes(nPageSize, 5);
                // Pages are numbered from 1: with pages of 4096 bytes, trunk page 5 starts at
                // offset 16384. Exactly one page is overwritten, so its neighbours keep their
                // content.
                std::copy(arNoise.begin(), arNoise.end(), arBytes.begin() + (nTrunk - 1) * nPageSize);
                WriteBytes(c.m_oStore, arBytes);
                return Entries{};
            },
            Expect::MOVED_ASIDE),
        DamageCase(
            "AnotherProgramsDatabase", "settings.db",
            [](const CaseFolder& c) {
                storetest::RawDb oRaw(c.m_oStore);
                Check(oRaw.Exec("CREATE TABLE notes(x); INSERT INTO notes VALUES (1)") == SQLITE_OK, "notes");
                return Entries{};
            },
            Expect::MOVED_ASIDE)
            .Says("not a TwoTurn settings file"),
        DamageCase(
            "SettingsTableOfAnotherShape", "settings.db",
            [](const CaseFolder& c) {
                storetest::RawDb oRaw(c.m_oStore);
                Check(oRaw.Exec("PRAGMA application_id = 1417114741; PRAGMA user_version = 1;"
                                "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER, v)") == SQLITE_OK,
                      "settings");
                return Entries{};
            },
            Expect::MOVED_ASIDE),
        DamageCase(
            "WrittenByANewerGame", "settings.db",
            [](const CaseFolder& c) {
                MakeValidStore(c.m_oStore);
                storetest::RawDb oRaw(c.m_oStore);
                // Only the version number in the header changes, so the entries are still whole
                // and the file is turned down for its version alone.
                Check(oRaw.Exec("PRAGMA user_version = 2") == SQLITE_OK, "user_version");
                return Entries{};
            },
            Expect::MOVED_ASIDE)
            .Says("newer"),
        // File format numbers above 2 mean a future SQLite that this one cannot read.
        DamageCase(
            "ANewerFileFormat", "settings.db",
            [](const CaseFolder& c) {
                // Bytes 18 and 19 are the write and the read version of the file format. A write
                // version above 2 alone would still let SQLite read the file, so both are raised.
                return OverwriteStore(c.m_oStore, 18, {3, 3});
            },
            Expect::MOVED_ASIDE),

        DamageCase(
            "AFolder", "settings.db",
            [](const CaseFolder& c) {
                fs::create_directory(c.m_oStore);
                // A file inside the folder lets the later comparison show whether the content was
                // left alone, not just the folder.
                WriteBytes(c.m_oStore / "letter.txt", {'h', 'i'});
                return Entries{};
            },
            Expect::IN_MEMORY)
            .Says("folder"),
        DamageCase(
            "ALinkToAFolder", "settings.db",
            [](const CaseFolder& c) {
                fs::create_directory(c.m_oRoot / "photos");
                WriteBytes(c.m_oRoot / "photos" / "cat.jpg", {'c'});
                fs::create_directory_symlink("photos", c.m_oStore);
                return Entries{};
            },
            Expect::IN_MEMORY)
            .Says("folder"),
        // What a link leads to is the player's, wherever it is: never renamed, however damaged.
        DamageCase(
            "ALinkToADocument", "settings.db",
            [](const CaseFolder& c) {
                fs::create_directory(c.m_oRoot / "documents");
                WriteBytes(c.m_oRoot / "documents" / "letter.txt", {'D', 'e', 'a', 'r', '\n'});
                fs::create_symlink("documents/letter.txt", c.m_oStore);
                return Entries{};
            },
            Expect::IN_MEMORY)
            .Says("link"),
        DamageCase(
            "ALinkToADamagedStore", "settings.db",
            [](const CaseFolder& c) {
                fs::create_directory(c.m_oRoot / "real");
                const fs::path oReal = c.m_oRoot / "real" / "store.db";
                MakeValidStore(oReal, 100);
                auto arBytes = ReadBytes(oReal);
                arBytes.resize(arBytes.size() / 2);
                WriteBytes(oReal, arBytes);
                fs::create_symlink("real/store.db", c.m_oStore);
                return Entries{};
            },
            Expect::IN_MEMORY)
            .Says("link"),
        // A file made through a dangling link would appear wherever the link points.
        DamageCase(
            "ADanglingLink", "settings.db",
            [](const CaseFolder& c) {
                // The folder "gone" does not exist. If an open created it or a file in it, the
                // check for new entries would report it.
                fs::create_symlink("gone/settings.db", c.m_oStore);
                return Entries{};
            },
            Expect::IN_MEMORY)
            .Says("link"),
        DamageCase(
            "APipe", "settings.db",
            [](const CaseFolder& c) {
                // Opening a pipe for reading normally waits until someone opens it for writing,
                // and nobody does here, so a store that simply opened the path could hang.
                Check(::mkfifo(c.m_oStore.c_str(), 0600) == 0, "mkfifo");
                return Entries{};
            },
            Expect::IN_MEMORY)
            .Says("pipe"),
        DamageCase(
            "ALinkToADevice", "settings.db",
            [](const CaseFolder& c) {
                // /dev/null reads as empty, so by its content alone it could pass for the
                // zero-length file that is accepted as a new store.
                fs::create_symlink("/dev/null", c.m_oStore);
                return Entries{};
            },
            Expect::IN_MEMORY)
            .Says("device"),
        DamageCase(
            "AFileWhereAFolderShouldBe", "plainfile/deeper/settings.db",
            [](const CaseFolder& c) {
                // The first folder of the settings path is taken by a plain file, so the folders
                // below it cannot be made.
                WriteBytes(c.m_oRoot / "plainfile", {'x'});
                return Entries{};
            },
            Expect::IN_MEMORY)
            .Says("folder"),

        DamageCase(
            "AReadOnlyFile", "settings.db",
            [](const CaseFolder& c) {
                Entries mEntries = MakeValidStore(c.m_oStore);
                fs::permissions(c.m_oStore, fs::perms::owner_read);
                return mEntries;
            },
            Expect::IN_MEMORY)
            .KeepsValues()
            .Says("will not be saved"),
        DamageCase(
            "AReadOnlyFolder", "locked/settings.db",
            [](const CaseFolder& c) {
                fs::create_directory(c.m_oRoot / "locked");
                Entries mEntries = MakeValidStore(c.m_oStore);
                // The folder is locked last, since nothing can be created in it afterwards.
                ReadOnlyFolder(c.m_oRoot / "locked");
                return mEntries;
            },
            Expect::IN_MEMORY)
            .KeepsValues()
            .Says("will not be saved"),
        DamageCase(
            "AReadOnlyFolderWithAnUnfinishedLog", "locked/settings.db",
            [](const CaseFolder& c) {
                fs::create_directory(c.m_oRoot / "locked");
                // The returned entries include the one written to the log, so a read-only session
                // has to take the -wal into account to show them all.
                Entries mEntries = MakeStoreWithUnfinishedLog(c.m_oStore);
                ReadOnlyFolder(c.m_oRoot / "locked");
                return mEntries;
            },
            Expect::IN_MEMORY)
            .KeepsValues()
            .Says("will not be saved"),
        DamageCase(
            "AReadOnlyFolderWithoutAFile", "locked/settings.db",
            [](const CaseFolder& c) {
                fs::create_directory(c.m_oRoot / "locked");
                ReadOnlyFolder(c.m_oRoot / "locked");
                return Entries{};
            },
            Expect::IN_MEMORY)
            .Says("will not be saved"),
        DamageCase(
            "AnUnreadableFile", "settings.db",
            [](const CaseFolder& c) {
                MakeValidStore(c.m_oStore);
                fs::permissions(c.m_oStore, fs::perms::none);
                return Entries{};
            },
            Expect::IN_MEMORY)
            .Says("read"),
        DamageCase(
            "AnUnreachableFolder", "locked/settings.db",
            [](const CaseFolder& c) {
                fs::create_directory(c.m_oRoot / "locked");
                MakeValidStore(c.m_oStore);
                fs::permissions(c.m_oRoot / "locked", fs::perms::none);
                return Entries{};
            },
            Expect::IN_MEMORY)
            .Says("reached"),
        DamageCase(
            "AFullDisk", "disk/settings.db",
            [](const CaseFolder& c) {
                Entries mEntries = MakeValidStore(c.m_oStore);
                // The store is written before the filler takes up the space on the same disk.
                storetest::FillDisk(c.m_oRoot / "disk" / "filler");
                return mEntries;
            },
            Expect::IN_MEMORY)
            .KeepsValues()
            .Says("will not be saved")
            .OnASmallDisk(),
        // The same without a disk to fill: no file may grow any more.
        DamageCase(
            "WritesRefused", "settings.db", [](const CaseFolder& c) { return MakeValidStore(c.m_oStore); },
            Expect::IN_MEMORY)
            .KeepsValues()
            .Says("will not be saved")
            .BeforeOpen([](const CaseFolder& c) { storetest::LimitFileSizes(fs::file_size(c.m_oStore)); }),
    };
    return arCases;
}

// ---- One open, observed ----------------------------------------------------------------------

struct Session {
    // Whether the store was a SqliteStore; false means the session was played from memory.
    bool m_bSqlite = false;
    std::string m_sWarning;
    Entries m_mAtOpen;
};

struct Observation {
    Session m_oFirst, m_oSecond;
    int32_t m_nProbe = 0;  // what the first session read back right after writing it
};

const char* const PROBE_KEY = "qz_cl";
// Differs from the fallback of -1 given to GetInt, so a write that was lost cannot look like one
// that was kept.
constexpr int32_t PROBE_VALUE = 7;

// Two sessions of the game in the player's process: the first writes one value, the second only
// looks at what the first left.
std::string OpenTwice(const DamageCase& p_oCase, const CaseFolder& p_oFolder) {
    // m_fBeforeOpen may lower this limit for the whole process. It is saved here and put back
    // after both sessions, so the cap does not outlast them.
    rlimit oLimits{};
    ::getrlimit(RLIMIT_FSIZE, &oLimits);
    if (p_oCase.m_fBeforeOpen) p_oCase.m_fBeforeOpen(p_oFolder);
    storetest::Packer oOut;
    // pStore lives for one turn of the loop, so the first session is closed before the second
    // opens the same path. Otherwise the second would find the store in use.
    for (int nSession = 0; nSession < 2; ++nSession) {
        std::string sWarning;
        auto pStore = tt::SqliteStore::OpenOrRecover(p_oFolder.m_oStore.string(), &sWarning);
        if (pStore == nullptr) throw std::runtime_error("no store at all");
        oOut.Int(dynamic_cast<tt::SqliteStore*>(pStore.get()) != nullptr);
        oOut.Text(sWarning);
        // The entries are taken before the probe is written, so the first session's list shows
        // only what the open itself found.
        oOut.Values(pStore->Entries());
        if (nSession == 0) {
            pStore->SetInt(PROBE_KEY, PROBE_VALUE);
            oOut.Int(pStore->GetInt(PROBE_KEY, -1));
        }
    }
    ::setrlimit(RLIMIT_FSIZE, &oLimits);
    return oOut.Data();
}

// Reads the fields back in exactly the order OpenTwice packs them, with the probe after the first
// session only. The two functions have to be changed together.
Observation Unpack(const std::string& p_sData) {
    storetest::Unpacker oIn(p_sData);
    Observation oObservation;
    for (Session* pSession : {&oObservation.m_oFirst, &oObservation.m_oSecond}) {
        pSession->m_bSqlite = oIn.Int() != 0;
        pSession->m_sWarning = oIn.Text();
        pSession->m_mAtOpen = oIn.Values();
        if (pSession == &oObservation.m_oFirst) oObservation.m_nProbe = static_cast<int32_t>(oIn.Int());
    }
    return oObservation;
}

// The store's own names: the file and the companions SQLite keeps beside it.
std::set<std::string> StoreNames(const std::string& p_sFile) {
    return {p_sFile, p_sFile + "-wal", p_sFile + "-shm", p_sFile + "-journal"};
}

class DamagedStore : public testing::TestWithParam<DamageCase> {};

// The case is built in one player process and opened twice in another, and the results come back
// as packed bytes. The folder is recorded between the two, so the differences are those made by
// the opens. The checks then go through the warning, the session and the disk.
TEST_P(DamagedStore, OpensWithoutHarmingAnythingAndSaysWhatHappenedInOneLine) {
    const DamageCase& oCase = GetParam();
    TempDir oDir;
    storetest::HandOver(oDir.Path());
    const CaseFolder oFolder{oDir.Path(), oDir.Path() / oCase.m_sStore};
    // Declared after oDir and therefore destroyed before it, so the small disk is gone when the
    // temporary folder is cleaned up.
    std::unique_ptr<storetest::SmallDisk> pDisk;
    if (oCase.m_eNeeds == Needs::SMALL_DISK) {
        // The disk has to exist before m_fMake runs, because the case builds its store inside
        // "disk".
        pDisk = std::make_unique<storetest::SmallDisk>(oDir / "disk");
        if (!pDisk->Unavailable().empty()) {
            GTEST_SKIP() << "no small disk to fill (" << pDisk->Unavailable()
                         << "); the case WritesRefused makes writes fail without one";
        }
    }

    const auto oMade = storetest::RunAsPlayer([&] {
        storetest::Packer oOut;
        oOut.Values(oCase.m_fMake(oFolder));
        return oOut.Data();
    });
    if (!oMade.m_sUnavailable.empty()) GTEST_SKIP() << oMade.m_sUnavailable;
    ASSERT_TRUE(oMade.m_bExited) << "making the case: " << oMade.m_sFailure;
    const Entries mHeld = storetest::Unpacker(oMade.m_sOutput).Values();
    // Must come after the case is made and before it is opened; earlier, the builder's own files
    // would be reported as new.
    const Tree mBefore = Snapshot(oDir.Path());

    const auto oRun = storetest::RunAsPlayer([&] { return OpenTwice(oCase, oFolder); });
    ASSERT_TRUE(oRun.m_bExited) << "opening: " << oRun.m_sFailure;
    const Observation oSeen = Unpack(oRun.m_sOutput);
    const Tree mAfter = Snapshot(oDir.Path());
    EXPECT_EQ(oRun.m_sStderr, "") << "the store says nothing on its own when it opens";

    // The warning.
    const std::string& sWarning = oSeen.m_oFirst.m_sWarning;
    RecordProperty("warning", sWarning);  // in the XML report, for reading them all at once
    const std::string sAside = oFolder.m_oStore.string() + ".corrupt-1";
    if (oCase.m_eExpect == Expect::OPENED) {
        EXPECT_EQ(sWarning, "");
    } else {
        EXPECT_NE(sWarning.find(oFolder.m_oStore.string()), std::string::npos) << sWarning;
        EXPECT_EQ(sWarning.find('\n'), std::string::npos) << sWarning;
        if (!oCase.m_sWarningSays.empty()) {
            EXPECT_NE(sWarning.find(oCase.m_sWarningSays), std::string::npos) << sWarning;
        }
    }
    if (oCase.m_eExpect == Expect::MOVED_ASIDE) {
        EXPECT_NE(sWarning.find(sAside), std::string::npos) << sWarning;
    }
    if (oCase.m_eExpect == Expect::IN_MEMORY) {
        EXPECT_NE(sWarning.find("will not be saved"), std::string::npos) << sWarning;
        EXPECT_EQ(sWarning.find("moved"), std::string::npos) << sWarning;
    }

    // The session.
    const bool bFile = oCase.m_eExpect != Expect::IN_MEMORY;
    EXPECT_EQ(oSeen.m_oFirst.m_bSqlite, bFile);
    // For a case without KeepsValues the session must be empty even if m_fMake returned entries.
    EXPECT_EQ(oSeen.m_oFirst.m_mAtOpen, oCase.m_bKeepsValues ? mHeld : Entries{});
    EXPECT_EQ(oSeen.m_nProbe, PROBE_VALUE) << "the session plays on";
    // What the second session should start with: the entries of the first plus the probe if there
    // is a file, and without the probe if it was played from memory.
    Entries mNext = oSeen.m_oFirst.m_mAtOpen;
    if (bFile) {
        mNext[PROBE_KEY] = PROBE_VALUE;
        EXPECT_EQ(oSeen.m_oSecond.m_sWarning, "") << "the next start is a normal one";
    } else {
        // Nothing on disk was changed, so the second open meets the same situation and has to word
        // it the same way.
        EXPECT_EQ(oSeen.m_oSecond.m_sWarning, sWarning) << "the next start finds the same";
    }
    EXPECT_EQ(oSeen.m_oSecond.m_bSqlite, bFile);
    EXPECT_EQ(oSeen.m_oSecond.m_mAtOpen, mNext);

    // The disk.
    const std::string sStore = oCase.m_sStore;
    // Names that the comparison below passes over. For IN_MEMORY the set stays empty, so every
    // recorded entry must be the same afterwards.
    std::set<std::string> arMayChange;
    if (oCase.m_eExpect != Expect::IN_MEMORY) {
        arMayChange = StoreNames(sStore);
        const auto itStore = mBefore.find(sStore);
        if (itStore != mBefore.end() && itStore->second.m_sKind == "link") {
            // A link to a store is left as it is; the store it points to is the one in use.
            arMayChange = StoreNames((fs::path(sStore).parent_path() / itStore->second.m_sContent).string());
        }
        // For "data/twoturn/settings.db" this adds "data/twoturn" and then "data". The path is
        // relative, so its parent becomes empty in the end and stops the loop.
        for (fs::path oUp = fs::path(sStore).parent_path(); !oUp.empty(); oUp = oUp.parent_path())
            arMayChange.insert(oUp.string());  // folders made for a new store
    }
    if (oCase.m_eExpect == Expect::MOVED_ASIDE) {
        ASSERT_TRUE(mBefore.count(sStore)) << "the case left no file";
        const std::string sAsideName = sStore + ".corrupt-1";
        ASSERT_TRUE(mAfter.count(sAsideName)) << "the damaged file was not kept aside";
        // Compares the permission bits as well as the bytes, so a copy with another mode would
        // fail here.
        EXPECT_EQ(mAfter.at(sAsideName), mBefore.at(sStore)) << "the damaged file is kept as it was";
        EXPECT_EQ(mAfter.at(sStore).m_sKind, "file");
        arMayChange.insert(sAsideName);
    }
    // First direction: whatever was there before must still be there, unchanged. The loop after it
    // looks the other way, for entries that were not there before.
    for (const auto& [sName, oNode] : mBefore) {
        if (arMayChange.count(sName)) continue;
        ASSERT_TRUE(mAfter.count(sName)) << sName << " is gone";
        EXPECT_EQ(mAfter.at(sName), oNode) << sName << " was changed";
    }
    for (const auto& [sName, oNode] : mAfter) {
        EXPECT_TRUE(mBefore.count(sName) || arMayChange.count(sName)) << sName << " was made: " << oNode;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStore, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<DamageCase>& p_oInfo) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs each name to be unique, which binds the names given in
                             // AllCases.
                             return p_oInfo.param.m_sName;
                         });

}  // namespace

#endif

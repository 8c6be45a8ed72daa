// Whatever bytes lie at the settings path, with a rollback journal or a -wal beside them, reached
// directly or through a link: the store opens, a file reached through a link is never renamed
// nor changed unless it is a sound store, a damaged file at the path is kept aside whole, a
// second game on an open store is refused, the game's bounded reader never takes an overlong
// name, and a file put in place of the open one is left exactly as it was put there.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "levels/Constants.h"
#include "platform/core/Services.h"
#include "platform/store/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;  // name -> bytes, of one folder

Files Folder(const fs::path& p_oFolder) {
    Files mFiles;
    std::error_code oError;
    for (const auto& oEntry : fs::directory_iterator(p_oFolder, oError)) {
        std::ifstream oIn(oEntry.path(), std::ios::binary);
        mFiles[oEntry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(oIn), std::istreambuf_iterator<char>());
    }
    return mFiles;
}

void Write(const fs::path& p_oPath, const std::string& p_sBytes) {
    std::ofstream oOut(p_oPath, std::ios::binary | std::ios::trunc);
    oOut.write(p_sBytes.data(), static_cast<std::streamsize>(p_sBytes.size()));
}

const fs::path& WorkFolder() {
    static const fs::path s_oFolder = [] {
        fs::path o = fs::temp_directory_path() / ("twoturn-fuzz-store-" + std::to_string(::getpid()));
        fs::create_directories(o);
        return o;
    }();
    return s_oFolder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_pData, size_t p_nSize) {
    if (p_nSize < 2) return 0;
    // Byte 0: bit 0 the path is a link to the file, bit 1 a -journal beside it, bit 2 a -wal
    // beside it (the journal wins), bit 3 the file is replaced while open. Byte 1 x 64: how
    // many of the rest are the file; what follows is the companion.
    const uint8_t nFlags = p_pData[0];
    const bool bLink = (nFlags & 1) != 0, bJournal = (nFlags & 2) != 0, bWal = (nFlags & 4) != 0,
               bReplace = (nFlags & 8) != 0;
    const std::string sRest(fuzz::Text(p_pData + 2, p_nSize - 2));
    const size_t nSplit = std::min<size_t>(static_cast<size_t>(p_pData[1]) * 64, sRest.size());
    const std::string sFile = sRest.substr(0, nSplit), sCompanion = sRest.substr(nSplit);

    const fs::path oRoot = WorkFolder();
    fs::remove_all(oRoot);
    fs::create_directories(oRoot / "real");
    const fs::path oReal = oRoot / "real" / "settings.db";
    Write(oReal, sFile);
    if (bJournal || bWal) Write(oReal.string() + (bJournal ? "-journal" : "-wal"), sCompanion);
    const fs::path oPath = bLink ? oRoot / "settings.db" : oReal;
    if (bLink) fs::create_symlink("real/settings.db", oPath);
    const Files mBefore = Folder(oRoot / "real");

    std::string sWarning;
    bool bInUse = true;
    auto pStore = tt::SqliteStore::OpenOrRecover(oPath.string(), &sWarning, &bInUse);
    FUZZ_CHECK(pStore != nullptr && !bInUse, sWarning);
    const bool bFile = dynamic_cast<tt::SqliteStore*>(pStore.get()) != nullptr;
    const Files mAfterOpen = Folder(oRoot / "real");
    // A rollback journal or a -wal beside a file is SQLite's to play into it as it opens it:
    // with one, only what the game itself does can be checked.
    const bool bCompanion = bJournal || bWal;
    if (bLink) {
        for (const auto& [sName, sBytes] : mAfterOpen)
            FUZZ_CHECK(sName.find(".corrupt-") == std::string::npos, "a file behind a link was renamed: " + sWarning);
        if (!bFile && !bCompanion) FUZZ_CHECK(mAfterOpen == mBefore, "a file behind a link was changed: " + sWarning);
    } else if (!bCompanion && sWarning.find("moved to") != std::string::npos) {
        FUZZ_CHECK(mAfterOpen.count("settings.db.corrupt-1") && mAfterOpen.at("settings.db.corrupt-1") == sFile,
                   "the damaged file was not kept aside whole");
    }

    if (bFile) {
        std::string sSecond;
        bool bSecondInUse = false;
        auto pSecond = tt::SqliteStore::OpenOrRecover(oPath.string(), &sSecond, &bSecondInUse);
        FUZZ_CHECK(bSecondInUse && dynamic_cast<tt::SqliteStore*>(pSecond.get()) == nullptr,
                   "a second game got the open store");
    }
    {
        tt::ServicesScope oServices(pStore.get(), nullptr, nullptr);
        const std::optional<std::string> sName = Config::GetNickName();
        FUZZ_CHECK(!sName || sName->size() <= Config::NICK_NAME_MOST_BYTES, "an overlong name was read");
    }

    pStore->SetText(Config::NICK_NAME, "Fuzz");
    pStore->SetInt(Config::CLASSIC_LEVEL, 3);
    if (bFile && bReplace) {
        // A backup restored over the open file: it stays exactly as it was put there.
        Write(oRoot / "real" / "incoming.db", sFile);
        fs::rename(oRoot / "real" / "incoming.db", oReal);
        pStore->SetInt(Config::CLASSIC_LEVEL, 4);
        pStore.reset();
        const Files mAfter = Folder(oRoot / "real");
        FUZZ_CHECK(mAfter.count("settings.db") && mAfter.at("settings.db") == sFile, "the restored file changed");
        FUZZ_CHECK(!mAfter.count("settings.db-wal") || mAfter.at("settings.db-wal").empty(),
                   "the old store's log was left beside the restored file");
    } else {
        pStore.reset();
        auto pNext = tt::SqliteStore::OpenOrRecover(oPath.string(), &sWarning);
        if (bFile) {
            FUZZ_CHECK(sWarning.empty(), "the next start warns: " + sWarning);
            FUZZ_CHECK(pNext->GetInt(Config::CLASSIC_LEVEL) == 3, "a write was lost");
        }
    }
    fs::remove_all(oRoot);
    return 0;
}

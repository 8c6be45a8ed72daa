#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteStore.h"

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace storetest {

namespace fs = std::filesystem;

// A fresh folder under the system's temp folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> s_nCounter{0};
        const testing::TestInfo* pInfo = testing::UnitTest::GetInstance()->current_test_info();
        std::string sName = "twoturn-store-";
#if defined(__unix__) || defined(__APPLE__)
        sName += std::to_string(::getpid()) + "-";
#endif
        sName += std::to_string(s_nCounter++);
        if (pInfo != nullptr) sName += "-" + std::string(pInfo->name());
        for (char& c : sName) {
            if (c == '/' || c == '\\') c = '_';
        }
        m_oPath = fs::temp_directory_path() / sName;
        fs::remove_all(m_oPath);
        fs::create_directories(m_oPath);
    }
    ~TempDir() {
        std::error_code oError;
        // Folders a test made read-only must be opened again before they can be emptied.
        for (auto it = fs::recursive_directory_iterator(m_oPath, oError);
             it != fs::recursive_directory_iterator(); it.increment(oError)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, oError);
        }
        fs::permissions(m_oPath, fs::perms::owner_all, fs::perm_options::add, oError);
        fs::remove_all(m_oPath, oError);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& Path() const { return m_oPath; }
    fs::path operator/(const std::string& p_sName) const { return m_oPath / p_sName; }

private:
    fs::path m_oPath;
};

using Entries = std::map<std::string, tt::StoreValue>;

inline std::vector<char> RandomBytes(size_t p_nCount, uint32_t p_nSeed) {
    std::mt19937 oRandom(p_nSeed);
    std::vector<char> arBytes(p_nCount);
    for (char& c : arBytes)
        c = static_cast<char>(oRandom() & 0xff);
    return arBytes;
}

inline fs::path Companion(const fs::path& p_oPath, const char* p_pSuffix) {
    return p_oPath.string() + p_pSuffix;
}

// A valid store file with p_nEntries texts, closed cleanly; returns what it holds. Throws when the
// store does not open without a warning (usable where no test assertion can be made: in a child).
inline Entries MakeValidStore(const fs::path& p_oPath, int p_nEntries = 3) {
    std::string sWarning;
    auto pStore = tt::SqliteStore::OpenOrRecover(p_oPath.string(), &sWarning);
    if (!sWarning.empty() || dynamic_cast<tt::SqliteStore*>(pStore.get()) == nullptr) {
        throw std::runtime_error("cannot make a valid store at " + p_oPath.string() + ": " + sWarning);
    }
    for (int i = 0; i < p_nEntries; ++i)
        pStore->SetText("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
    pStore->SetInt("qz_hint", 4);
    return pStore->Entries();
}

inline std::vector<char> ReadBytes(const fs::path& p_oPath) {
    std::ifstream oIn(p_oPath, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(oIn), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& p_oPath, const std::vector<char>& p_arBytes) {
    std::ofstream oOut(p_oPath, std::ios::binary | std::ios::trunc);
    oOut.write(p_arBytes.data(), static_cast<std::streamsize>(p_arBytes.size()));
}

// A plain SQLite connection, for building files by hand and for looking at them from outside.
class RawDb {
public:
    explicit RawDb(const fs::path& p_oPath) {
        EXPECT_EQ(sqlite3_open(p_oPath.string().c_str(), &m_pDb), SQLITE_OK);
    }
    ~RawDb() { sqlite3_close_v2(m_pDb); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs SQL; returns the result code so a test can expect a failure.
    int Exec(const std::string& p_sSql) {
        return sqlite3_exec(m_pDb, p_sSql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3* Handle() const { return m_pDb; }

private:
    sqlite3* m_pDb = nullptr;
};

}  // namespace storetest

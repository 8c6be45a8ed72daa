// TwoTurn: the command line, then either the window or a headless scenario run.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sqlite3.h>

#include "app/App.h"
#include "app/Page.h"
#include "app/Report.h"
#include "app/ScenarioText.h"
#include "app/Screenshot.h"
#include "app/Window.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StorePath.h"

#ifndef TWOTURN_VERSION
#define TWOTURN_VERSION "0.0.0"
#endif

namespace {

const char* const USAGE =
    "Usage: twoturn [OPTIONS]\n"
    "A tile-pair puzzle: tap two equal tiles that a path with at most two turns joins.\n"
    "\n"
    "Options:\n"
    "  --scenario FILE   run a scenario script headless and print its dumps (see docs/scenarios.md)\n"
    "  --store FILE      keep progress in this settings file (default: the per-user data folder)\n"
    "  --seed N          seed the random source (default: from the OS; 0 for scenarios)\n"
    "  --scene NAME      open the window in this scene (IntroScene, MenuScene, GameScene)\n"
    "  --fullscreen      open the window full screen (F11 toggles)\n"
    "  --ads MODE        house adverts: always, never or random (default; scenarios: scripted)\n"
    "  --report levels   play the Classic levels headless by autoplay and write a report\n"
    "  --seeds N         report: games per level, from seeds 1 to N (default 5)\n"
    "  --levels A-B      report: only levels A to B, or one level A (default 1-240)\n"
    "  --out DIR         report: write report.md, report.csv and chart.png there (default .)\n"
    "  --jobs N          report: games played at once, one process each (default: one per core)\n"
    "  --think SECONDS   report: the player's thinking time before each pair (default 1.2)\n"
    "  -h, --help        show this help and exit\n"
    "  --version         show the version and exit\n";

struct Options {
    std::string m_sScenario;
    std::string m_sStore;
    std::optional<uint64_t> m_nSeed;
    std::string m_sScene = "IntroScene";
    bool m_bFullscreen = false;
    std::optional<tt::AdFill> m_eAds;
    ReportOptions m_oReport;
};

// The house adverts draw from a random source of their own, so whether an advert is
// found never changes the game's own draws.
constexpr uint64_t HOUSE_ADS_SEED_MIX = 0x9e3779b97f4a7c15ULL;

int Fail(const std::string& p_sMessage) {
    std::fprintf(stderr, "twoturn: %s\n", p_sMessage.c_str());
    return 2;
}

// Null when another game is using the store and p_bMayOnlyLook is false: two games on one
// store would each write over the other's progress, so the second does not start. A scenario
// run may look at a store in use (a QA script reading a running game's progress): it plays
// from a copy in memory and saves nothing.
std::unique_ptr<tt::ISettingsStore> OpenStore(const std::string& p_sPath, bool p_bMayOnlyLook) {
    std::string sWarning;
    bool bInUse = false;
    auto pStore = tt::SqliteStore::OpenOrRecover(p_sPath, &sWarning, &bInUse);
    if (bInUse) {
        sWarning += p_bMayOnlyLook
                        ? "; this run plays from a copy of it and saves nothing"
                        : "; close that one first, or start this one with --store and another file";
    }
    if (!sWarning.empty()) std::fprintf(stderr, "twoturn: %s\n", sWarning.c_str());
    if (bInUse && !p_bMayOnlyLook) pStore.reset();
    return pStore;
}

// The exit status of a game that did not start because its store is in use.
constexpr int STORE_IN_USE = 3;

// Reads the options into p_oOptions. An exit status when the command line already says how
// the run ends (--help, --version, a mistake); none when the game is to run.
std::optional<int> ReadOptions(int argc, char** argv, Options& p_oOptions) {
    for (int i = 1; i < argc; ++i) {
        const std::string sArg = argv[i];
        auto fnValue = [&](std::string& p_sOut) {
            if (i + 1 >= argc) return false;
            p_sOut = argv[++i];
            return true;
        };
        if (sArg == "--help" || sArg == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (sArg == "--version") {
            std::fputs("twoturn " TWOTURN_VERSION "\n", stdout);
            return 0;
        } else if (sArg == "--scenario") {
            // An empty name is no file either (not "no scenario": the window would open).
            if (!fnValue(p_oOptions.m_sScenario) || p_oOptions.m_sScenario.empty()) {
                return Fail("--scenario needs a file");
            }
        } else if (sArg == "--store") {
            if (!fnValue(p_oOptions.m_sStore) || p_oOptions.m_sStore.empty()) return Fail("--store needs a file");
        } else if (sArg == "--seed") {
            std::string sSeed;
            uint64_t nSeed = 0;
            if (!fnValue(sSeed) || !scenario::ParseCommandLineWhole(sSeed, nSeed)) return Fail("--seed needs a whole number");
            p_oOptions.m_nSeed = nSeed;
        } else if (sArg == "--scene") {
            if (!fnValue(p_oOptions.m_sScene)) return Fail("--scene needs a scene name");
            if (p_oOptions.m_sScene != "IntroScene" && p_oOptions.m_sScene != "MenuScene" &&
                p_oOptions.m_sScene != "GameScene") {
                return Fail("unknown scene '" + p_oOptions.m_sScene + "'");
            }
        } else if (sArg == "--ads") {
            std::string sMode;
            tt::AdFill eFill = tt::AdFill::Random;
            if (!fnValue(sMode) || !tt::ParseAdFill(sMode, eFill)) {
                return Fail("--ads needs always, never or random");
            }
            p_oOptions.m_eAds = eFill;
        } else if (sArg == "--fullscreen") {
            p_oOptions.m_bFullscreen = true;
        } else if (ReportOptions::IsOption(sArg)) {
            std::string sValue, sError;
            if (!fnValue(sValue)) return Fail(sArg + " needs a value");
            if (!p_oOptions.m_oReport.Set(sArg, sValue, sError)) return Fail(sError);
        } else if (sArg.empty() || sArg[0] != '-') {
            return Fail("unexpected argument '" + sArg + "' (twoturn --help lists the options)");
        } else {
            return Fail("unknown option '" + sArg + "' (twoturn --help lists the options)");
        }
    }
    if (std::string sError; !p_oOptions.m_oReport.Complete(sError)) return Fail(sError);
    return std::nullopt;
}

// A scenario headless: on the store given (a copy when another game uses it) or a new one
// in memory, with scripted adverts unless --ads asks for the house ones.
int PlayScenario(const Options& p_oOptions) {
    std::unique_ptr<tt::ISettingsStore> pStore = p_oOptions.m_sStore.empty()
                                                     ? std::make_unique<tt::MemoryStore>()
                                                     : OpenStore(p_oOptions.m_sStore, true);
    const uint64_t nSeed = p_oOptions.m_nSeed.value_or(0);
    App oApp(std::move(pStore), nSeed);
    if (p_oOptions.m_eAds) {
        oApp.UseHouseAds(*p_oOptions.m_eAds, nSeed ^ HOUSE_ADS_SEED_MIX);
    } else {
        oApp.UseScriptedAds();
    }
    UseRealTextWidths();
    return RunScenario(p_oOptions.m_sScenario, oApp);
}

// The game in its window, on the player's store (or the one given), with house adverts.
int PlayInWindow(const Options& p_oOptions) {
    const std::string sStorePath = p_oOptions.m_sStore.empty() ? tt::DefaultStorePath() : p_oOptions.m_sStore;
    const uint64_t nSeed = p_oOptions.m_nSeed.has_value() ? *p_oOptions.m_nSeed : tt::SeedFromOs();
#ifdef __EMSCRIPTEN__
    std::unique_ptr<tt::ISettingsStore> pStore = OpenStore(sStorePath, false);
#else
    // The store opens on a thread of its own while the display connects: each mostly waits,
    // one for the disk (checking the file, proving it takes writes), the other for the
    // display server, and the window opens as soon as both are done.
    std::future<std::unique_ptr<tt::ISettingsStore>> oOpening =
        std::async(std::launch::async, [&sStorePath] { return OpenStore(sStorePath, false); });
    ConnectDisplayAhead();
    std::unique_ptr<tt::ISettingsStore> pStore = oOpening.get();
#endif
    if (pStore == nullptr) {
        DisconnectDisplay();
        return STORE_IN_USE;
    }
#ifdef __EMSCRIPTEN__
    // The page goes on after main returns: the application lives as long as the page.
    static std::unique_ptr<App> s_pApp;
    s_pApp = std::make_unique<App>(std::move(pStore), nSeed);
    App& oApp = *s_pApp;
    ConnectPage(oApp);
#else
    App oApp(std::move(pStore), nSeed);
#endif
    oApp.UseHouseAds(p_oOptions.m_eAds.value_or(tt::AdFill::Random), nSeed ^ HOUSE_ADS_SEED_MIX);
    return RunGameWindow(oApp, p_oOptions.m_sScene, p_oOptions.m_bFullscreen);
}

// Memory the game would otherwise hold for nothing, set before anything is allocated:
// - glibc's malloc raises its threshold for giving big blocks their own pages each time
//   such a block is freed, so after the first picture is painted the later ones come from
//   the heap, and what they leave behind stays resident. A fixed threshold gives every big
//   block back when it is freed.
// - SQLite gives each connection a page cache of 20 pages (87 KB) at once; the store is a
//   few pages, which it then takes one at a time.
void HoldNoSpareMemory() {
#if defined(__GLIBC__)
    constexpr int BIG_BLOCK_BYTES = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, BIG_BLOCK_BYTES);
    mallopt(M_TRIM_THRESHOLD, BIG_BLOCK_BYTES);
#endif
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
    HoldNoSpareMemory();
    Options oOptions;
    if (const std::optional<int> nExit = ReadOptions(argc, argv, oOptions)) return *nExit;
    if (!oOptions.m_oReport.m_sKind.empty()) {
        if (!oOptions.m_sScenario.empty() || !oOptions.m_sStore.empty() || oOptions.m_nSeed ||
            oOptions.m_bFullscreen)
            return Fail("--report plays on its own: leave out --scenario, --store, --seed and --fullscreen");
        return RunReport(oOptions.m_oReport);
    }
    if (!oOptions.m_sScenario.empty()) return PlayScenario(oOptions);
    return PlayInWindow(oOptions);
}

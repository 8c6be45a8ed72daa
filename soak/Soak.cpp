// The soak: long headless play in every mode with random taps and random frame times, the
// board's invariants checked after every frame, then many returns to the menu with the
// memory in use watched. Built beside the game (twoturn_soak); scripts/soak runs it under
// AddressSanitizer, which also reports any leak when it ends.
//
//   twoturn_soak [--hours H] [--returns N] [--seed S] [--modes classic,timer,endless]
//
// Exit status 0 when nothing broke, 1 at the first broken invariant (with what broke).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "levels/Constants.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "play/GameSceneController.h"
#include "shell/SceneController.h"

#if defined(__SANITIZE_ADDRESS__)
#define TWOTURN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TWOTURN_ASAN 1
#endif
#endif
#ifdef TWOTURN_ASAN
// From the sanitizer runtime (GCC ships no header for them).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// Bytes the program has allocated and not freed.
size_t BytesInUse() {
#ifdef TWOTURN_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

struct Broken {
    std::string m_sWhat;
};

const char* const MODE_NAMES[] = {"", "classic", "timer", "endless"};
const char* const PLAY_BUTTONS[] = {"", "ButtonPlayClassic", "ButtonPlayTimer", "ButtonPlayEndless"};
// Every button a player can reach in the game and on the objects kept across scenes.
const char* const BUTTONS[] = {
    "ButtonHint",      "ButtonShuffle",   "ButtonPause",        "ButtonResume",   "HelpButton",
    "ButtonCloseHelp", "ButtonCloseShop", "ButtonWatch",        "ButtonQuestion", "ButtonCloseGuide",
    "ButtonCloseRate", "ButtonSetting",   "ButtonCloseSetting", "ButtonMusic",    "ButtonSound",
    "ButtonCloseAd",   "ButtonGoToMenu",  "ButtonRate",
};
// What closes whatever covers the game.
const char* const CLOSERS[] = {"ButtonCloseAd",    "ButtonCloseShop",        "ButtonCloseHelp",
                               "ButtonCloseGuide", "ButtonCloseRate",        "ButtonCloseSetting",
                               "ButtonResume",     "ButtonCloseDailyMission"};

class Soak {
public:
    Soak(uint64_t p_nSeed) : m_oApp(std::make_unique<tt::MemoryStore>(), p_nSeed), m_oDice(p_nSeed ^ 0x50a4) {
        m_oApp.UseHouseAds(tt::AdFill::Random, p_nSeed ^ 0x9e37);
        m_oApp.SetDate(tt::LocalDate{2026, 3, 1});
        // A player with a name: the menu's name editor, asked for from the fourth start,
        // would otherwise wait for typing.
        m_oApp.Store().SetText(Config::NICK_NAME, "Soak");
    }

    // Random play in one mode for p_dSeconds of game time.
    void Play(int32_t p_nMode, double p_dSeconds) {
        m_nMode = p_nMode;
        Begin();
        double dTime = 0.0;
        int64_t nFrames = 0;
        int32_t nGames = 0;
        while (dTime < p_dSeconds) {
            const float fDelta = RandomDelta();
            Act(true);
            Frame(fDelta);
            dTime += fDelta;
            ++nFrames;
            nGames += Flow(fDelta);
        }
        std::printf(
            "soak: %-7s %.0f s of game time, %lld frames, %d games ended, level %d; every frame sound\n",
            MODE_NAMES[p_nMode], dTime, static_cast<long long>(nFrames), nGames,
            m_oApp.Store().GetInt(Config::CLASSIC_LEVEL, 1));
        std::fflush(stdout);
    }

    // p_nReturns games in turn in every mode, each ended and left for the menu; the bytes
    // and nodes in use at each return.
    void Returns(int p_nReturns, const std::vector<int32_t>& p_vModes) {
        // Room for every measure first, so that the measures themselves do not grow.
        std::vector<size_t> vBytes, vNodes;
        vBytes.reserve(static_cast<size_t>(p_nReturns));
        vNodes.reserve(static_cast<size_t>(p_nReturns));
        for (int i = 0; i < p_nReturns; ++i) {
            m_nMode = p_vModes[static_cast<size_t>(i) % p_vModes.size()];
            if (i == 0) Begin();
            m_oApp.Store().SetInt(Config::GAME_MODE, m_nMode);
            // In the menu: into the game, play it out, back to the menu.
            int nGuard = 0;
            bool bEnded = false;
            while (true) {
                const float fDelta = 0.05f + 0.2f * Uniform();
                Act(m_nMode != Constants::ENDLESS_MODE);  // Endless: the clock runs out
                Frame(fDelta);
                if (bEnded && InMenu()) break;
                if (Flow(fDelta) > 0) bEnded = true;
                if (++nGuard > 200000) {
                    GameSceneController* pGame = GameSceneController::Instance();
                    throw Broken{"a game never ends and returns to the menu (scene " +
                                 m_oApp.Engine().ActiveSceneName() + ", state " +
                                 (pGame != nullptr ? GameSceneController::StateName(pGame->State()) : "-") +
                                 (bEnded ? ", ended once" : "") + ")"};
                }
            }
            vBytes.push_back(BytesInUse());
            vNodes.push_back(tt::Node::LiveCount());
        }
        const size_t nFrom = std::min<size_t>(9, vBytes.size() - 1);
        const auto [itMin, itMax] =
            std::minmax_element(vBytes.begin() + static_cast<long>(nFrom), vBytes.end());
        std::printf(
            "soak: %d returns to the menu: in use at return 1 %zu bytes, at return %zu %zu, at return %d %zu "
            "(from return %zu on between %zu and %zu); nodes %zu at return %zu, %zu at return %d\n",
            p_nReturns, vBytes[0], nFrom + 1, vBytes[nFrom], p_nReturns, vBytes.back(), nFrom + 1, *itMin,
            *itMax, vNodes[nFrom], nFrom + 1, vNodes.back(), p_nReturns);
        std::fflush(stdout);
        // Flat: what each return leaves behind does not add up. A steady leak of even a few
        // bytes per game would show as growth of the low mark between the first and the
        // second half of the returns.
        const size_t nHalf = nFrom + (vBytes.size() - nFrom) / 2;
        const size_t nLowFirst = *std::min_element(vBytes.begin() + static_cast<long>(nFrom),
                                                   vBytes.begin() + static_cast<long>(nHalf));
        const size_t nLowSecond = *std::min_element(vBytes.begin() + static_cast<long>(nHalf), vBytes.end());
        if (nLowSecond > nLowFirst + 4096) {
            throw Broken{"memory in use grows with the returns: low mark " + std::to_string(nLowFirst) +
                         " then " + std::to_string(nLowSecond) + " bytes"};
        }
        const auto [itNodeMin, itNodeMax] =
            std::minmax_element(vNodes.begin() + static_cast<long>(nFrom), vNodes.end());
        if (*itNodeMax != *itNodeMin) {
            throw Broken{"nodes in the menu vary between returns: " + std::to_string(*itNodeMin) + " to " +
                         std::to_string(*itNodeMax)};
        }
    }

private:
    float Uniform() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(m_oDice); }
    int Dice(int p_nFaces) { return std::uniform_int_distribution<int>(0, p_nFaces - 1)(m_oDice); }
    // 0 to 0.5 s, and now and then a frame in which no time passes.
    float RandomDelta() { return Dice(20) == 0 ? 0.0f : 0.5f * Uniform(); }

    bool InMenu() {
        const SceneController* pScenes = SceneController::Instance();
        return m_oApp.Engine().ActiveSceneName() == SceneName::MENU_SCENE &&
               (pScenes == nullptr || pScenes->FadeAlpha() <= 0.0f);
    }

    // A fresh application in the menu.
    void Begin() {
        m_oApp.Store().SetInt(Config::GAME_MODE, m_nMode);
        m_oApp.NewRun(SceneName::MENU_SCENE);
        m_fStuck = 0.0f;
        m_fEnded = 0.0f;
    }

    // Gets the game going again when it ended or holds: the end panel's button, the
    // menu's play button, the close buttons. Returns 1 when a game ended this frame.
    int32_t Flow(float p_fDelta) {
        GameSceneController* pGame = GameSceneController::Instance();
        tt::Engine& oEngine = m_oApp.Engine();
        if (pGame == nullptr) {
            // A panel a random tap opened in the menu may cover the mode buttons.
            if (InMenu() && !Press(PLAY_BUTTONS[m_nMode])) {
                for (const char* s : CLOSERS)
                    Press(s);
            }
            return 0;
        }
        int32_t nEnded = 0;
        if (pGame->State() == GameSceneController::END_GAME) {
            if (m_fEnded == 0.0f) nEnded = 1;
            m_fEnded += std::max(p_fDelta, 1e-3f);
            if (m_fEnded > 4.0f) {
                for (const char* s : CLOSERS)
                    Press(s);
                Press("ButtonGoToMenu");
            }
        } else {
            m_fEnded = 0.0f;
        }
        if (pGame->State() == GameSceneController::PAUSE || oEngine.ScenePaused()) {
            m_fStuck += std::max(p_fDelta, 1e-3f);
            if (m_fStuck > 20.0f) {
                for (const char* s : CLOSERS)
                    Press(s);
                m_fStuck = 0.0f;
            }
        } else {
            m_fStuck = 0.0f;
        }
        return nEnded;
    }

    bool Press(const char* p_sName) {
        tt::Engine& oEngine = m_oApp.Engine();
        tt::Node* pNode = oEngine.FindNode(p_sName);
        return pNode != nullptr && oEngine.Press(pNode);
    }

    // What a restless player does before a frame: mostly plays the pair the game would
    // hint, sometimes taps any cell, anywhere on the screen, or any button.
    void Act(bool p_bPlay) {
        tt::Engine& oEngine = m_oApp.Engine();
        GameSceneController* pGame = GameSceneController::Instance();
        const int nRoll = Dice(100);
        if (pGame != nullptr && p_bPlay && nRoll < 45) {
            if (pGame->State() != GameSceneController::PLAYING || pGame->FirstTile() != nullptr) return;
            tt::Handle<TileController> hFirst(pGame->FirstHintTile());
            tt::Handle<TileController> hSecond(pGame->SecondHintTile());
            if (TileController* p = hFirst.Get()) oEngine.Press(p->GetNode());
            if (TileController* p = hSecond.Get()) oEngine.Press(p->GetNode());
        } else if (pGame != nullptr && nRoll < 60) {
            if (TileController* p = pGame->TileAt(Dice(tt::GRID_WIDTH), Dice(tt::GRID_HEIGHT))) {
                oEngine.Press(p->GetNode());
            }
        } else if (nRoll < 64) {
            const tt::Vec2 v{1400.0f * Uniform() - 700.0f, 800.0f * Uniform() - 400.0f};
            oEngine.PointerDown(v);
            oEngine.PointerUp(v);
        } else if (nRoll < 66) {
            Press(BUTTONS[Dice(static_cast<int>(std::size(BUTTONS)))]);
        }
    }

    void Frame(float p_fDelta) {
        m_oApp.Engine().Step(p_fDelta);
        ++m_nFrame;
        CheckNodes();
        if (GameSceneController* pGame = GameSceneController::Instance()) CheckBoard(*pGame);
    }

    std::string Where(const GameSceneController& g) const {
        std::ostringstream o;
        o << " (frame " << m_nFrame << ", " << MODE_NAMES[m_nMode] << ", state "
          << GameSceneController::StateName(g.State()) << ", level " << g.BoardState().m_CurrentLevel
          << ", quest " << g.BoardState().m_CurrentQuest << ")";
        return o.str();
    }

    // Every node lives in the scene's tree or among the objects kept across scenes.
    void CheckNodes() {
        size_t nInTrees = 0;
        m_oApp.Engine().ForEachNode([&](tt::Node&) { ++nInTrees; });
        if (nInTrees != tt::Node::LiveCount()) {
            throw Broken{std::to_string(tt::Node::LiveCount() - nInTrees) +
                         " nodes live outside the scene and the objects kept across scenes (frame " +
                         std::to_string(m_nFrame) + ", scene " + m_oApp.Engine().ActiveSceneName() + ")"};
        }
    }

    // The grid and the tile list describe the same board; the border is empty; no more
    // kinds on the board than the game has in play; each tile is a node of the scene.
    void CheckBoard(const GameSceneController& g) {
        const tt::Grid& arMap = g.BoardState().m_arMap;
        int nOccupied = 0;
        std::map<int32_t, int> mKinds;
        for (int x = 0; x < tt::GRID_WIDTH; ++x) {
            for (int y = 0; y < tt::GRID_HEIGHT; ++y) {
                const int32_t v = arMap[static_cast<size_t>(x)][static_cast<size_t>(y)];
                const bool bBorder = x == 0 || y == 0 || x == tt::GRID_WIDTH - 1 || y == tt::GRID_HEIGHT - 1;
                if (bBorder && v != 0) {
                    throw Broken{"a tile on the border at " + std::to_string(x) + "," + std::to_string(y) +
                                 Where(g)};
                }
                if (v < 0 || v > 32) throw Broken{"cell value " + std::to_string(v) + Where(g)};
                if (v != 0) {
                    ++nOccupied;
                    ++mKinds[v];
                }
            }
        }
        const std::vector<TileController*> vTiles = g.LiveTiles();
        if (static_cast<int>(vTiles.size()) != nOccupied) {
            throw Broken{std::to_string(vTiles.size()) + " tiles for " + std::to_string(nOccupied) +
                         " occupied cells" + Where(g)};
        }
        const tt::Node* pScene = m_oApp.Engine().SceneRoot();
        for (const TileController* pTile : vTiles) {
            const int32_t x = pTile->g_nPositionX, y = pTile->g_nPositionY;
            if (x < 0 || y < 0 || x >= tt::GRID_WIDTH || y >= tt::GRID_HEIGHT) {
                throw Broken{"a tile off the grid at " + std::to_string(x) + "," + std::to_string(y) +
                             Where(g)};
            }
            const int32_t v = arMap[static_cast<size_t>(x)][static_cast<size_t>(y)];
            if (v != pTile->g_nValue) {
                throw Broken{"the tile at " + std::to_string(x) + "," + std::to_string(y) + " shows " +
                             std::to_string(pTile->g_nValue) + " on a cell of " + std::to_string(v) +
                             Where(g)};
            }
            if (g.TileAt(x, y) != pTile)
                throw Broken{"two tiles on " + std::to_string(x) + "," + std::to_string(y)};
            const tt::Node* pTop = pTile->GetNode();
            while (pTop != nullptr && pTop->Parent() != nullptr)
                pTop = pTop->Parent();
            if (pTop != pScene) throw Broken{"a tile outside the scene" + Where(g)};
        }
        const int32_t nKinds = g.KindsInPlay();
        if (g.State() != GameSceneController::GENERATE && static_cast<int32_t>(mKinds.size()) > nKinds) {
            throw Broken{std::to_string(mKinds.size()) + " kinds on the board, " + std::to_string(nKinds) +
                         " in play" + Where(g)};
        }
    }

    App m_oApp;
    std::mt19937_64 m_oDice;
    int32_t m_nMode = Constants::CLASSIC_MODE;
    int64_t m_nFrame = 0;
    float m_fStuck = 0.0f;
    float m_fEnded = 0.0f;
};

int Usage() {
    std::fprintf(
        stderr, "usage: twoturn_soak [--hours H] [--returns N] [--seed S] [--modes classic,timer,endless]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double dHours = 1.0;
    int nReturns = 100;
    uint64_t nSeed = 1;
    std::vector<int32_t> vModes = {Constants::CLASSIC_MODE, Constants::TIME_MODE, Constants::ENDLESS_MODE};
    for (int i = 1; i < argc; ++i) {
        const std::string sArg = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string sValue = argv[++i];
        char* pEnd = nullptr;
        if (sArg == "--hours") {
            dHours = std::strtod(sValue.c_str(), &pEnd);
            if (*pEnd != '\0' || !(dHours > 0.0 && dHours <= 1000.0)) return Usage();
        } else if (sArg == "--returns") {
            nReturns = static_cast<int>(std::strtol(sValue.c_str(), &pEnd, 10));
            if (*pEnd != '\0' || nReturns < 1 || nReturns > 100000) return Usage();
        } else if (sArg == "--seed") {
            nSeed = std::strtoull(sValue.c_str(), &pEnd, 10);
            if (*pEnd != '\0') return Usage();
        } else if (sArg == "--modes") {
            vModes.clear();
            std::stringstream oList(sValue);
            std::string sMode;
            while (std::getline(oList, sMode, ',')) {
                const auto it = std::find(std::begin(MODE_NAMES) + 1, std::end(MODE_NAMES), sMode);
                if (it == std::end(MODE_NAMES)) return Usage();
                vModes.push_back(static_cast<int32_t>(it - std::begin(MODE_NAMES)));
            }
            if (vModes.empty()) return Usage();
        } else {
            return Usage();
        }
    }
    std::printf("soak: seed %llu, %.2f h of game time per mode, %d returns to the menu\n",
                static_cast<unsigned long long>(nSeed), dHours, nReturns);
    try {
        Soak oSoak(nSeed);
        for (int32_t nMode : vModes)
            oSoak.Play(nMode, dHours * 3600.0);
        oSoak.Returns(nReturns, vModes);
    } catch (const Broken& e) {
        std::printf("soak: BROKEN: %s\n", e.m_sWhat.c_str());
        return 1;
    }
    std::printf("soak: nothing broke\n");
    return 0;
}

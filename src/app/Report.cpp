// The level report: plays Classic levels headless with the autoplayer and writes what it
// saw as a table (Markdown and CSV) and a chart drawn with the game's own picture code.
#include "app/Report.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <type_traits>

#include "app/App.h"
#include "app/ScenarioText.h"
#include "board/Connect.h"
#include "levels/Constants.h"
#include "levels/Maps.h"
#include "platform/store/SettingsStore.h"
#include "play/Autoplay.h"
#include "play/GameSceneController.h"

#if defined(__unix__) || defined(__APPLE__)
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
// Set where fork, pipe and poll are at hand; without it RunReport plays all games one after
// another in its own process.
#define TWOTURN_REPORT_PROCESSES 1
#endif

#ifdef TWOTURN_WITH_SDL
#include <SDL.h>

#include "platform/sdl/Canvas.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/PngFile.h"
#endif

namespace {

// Every step advances a game by this fixed amount, so its length is counted in frames and a slow
// machine changes nothing but the waiting time.
constexpr float FRAME_SECONDS = 1.0f / 60.0f;
constexpr int32_t MAX_SEEDS = 1000;
constexpr int32_t MAX_JOBS = 256;

// The range is checked on the 64-bit number before it is narrowed, so 4294967297 is refused
// instead of wrapping to 1. p_nMin must not be negative, because the cast would turn it into a
// huge bound. On failure p_nOut keeps its old value.
bool ParseCount(const std::string& p_sText, int32_t p_nMin, int32_t p_nMax, int32_t& p_nOut) {
    uint64_t n = 0;
    if (!scenario::ParseCommandLineWhole(p_sText, n) || n < static_cast<uint64_t>(p_nMin) || n > static_cast<uint64_t>(p_nMax))
        return false;
    p_nOut = static_cast<int32_t>(n);
    return true;
}

std::string Fixed(double p_dValue, int p_nDecimals) {
    char s[64];
    std::snprintf(s, sizeof(s), "%.*f", p_nDecimals, p_dValue);
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Options

bool ReportOptions::IsOption(const std::string& p_sArg) {
    // Each name listed here has a branch in Set, and a new option needs both.
    return p_sArg == "--report" || p_sArg == "--seeds" || p_sArg == "--levels" || p_sArg == "--out" ||
           p_sArg == "--jobs" || p_sArg == "--think";
}

// Each branch either stores its value and returns true, or leaves a message and falls through to
// the one return false at the end. A refused value leaves the setting as it was.
bool ReportOptions::Set(const std::string& p_sOption, const std::string& p_sValue, std::string& p_sError) {
    if (p_sOption == "--report") {
        if (p_sValue != "levels") {
            p_sError = "unknown report '" + p_sValue + "': the one report is 'levels'";
            return false;
        }
        m_sKind = p_sValue;
        return true;
    }
    // Set even when the value turns out wrong, and not for --report, which has returned by now. It
    // lets Complete notice tuning options given without a report, in whatever order they stood on
    // the command line.
    m_bTuned = true;
    if (p_sOption == "--seeds") {
        if (ParseCount(p_sValue, 1, MAX_SEEDS, m_nSeeds)) return true;
        p_sError = "--seeds needs a whole number from 1 to " + std::to_string(MAX_SEEDS);
    } else if (p_sOption == "--levels") {
        // "5-10" gives "5" and "10"; "7" has no dash, so it serves as both ends. The two members
        // change together, after both numbers and their order have been checked, so a half-read
        // range is never kept.
        const size_t nDash = p_sValue.find('-');
        const std::string sFirst = p_sValue.substr(0, nDash);
        const std::string sLast = nDash == std::string::npos ? sFirst : p_sValue.substr(nDash + 1);
        int32_t nFirst = 0, nLast = 0;
        if (ParseCount(sFirst, 1, Maps::MAX_LEVEL, nFirst) && ParseCount(sLast, 1, Maps::MAX_LEVEL, nLast) &&
            nFirst <= nLast) {
            m_nFirstLevel = nFirst;
            m_nLastLevel = nLast;
            return true;
        }
        p_sError =
            "--levels needs A-B (or one level A) with 1 <= A <= B <= " + std::to_string(Maps::MAX_LEVEL) +
            ", got '" + p_sValue + "'";
    } else if (p_sOption == "--out") {
        if (!p_sValue.empty()) {
            m_sOut = p_sValue;
            return true;
        }
        p_sError = "--out needs a folder";
    } else if (p_sOption == "--jobs") {
        if (ParseCount(p_sValue, 1, MAX_JOBS, m_nJobs)) return true;
        p_sError = "--jobs needs a whole number from 1 to " + std::to_string(MAX_JOBS);
    } else if (p_sOption == "--think") {
        double d = 0.0;
        if (scenario::ParseCommandLineFraction(p_sValue, d) && d <= 60.0) {
            m_dThink = d;
            return true;
        }
        p_sError = "--think needs seconds from 0 to 60";
    } else {
        p_sError = "unknown option '" + p_sOption + "'";
    }
    return false;
}

// To be asked once all options have been through Set, since --report may come after the options it
// belongs to.
bool ReportOptions::Complete(std::string& p_sError) const {
    if (m_bTuned && m_sKind.empty()) {
        p_sError = "--seeds, --levels, --out, --jobs and --think go with --report levels";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// One game

namespace {

// Pairs that could be joined on the board now, counted up to p_nEnough.
int CountJoinablePairs(const GameSceneController& p_oGame, int p_nEnough) {
    // A removed tile can still stand in the live list and must not count as a partner, so the list
    // is filtered first.
    std::vector<tt::TileRef> vTiles;
    for (const TileController* p : p_oGame.LiveTiles()) {
        if (!p->IsRemoved())
            vTiles.push_back({p->g_nValue, IntVector2(p->g_nPositionX, p->g_nPositionY), true});
    }
    int n = 0;
    for (size_t i = 0; i < vTiles.size(); ++i) {
        for (size_t j = i + 1; j < vTiles.size(); ++j) {
            // Tiles of different values cannot be a pair, and this cheap test spares the path
            // search for them. Each pair is looked at once because j starts after i: four joinable
            // tiles of one kind make 6 pairs, not 12.
            if (vTiles[i].value != vTiles[j].value) continue;
            tt::TurnCells oTurns;
            // The count goes up only when a connection was found, since && skips its right side
            // otherwise. With p_nEnough at 2 the search ends at the second joinable pair, which
            // matters because this runs before every pair played.
            if (tt::FindConnection(p_oGame.BoardState().m_arMap, vTiles[i], vTiles[j], oTurns) &&
                ++n >= p_nEnough)
                return n;
        }
    }
    return n;
}

// Frame time a game may take at most: the clock runs only while the player may play, so
// allow for every pause (line flashes, reshuffles, slides) several times over.
double FrameBudgetSeconds(int32_t p_nLevel) { return 4.0 * Maps::GetTime(p_nLevel) + 120.0; }

}  // namespace

// Each game gets an App of its own on an empty in-memory store, so nothing carries over from the
// game before; the seed feeds that App's random source. App sets and clears process-wide services,
// so two calls must not overlap in one process. A game that runs out of frames comes back with
// m_bFinished and m_bCleared false.
LevelRun PlayLevel(int32_t p_nLevel, int32_t p_nSeed, double p_dThink) {
    LevelRun o;
    o.m_nLevel = p_nLevel;
    o.m_nSeed = p_nSeed;
    App oApp(std::make_unique<tt::MemoryStore>(), static_cast<uint64_t>(p_nSeed));
    // The mode and level have to be in the store before NewRun, which loads the scene straight
    // away.
    oApp.Store().SetInt(Config::GAME_MODE, Constants::CLASSIC_MODE);
    oApp.Store().SetInt(Config::CLASSIC_LEVEL, p_nLevel);
    oApp.NewRun("GameScene");

    Autoplayer oPlayer(p_dThink);
    // The callback holds o by reference; o is declared before the player and outlives it.
    oPlayer.m_fnBeforePair = [&o](GameSceneController& p_oGame) {
        ++o.m_nPairs;
        // The last two tiles are no search; a board with more whose only joinable pair is
        // this one is a spot where a player must find it, or press the bulb.
        size_t nOnBoard = 0;
        for (const TileController* p : p_oGame.LiveTiles())
            nOnBoard += p->IsRemoved() ? 0 : 1;
        // The question is only whether there is exactly one joinable pair, so the count may stop
        // at 2. With four tiles left and one way to join, the hint count goes up by one; with the
        // final two tiles it stays.
        if (nOnBoard > 2 && CountJoinablePairs(p_oGame, 2) == 1) ++o.m_nHintsNeeded;
    };
    GameSceneController::STATE ePrevious = GameSceneController::GENERATE;
    // The limit is in frames, rounded up. A level of 300 s would get 4 * 300 + 120 = 1320 s, which
    // is 79200 frames; a game that never ends therefore still comes back.
    const auto nFrames = static_cast<int64_t>(std::ceil(FrameBudgetSeconds(p_nLevel) / FRAME_SECONDS));
    for (int64_t i = 0; i < nFrames && !Autoplayer::Finished(); ++i) {
        // The player acts before the step, so the frame runs on the board as the player has just
        // left it.
        oPlayer.BeforeFrame(FRAME_SECONDS);
        oApp.Engine().Step(FRAME_SECONDS);
        if (const GameSceneController* p = GameSceneController::Instance()) {
            // The autoplayer never presses the shuffle button: every reshuffle is the
            // game's own, for a board on which nothing can be joined.
            if (p->State() == GameSceneController::SHUFFLING && ePrevious != GameSceneController::SHUFFLING) {
                // Counted on the change into SHUFFLING, so a reshuffle that lasts 40 frames adds
                // one and not 40.
                ++o.m_nReshuffles;
            }
            ePrevious = p->State();
        }
    }
    if (const GameSceneController* p = GameSceneController::Instance()) {
        // Reaching END_GAME is not yet a win: tiles still on the board mean the game was lost. An
        // empty board counts only together with END_GAME, so a cleared game is also a finished
        // one, and Summarize can rely on that.
        o.m_bFinished = p->State() == GameSceneController::END_GAME;
        o.m_bCleared = o.m_bFinished && p->LiveTiles().empty();
        o.m_fTimeLimit = p->Clock().m_fTimeOfTheGame;
        // The used time is the limit less what is left, held between zero and the limit. If the
        // last frame took the clock to -0.01 s of 300 s, the result is 300 and not 300.01.
        o.m_fTimeUsed = std::clamp(p->Clock().m_fTimeOfTheGame - p->Clock().m_fTimeLeft, 0.0f,
                                   p->Clock().m_fTimeOfTheGame);
        o.m_nMaxCombo = p->Combo().m_nMaxCombo;
    }
    return o;
}

// ---------------------------------------------------------------------------------------
// Many games, in several processes

namespace {

// One entry of the work list. Workers receive no list of their own: they inherit a copy through
// fork and pick entries by index.
struct Game {
    int32_t m_nLevel;
    int32_t m_nSeed;
};

// The line a worker sends for one game; FromLine reads the fields in this same order. Nine
// significant digits bring a float back exactly, so a report made by workers has the same times as
// one made in a single process. Ten numbers of this size fit well within the 256 bytes.
std::string ToLine(const LevelRun& r) {
    char s[256];
    std::snprintf(s, sizeof(s), "%d %d %d %d %.9g %.9g %d %d %d %d\n", r.m_nLevel, r.m_nSeed,
                  r.m_bFinished ? 1 : 0, r.m_bCleared ? 1 : 0, static_cast<double>(r.m_fTimeLimit),
                  static_cast<double>(r.m_fTimeUsed), r.m_nReshuffles, r.m_nHintsNeeded, r.m_nMaxCombo,
                  r.m_nPairs);
    return s;
}

// False when a field is missing or is no number. In that case r may be partly filled and must not
// be used.
bool FromLine(const std::string& p_sLine, LevelRun& r) {
    std::istringstream oIn(p_sLine);
    int nFinished = 0, nCleared = 0;
    oIn >> r.m_nLevel >> r.m_nSeed >> nFinished >> nCleared >> r.m_fTimeLimit >> r.m_fTimeUsed >>
        r.m_nReshuffles >> r.m_nHintsNeeded >> r.m_nMaxCombo >> r.m_nPairs;
    r.m_bFinished = nFinished != 0;
    r.m_bCleared = nCleared != 0;
    return !oIn.fail();
}

// Prints a progress line each time another twentieth of the games is done.
class Progress {
public:
    // The total must not be zero, since Done divides by it. The time starts to run here, so the
    // object is made just before the first game.
    explicit Progress(size_t p_nTotal) : m_nTotal(p_nTotal), m_tStart(std::chrono::steady_clock::now()) {}
    void Done(const LevelRun& r) {
        ++m_nDone;
        // With 400 games the step changes at every 20th, so about twenty lines appear. With 7
        // games it changes each time (2, 5, 8 and so on), and every game gets its line.
        const size_t nStep = m_nDone * 20 / m_nTotal;
        if (nStep == m_nShownStep && m_nDone != m_nTotal) return;
        m_nShownStep = nStep;
        std::fprintf(stderr, "report: %zu/%zu games (%zu%%), last level %d, %.1f s\n", m_nDone, m_nTotal,
                     m_nDone * 100 / m_nTotal, r.m_nLevel, Seconds());
    }
    // The steady clock is not moved when the system's time is set, so a long run is still measured
    // correctly.
    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_tStart).count();
    }

private:
    size_t m_nTotal;
    size_t m_nDone = 0;
    size_t m_nShownStep = 0;
    std::chrono::steady_clock::time_point m_tStart;
};

// The games run strictly in turn: the App inside PlayLevel is gone before the next one sets the
// process-wide services again.
std::vector<LevelRun> PlayHere(const std::vector<Game>& p_vGames, double p_dThink, Progress& p_oProgress) {
    std::vector<LevelRun> v;
    for (const Game& g : p_vGames) {
        v.push_back(PlayLevel(g.m_nLevel, g.m_nSeed, p_dThink));
        p_oProgress.Done(v.back());
    }
    return v;
}

#ifdef TWOTURN_REPORT_PROCESSES
// A pipe may take only part of the text at once, so the loop goes on from the first byte not yet
// written. A call interrupted by a signal is repeated; another error ends the sending and makes
// the worker exit with status 1.
bool WriteAll(int p_nFd, const std::string& p_sText) {
    size_t nDone = 0;
    while (nDone < p_sText.size()) {
        const ssize_t n = write(p_nFd, p_sText.data() + nDone, p_sText.size() - nDone);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        nDone += static_cast<size_t>(n);
    }
    return true;
}

// The game keeps process-wide objects (the profile, the scene controller's instance, the
// services), so games cannot share a process at the same time: each worker is a process
// of its own, playing every p_nJobs-th game and sending one line per game back through a
// pipe. Empty (and a message) when a worker could not be started or did not finish.
std::optional<std::vector<LevelRun>> PlayInWorkers(const std::vector<Game>& p_vGames, double p_dThink,
                                                   int p_nJobs, Progress& p_oProgress) {
    // The parent's record of one worker. m_nFd is the reading end of its pipe and becomes -1 once
    // closed; m_sPending holds the beginning of a line whose end has not arrived yet.
    struct Worker {
        pid_t m_nPid = -1;
        int m_nFd = -1;
        std::string m_sPending;
    };
    std::vector<Worker> vWorkers;
    // A forked process copies unwritten output along with everything else. Emptying the buffers
    // first keeps a worker from printing the parent's text a second time.
    std::fflush(stdout);
    std::fflush(stderr);
    bool bStarted = true;
    for (int k = 0; k < p_nJobs; ++k) {
        int arFds[2];
        if (pipe(arFds) != 0) {
            // Workers already running are not abandoned: they are read to their end and waited for
            // below, and only then is the whole result refused.
            bStarted = false;
            break;
        }
        const pid_t nPid = fork();
        if (nPid < 0) {
            close(arFds[0]);
            close(arFds[1]);
            bStarted = false;
            break;
        }
        if (nPid == 0) {
            close(arFds[0]);
            // The worker also inherited the reading ends of the workers started before it. If it
            // kept them, an earlier worker would not notice the parent closing its pipe.
            for (const Worker& w : vWorkers)
                close(w.m_nFd);
            // With 10 games and 3 workers, worker 0 plays games 0, 3, 6 and 9, worker 1 plays 1, 4
            // and 7, and worker 2 plays 2, 5 and 8. The list is in level order, so long and short
            // levels are spread over the workers.
            for (size_t i = static_cast<size_t>(k); i < p_vGames.size(); i += static_cast<size_t>(p_nJobs)) {
                const LevelRun r = PlayLevel(p_vGames[i].m_nLevel, p_vGames[i].m_nSeed, p_dThink);
                if (!WriteAll(arFds[1], ToLine(r))) _exit(1);
            }
            close(arFds[1]);
            // The worker leaves without running the parent's exit handlers or flushing its copied
            // output buffers, and it must not return into the code that collects the results.
            _exit(0);
        }
        // The pipe reports its end only when no process holds the writing side. The parent gives
        // up its copy here, before the next fork, so that later workers do not inherit one either;
        // otherwise the reading loop would wait forever.
        close(arFds[1]);
        vWorkers.push_back({nPid, arFds[0], {}});
    }

    std::vector<LevelRun> vRuns;
    size_t nOpen = vWorkers.size();
    bool bGarbled = false;
    while (nOpen > 0) {
        std::vector<pollfd> vPoll;
        // Entry i here belongs to entry i of vPoll, as closed workers are left out of both. The
        // pointers stay valid because vWorkers no longer grows.
        std::vector<Worker*> vOf;
        for (Worker& w : vWorkers) {
            if (w.m_nFd < 0) continue;
            vPoll.push_back({w.m_nFd, POLLIN, 0});
            vOf.push_back(&w);
        }
        // Waits without a time limit, because one game may take long. An error other than an
        // interruption ends the loop with pipes still open; they are closed further down, and the
        // missing games then make the result fail.
        if (poll(vPoll.data(), vPoll.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t i = 0; i < vPoll.size(); ++i) {
            // Any event counts, not just data: a worker that has finished may show up as a hang-up
            // alone, and the read below then returns 0 and closes its pipe.
            if (vPoll[i].revents == 0) continue;
            Worker& w = *vOf[i];
            char arBuffer[4096];
            const ssize_t n = read(w.m_nFd, arBuffer, sizeof(arBuffer));
            if (n < 0 && errno == EINTR) continue;
            // The end of the stream and a read error are treated alike here. Whether the worker
            // really did its work is judged later from its exit status and the number of games.
            if (n <= 0) {
                close(w.m_nFd);
                w.m_nFd = -1;
                --nOpen;
                continue;
            }
            w.m_sPending.append(arBuffer, static_cast<size_t>(n));
            size_t nEnd;
            // A read may stop in the middle of a line or bring several at once. Whole lines are
            // taken off the front, and a rest such as "12 3 1" stays until the next read completes
            // it.
            while ((nEnd = w.m_sPending.find('\n')) != std::string::npos) {
                LevelRun r;
                if (FromLine(w.m_sPending.substr(0, nEnd), r)) {
                    vRuns.push_back(r);
                    p_oProgress.Done(r);
                } else {
                    bGarbled = true;
                }
                w.m_sPending.erase(0, nEnd + 1);
            }
        }
    }
    bool bAllWell = bStarted && !bGarbled;
    for (Worker& w : vWorkers) {
        if (w.m_nFd >= 0) close(w.m_nFd);
        int nStatus = 0;
        // Each worker has to be waited for, or it would remain as a zombie process; a wait
        // interrupted by a signal is taken up again.
        while (waitpid(w.m_nPid, &nStatus, 0) < 0 && errno == EINTR) {
        }
        // Text left over without a line end means that a game's line was cut short, even if the
        // worker reported success.
        if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0 || !w.m_sPending.empty()) bAllWell = false;
    }
    if (!bStarted) std::fprintf(stderr, "report: could not start %d worker processes\n", p_nJobs);
    // All or nothing: a report over part of the games would give wrong rates. The count also
    // catches games that went missing without any other sign.
    if (!bAllWell || vRuns.size() != p_vGames.size()) {
        std::fprintf(stderr, "report: a worker process failed: %zu of %zu games came back\n", vRuns.size(),
                     p_vGames.size());
        return std::nullopt;
    }
    // The games stand in the order they came in, which changes from run to run; Summarize sorts
    // them.
    return vRuns;
}
#endif

// ---------------------------------------------------------------------------------------
// The table

const char* MoveTypeName(int32_t p_nMoveType) {
    // The names go unquoted into both the CSV and the Markdown table, so none may contain a comma
    // or a vertical bar.
    switch (p_nMoveType) {
        case Constants::TYPE_NORMAL:
            return "none";
        case Constants::TYPE_SPECIAL_TOP:
            return "top";
        case Constants::TYPE_SPECIAL_DOWN:
            return "down";
        case Constants::TYPE_SPECIAL_LEFT:
            return "left";
        case Constants::TYPE_SPECIAL_RIGHT:
            return "right";
        case Constants::TYPE_SPECIAL_RIGHT_AND_LEFT:
            return "right+left";
        default:
            return "?";
    }
}

// The cells of the field are numbered from 1 up to and including its width and height, so index 0
// is not looked at. Any value but 0 is a tile.
int32_t TileCount(int32_t p_nLevel) {
    const tt::Grid& arMap = Maps::GetMap(p_nLevel);
    int32_t n = 0;
    for (int x = 1; x <= tt::FIELD_WIDTH; ++x) {
        for (int y = 1; y <= tt::FIELD_HEIGHT; ++y)
            n += arMap[x][y] != 0 ? 1 : 0;
    }
    return n;
}

// One level over all its seeds. The mean members hold plain sums while Summarize goes through the
// games and become means only at its end. A seed in m_vUnfinishedSeeds is in m_vUnclearedSeeds
// too.
struct LevelSummary {
    int32_t m_nLevel = 0;
    int32_t m_nTiles = 0;
    int32_t m_nKinds = 0;
    int32_t m_nMoveType = 0;
    float m_fTimeLimit = 0.0f;
    int32_t m_nGames = 0;
    int32_t m_nCleared = 0;
    double m_dTimeUsedMean = 0.0;  // seconds
    double m_dTimeUsedMax = 0.0;
    double m_dReshufflesMean = 0.0;
    int32_t m_nReshufflesMax = 0;
    double m_dHintsNeededMean = 0.0;
    int32_t m_nHintsNeededMax = 0;
    double m_dComboMean = 0.0;
    int32_t m_nComboMax = 0;
    std::vector<int32_t> m_vUnclearedSeeds;
    std::vector<int32_t> m_vUnfinishedSeeds;

    // Without games the rate is 0, and Percent likewise gives 0 for a level without a time limit,
    // so neither divides by zero.
    double ClearRate() const { return m_nGames > 0 ? static_cast<double>(m_nCleared) / m_nGames : 0.0; }
    double Percent(double p_dSeconds) const {
        return m_fTimeLimit > 0.0f ? 100.0 * p_dSeconds / static_cast<double>(m_fTimeLimit) : 0.0;
    }
};

// Takes its own copy of the runs in order to sort it. The order by level and seed makes the seed
// lists ascend and adds the numbers up in a fixed order, so the rounding of the means does not
// depend on which worker was faster. Every level of the range gets an entry, even one without
// games.
std::vector<LevelSummary> Summarize(std::vector<LevelRun> p_vRuns, int32_t p_nFirst, int32_t p_nLast) {
    std::sort(p_vRuns.begin(), p_vRuns.end(), [](const LevelRun& a, const LevelRun& b) {
        return a.m_nLevel != b.m_nLevel ? a.m_nLevel < b.m_nLevel : a.m_nSeed < b.m_nSeed;
    });
    std::vector<LevelSummary> v;
    for (int32_t nLevel = p_nFirst; nLevel <= p_nLast; ++nLevel) {
        LevelSummary s;
        s.m_nLevel = nLevel;
        s.m_nTiles = TileCount(nLevel);
        s.m_nKinds = Maps::GetNumberItem(nLevel);
        s.m_nMoveType = Maps::GetMoveType(nLevel);
        s.m_fTimeLimit = Maps::GetTime(nLevel);
        for (const LevelRun& r : p_vRuns) {
            if (r.m_nLevel != nLevel) continue;
            ++s.m_nGames;
            s.m_nCleared += r.m_bCleared ? 1 : 0;
            if (!r.m_bCleared) s.m_vUnclearedSeeds.push_back(r.m_nSeed);
            if (!r.m_bFinished) s.m_vUnfinishedSeeds.push_back(r.m_nSeed);
            s.m_dTimeUsedMean += r.m_fTimeUsed;
            s.m_dTimeUsedMax = std::max(s.m_dTimeUsedMax, static_cast<double>(r.m_fTimeUsed));
            s.m_dReshufflesMean += r.m_nReshuffles;
            s.m_nReshufflesMax = std::max(s.m_nReshufflesMax, r.m_nReshuffles);
            s.m_dHintsNeededMean += r.m_nHintsNeeded;
            s.m_nHintsNeededMax = std::max(s.m_nHintsNeededMax, r.m_nHintsNeeded);
            s.m_dComboMean += r.m_nMaxCombo;
            s.m_nComboMax = std::max(s.m_nComboMax, r.m_nMaxCombo);
        }
        // Turns the sums into means. For 3 reshuffles over 20 games the mean is 0.15; the maxima
        // are already final.
        if (s.m_nGames > 0) {
            const double n = s.m_nGames;
            s.m_dTimeUsedMean /= n;
            s.m_dReshufflesMean /= n;
            s.m_dHintsNeededMean /= n;
            s.m_dComboMean /= n;
        }
        v.push_back(std::move(s));
    }
    return v;
}

// The p_nCount levels that come first in the order p_fnBefore.
template <class F>
std::vector<const LevelSummary*> Top(const std::vector<LevelSummary>& p_vLevels, size_t p_nCount,
                                     F p_fnBefore) {
    std::vector<const LevelSummary*> v;
    for (const LevelSummary& s : p_vLevels)
        v.push_back(&s);
    // Levels that compare equal keep their order, so the lower level number comes first. The
    // pointers lead into p_vLevels, which must outlive the result. A range of fewer levels than
    // asked for gives a shorter list.
    std::stable_sort(v.begin(), v.end(), p_fnBefore);
    if (v.size() > p_nCount) v.resize(p_nCount);
    return v;
}

// Hardest first: the lowest clear rate, then the most of the clock used, then the most
// hints needed.
bool Harder(const LevelSummary* a, const LevelSummary* b) {
    // A rate of 0.90 comes before 1.00, whatever the clock says. The values are compared exactly:
    // with a tolerance, a could equal b and b equal c while a differs from c, which a sort does
    // not allow.
    if (a->ClearRate() != b->ClearRate()) return a->ClearRate() < b->ClearRate();
    const double fA = a->Percent(a->m_dTimeUsedMean), fB = b->Percent(b->m_dTimeUsedMean);
    if (fA != fB) return fA > fB;
    return a->m_dHintsNeededMean > b->m_dHintsNeededMean;
}

// Tightest first: the most hints needed, then the most reshuffles.
bool Tighter(const LevelSummary* a, const LevelSummary* b) {
    // Levels equal in both numbers are left to the stable sort in Top.
    if (a->m_dHintsNeededMean != b->m_dHintsNeededMean) return a->m_dHintsNeededMean > b->m_dHintsNeededMean;
    return a->m_dReshufflesMean > b->m_dReshufflesMean;
}

std::string SeedList(const std::vector<int32_t>& p_v) {
    std::string s;
    for (int32_t n : p_v)
        s += (s.empty() ? "" : ", ") + std::to_string(n);
    return s;
}

// The columns follow the order of the head line, and a change to one needs the same change to the
// other. Shares of time are written as percentages from 0 to 100, the clear rate as a fraction
// from 0 to 1.
std::string Csv(const std::vector<LevelSummary>& p_vLevels) {
    std::string s =
        "level,tiles,kinds,move_type,time_limit_s,games,cleared,clear_rate,time_used_mean_s,time_used_mean_"
        "pct,"
        "time_used_max_pct,reshuffles_mean,reshuffles_max,hints_needed_mean,hints_needed_max,longest_combo_"
        "mean,"
        "longest_combo_max\n";
    for (const LevelSummary& l : p_vLevels) {
        s += std::to_string(l.m_nLevel) + "," + std::to_string(l.m_nTiles) + "," +
             std::to_string(l.m_nKinds) + "," + MoveTypeName(l.m_nMoveType) + "," + Fixed(l.m_fTimeLimit, 0) +
             "," + std::to_string(l.m_nGames) + "," + std::to_string(l.m_nCleared) + "," +
             Fixed(l.ClearRate(), 2) + "," + Fixed(l.m_dTimeUsedMean, 2) + "," +
             Fixed(l.Percent(l.m_dTimeUsedMean), 1) + "," + Fixed(l.Percent(l.m_dTimeUsedMax), 1) + "," +
             Fixed(l.m_dReshufflesMean, 2) + "," + std::to_string(l.m_nReshufflesMax) + "," +
             Fixed(l.m_dHintsNeededMean, 2) + "," + std::to_string(l.m_nHintsNeededMax) + "," +
             Fixed(l.m_dComboMean, 1) + "," + std::to_string(l.m_nComboMax) + "\n";
    }
    return s;
}

// The ten cells match those of TABLE_HEAD one by one; a row with another number of cells would
// shift the table.
std::string LevelRow(const LevelSummary& l) {
    return "| " + std::to_string(l.m_nLevel) + " | " + std::to_string(l.m_nTiles) + " | " +
           std::to_string(l.m_nKinds) + " | " + MoveTypeName(l.m_nMoveType) + " | " +
           Fixed(l.m_fTimeLimit, 0) + " s | " + std::to_string(l.m_nCleared) + "/" +
           std::to_string(l.m_nGames) + " | " + Fixed(l.Percent(l.m_dTimeUsedMean), 0) + "% / " +
           Fixed(l.Percent(l.m_dTimeUsedMax), 0) + "% | " + Fixed(l.m_dReshufflesMean, 1) + " / " +
           std::to_string(l.m_nReshufflesMax) + " | " + Fixed(l.m_dHintsNeededMean, 1) + " / " +
           std::to_string(l.m_nHintsNeededMax) + " | " + Fixed(l.m_dComboMean, 0) + " / " +
           std::to_string(l.m_nComboMax) + " |\n";
}

// One level gives "4", two give "4 and 9", three give "4, 9 and 12".
std::string LevelList(const std::vector<int32_t>& p_v) {
    std::string s;
    for (size_t i = 0; i < p_v.size(); ++i)
        s += (i == 0 ? "" : i + 1 == p_v.size() ? " and " : ", ") + std::to_string(p_v[i]);
    return s;
}

// What the table says, in a few sentences.
std::string Summary(const std::vector<LevelSummary>& p_vLevels) {
    int32_t nGames = 0, nWon = 0;
    std::vector<int32_t> vLost;
    double dLeastPerPair = 1e9;
    std::vector<int32_t> vLeast;
    const LevelSummary* pTightest = nullptr;
    const LevelSummary* pShuffled = nullptr;
    for (const LevelSummary& l : p_vLevels) {
        nGames += l.m_nGames;
        nWon += l.m_nCleared;
        if (l.m_nCleared < l.m_nGames) vLost.push_back(l.m_nLevel);
        // Seconds of the clock for each pair: 144 tiles and 300 s make 72 pairs and about 4.17 s.
        // A level with fewer than two tiles gets a value so large that it cannot be the least.
        const double dPerPair =
            l.m_nTiles >= 2 ? static_cast<double>(l.m_fTimeLimit) / (l.m_nTiles / 2) : 1e9;
        // A clearly smaller value starts the list anew, and the line after it then adds this
        // level. The small tolerance lets levels with the same time per pair tie even when the
        // division rounded them differently.
        if (dPerPair < dLeastPerPair - 1e-6) {
            dLeastPerPair = dPerPair;
            vLeast.clear();
        }
        if (std::fabs(dPerPair - dLeastPerPair) <= 1e-6) vLeast.push_back(l.m_nLevel);
        // Only a larger mean replaces the one held, so on a tie the first level is named. The
        // pointers lead into p_vLevels, which stays unchanged here.
        if (pTightest == nullptr || l.m_dHintsNeededMean > pTightest->m_dHintsNeededMean) pTightest = &l;
        if (pShuffled == nullptr || l.m_dReshufflesMean > pShuffled->m_dReshufflesMean) pShuffled = &l;
    }
    std::ostringstream o;
    o << "**Summary.** Autoplay won " << nWon << " of " << nGames << " games";
    if (vLost.empty()) {
        o << ": every level was cleared from every seed.";
    } else {
        o << "; it lost games on level" << (vLost.size() > 1 ? "s " : " ") << LevelList(vLost) << ".";
    }
    // The bound leaves the sentence out when no level had a pair to divide the time by.
    if (!vLeast.empty() && dLeastPerPair < 1e8) {
        o << " The clock stands still while a line flashes and while the board is reshuffled, so at a steady "
             "pace "
             "the time used follows the number of pairs: it measures how tight the level's time is. The "
             "least time "
             "per pair is "
          << Fixed(dLeastPerPair, 2) << " s, on level" << (vLeast.size() > 1 ? "s " : " ")
          << LevelList(vLeast) << "; a player slower than that per pair loses there first.";
    }
    if (pTightest != nullptr && pShuffled != nullptr) {
        o << " The boards themselves differ in hints needed and reshuffles: the most hints needed per game "
             "on level "
          << pTightest->m_nLevel << " (" << Fixed(pTightest->m_dHintsNeededMean, 1)
          << "), the most reshuffles per game on level " << pShuffled->m_nLevel << " ("
          << Fixed(pShuffled->m_dReshufflesMean, 1) << ").";
    }
    return o.str();
}

const char* const TABLE_HEAD =
    "| Level | Tiles | Kinds | Close-up | Time | Cleared | Time used (mean / max) | Reshuffles (mean / max) "
    "| "
    "Hints needed (mean / max) | Longest combo (mean / max) |\n"
    "|---:|---:|---:|---|---:|---:|---:|---:|---:|---:|\n";

std::string Markdown(const std::vector<LevelSummary>& p_vLevels, const ReportOptions& p_oOptions,
                     bool p_bChart) {
    // The full range is put in words and leaves --levels out of the printed command; a part of it
    // is given by its numbers in both places.
    const bool bEveryLevel = p_oOptions.m_nFirstLevel == 1 && p_oOptions.m_nLastLevel == Maps::MAX_LEVEL;
    const std::string sRange = bEveryLevel ? "every Classic level"
                                           : "Classic levels " + std::to_string(p_oOptions.m_nFirstLevel) +
                                                 " to " + std::to_string(p_oOptions.m_nLastLevel);
    std::string sCommand = "twoturn --report levels --seeds " + std::to_string(p_oOptions.m_nSeeds);
    if (!bEveryLevel) {
        sCommand += " --levels " + std::to_string(p_oOptions.m_nFirstLevel) + "-" +
                    std::to_string(p_oOptions.m_nLastLevel);
    }
    // Left out at 1.2, so this number has to equal the option's default if the printed command is
    // to repeat the run. --jobs is not printed at all, as it decides only how the games are shared
    // out.
    if (p_oOptions.m_dThink != 1.2) sCommand += " --think " + Fixed(p_oOptions.m_dThink, 2);
    sCommand += " --out " + p_oOptions.m_sOut;

    std::ostringstream o;
    o << "# Classic levels played by autoplay\n\n";
    o << "Made with `" << sCommand << "`: " << sRange << ", each played headless from " << p_oOptions.m_nSeeds
      << (p_oOptions.m_nSeeds == 1 ? " seed (1)"
                                   : " seeds (1 to " + std::to_string(p_oOptions.m_nSeeds) + ")")
      << " by the scenario runner's `autoplay` with " << Fixed(p_oOptions.m_dThink, 1)
      << " s of thinking before each pair, at 60 frames a second, with a fresh profile and no hint or "
         "shuffle "
         "button pressed.\n\n";
    o << "- **Cleared**: games in which the board was emptied before the clock ran out.\n"
         "- **Time used**: the level's clock used, as a share of the level's time (the clock runs only while "
         "the "
         "player may play).\n"
         "- **Reshuffles**: automatic reshuffles of a board on which no pair could be joined (the dealt "
         "board "
         "included).\n"
         "- **Hints needed**: pairs played while exactly one pair on the board could be joined and other "
         "tiles "
         "stood beside it (the last pair does not count): the spots where a player has to find the only "
         "move, or "
         "press the bulb.\n"
         "- **Longest combo**: the longest chain of pairs within the combo window.\n\n";
    o << "One game can be watched again with a scenario run with `--seed SEED`: `store-int qz_game_mode 1`, "
         "`store-int qz_cl LEVEL`, `start GameScene`, `autoplay 900 "
      << Fixed(p_oOptions.m_dThink, 1) << "`, `dump game`.\n\n";
    o << Summary(p_vLevels) << "\n\n";
    // The picture is linked only if it was drawn; a build without SDL2 would otherwise point at a
    // file that does not exist.
    if (p_bChart) o << "![Time used and reshuffles per level](chart.png)\n\n";

    o << "## Hardest levels\n\n"
         "The lowest clear rate first, then the most of the clock used, then the most hints needed.\n\n";
    o << TABLE_HEAD;
    for (const LevelSummary* p : Top(p_vLevels, 10, Harder))
        o << LevelRow(*p);
    o << "\n## Tightest boards\n\n"
         "The most hints needed first, then the most reshuffles.\n\n";
    o << TABLE_HEAD;
    for (const LevelSummary* p : Top(p_vLevels, 10, Tighter))
        o << LevelRow(*p);

    o << "\n## Games autoplay did not win\n\n";
    bool bAny = false;
    for (const LevelSummary& l : p_vLevels) {
        // Levels without a lost game are passed over. The second list names those of the seeds
        // that ran out of frames, since such a game was broken off rather than lost on the clock.
        if (l.m_vUnclearedSeeds.empty()) continue;
        bAny = true;
        o << "- Level " << l.m_nLevel << ": seed" << (l.m_vUnclearedSeeds.size() > 1 ? "s " : " ")
          << SeedList(l.m_vUnclearedSeeds);
        if (!l.m_vUnfinishedSeeds.empty()) {
            o << " (did not end within " << Fixed(FrameBudgetSeconds(l.m_nLevel), 0) << " s of frames: seeds "
              << SeedList(l.m_vUnfinishedSeeds) << ")";
        }
        o << "\n";
    }
    if (!bAny) o << "None: autoplay cleared every level from every seed.\n";

    o << "\n## All levels\n\n" << TABLE_HEAD;
    for (const LevelSummary& l : p_vLevels)
        o << LevelRow(l);
    return o.str();
}

// The file is closed before it is tested, because buffered text may reach the disk only then and a
// full disk would go unnoticed. Binary mode keeps the line ends the same on every system.
bool WriteFile(const std::filesystem::path& p_oPath, const std::string& p_sText) {
    std::ofstream oFile(p_oPath, std::ios::binary | std::ios::trunc);
    oFile << p_sText;
    oFile.close();
    if (!oFile) {
        std::fprintf(stderr, "report: cannot write %s\n", p_oPath.string().c_str());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// The chart

#ifdef TWOTURN_WITH_SDL
using tt::sdl::Canvas;
using tt::sdl::P2;
using Colour = std::invoke_result_t<Canvas::Paint, P2>;

void Rect(Canvas& c, float x0, float y0, float x1, float y1, Colour p_oColour) {
    // A bar of no height, such as a level without reshuffles, draws nothing.
    if (x1 <= x0 || y1 <= y0) return;
    // The shape is given by its centre and half sizes: corners (90, 100) and (130, 400) give the
    // centre (110, 250) and the halves 20 and 150.
    const P2 oC{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
    const float hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    c.Fill([=](P2 p) { return tt::sdl::sdf::RoundRect(p, oC, hw, hh, 0.0f); }, p_oColour, 1.0f,
           {x0 - 2, y0 - 2, x1 + 2, y1 + 2});
}

enum class Align { Left, Centre, Right };

// A line of text whose top edge is at y; nothing when no font is installed.
void Text(Canvas& c, const std::string& p_sText, float x, float y, int p_nSize, bool p_bBold,
          Colour p_oColour, Align p_eAlign) {
    TTF_Font* pFont = tt::sdl::FontBook::Default().Text(p_nSize, p_bBold);
    if (pFont == nullptr) return;
    // Rendered in white, as only the shape of the letters is wanted; the function handed to
    // Stencil supplies the colour. The surface belongs to this function and is freed after it has
    // been drawn.
    SDL_Surface* pText = TTF_RenderUTF8_Blended(pFont, p_sText.c_str(), SDL_Color{255, 255, 255, 255});
    if (pText == nullptr) return;
    const float w = static_cast<float>(pText->w), h = static_cast<float>(pText->h);
    // x is the left edge, the middle or the right edge of the text, depending on the alignment,
    // and is turned into the left edge here once the width is known.
    if (p_eAlign == Align::Centre) x -= w * 0.5f;
    if (p_eAlign == Align::Right) x -= w;
    c.Stencil(pText, std::round(x), std::round(y), w, h, [p_oColour](P2) { return p_oColour; });
    SDL_FreeSurface(pText);
}

// Where the two charts stand on the picture, and the levels' bars across them.
struct ChartLayout {
    static constexpr float W = 1600, H = 760, LEFT = 90, RIGHT = 30;
    static constexpr float TOP_A = 90, BOTTOM_A = 400, TOP_B = 490, BOTTOM_B = 690;
    // 100 levels share 1600 - 90 - 30 = 1480 pixels, so a slot is 14.8 and a bar about 11.5 wide.
    // With 10 levels the slot is 148 and the bar stops at 40; with very many it stays at least 1.
    // An empty list counts as one level to avoid dividing by zero.
    explicit ChartLayout(size_t p_nLevels)
        : fSlot((W - LEFT - RIGHT) / static_cast<float>(std::max<size_t>(p_nLevels, 1))),
          fBar(std::max(1.0f, std::min(fSlot * 0.78f, 40.0f))) {}
    // i is the position in the list, not the level number: in a report on levels 50 to 60, level
    // 50 has position 0.
    float Centre(size_t i) const { return LEFT + fSlot * (static_cast<float>(i) + 0.5f); }
    // Has to be declared before fBar, whose initial value is worked out from it; members are
    // initialised in the order of their declaration.
    const float fSlot;
    const float fBar;
};

const Colour INK = Colour::Hex(0x26304a), SOFT = Colour::Hex(0x5b6478), GRID = Colour::Hex(0xdfe3ec);

// The upper chart: the clock used, as a share of the level's time.
void DrawTimeChart(Canvas& c, const std::vector<LevelSummary>& p_vLevels, const ChartLayout& o) {
    using L = ChartLayout;
    const Colour oTime = Colour::Hex(0x3f6fe0), oTimeMax = Colour::Hex(0x1b2a78), oLost = Colour::Hex(0xe0474c);
    Text(c,
         "Time used (% of the level's time): bar the mean over the seeds, dark mark the most; red: a game "
         "lost",
         L::LEFT, L::TOP_A - 34, 18, false, SOFT, Align::Left);
    for (int nPct = 0; nPct <= 100; nPct += 25) {
        // y grows downwards, so a share is taken off the bottom edge: 25% lies at 400 - 310 * 0.25
        // = 322.5.
        const float y = L::BOTTOM_A - (L::BOTTOM_A - L::TOP_A) * static_cast<float>(nPct) / 100.0f;
        Rect(c, L::LEFT, y - 0.5f, L::W - L::RIGHT, y + 0.5f, GRID);
        Text(c, std::to_string(nPct) + "%", L::LEFT - 10, y - 11, 16, false, SOFT, Align::Right);
    }
    for (size_t i = 0; i < p_vLevels.size(); ++i) {
        const LevelSummary& l = p_vLevels[i];
        const float x = o.Centre(i);
        const auto fnY = [&](double p_dSeconds) {
            // Held between 0 and 1 so that a bar cannot leave the chart's area.
            const double f = std::clamp(l.Percent(p_dSeconds) / 100.0, 0.0, 1.0);
            return L::BOTTOM_A - (L::BOTTOM_A - L::TOP_A) * static_cast<float>(f);
        };
        const Colour oBar = l.m_nCleared < l.m_nGames ? oLost : oTime;
        Rect(c, x - o.fBar * 0.5f, fnY(l.m_dTimeUsedMean), x + o.fBar * 0.5f, L::BOTTOM_A, oBar);
        // The mark is two pixels high and drawn after the bar, so it still shows when the most and
        // the mean are equal, as they are with one seed.
        const float yMax = fnY(l.m_dTimeUsedMax);
        Rect(c, x - o.fBar * 0.5f, yMax - 1.0f, x + o.fBar * 0.5f, yMax + 1.0f, oTimeMax);
    }
}

// The lower chart: the reshuffles, on a scale that fits the most any level had.
void DrawReshuffleChart(Canvas& c, const std::vector<LevelSummary>& p_vLevels, const ChartLayout& o) {
    using L = ChartLayout;
    // Starts at 1, so a report without any reshuffle still has a scale and the divisions below
    // never meet a zero.
    double dTop = 1.0;
    for (const LevelSummary& l : p_vLevels)
        dTop = std::max(dTop, l.m_dReshufflesMean);
    dTop = std::ceil(dTop);
    // Keeps the chart to a few grid lines at whole numbers. A highest mean of 12.3 rounds up to
    // 13, the step becomes 3 and the top is raised to 15, so the lines stand at 0, 3, 6, 9, 12 and
    // 15, the last on the upper edge.
    const int nStep = dTop <= 5 ? 1 : static_cast<int>(std::ceil(dTop / 5.0));
    dTop = std::ceil(dTop / nStep) * nStep;
    Text(c, "Automatic reshuffles (mean per game)", L::LEFT, L::TOP_B - 34, 18, false, SOFT, Align::Left);
    for (int v = 0; v <= static_cast<int>(dTop); v += nStep) {
        const float y = L::BOTTOM_B - (L::BOTTOM_B - L::TOP_B) * static_cast<float>(v / dTop);
        Rect(c, L::LEFT, y - 0.5f, L::W - L::RIGHT, y + 0.5f, GRID);
        Text(c, std::to_string(v), L::LEFT - 10, y - 11, 16, false, SOFT, Align::Right);
    }
    for (size_t i = 0; i < p_vLevels.size(); ++i) {
        const float x = o.Centre(i);
        const float y =
            L::BOTTOM_B - (L::BOTTOM_B - L::TOP_B) * static_cast<float>(p_vLevels[i].m_dReshufflesMean / dTop);
        Rect(c, x - o.fBar * 0.5f, y, x + o.fBar * 0.5f, L::BOTTOM_B, Colour::Hex(0xf08a24));
    }
}

// Level numbers under both charts: every level when few, else the first and every 20th.
void DrawLevelAxes(Canvas& c, const std::vector<LevelSummary>& p_vLevels, const ChartLayout& o) {
    using L = ChartLayout;
    for (size_t i = 0; i < p_vLevels.size(); ++i) {
        const int32_t nLevel = p_vLevels[i].m_nLevel;
        // Levels 30 to 60 are 31 in number, so only 30, 40 and 60 are labelled.
        if (p_vLevels.size() > 24 && i != 0 && nLevel % 20 != 0) continue;
        for (float yAxis : {L::BOTTOM_A, L::BOTTOM_B}) {
            Rect(c, o.Centre(i) - 0.5f, yAxis, o.Centre(i) + 0.5f, yAxis + 5, SOFT);
            Text(c, std::to_string(nLevel), o.Centre(i), yAxis + 7, 16, false, SOFT, Align::Centre);
        }
    }
    Text(c, "Level", (L::LEFT + L::W - L::RIGHT) * 0.5f, L::BOTTOM_B + 32, 18, true, INK, Align::Centre);
    // The axes come last and cover the feet of the bars.
    for (float yAxis : {L::BOTTOM_A, L::BOTTOM_B})
        Rect(c, L::LEFT, yAxis - 1, L::W - L::RIGHT, yAxis + 1, INK);
}

// Two bar charts over the levels, one above the other: the clock used (mean, and a mark
// at the most any seed used; red where a game was lost) and the automatic reshuffles.
bool DrawChart(const std::vector<LevelSummary>& p_vLevels, const std::filesystem::path& p_oPath) {
    using L = ChartLayout;
    Canvas c(static_cast<int>(L::W), static_cast<int>(L::H));
    // The background fills the whole canvas and has to be first, since later shapes are painted
    // over it.
    Rect(c, 0, 0, L::W, L::H, Colour::Hex(0xfbfaf7));
    const ChartLayout oLayout(p_vLevels.size());
    Text(c, "Classic levels played by autoplay", L::LEFT, 18, 30, true, INK, Align::Left);
    DrawTimeChart(c, p_vLevels, oLayout);
    DrawReshuffleChart(c, p_vLevels, oLayout);
    DrawLevelAxes(c, p_vLevels, oLayout);

    const tt::sdl::SurfacePtr pSurface = c.ToSurface();
    if (pSurface == nullptr) {
        std::fprintf(stderr, "report: cannot make the chart picture: %s\n", SDL_GetError());
        return false;
    }
    std::string sError;
    const bool bSaved = tt::sdl::WritePng(pSurface.get(), p_oPath.string(), &sError);
    if (!bSaved) std::fprintf(stderr, "report: %s\n", sError.c_str());
    return bSaved;
}
#endif

}  // namespace

// ---------------------------------------------------------------------------------------

int RunReport(const ReportOptions& p_oOptions) {
    // Level by level, each with the seeds 1 to m_nSeeds: 10 levels and 20 seeds make 200 games.
    // PlayInWorkers shares them out by their position in this list.
    std::vector<Game> vGames;
    for (int32_t nLevel = p_oOptions.m_nFirstLevel; nLevel <= p_oOptions.m_nLastLevel; ++nLevel) {
        for (int32_t nSeed = 1; nSeed <= p_oOptions.m_nSeeds; ++nSeed)
            vGames.push_back({nLevel, nSeed});
    }
    const std::filesystem::path oOut(p_oOptions.m_sOut);
    std::error_code oError;
    // With the error code the call does not throw. A folder that exists already is fine, so the
    // test below decides. It comes before the games, so that a bad path ends the run at once and
    // not after all the playing.
    std::filesystem::create_directories(oOut, oError);
    if (!std::filesystem::is_directory(oOut)) {
        std::fprintf(stderr, "report: cannot make the folder %s\n", p_oOptions.m_sOut.c_str());
        return 1;
    }

    // Zero jobs means one for each hardware thread. That number may be reported as 0 when it is
    // unknown, and the clamp makes it 1. There are never more workers than games: 5 games on 8
    // threads use 5.
    int nJobs =
        p_oOptions.m_nJobs > 0 ? p_oOptions.m_nJobs : static_cast<int>(std::thread::hardware_concurrency());
    nJobs = std::clamp(nJobs, 1, static_cast<int>(vGames.size()));
#ifndef TWOTURN_REPORT_PROCESSES
    nJobs = 1;  // no worker processes on this system
#endif
    std::fprintf(stderr, "report: %zu games (levels %d-%d, %d seed%s, %.2f s thinking) in %d process%s\n",
                 vGames.size(), p_oOptions.m_nFirstLevel, p_oOptions.m_nLastLevel, p_oOptions.m_nSeeds,
                 p_oOptions.m_nSeeds == 1 ? "" : "s", p_oOptions.m_dThink, nJobs, nJobs == 1 ? "" : "es");
    Progress oProgress(vGames.size());
    std::vector<LevelRun> vRuns;
    if (nJobs == 1) {
        vRuns = PlayHere(vGames, p_oOptions.m_dThink, oProgress);
    } else {
#ifdef TWOTURN_REPORT_PROCESSES
        auto oRuns = PlayInWorkers(vGames, p_oOptions.m_dThink, nJobs, oProgress);
        // PlayInWorkers has already told the reason.
        if (!oRuns) return 1;
        vRuns = std::move(*oRuns);
#endif
    }
    // Taken before the summary and the chart, so the time reported at the end is that of the games
    // alone.
    const double dSeconds = oProgress.Seconds();

    const std::vector<LevelSummary> vLevels =
        Summarize(std::move(vRuns), p_oOptions.m_nFirstLevel, p_oOptions.m_nLastLevel);
    bool bChart = false;
#ifdef TWOTURN_WITH_SDL
    // Drawn before the Markdown is written, which has to know whether there is a picture to link.
    // If drawing fails, neither text file is written.
    bChart = DrawChart(vLevels, oOut / "chart.png");
    if (!bChart) return 1;
#else
    std::fprintf(stderr, "report: no chart (this build has no pictures: built without SDL2)\n");
#endif
    // The table file is written first; if that fails, the Markdown is not attempted. WriteFile has
    // then printed which file it was.
    if (!WriteFile(oOut / "report.csv", Csv(vLevels)) ||
        !WriteFile(oOut / "report.md", Markdown(vLevels, p_oOptions, bChart))) {
        return 1;
    }
    std::fprintf(stderr,
                 "report: %zu games in %.1f s with %d process%s; wrote report.md, report.csv%s in %s\n",
                 vGames.size(), dSeconds, nJobs, nJobs == 1 ? "" : "es", bChart ? ", chart.png" : "",
                 p_oOptions.m_sOut.c_str());
    return 0;
}

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "levels/Maps.h"

// The level report: every Classic level played headless by the autoplayer (the player of
// the scenario runner's `autoplay`) from several seeds, written as a Markdown table, a CSV
// file and a chart; report.md explains its columns.
struct ReportOptions {
    std::string m_sKind;   // "levels"; empty when no report is asked for
    int32_t m_nSeeds = 5;  // games per level, from seeds 1 to m_nSeeds
    int32_t m_nFirstLevel = 1;
    int32_t m_nLastLevel = Maps::MAX_LEVEL;
    std::string m_sOut = ".";
    double m_dThink = 1.2;  // seconds of play before each pair
    int32_t m_nJobs = 0;    // games played at once, each in its own process; 0: one per core
    bool m_bTuned = false;  // one of the options above (other than the kind) was given

    // --report, --seeds, --levels, --out, --jobs or --think.
    static bool IsOption(const std::string& p_sArg);
    // Takes the value of one of those options; false, with the reason, when it is not valid.
    bool Set(const std::string& p_sOption, const std::string& p_sValue, std::string& p_sError);
    // After the whole command line: false, with the reason, when the options do not fit.
    bool Complete(std::string& p_sError) const;
};

// One game of one level from one seed.
struct LevelRun {
    int32_t m_nLevel = 0;
    int32_t m_nSeed = 0;
    bool m_bFinished = false;  // the game ended (won or out of time) within the frame budget
    bool m_bCleared = false;   // the board was emptied before the clock ran out
    float m_fTimeLimit = 0.0f;
    float m_fTimeUsed = 0.0f;    // seconds of the level's clock used
    int32_t m_nReshuffles = 0;   // automatic reshuffles of a board with no joinable pair
    int32_t m_nHintsNeeded = 0;  // pairs played while only they could be joined (not the last)
    int32_t m_nMaxCombo = 0;
    int32_t m_nPairs = 0;  // pairs the autoplayer played
};

// Plays one Classic level in a fresh headless application seeded with p_nSeed, as the
// scenario `store-int qz_game_mode 1`, `store-int qz_cl LEVEL`, `start GameScene`,
// `autoplay MAX THINK` run with `--seed SEED` would.
LevelRun PlayLevel(int32_t p_nLevel, int32_t p_nSeed, double p_dThink);

// Plays the games, writes report.md, report.csv and chart.png into the output folder, with
// progress on stderr. Returns the process exit status: 0 when written, 1 when a game could
// not be played or a file not written.
int RunReport(const ReportOptions& p_oOptions);

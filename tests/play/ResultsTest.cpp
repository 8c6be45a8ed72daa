// Results saved at the end of a game against what the store already holds, and stored
// values outside their range.
#include "GameFixture.h"
#include "levels/Maps.h"
#include "platform/ui/Widgets.h"
#include "play/GameSceneTestAccess.h"
#include "progress/MissionManager.h"
#include "progress/PlayerRole.h"
#include "progress/Record.h"
#include "store/DyingStore.h"

#include <functional>

namespace {

// Builds a record text of 241 entries joined by '-', all "0" but one. The level is used as the
// index unchanged, so entry 0 belongs to no level, the last level is 240, and p_nLevel must lie in
// 0..240 because the index is not checked. LevelScores(9, "10") gives nine zeros, then 10, then
// 231 zeros.
std::string LevelScores(int32_t p_nLevel, const std::string& p_sEntry) {
    std::vector<std::string> v(241, "0");
    v[static_cast<size_t>(p_nLevel)] = p_sEntry;
    return Record::Join(v, '-');
}

}  // namespace

// Each test seeds m_oStore, lets one of these helpers play a real game to END_GAME, and reads the
// store straight afterwards, so the saving must be done by the time the helper returns. An ASSERT
// that fails in a helper leaves only that helper; the calling test goes on with its next line.
class ResultsTest : public GameFixture {
protected:
    // One pair on the board, tapped: 10 points, and the board is empty.
    void ClearWithOnePair() {
        // Each triple is x, y and tile kind, and Tap takes the same x and y. The two tiles lie
        // side by side, so they can be joined directly.
        SetBoard({{2, 2, 1}, {3, 2, 1}});
        ASSERT_TRUE(Tap(2, 2));
        ASSERT_TRUE(Tap(3, 2));
        // A tapped pair is first shown joined and only then removed. The wait outlasts that, so
        // the removal, the score and the end of the game have all happened when the helper
        // returns.
        Wait(0.22f);
    }
    // Wins the level with 10 points. The callers' expected entries and totals are built on that
    // 10, and the win also moves the stored level on by one.
    void WinClassic(int32_t p_nLevel) {
        StartGame(Constants::CLASSIC_MODE, p_nLevel);
        ClearWithOnePair();
        ASSERT_EQ(Game().State(), GameSceneController::END_GAME);
    }
    // The eighth quest cleared with the Timer clock at p_fSeconds.
    void FinishTimer(float p_fSeconds) {
        StartGame(Constants::TIME_MODE);
        // Quest 8 is the last of the chain, so clearing it ends the run; after an earlier quest
        // the game would go to NEXT_QUEST instead of END_GAME.
        GameSceneTestAccess::BoardState(Game()).m_CurrentQuest = 8;
        // The clock is in seconds and the stored best in milliseconds: 30.0 has to come out as
        // exactly 30000. No play time may therefore be added between this line and the end of the
        // run, and the pair is tapped at once.
        GameSceneTestAccess::Clock(Game()).m_fTimeTimerMode = p_fSeconds;
        ClearWithOnePair();
        ASSERT_EQ(Game().State(), GameSceneController::END_GAME);
    }
    // An Endless game of 10 points that runs out of time.
    void EndEndless() {
        StartGame(Constants::ENDLESS_MODE);
        // Two pairs, of which only the first is tapped. The other keeps the board from being
        // empty, so that the clock and nothing else ends the game.
        SetBoard({{3, 3, 1}, {4, 3, 1}, {8, 5, 2}, {9, 5, 2}});
        ASSERT_TRUE(Tap(3, 3));
        ASSERT_TRUE(Tap(4, 3));
        // The removal has to be over before the time is taken away, or the 10 points would not yet
        // count.
        Wait(0.25f);
        // A playing frame that finds no time left ends the game, so one Step is enough here.
        GameSceneTestAccess::Clock(Game()).m_fTimeLeft = 0.0f;
        Step();
        ASSERT_EQ(Game().State(), GameSceneController::END_GAME);
        // Checks the score that the callers compare with stored bests; without it a changed score
        // rule would look like a fault in the saving.
        ASSERT_EQ(Game().Combo().m_nScore, 10);
    }
};

// Every case wins level 9 with 10 points over a different stored record. The new total is added up
// from the repaired entries of levels 1 to 240 and not carried on from the old total: with 95 and
// 5 stored beside a total of 7, the result is 95 + 10 = 105.
TEST_F(ResultsTest, AClassicScoreReplacesOnlyAWorseStoredBestAndTheTotalIsTheSumOfTheRecord) {
    // Level 3 holds 95 in most records, so that a sound total is not just the new score.
    const auto With = [](std::initializer_list<std::pair<int32_t, const char*>> p_lEntries) {
        // Like LevelScores, but for several levels at once. The entries are texts, so a case can
        // also hold damaged ones such as "x7" or an empty one.
        std::vector<std::string> v(241, "0");
        for (const auto& [nLevel, sEntry] : p_lEntries)
            v[static_cast<size_t>(nLevel)] = sEntry;
        return Record::Join(v, '-');
    };
    // INT32_MIN marks a missing total because 0 and -50 are both used as totals that really are
    // stored.
    constexpr int32_t ABSENT = INT32_MIN;
    // An empty m_sStored means that the key is deleted, so the case of an empty text uses "-"
    // instead, which splits into two empty entries. Two extra entries at the end are cut off and
    // the 95 is kept, but a text with 5000 extra dashes is dropped whole and only the new 10
    // remains. Near the top, 2147483640 + 10 would pass the int32_t range, so the total stops at
    // 2147483647.
    struct Case {
        const char* m_sWhat;
        std::string m_sStored;  // absent when empty
        int32_t m_nTotal;       // ABSENT: no total stored
        std::string m_sExpected;
        int32_t m_nExpectedTotal;
    } arCases[] = {
        {"no record yet", "", 0, With({{9, "10"}}), 10},
        {"a worse best", With({{3, "95"}, {9, "5"}}), 100, With({{3, "95"}, {9, "10"}}), 105},
        {"an equal best", With({{3, "95"}, {9, "10"}}), 105, With({{3, "95"}, {9, "10"}}), 105},
        {"a better best", With({{3, "95"}, {9, "20"}}), 115, With({{3, "95"}, {9, "20"}}), 115},
        {"a total that disagrees with its record", With({{3, "95"}, {9, "5"}}), 7,
         With({{3, "95"}, {9, "10"}}), 105},
        {"no total beside a sound record", With({{3, "95"}, {9, "5"}}), ABSENT, With({{3, "95"}, {9, "10"}}),
         105},
        {"a damaged entry", With({{3, "95"}, {9, "x7"}}), 100, With({{3, "95"}, {9, "10"}}), 105},
        {"an empty entry", With({{3, "95"}, {9, ""}}), 100, With({{3, "95"}, {9, "10"}}), 105},
        // A damaged record is rebuilt to all 241 entries, keeping every one that can be read,
        // even when the score is no new best.
        {"a damaged entry elsewhere", With({{3, "95"}, {4, "?"}, {9, "50"}}), 145,
         With({{3, "95"}, {9, "50"}}), 145},
        {"a record too short for the level", "0-1-2-3-4-5-6-7-8", 36,
         With({{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}, {6, "6"}, {7, "7"}, {8, "8"}, {9, "10"}}),
         46},
        {"a record just long enough", "0-1-2-3-4-5-6-7-8-9", 45,
         With({{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}, {6, "6"}, {7, "7"}, {8, "8"}, {9, "10"}}),
         46},
        {"a record with entry 0 written", "7-1-2-3-4-5-6-7-8-9", 52,
         With({{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}, {6, "6"}, {7, "7"}, {8, "8"}, {9, "10"}}),
         46},
        {"a short text", "0-0-0", 0, With({{9, "10"}}), 10},
        {"an empty text", "-", 0, With({{9, "10"}}), 10},
        {"a record too long", With({{3, "95"}}) + "-5-5", 105, With({{3, "95"}, {9, "10"}}), 105},
        {"an overlong text", With({{3, "95"}}) + std::string(5000, '-'), 95, With({{9, "10"}}), 10},
        {"a total near the top", With({{5, "2147483640"}}), 2147483640, With({{5, "2147483640"}, {9, "10"}}),
         2147483647},
        {"a negative total", With({{9, "0"}}), -50, With({{9, "10"}}), 10},
    };
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_sWhat);
        // The case before has left its own record and total, so both keys are removed before this
        // case writes what it needs.
        m_oStore.DeleteKey(Config::CLASSIC_LEVEL_SCORE);
        if (!c.m_sStored.empty()) m_oStore.SetText(Config::CLASSIC_LEVEL_SCORE, c.m_sStored);
        m_oStore.DeleteKey(Config::CLASSIC_TOTAL_SCORE);
        if (c.m_nTotal != ABSENT) m_oStore.SetInt(Config::CLASSIC_TOTAL_SCORE, c.m_nTotal);
        WinClassic(9);
        EXPECT_EQ(m_oStore.GetText(Config::CLASSIC_LEVEL_SCORE), c.m_sExpected);
        EXPECT_EQ(m_oStore.GetInt(Config::CLASSIC_TOTAL_SCORE), c.m_nExpectedTotal);
        // The level moves from 9 to 10 in every case, whether or not the score was a new best.
        EXPECT_EQ(m_oStore.GetInt(Config::CLASSIC_LEVEL), 10);
    }
}

// The key holds a number where a text is expected. It reads as no record at all, and the 77 in the
// total goes with it, because the total is summed from the entries: 10, not 87.
TEST_F(ResultsTest, AnIntegerUnderTheRecordKeyIsReplacedByARecord) {
    m_oStore.SetInt(Config::CLASSIC_LEVEL_SCORE, 77);
    m_oStore.SetInt(Config::CLASSIC_TOTAL_SCORE, 77);
    WinClassic(9);
    EXPECT_EQ(m_oStore.GetText(Config::CLASSIC_LEVEL_SCORE), LevelScores(9, "10"));
    EXPECT_EQ(m_oStore.GetInt(Config::CLASSIC_TOTAL_SCORE), 10);
    // and the next best on it counts as usual
    WinClassic(10);
    // Levels index the split record directly, so [10] is level 10. The total is now 10 for level 9
    // plus 10 for level 10.
    EXPECT_EQ(Record::Split(m_oStore.GetText(Config::CLASSIC_LEVEL_SCORE), '-')[10], "10");
    EXPECT_EQ(m_oStore.GetInt(Config::CLASSIC_TOTAL_SCORE), 20);
}

TEST_F(ResultsTest, AGameKilledWhileAResultIsSavedKeepsAllOfItOrNoneOfIt) {
    // Whatever write the kill comes after, the store holds the result's values all from before
    // the game or all from after it: a replay never counts a score twice, and a level never
    // advances with its win uncounted by the missions.
    const auto Kept = [](const tt::ISettingsStore& p_oFile) {
        // Puts all the values a result can touch into one string, so that two states of a store
        // compare in one step. A missing key shows as "-", which keeps it apart from a stored 0.
        std::string s;
        for (const std::string& sKey : {Config::CLASSIC_TOTAL_SCORE, Config::CLASSIC_LEVEL,
                                        Config::TIMER_BEST_TIME, Config::ENDLESS_BEST_SCORE})
            s += sKey + "=" + (p_oFile.HasKey(sKey) ? std::to_string(p_oFile.GetInt(sKey)) : "-") + " ";
        for (const std::string& sKey : {Config::CLASSIC_LEVEL_SCORE, MissionManager::KEY_DAILY_MISSION})
            s += sKey + "=" + p_oFile.GetText(sKey, "-") + " ";
        return s;
    };
    // m_fStart runs on the normal store and m_fEnd on the dying one, so only the writes made by
    // m_fEnd are counted. The Endless pair is therefore tapped in m_fStart, and m_fEnd only lets
    // the time run out.
    struct Way {
        const char* m_sWhat;
        std::function<void()> m_fStart, m_fEnd;
    } arWays[] = {
        {"a Classic win", [&] { StartGame(Constants::CLASSIC_MODE, 9); }, [&] { ClearWithOnePair(); }},
        {"a Timer run finished",
         [&] {
             StartGame(Constants::TIME_MODE);
             GameSceneTestAccess::BoardState(Game()).m_CurrentQuest = 8;
             GameSceneTestAccess::Clock(Game()).m_fTimeTimerMode = 30.0f;
         },
         [&] { ClearWithOnePair(); }},
        {"an Endless game timed out",
         [&] {
             StartGame(Constants::ENDLESS_MODE);
             SetBoard({{3, 3, 1}, {4, 3, 1}, {8, 5, 2}, {9, 5, 2}});
             ASSERT_TRUE(Tap(3, 3));
             ASSERT_TRUE(Tap(4, 3));
             Wait(0.25f);
         },
         [&] {
             GameSceneTestAccess::Clock(Game()).m_fTimeLeft = 0.0f;
             Step();
         }},
    };
    for (const Way& oWay : arWays) {
        // The loop has no upper limit because the number of writes is known only after a run. If a
        // result takes 3 writes, nKeep goes 0, 1, 2, 3, and the round that keeps them all is the
        // last.
        for (int nKeep = 0;; ++nKeep) {
            SCOPED_TRACE(std::string(oWay.m_sWhat) + ", writes kept: " + std::to_string(nKeep));
            // Each round starts from a best of 5, which the 10 points beat. Left over from the
            // round before, a best of 10 would be equal and the score would change nothing.
            m_oStore.SetText(Config::CLASSIC_LEVEL_SCORE, LevelScores(9, "5"));
            m_oStore.SetInt(Config::CLASSIC_TOTAL_SCORE, 5);
            m_oStore.DeleteKey(Config::TIMER_BEST_TIME);
            m_oStore.DeleteKey(Config::ENDLESS_BEST_SCORE);
            m_oStore.DeleteKey(MissionManager::KEY_DAILY_MISSION);
            oWay.m_fStart();
            // Taken after m_fStart, so whatever the start of a game writes belongs to the state
            // before the result.
            const std::string sBefore = Kept(m_oStore);
            storetest::DyingStore oDying(m_oStore, nKeep);
            // The store is swapped by plain pointer, so it must be put back before oDying goes out
            // of scope at the end of the round. An ASSERT failing inside m_fEnd leaves only the
            // lambda, and the store is still put back.
            tt::Services::SetStore(&oDying);
            oWay.m_fEnd();
            tt::Services::SetStore(&m_oStore);
            ASSERT_EQ(Game().State(), GameSceneController::END_GAME);
            const std::string sAfter = Kept(oDying);
            // If the game saved nothing, the kept state would equal sBefore in every round and the
            // check below would prove nothing.
            ASSERT_NE(sAfter, sBefore);
            const std::string sKept = Kept(oDying.KeptFile());
            EXPECT_TRUE(sKept == sBefore || sKept == sAfter)
                << sKept << "\nbefore: " << sBefore << "\nafter:  " << sAfter;
            if (nKeep >= oDying.Writes()) break;
        }
    }
}

// The mission is read as current/goal:status. A finished run and one lost on the clock count one
// each, so the text goes from "1/2:1" to "2/2:0", the status changing as the goal is reached.
TEST_F(ResultsTest, AFinishedTimerRunCountsAsATimerGameForTheMissions) {
    const auto TimerMission = [] {
        const MissionItem& o = MissionManager::Instance()->GetListDailyMissions()[3];
        return std::to_string(o.g_CurValue) + "/" + std::to_string(o.g_MaxValue) + ":" +
               std::to_string(o.g_Status);
    };
    FinishTimer(30.0f);
    EXPECT_EQ(TimerMission(), "1/2:1");
    StartGame(Constants::TIME_MODE);
    GameSceneTestAccess::Clock(Game()).m_fTimeLeft = 0.0f;  // and one lost on the clock
    Step();
    ASSERT_EQ(Game().State(), GameSceneController::END_GAME);
    EXPECT_EQ(TimerMission(), "2/2:0") << "the prize is waiting";
    EXPECT_EQ(MissionManager::Instance()->GetListDailyMissions()[2].g_CurValue, 0)
        << "no Classic win counted";
}

// Here a lower value is better. A stored value of 0 or less counts as no best, since otherwise no
// run could ever beat it, and a run of 0 seconds writes nothing, whether a best is stored or not.
TEST_F(ResultsTest, ATimerTimeReplacesOnlyASlowerStoredBestAndNoTimeIsNoResult) {
    struct Case {
        const char* m_sWhat;
        bool m_bStored;
        int32_t m_nStored;
        float m_fRun;
        int32_t m_nExpected;  // -1: absent
    } arCases[] = {
        {"no best yet", false, 0, 30.0f, 30000},
        {"a slower best", true, 40000, 30.0f, 30000},
        {"an equal best", true, 30000, 30.0f, 30000},
        {"a faster best", true, 20000, 30.0f, 20000},
        {"a stored zero is no best", true, 0, 30.0f, 30000},
        {"a negative best is no best", true, -5, 30.0f, 30000},
        {"a run of no time over a best", true, 26533, 0.0f, 26533},
        {"a run of no time with no best", false, 0, 0.0f, -1},
    };
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_sWhat);
        m_oStore.DeleteKey(Config::TIMER_BEST_TIME);
        if (c.m_bStored) m_oStore.SetInt(Config::TIMER_BEST_TIME, c.m_nStored);
        FinishTimer(c.m_fRun);
        // GetInt alone could not tell a missing key from a stored 0, so HasKey is asked first and
        // -1 stands for a missing key.
        EXPECT_EQ(m_oStore.HasKey(Config::TIMER_BEST_TIME) ? m_oStore.GetInt(Config::TIMER_BEST_TIME) : -1,
                  c.m_nExpected);
    }
}

// Every game scores 10, so only the stored 20 survives. The -3 needs no rule of its own, as 10 is
// higher.
TEST_F(ResultsTest, AnEndlessScoreReplacesOnlyALowerStoredBest) {
    struct Case {
        const char* m_sWhat;
        bool m_bStored;
        int32_t m_nStored;
        int32_t m_nExpected;
    } arCases[] = {
        {"no best yet", false, 0, 10},   {"a lower best", true, 5, 10},     {"an equal best", true, 10, 10},
        {"a higher best", true, 20, 20}, {"a negative best", true, -3, 10},
    };
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_sWhat);
        m_oStore.DeleteKey(Config::ENDLESS_BEST_SCORE);
        if (c.m_bStored) m_oStore.SetInt(Config::ENDLESS_BEST_SCORE, c.m_nStored);
        EndEndless();
        EXPECT_EQ(m_oStore.GetInt(Config::ENDLESS_BEST_SCORE), c.m_nExpected);
    }
}

// Levels below 1 play as 1 and levels above 240 as 240. The next level is counted from the one
// played: a stored 241 plays 240 and then wraps to 1, and 2147483647 has nothing added to it that
// could overflow.
TEST_F(ResultsTest, StoredLevelsOutOfRangeReadAsTheNearestLevel) {
    struct Case {
        int32_t m_nStored;
        int32_t m_nPlayed;
        int32_t m_nNext;
    } arCases[] = {{0, 1, 2}, {-7, 1, 2}, {241, 240, 1}, {2147483647, 240, 1}};
    for (const Case& c : arCases) {
        SCOPED_TRACE("qz_cl " + std::to_string(c.m_nStored));
        // With the record gone, the text after the win holds just the level played, so the score
        // is seen to land under the limited number and not the stored one.
        m_oStore.DeleteKey(Config::CLASSIC_LEVEL_SCORE);
        GameSceneController& oGame = StartGame(Constants::CLASSIC_MODE, c.m_nStored);
        EXPECT_EQ(oGame.BoardState().m_CurrentLevel, c.m_nPlayed);
        EXPECT_EQ(oGame.g_uiLevelLabel->GetComponent<tt::Label>()->Text(),
                  "LEVEL " + std::to_string(c.m_nPlayed));
        // The move rule and the time are looked up by level too, so they must use the same limited
        // number as the label.
        EXPECT_EQ(oGame.BoardState().moveType, Maps::GetMoveType(c.m_nPlayed));
        EXPECT_FLOAT_EQ(oGame.Clock().m_fTimeOfTheGame, Maps::GetTime(c.m_nPlayed));
        ClearWithOnePair();
        EXPECT_EQ(m_oStore.GetInt(Config::CLASSIC_LEVEL), c.m_nNext);
        EXPECT_EQ(m_oStore.GetText(Config::CLASSIC_LEVEL_SCORE), LevelScores(c.m_nPlayed, "10"));
    }
}

// Stocks stop at 0 from below and the two flags are held to 0 or 1. The launch count is read with
// this start added: -9 counts as 0 and gives 1, while 2147483647 stays as it is because one more
// would overflow.
TEST_F(ResultsTest, StoredCountersOutOfRangeReadAsTheirNearestSensibleValue) {
    struct Case {
        const char* m_sKey;
        int32_t m_nStored;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        int32_t (*m_fnRead)(const PlayerRole&);
        int32_t m_nRead;
    } arCases[] = {
        {"qz_hint", -5, [](const PlayerRole& p) { return p.GetHint(); }, 0},
        {"qz_shuffle", -1, [](const PlayerRole& p) { return p.GetShuffle(); }, 0},
        {"qz_co_la", 2147483647, [](const PlayerRole& p) { return p.g_CountLaunch; }, 2147483647},
        {"qz_co_la", -9, [](const PlayerRole& p) { return p.g_CountLaunch; }, 1},
        {"qz_show_rate", 7, [](const PlayerRole& p) { return p.g_ShowRate; }, 1},
        {"qz_show_rate", -2, [](const PlayerRole& p) { return p.g_ShowRate; }, 0},
        {"qz_show_guide_endless", 3, [](const PlayerRole& p) { return p.g_ShowGuideEndless; }, 1},
    };
    for (const Case& c : arCases) {
        SCOPED_TRACE(std::string(c.m_sKey) + " " + std::to_string(c.m_nStored));
        // PlayerRole keeps what it read when it was made. Without the reset, the next Instance()
        // would give back the object of the case before.
        ResetAllSingletons();
        m_oStore.SetInt(c.m_sKey, c.m_nStored);
        EXPECT_EQ(c.m_fnRead(*PlayerRole::Instance()), c.m_nRead);
        m_oStore.DeleteKey(c.m_sKey);
    }
    // The stock shown in the game follows the same reading.
    m_oStore.SetInt(Config::HINT, -5);
    // The stock is already in the store here, so the reset makes the game read -5 afresh and show
    // it as "0".
    ResetAllSingletons();
    GameSceneController& oGame = StartGame(Constants::CLASSIC_MODE);
    EXPECT_EQ(oGame.g_uiNumberHint->GetComponent<tt::Label>()->Text(), "0");
}

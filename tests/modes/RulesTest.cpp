// Each mode's rules on their own, without a scene: the start, a cleared board, the clock
// running out, what the display shows; and the mode table.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "levels/Constants.h"
#include "levels/Endless.h"
#include "levels/Maps.h"
#include "levels/Quests.h"
#include "modes/ModeTable.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "progress/MissionManager.h"
#include "progress/PlayerRole.h"
#include "progress/Singleton.h"

// Drives the rules of each mode by hand on a plain PlayState, with no scene or frames. SetUp makes
// a context over a memory store, a random source seeded with 3 and a fixed date; Start then makes
// the rules of a mode and starts them on a fresh PlayState. From there a test calls
// OnBoardCleared, StepClock, OnPairJoined or the addition rules itself and reads the outcome from
// m_oPlay and m_oStore. Whatever the rules read at the start, such as the Classic level, must be
// in the store before Start is called.
class RulesTest : public ::testing::Test {
protected:
    // The context is made after the reset: it refers to this test's missions and profile.
    void SetUp() override {
        ResetAllSingletons();
        m_pContext = std::make_unique<RulesContext>(
            RulesContext{m_oStore, m_oRandom, m_oDate, *MissionManager::Instance(), *PlayerRole::Instance()});
    }
    void TearDown() override { ResetAllSingletons(); }

    // A new game of the mode, started.
    std::unique_ptr<GameRules> Start(int32_t p_nMode) {
        const ModeRow* pRow = ModeTable::Find(p_nMode);
        // EXPECT and not ASSERT, because a fatal gtest assertion needs a function that returns
        // void.
        EXPECT_NE(pRow, nullptr);
        std::unique_ptr<GameRules> pRules = pRow->make();
        // The shared PlayState is replaced, so a second Start in the same test carries over no
        // score, board or clock. The mode number goes in before the rules see the state.
        m_oPlay = PlayState{};
        m_oPlay.board.m_GameMode = p_nMode;
        pRules->Start(m_oPlay, *m_pContext);
        return pRules;
    }

    tt::MemoryStore m_oStore;
    tt::SeededRandom m_oRandom{3};
    tt::FixedDateSource m_oDate{tt::LocalDate{2026, 12, 23}};
    // Declared after the three sources whose addresses it takes: members are destroyed in reverse
    // order, so the scope ends while they still exist.
    tt::ServicesScope m_oServices{&m_oStore, &m_oRandom, &m_oDate};
    std::unique_ptr<RulesContext> m_pContext;
    PlayState m_oPlay;
};

TEST_F(RulesTest, EachModeStartsWithItsClockDealAndDisplay) {
    m_oStore.SetInt(Config::CLASSIC_LEVEL, 30);
    struct Case {
        int32_t mode;
        float time;
        int32_t kinds;
        HudLayout hud;
        std::string title;
        bool additions;
    };
    // The expected times and kinds come from the level tables themselves, so this checks that each
    // mode picks the right row, not what numbers the row holds.
    const Case aCases[] = {
        {Constants::CLASSIC_MODE, Maps::GetTime(30), Maps::GetNumberItem(30), HudLayout::LEVEL, "LEVEL 30",
         false},
        {Constants::TIME_MODE, Quests::GetQuestTime(1), Quests::GetQuestNumberItem(1), HudLayout::QUEST,
         "QUEST 1/8", false},
        {Constants::ENDLESS_MODE, Endless().GetTime(), Endless().GetCurrentNumberItem(), HudLayout::SCORE, "",
         true},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        std::unique_ptr<GameRules> pRules = Start(c.mode);
        EXPECT_FLOAT_EQ(m_oPlay.clock.m_fTimeLeft, c.time);
        EXPECT_FLOAT_EQ(m_oPlay.clock.m_fTimeOfTheGame, c.time);
        EXPECT_EQ(pRules->KindsInPlay(m_oPlay), c.kinds);
        EXPECT_EQ(pRules->Hud(), c.hud);
        // A mode may have no title at all; an absent one counts as the empty text expected for
        // Endless.
        const std::optional<Phrase> oTitle = pRules->Title(m_oPlay);
        EXPECT_EQ(oTitle ? oTitle->Text() : "", c.title);
        EXPECT_EQ(pRules->Additions() != nullptr, c.additions);
    }
}

TEST_F(RulesTest, AClassicWinRecordsTheScoreAndOpensTheNextLevelTheLastLeadsBackToTheFirst) {
    // The two ends of the range: level 1 opens level 2, and the last level wraps round to 1.
    for (int32_t nLevel : {1, Maps::MAX_LEVEL}) {
        SCOPED_TRACE(nLevel);
        m_oStore.SetInt(Config::CLASSIC_LEVEL, nLevel);
        // Both score keys are cleared so that nothing stored by the first pass can affect the 120
        // expected after the second.
        m_oStore.DeleteKey(Config::CLASSIC_LEVEL_SCORE);
        m_oStore.DeleteKey(Config::CLASSIC_TOTAL_SCORE);
        std::unique_ptr<GameRules> pRules = Start(Constants::CLASSIC_MODE);
        m_oPlay.combo.m_nScore = 120;
        EXPECT_EQ(pRules->OnBoardCleared(m_oPlay, *m_pContext), Cleared::GAME_WON);
        const int32_t nNext = nLevel == Maps::MAX_LEVEL ? 1 : nLevel + 1;
        EXPECT_EQ(m_oPlay.board.m_CurrentLevel, nNext);
        EXPECT_EQ(m_oStore.GetInt(Config::CLASSIC_LEVEL), nNext);
        EXPECT_EQ(m_oStore.GetInt(Config::CLASSIC_TOTAL_SCORE), 120);
    }
}

TEST_F(RulesTest, TheTimerChainPausesBetweenQuestsAndRecordsOnlyABetterTime) {
    // The best time is stored in whole milliseconds: 50000 is 50 s, and the 40 s run below becomes
    // 40000.
    m_oStore.SetInt(Config::TIMER_BEST_TIME, 50000);
    for (float fRun : {60.0f, 40.0f}) {
        SCOPED_TRACE(fRun);
        std::unique_ptr<GameRules> pRules = Start(Constants::TIME_MODE);
        // nQuest is the quest that a clear leads to, so the loop starts at 2. The clear of the
        // last quest comes after the loop, because it wins the game instead of opening another
        // round.
        for (int32_t nQuest = 2; nQuest <= Quests::MAX_QUEST; ++nQuest) {
            ASSERT_EQ(pRules->OnBoardCleared(m_oPlay, *m_pContext), Cleared::NEXT_ROUND);
            EXPECT_EQ(m_oPlay.board.m_CurrentQuest, nQuest);
            // The pause grows with the coming quest: 0.5 * 2 + 1 = 2 s before quest 2, and 0.5 * 8
            // + 1 = 5 s before quest 8.
            EXPECT_FLOAT_EQ(m_oPlay.clock.m_fTimeNextQuest, 0.5f * static_cast<float>(nQuest) + 1.0f);
            // Clearing a board only moves the quest number and sets the pause; the new quest's
            // time is on the clock once PrepareRound has run.
            pRules->PrepareRound(m_oPlay);
            EXPECT_FLOAT_EQ(m_oPlay.clock.m_fTimeLeft, Quests::GetQuestTime(nQuest));
        }
        // This is the one step of the clock in the whole run, so the stopwatch must read exactly
        // fRun, with none of the pauses between quests in it.
        pRules->StepClock(m_oPlay, fRun);
        EXPECT_FLOAT_EQ(pRules->Stopwatch(m_oPlay), fRun);
        EXPECT_EQ(pRules->OnBoardCleared(m_oPlay, *m_pContext), Cleared::GAME_WON);
    }
    EXPECT_EQ(m_oStore.GetInt(Config::TIMER_BEST_TIME), 40000) << "60 s kept the 50 s best, 40 s replaced it";
}

TEST_F(RulesTest, EndlessPlaysOnOverAnEmptyBoardAndKeepsTheBestScoreWhenTheClockRunsOut) {
    std::unique_ptr<GameRules> pRules = Start(Constants::ENDLESS_MODE);
    EXPECT_EQ(pRules->OnBoardCleared(m_oPlay, *m_pContext), Cleared::PLAY_ON);
    m_oStore.SetInt(Config::ENDLESS_BEST_SCORE, 500);
    // 300 is below the stored 500 and leaves it alone; 800 beats it and is stored.
    for (int32_t nScore : {300, 800}) {
        m_oPlay.combo.m_nScore = nScore;
        pRules->OnTimeUp(m_oPlay, *m_pContext);
    }
    EXPECT_EQ(m_oStore.GetInt(Config::ENDLESS_BEST_SCORE), 800);

    // The clock counts the time played only while it runs, and a pair gives time back up
    // to the start.
    m_oPlay.clock.m_fTimeLeft = 0.0f;
    // With no time left the step of 30 s is not counted, so the total stays at 0 and the 45 s
    // below start from nothing.
    pRules->StepClock(m_oPlay, 30.0f);
    EXPECT_FLOAT_EQ(m_oPlay.clock.m_TotalTime, 0.0f);
    m_oPlay.clock.m_fTimeLeft = 10.0f;
    pRules->StepClock(m_oPlay, 45.0f);
    // The factor goes up once for every 20 s played, so 45 s give 2.
    EXPECT_EQ(m_oPlay.clock.m_Factor, 2);
    pRules->OnPairJoined(m_oPlay);
    // StepClock took nothing from the time left, which is still 10. At factor 2 a pair gives 1.5 -
    // 0.1 = 1.4 s, so the clock reads 11.4.
    EXPECT_FLOAT_EQ(m_oPlay.clock.m_fTimeLeft, 10.0f + 1.5f - 0.1f);
    // With the clock already full, the bonus of the next pair has to be cut to nothing.
    m_oPlay.clock.m_fTimeLeft = m_oPlay.clock.m_fTimeOfTheGame;
    pRules->OnPairJoined(m_oPlay);
    EXPECT_FLOAT_EQ(m_oPlay.clock.m_fTimeLeft, m_oPlay.clock.m_fTimeOfTheGame);
}

TEST_F(RulesTest, EndlessAdditionsGoOnEmptyCellsInPairsAndALostChallengeBringsAKindIn) {
    std::unique_ptr<GameRules> pRules = Start(Constants::ENDLESS_MODE);
    AdditionRules& oAdditions = *pRules->Additions();
    m_oPlay.board.m_arMap = tt::Grid{};
    // One occupied cell on an otherwise empty board, so a plan that ignored the map could land on
    // it.
    m_oPlay.board.m_arMap[5][5] = 1;
    for (int32_t nMaxPairs : {0, 2, 8}) {
        SCOPED_TRACE(nMaxPairs);
        const std::vector<Addition> v = oAdditions.Plan(m_oPlay, *m_pContext, nMaxPairs);
        // An upper bound, since a plan may hold fewer pairs than it is allowed. For 0 it leaves
        // only an empty plan.
        EXPECT_LE(static_cast<int32_t>(v.size()), 2 * nMaxPairs);
        // Fatal on purpose: the loop below reads v[i + 1] and would run past the end of a list of
        // odd length.
        ASSERT_EQ(v.size() % 2, 0u);
        for (size_t i = 0; i < v.size(); i += 2) {
            EXPECT_EQ(v[i].kind, v[i + 1].kind) << "a pair of one kind";
            EXPECT_GE(v[i].kind, 1);
            EXPECT_LE(v[i].kind, pRules->KindsInPlay(m_oPlay));
        }
        // The cells still read 0 after planning, so Plan only proposes additions and leaves the
        // map as it was.
        for (const Addition& a : v)
            EXPECT_EQ(m_oPlay.board.m_arMap[static_cast<size_t>(a.cell.X)][static_cast<size_t>(a.cell.Y)], 0);
    }
    const int32_t nKinds = pRules->KindsInPlay(m_oPlay);
    // The flag says whether the challenge was won. A win keeps the number of kinds; a loss, below,
    // raises it by one.
    oAdditions.ChallengeEnded(m_oPlay, true);
    EXPECT_EQ(pRules->KindsInPlay(m_oPlay), nKinds);
    oAdditions.ChallengeEnded(m_oPlay, false);
    EXPECT_EQ(pRules->KindsInPlay(m_oPlay), nKinds + 1);

    // The first challenge ever is marked so that its guide shows, and that is stored.
    const std::optional<ChallengeOffer> oFirst = oAdditions.OfferChallenge(m_oPlay, *m_pContext);
    ASSERT_TRUE(oFirst.has_value());
    EXPECT_TRUE(oFirst->first);
    // The kind offered is the one after those in play. The lost challenge made that nKinds + 1, so
    // the offer is nKinds + 2: from 16 at the start, 17 are in play and 18 is offered.
    EXPECT_EQ(oFirst->kind, nKinds + 2);
    EXPECT_EQ(m_oStore.GetInt(Config::SHOW_GUIDE_ENDLESS), 1);
    const std::optional<ChallengeOffer> oSecond = oAdditions.OfferChallenge(m_oPlay, *m_pContext);
    ASSERT_TRUE(oSecond.has_value());
    EXPECT_FALSE(oSecond->first);
    // The offer marked as first gives the player 4 s more than a later one.
    EXPECT_FLOAT_EQ(oFirst->seconds, oSecond->seconds + 4.0f);
}

TEST_F(RulesTest, TheTableFindsEachModeAndAnUnknownOneReadsAsTheFirst) {
    for (int32_t nMode :
         {Constants::CLASSIC_MODE, Constants::TIME_MODE, Constants::ENDLESS_MODE, Constants::RELAXED_MODE})
        EXPECT_EQ(ModeTable::FindOrFirst(nMode).id, nMode);
    for (int32_t nMode : {0, -1, 99})
        EXPECT_EQ(ModeTable::FindOrFirst(nMode).id, ModeTable::Rows().front().id);
}

TEST_F(RulesTest, AnExtraRowLastsAsLongAsItsObjectAndCannotTakeAnExistingNumber) {
    // The table is shared by the whole program, so the sizes are compared with the count before
    // the extra row and not with a fixed number.
    const size_t nRows = ModeTable::Rows().size();
    {
        // The inner block sets the lifetime of this row: it is in the table until the closing
        // brace, and the checks after the block see it gone. It borrows the first row's make and
        // needs only a number of its own.
        ModeTable::ExtraRow oRow({77, "Trial", ModeTable::Rows().front().make});
        EXPECT_EQ(ModeTable::Rows().size(), nRows + 1);
        ASSERT_NE(ModeTable::Find(77), nullptr);
        EXPECT_EQ(ModeTable::Find(77)->name, "Trial");
        // The constructor throws, so no object exists and its destructor does not run. The
        // existing row with that number must therefore still be there afterwards.
        EXPECT_THROW(ModeTable::ExtraRow({Constants::TIME_MODE, "Again", nullptr}), std::invalid_argument);
        EXPECT_NE(ModeTable::Find(Constants::TIME_MODE), nullptr) << "the refused row removed nothing";
    }
    EXPECT_EQ(ModeTable::Rows().size(), nRows);
    EXPECT_EQ(ModeTable::Find(77), nullptr);
}

// The frame loop's states and clocks, the Timer quest chain and the end of a game.
#include <cmath>

#include "GameFixture.h"
#include "levels/Quests.h"
#include "platform/ui/Widgets.h"
#include "play/GameSceneTestAccess.h"

// Adds nothing to the fixture and only gives these tests their own suite. They move the game on by
// Step, which runs frames, and Wait, which runs seconds of them, and read it through State(),
// Clock() and BoardState(). GameSceneTestAccess comes in where a test has to write a clock or
// board value itself.
class StateTest : public GameFixture {};

TEST_F(StateTest, TheLevelClockRunsOnlyWhilePlaying) {
    GameSceneController& oGame = StartGame(Constants::CLASSIC_MODE, 30);
    // Two pairs, so that removing one later in the test does not end the game.
    SetBoard({{2, 2, 1}, {3, 2, 1}, {6, 6, 4}, {7, 6, 4}});
    const float fStart = oGame.Clock().m_fTimeLeft;
    Wait(1.0f);
    EXPECT_NEAR(oGame.Clock().m_fTimeLeft, fStart - 1.0f, 1e-3f);
    // Level 30 lasts 150 s, and the bar shows the part of it that is left.
    EXPECT_NEAR(oGame.g_uiTimeFill->GetComponent<tt::FilledImage>()->Fill(),
                oGame.Clock().m_fTimeLeft / 150.0f, 1e-5f);

    const float fBefore = oGame.Clock().m_fTimeLeft;
    oGame.OnPauseGame();
    Wait(5.0f);
    // Compared as equal and not as near: one frame taken off by mistake would already be 1/60 s.
    EXPECT_FLOAT_EQ(oGame.Clock().m_fTimeLeft, fBefore) << "PAUSE";
    oGame.OnResumeGame();
    ASSERT_TRUE(Tap(2, 2));
    ASSERT_TRUE(Tap(3, 2));
    // Five frames are about 0.08 s, too short for the joined pair to be removed, so the state is
    // still SHOW_CONNECT.
    Step(5);
    EXPECT_EQ(oGame.State(), GameSceneController::SHOW_CONNECT);
    EXPECT_FLOAT_EQ(oGame.Clock().m_fTimeLeft, fBefore) << "SHOW_CONNECT";
    Wait(0.22f);
    // Play goes on after the removal and the clock may have run, so a new value is taken to
    // compare with.
    const float fAfterRemoval = oGame.Clock().m_fTimeLeft;
    oGame.SetState(GameSceneController::SHUFFLING);
    // Ten frames take about 0.17 s, so with a delay of 0.8 s the state is still SHUFFLING at the
    // check.
    GameSceneTestAccess::BoardState(oGame).m_fTimeDelayShuffle = 0.8f;
    Step(10);
    EXPECT_FLOAT_EQ(oGame.Clock().m_fTimeLeft, fAfterRemoval) << "SHUFFLING";
}

// While the clock runs, the window can sleep until its next visible change: the bar says
// how fast it goes down, and the seconds beside it when they next go down. A stopped clock
// says neither, so a paused game is not woken for it.
TEST_F(StateTest, TheRunningClockForetellsItsBarAndItsNextSecond) {
    GameSceneController& oGame = StartGame(Constants::CLASSIC_MODE, 30);
    SetBoard({{2, 2, 1}, {3, 2, 1}, {6, 6, 4}, {7, 6, 4}});
    const auto* pFill = oGame.g_uiTimeFill->GetComponent<tt::FilledImage>();
    Wait(1.3f);
    // In seconds the bar loses 1/150 of its length each, as level 30 lasts 150 s. The value is
    // asked for a given frame, and a frame without a running clock gives 0.
    EXPECT_FLOAT_EQ(pFill->DrainIn(m_pEngine->FrameCount()), 1.0f / 150.0f);
    const float fLeft = oGame.Clock().m_fTimeLeft;
    // The label rounds up, so it changes when the time passes a whole number. After 1.3 s about
    // 148.7 s are left and it shows 149; it goes to 148 when 148 is reached, 0.7 s later.
    const float fToNextSecond = fLeft - (std::ceil(fLeft) - 1.0f);
    EXPECT_NEAR(m_pEngine->TimeToNextScheduled(), fToNextSecond, 0.003f);
    // Stepping to that moment shows the next second.
    m_pEngine->Step(m_pEngine->TimeToNextScheduled());
    // fLeft is from before the step, so the expected number is 149 - 1 = 148.
    EXPECT_EQ(oGame.g_uiTimeLeftLabel->GetComponent<tt::Label>()->Text(),
              Phrase(Txt::SECONDS_SHORT, static_cast<int32_t>(std::ceil(fLeft)) - 1).Text());

    oGame.OnPauseGame();
    Step();
    EXPECT_EQ(pFill->DrainIn(m_pEngine->FrameCount()), 0.0f);
    // While the clock ran, a change was due within a second. Anything above 1 s shows that the
    // paused clock no longer asks for a frame.
    EXPECT_GT(m_pEngine->TimeToNextScheduled(), 1.0f);
}

TEST_F(StateTest, TheClockRunningOutEndsTheGameOnTheNextPlayingFrame) {
    GameSceneController& oGame = StartGame(Constants::CLASSIC_MODE, 1);
    // Less than one frame of 1/60 s. The first frame takes the clock to about -0.007 but has
    // already looked at it, so the game is still PLAYING; the second frame finds it below zero and
    // ends the game.
    GameSceneTestAccess::Clock(oGame).m_fTimeLeft = 0.01f;
    Step();
    EXPECT_EQ(oGame.State(), GameSceneController::PLAYING);
    EXPECT_LT(oGame.Clock().m_fTimeLeft, 0.0f);
    Step();
    EXPECT_EQ(oGame.State(), GameSceneController::END_GAME);
    // The end sequence: 2 s pause, the panel fades in, figures count up, then the button.
    EXPECT_FALSE(oGame.g_goButtonGoToMenu->ActiveInHierarchy());
    Wait(2.0f + 0.3f + 1.0f + 1.0f + 0.2f);
    EXPECT_TRUE(oGame.g_goButtonGoToMenu->ActiveInHierarchy());
    EXPECT_TRUE(oGame.g_oEndGame->FindChild("PopupLose")->ActiveSelf());
    EXPECT_FALSE(oGame.g_oEndGame->FindChild("PopupWin")->ActiveSelf());
    EXPECT_TRUE(Press("ButtonGoToMenu"));
    // END_GAME is final.
    Wait(2.0f);
    EXPECT_EQ(oGame.State(), GameSceneController::END_GAME);
}

// Resuming leads to PLAYING. If a pause were accepted in the middle of a shuffle or between two
// quests, the resume would cut that state short.
TEST_F(StateTest, PauseAndResumeChangeOnlyTheirOwnStates) {
    GameSceneController& oGame = StartGame(Constants::CLASSIC_MODE, 30);
    for (auto eState : {GameSceneController::SHOW_CONNECT, GameSceneController::SHUFFLING,
                        GameSceneController::NEXT_QUEST, GameSceneController::END_GAME}) {
        oGame.SetState(eState);
        oGame.OnPauseGame();
        EXPECT_EQ(oGame.State(), eState);
        oGame.OnResumeGame();
        EXPECT_EQ(oGame.State(), eState);
    }
    // The loop above leaves the game in END_GAME, where the pause button would do nothing.
    oGame.SetState(GameSceneController::PLAYING);
    ASSERT_TRUE(Press("ButtonPause"));
    EXPECT_EQ(oGame.State(), GameSceneController::PAUSE);
    EXPECT_TRUE(oGame.g_goPausePanel->ActiveSelf());
    // The pause cover swallows taps on the board.
    EXPECT_FALSE(Tap(oGame.LiveTiles()[0]->g_nPositionX, oGame.LiveTiles()[0]->g_nPositionY));
    ASSERT_TRUE(Press("ButtonResume"));
    EXPECT_EQ(oGame.State(), GameSceneController::PLAYING);
    EXPECT_FALSE(oGame.g_goPausePanel->ActiveSelf());
}

TEST_F(StateTest, FrameTimesOfZeroOrSeveralSecondsKeepTheBoardSound) {
    GameSceneController& oGame = StartGame(Constants::CLASSIC_MODE, 50);
    for (float fDelta : {0.0f, 3.0f, 0.0f, 0.5f}) {
        // Asked again in every round, because the pair of the round before has been removed.
        TileController* pFirst = oGame.FirstHintTile();
        TileController* pSecond = oGame.SecondHintTile();
        ASSERT_NE(pFirst, nullptr);
        pFirst->OnClickTile();
        pSecond->OnClickTile();
        // Three frames of the odd length, with 3 s far longer than a pair stays joined and 0 s
        // letting no time pass at all. The 20 normal frames after them, about 0.33 s, let the
        // removal finish even after frames of 0 s.
        Step(3, fDelta);
        Step(20);
        EXPECT_TRUE(BoardIsConsistent()) << "frame time " << fDelta;
    }
    EXPECT_NE(oGame.State(), GameSceneController::END_GAME);
}

TEST_F(StateTest, ABlockedBoardAfterARemovalIsReshuffledOnceWithTheNotice) {
    GameSceneController& oGame = StartGame(Constants::CLASSIC_MODE, 30);
    // After the 1-pair goes only a crossed 2 x 2 block is left: no pair can be joined.
    SetBoard({{5, 3, 2}, {6, 3, 3}, {5, 4, 3}, {6, 4, 2}, {1, 7, 1}, {2, 7, 1}});
    ASSERT_TRUE(Tap(1, 7));
    ASSERT_TRUE(Tap(2, 7));
    Wait(0.22f);
    ASSERT_EQ(oGame.State(), GameSceneController::SHUFFLING);
    EXPECT_TRUE(oGame.BoardState().m_bForceShuffle);
    // The delay is still whole when the state is entered, so after 0.7 s the map must be as it was
    // and the reshuffle comes 0.1 s later.
    EXPECT_NEAR(oGame.BoardState().m_fTimeDelayShuffle, 0.8f, 1e-5f);
    const tt::Grid arBefore = oGame.BoardState().m_arMap;
    Wait(0.7f);
    EXPECT_EQ(oGame.BoardState().m_arMap, arBefore) << "reshuffled before the delay";
    int nNotices = 0;
    // At most 600 frames, about 10 s, so a shuffle that never ended would fail the test and not
    // hang it. The loop stops at the first frame that shows the notice, since its node lives on
    // and would be counted again in the next.
    for (int i = 0; i < 600 && oGame.State() == GameSceneController::SHUFFLING; ++i) {
        Step();
        for (const auto& pChild : m_pEngine->SceneRoot()->Children()) {
            if (pChild->Name() == "EffectWord" &&
                pChild->FindChild("Sprite")->GetComponent<tt::Sprite>()->SpriteName() == "word_4") {
                ++nNotices;
            }
        }
        if (nNotices > 0) break;
    }
    Wait(0.5f);
    int nNow = 0;
    for (const auto& pChild : m_pEngine->SceneRoot()->Children()) {
        if (pChild->Name() == "EffectWord") ++nNow;
    }
    // Two notices made in the same frame would give 2 here. A second reshuffle a little later
    // would show as another EffectWord in nNow.
    EXPECT_EQ(nNotices, 1);
    EXPECT_LE(nNow, 1);
    EXPECT_EQ(oGame.State(), GameSceneController::PLAYING);
    EXPECT_FALSE(oGame.BoardState().m_bForceShuffle);
    EXPECT_TRUE(BoardIsConsistent());
}

TEST_F(StateTest, TimerQuestsChainWithGrowingPausesAndRecordTheBestTime) {
    GameSceneController& oGame = StartGame(Constants::TIME_MODE);
    int nLastScore = 0;
    for (int nQuest = 1; nQuest <= 8; ++nQuest) {
        SCOPED_TRACE("quest " + std::to_string(nQuest));
        ASSERT_EQ(oGame.BoardState().m_CurrentQuest, nQuest);
        EXPECT_EQ(oGame.g_uiQuestLabel->GetComponent<tt::Label>()->Text(),
                  "QUEST " + std::to_string(nQuest) + "/8");
        EXPECT_FLOAT_EQ(oGame.Clock().m_fTimeOfTheGame, Quests::GetQuestTime(nQuest));
        // Clear the board.
        // Each pair is tapped after one PLAYING frame, so the Timer clock sees play time.
        bool bLooked = false;
        // The limit of 2000 frames, about 33 s a quest, ends the loop if the board gets stuck.
        for (int i = 0; i < 2000 && oGame.BoardState().m_CurrentQuest == nQuest &&
                        oGame.State() != GameSceneController::END_GAME;
             ++i) {
            const bool bPlaying = oGame.State() == GameSceneController::PLAYING;
            // bLooked tells whether the frame before was already PLAYING, so the first such frame
            // only lets the clock run and the tap comes in the next. With FirstTile() empty no
            // half-chosen pair is in the way of the two clicks.
            const bool bTap = bPlaying && bLooked;
            bLooked = bPlaying;
            if (bTap && oGame.FirstTile() == nullptr) {
                oGame.FirstHintTile()->OnClickTile();
                oGame.SecondHintTile()->OnClickTile();
            }
            Step();
        }
        EXPECT_GT(oGame.Combo().m_nScore, nLastScore);
        nLastScore = oGame.Combo().m_nScore;
        if (nQuest < 8) {
            ASSERT_EQ(oGame.State(), GameSceneController::NEXT_QUEST);
            // The pause grows by half a second with each quest: 0.5 * 2 + 1 = 2 s after the first,
            // and 5 s after the seventh.
            EXPECT_NEAR(oGame.Clock().m_fTimeNextQuest, 0.5f * (nQuest + 1) + 1.0f, 1e-5f);
            const float fClock = oGame.Clock().m_fTimeTimerMode;
            EXPECT_GT(fClock, 0.0f);
            // Stops 0.1 s before the end of the pause, and the 0.2 s further down goes 0.1 s past
            // it. After quest 1 that is 1.9 s and then 2.1 s.
            Wait(0.5f * (nQuest + 1) + 0.9f);
            EXPECT_EQ(oGame.State(), GameSceneController::NEXT_QUEST);
            EXPECT_FLOAT_EQ(oGame.Clock().m_fTimeTimerMode, fClock) << "the Timer clock ran during the pause";
            EXPECT_EQ(oGame.Combo().m_nMaxCombo, 0);
            Wait(0.2f);
            EXPECT_NE(oGame.State(), GameSceneController::NEXT_QUEST);
        }
    }
    ASSERT_EQ(oGame.State(), GameSceneController::END_GAME);
    const int32_t nMillis = static_cast<int32_t>(oGame.Clock().m_fTimeTimerMode * 1000.0f);
    // The seconds are turned into whole milliseconds by cutting off the rest, and a tolerance of 1
    // leaves room for rounding.
    EXPECT_NEAR(m_oStore.GetInt(Config::TIMER_BEST_TIME, -1), nMillis, 1);
    EXPECT_EQ(oGame.g_uiTimeLabelTimerMode->GetComponent<tt::Label>()->Text().back(), 's');
}

TEST_F(StateTest, AClassicWinStoresTheNextLevelAndTheLevelScore) {
    struct Case {
        int32_t m_nLevel;
        int32_t m_nNext;
    } arCases[] = {{1, 2}, {239, 240}, {240, 1}};
    for (const Case& c : arCases) {
        SCOPED_TRACE("level " + std::to_string(c.m_nLevel));
        // Without this the score of the level before would still be in the record, and neither the
        // total of 10 nor the zeros would hold.
        m_oStore.DeleteKey(Config::CLASSIC_LEVEL_SCORE);
        GameSceneController& oGame = StartGame(Constants::CLASSIC_MODE, c.m_nLevel);
        SetBoard({{2, 2, 1}, {3, 2, 1}});
        ASSERT_TRUE(Tap(2, 2));
        ASSERT_TRUE(Tap(3, 2));
        Wait(0.22f);
        ASSERT_EQ(oGame.State(), GameSceneController::END_GAME);
        EXPECT_EQ(m_oStore.GetInt(Config::CLASSIC_LEVEL), c.m_nNext);
        EXPECT_EQ(m_oStore.GetInt(Config::CLASSIC_TOTAL_SCORE), 10);
        const std::string sScores = m_oStore.GetText(Config::CLASSIC_LEVEL_SCORE);
        std::vector<std::string> vEntries;
        size_t nStart = 0;
        // Splits the text by hand and not with Record::Split, so the stored form is checked on its
        // own. Each dash closes one entry and the last entry follows the loop: "0-10-0" gives two
        // in the loop and one after it.
        for (size_t nAt; (nAt = sScores.find('-', nStart)) != std::string::npos; nStart = nAt + 1) {
            vEntries.push_back(sScores.substr(nStart, nAt - nStart));
        }
        vEntries.push_back(sScores.substr(nStart));
        // Entries 0 to 240, with entry 0 belonging to no level, so level 240 is the last index.
        ASSERT_EQ(vEntries.size(), 241u);
        for (size_t i = 0; i < vEntries.size(); ++i) {
            EXPECT_EQ(vEntries[i], i == static_cast<size_t>(c.m_nLevel) ? "10" : "0") << "entry " << i;
        }
        // The end sequence takes about 4.3 s, so the winning panel is up by then.
        Wait(5.0f);
        EXPECT_TRUE(oGame.g_oEndGame->FindChild("PopupWin")->ActiveSelf());
    }
}

TEST_F(StateTest, ABoardNoShuffleCanHelpGoesBackToPlayInsteadOfShufflingForEver) {
    GameSceneController& oGame = StartGame(Constants::ENDLESS_MODE);
    // Endless additions can leave single tiles of a kind; once the pair is gone only
    // singles remain, which no shuffle can join.
    SetBoard({{3, 3, 1}, {9, 5, 2}, {6, 6, 4}, {7, 6, 4}});
    ASSERT_TRUE(Tap(6, 6));
    ASSERT_TRUE(Tap(7, 6));
    Wait(0.22f);
    ASSERT_EQ(oGame.State(), GameSceneController::SHUFFLING);
    // Longer than the 0.8 s delay of a forced shuffle, so it has been tried and given up.
    Wait(1.0f);
    EXPECT_EQ(oGame.State(), GameSceneController::PLAYING);
    const float fTime = oGame.Clock().m_fTimeLeft;
    Wait(1.0f);
    EXPECT_LT(oGame.Clock().m_fTimeLeft, fTime) << "the clock must run again";

    // The same for a player's shuffle of an empty board.
    SetBoard({});
    // An empty board has nothing to shuffle, and play must simply go on. Two frames are enough, as
    // the 0.8 s delay of a forced shuffle does not hold this one up.
    oGame.OnShuffle();
    Step(2);
    EXPECT_EQ(oGame.State(), GameSceneController::PLAYING);
}

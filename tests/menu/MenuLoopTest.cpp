#include <malloc.h>

#include "ads/AdvertWait.h"
#include "menu/MenuFixture.h"
#include "progress/MissionManager.h"

namespace {

size_t NodeCount(const tt::Engine& p_oEngine) {
    size_t n = 0;
    p_oEngine.ForEachNode([&](tt::Node&) { ++n; });
    return n;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

// Menu -> a mode -> the end of the game -> the menu, over and over, as a player would go
// round: nothing piles up (nodes, delayed actions, memory).
TEST_F(MenuFixture, FiftyRoundsFromTheMenuThroughAGameAndBackLeaveNothingBehind) {
    m_oStore.SetInt(Config::SHOW_GUIDE_ENDLESS, 1);
    m_oAds.SetRewardLoaded(true);
    NewProcess();
    m_pEngine->LoadScene(SceneName::INTRO_SCENE);  // the intro leads to the menu
    ASSERT_TRUE(StepUntilScene(SceneName::MENU_SCENE));
    Wait(1.05f);

    const MenuRootChild arModes[] = {MENU_ROOT_CLASSIC, MENU_ROOT_TIMER, MENU_ROOT_ENDLESS};
    auto fnRound = [&](int p_nRound) {
        // Now and then a rewarded video from the shop, when the wait allows one.
        if (AdvertWait::Seconds() <= 0.0f) {
            EXPECT_TRUE(Press("Hint"));
            AdsController::Instance()->ForceNextDraw(0);
            EXPECT_TRUE(Press("ButtonWatch"));
            EXPECT_TRUE(m_oAds.Finish(tt::ScriptedAds::Outcome::Rewarded));
            Step();
        }
        // The mission panel, opened and closed.
        EXPECT_TRUE(Tap({MENU_ROOT_HEADER, HEADER_DAILY_MISSION}));
        Step();
        EXPECT_TRUE(Tap({MENU_ROOT_DAILY_MISSION, PANEL_BOARD, MISSION_BOARD_CLOSE}));
        EXPECT_TRUE(Tap({MENU_ROOT_LEADERBOARD, BOARD_TABS, TAB_TIMER_BUTTON}));
        Wait(3.1f);  // toasts gone
        ASSERT_TRUE(PlayGameToTheEnd(arModes[p_nRound % 3])) << "round " << p_nRound;
    };

    for (int i = 0; i < 3; ++i)
        fnRound(i);  // every kind of object has been made once
    const size_t nNodes = NodeCount(*m_pEngine);
    const size_t nActions = m_pEngine->PendingActions();
    const size_t nHeap = HeapInUse();
    for (int i = 3; i < 53; ++i)
        fnRound(i);
    EXPECT_EQ(m_pEngine->ActiveSceneName(), SceneName::MENU_SCENE);
    EXPECT_EQ(NodeCount(*m_pEngine), nNodes);
    EXPECT_EQ(m_pEngine->PendingActions(), nActions);
    // The heap holds what it held then, give or take what small logs keep (the advert
    // controller's list of outcomes) and the allocator's own bookkeeping.
    const long long nGrowth = static_cast<long long>(HeapInUse()) - static_cast<long long>(nHeap);
    EXPECT_LT(nGrowth, 64 * 1024) << "the heap grew by " << nGrowth << " bytes over 50 rounds";
    // The rounds were real: games were played and counted by the missions.
    EXPECT_GE(PlayerRole::Instance()->GetHint(), 10 + 4);
    EXPECT_EQ(MissionManager::Instance()->GetListDailyMissions()[4].g_CurValue, 1);
}

}  // namespace

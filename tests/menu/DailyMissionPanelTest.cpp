/*
 * Drives the daily mission panel through taps on the real menu and reads the result back from row
 * labels, buttons, the stored settings and the mission singleton. Missions reach the rows when the
 * panel is opened, so a test that changes progress has to open it again to see the change.
 * Collecting a prize updates the open row, the header counts and the store together. Stored
 * mission text has to be written before the menu starts, because the tests rely on that start to
 * load it.
 */
#include "menu/MenuFixture.h"
#include "progress/MissionManager.h"

namespace {

class DailyMissionPanelTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        m_oStore.SetInt(Config::SHOW_GUIDE_ENDLESS, 1);  // no Endless guide over the board
    }
    bool OpenPanel() { return Tap({MENU_ROOT_HEADER, HEADER_DAILY_MISSION}); }
    // Looks the row up afresh on each call. Rows are replaced when the panel reopens, so a pointer
    // kept from an earlier opening must not be used.
    tt::Node* Row(size_t p_nId) { return MissionGrid()->Child(p_nId); }
    std::string RowText(size_t p_nId, MenuMissionRowChild p_eChild) {
        return Text(Row(p_nId)->Child(p_eChild));
    }
    bool RowShows(size_t p_nId, MenuMissionRowChild p_eChild) {
        return Row(p_nId)->Child(p_eChild)->ActiveSelf();
    }
    // The bar's first child carries the filled image; its value is the share of the bar that is
    // covered.
    float Fill(size_t p_nId) {
        return Row(p_nId)->Child(MISSION_ROW_BAR)->Child(0)->GetComponent<tt::FilledImage>()->Fill();
    }
};

TEST_F(DailyMissionPanelTest, AFreshDayListsFiveMissionsWithTheirPrizesAndPlayButtons) {
    StartMenuReady();
    EXPECT_FALSE(Shown({MENU_ROOT_DAILY_MISSION}));
    ASSERT_TRUE(OpenPanel());
    EXPECT_TRUE(Shown({MENU_ROOT_DAILY_MISSION}));
    ASSERT_EQ(MissionGrid()->ChildCount(), 5u);
    // Row 0 counts the other four missions, hence its target of 4, and has no mode of its own to
    // start, hence no play button.
    struct Expect {
        const char* m_sContent;
        const char* m_sProgress;
        const char* m_sHint;
        const char* m_sShuffle;
        bool m_bPlay;
    } arExpect[] = {
        {"Complete all Daily Missions", "0/4", "+5", "+2", false},
        {"Play 2 match mode Classic", "0/2", "+2", "+1", true},
        {"Win 3 level mode Classic", "0/3", "+3", "+1", true},
        {"Play 2 match mode Timer", "0/2", "+2", "+1", true},
        {"Play 1 match mode Endless", "0/1", "+2", "+1", true},
    };
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Expect& e = arExpect[i];
        EXPECT_TRUE(Row(i)->ActiveSelf());
        EXPECT_EQ(RowText(i, MISSION_ROW_CONTENT), e.m_sContent);
        EXPECT_EQ(RowText(i, MISSION_ROW_PROGRESS), e.m_sProgress);
        // An untouched mission still shows a sliver of bar: the fill is 0.06 at zero progress, not
        // 0.
        EXPECT_FLOAT_EQ(Fill(i), 0.06f);
        EXPECT_TRUE(RowShows(i, MISSION_ROW_HINT_ICON));
        EXPECT_EQ(RowText(i, MISSION_ROW_HINT_PRIZE), e.m_sHint);
        EXPECT_TRUE(RowShows(i, MISSION_ROW_SHUFFLE_ICON));
        EXPECT_EQ(RowText(i, MISSION_ROW_SHUFFLE_PRIZE), e.m_sShuffle);
        EXPECT_FALSE(RowShows(i, MISSION_ROW_COLLECT));
        EXPECT_FALSE(RowShows(i, MISSION_ROW_DONE));
        EXPECT_EQ(RowShows(i, MISSION_ROW_PLAY), e.m_bPlay);
        if (e.m_bPlay) {
            // The button's name carries the row index, as in PlayMission_3 for row 3, and the
            // index is read back from it on a tap.
            EXPECT_EQ(Row(i)->Child(MISSION_ROW_PLAY)->Name(), "PlayMission_" + std::to_string(i));
        }
    }
    // Closing only hides it.
    ASSERT_TRUE(Tap({MENU_ROOT_DAILY_MISSION, PANEL_BOARD, MISSION_BOARD_CLOSE}));
    EXPECT_FALSE(Shown({MENU_ROOT_DAILY_MISSION}));
    Step();  // a sound starts with the next frame
    // One click for opening the panel and one for closing it.
    EXPECT_EQ(m_oAudio.CountOf("click"), 2u);
}

TEST_F(DailyMissionPanelTest, AnEndlessGameCompletesItsMissionAndTheCollectedPrizeIsStoredAtOnce) {
    StartMenuReady();
    ASSERT_TRUE(PlayGameToTheEnd(MENU_ROOT_ENDLESS));
    // Back in the menu: one prize waits.
    ASSERT_TRUE(Badge()->ActiveSelf());
    // The badge counts prizes ready to collect. Row 0 has moved to 1/4 but is not complete, so it
    // adds nothing.
    EXPECT_EQ(Text(Badge()->Child(0)), "1");
    ASSERT_TRUE(OpenPanel());
    EXPECT_EQ(RowText(4, MISSION_ROW_PROGRESS), "1/1");
    EXPECT_FLOAT_EQ(Fill(4), 1.0f);
    EXPECT_TRUE(RowShows(4, MISSION_ROW_COLLECT));
    EXPECT_FALSE(RowShows(4, MISSION_ROW_PLAY));
    EXPECT_FALSE(RowShows(4, MISSION_ROW_DONE));
    EXPECT_EQ(Row(4)->Child(MISSION_ROW_COLLECT)->Name(), "Mission_4");
    EXPECT_EQ(RowText(0, MISSION_ROW_PROGRESS), "1/4");
    EXPECT_FLOAT_EQ(Fill(0), 0.25f);
    EXPECT_FALSE(RowShows(0, MISSION_ROW_PLAY));

    // The game and the taps so far have clicked already, so only the difference across the next
    // press means anything.
    const size_t nClicks = m_oAudio.CountOf("click");
    ASSERT_TRUE(Press("Mission_4"));
    EXPECT_EQ(m_oAudio.CountOf("prize"), 1u);
    EXPECT_EQ(m_oAudio.CountOf("click"), nClicks);  // the prize sounds, not a click
    // The row's prize is +2 hints and +1 shuffle, on top of a starting stock of 10 and 5.
    EXPECT_EQ(HintLabel(), "12");
    EXPECT_EQ(ShuffleLabel(), "6");
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), 12);
    EXPECT_EQ(m_oStore.GetInt(Config::HINT), 12);
    EXPECT_EQ(m_oStore.GetInt(Config::SHUFFLE), 6);
    // Records are joined by '#', each holding mission, progress and state. State 1 is still
    // running, 0 is complete with its prize waiting and 2 is collected, so "4-1-2" is mission 4 at
    // progress 1 with the prize taken.
    EXPECT_EQ(m_oStore.GetText(MissionManager::KEY_DAILY_MISSION), "0-1-1#1-0-1#2-0-1#3-0-1#4-1-2");
    EXPECT_FALSE(Badge()->ActiveSelf());
    EXPECT_TRUE(RowShows(4, MISSION_ROW_DONE));
    EXPECT_FALSE(RowShows(4, MISSION_ROW_COLLECT));
    EXPECT_EQ(RowText(4, MISSION_ROW_PROGRESS), "1/1");  // the row is not refilled

    // A second tap on nothing: the button is gone, nothing more is granted.
    EXPECT_FALSE(Press("Mission_4"));
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), 12);

    // Reopened: built anew from the live missions, with the done mark and no button.
    ASSERT_TRUE(Tap({MENU_ROOT_DAILY_MISSION, PANEL_BOARD, MISSION_BOARD_CLOSE}));
    ASSERT_TRUE(OpenPanel());
    ASSERT_EQ(MissionGrid()->ChildCount(), 5u);
    EXPECT_TRUE(RowShows(4, MISSION_ROW_DONE));
    EXPECT_FALSE(RowShows(4, MISSION_ROW_COLLECT));
    EXPECT_FALSE(RowShows(4, MISSION_ROW_PLAY));

    // The next start of the application keeps it collected.
    StartMenuReady(2);
    // The new start has only the stored text to go by, so a missing save would bring the badge and
    // the prize back.
    EXPECT_FALSE(Badge()->ActiveSelf());
    EXPECT_EQ(HintLabel(), "12");
    ASSERT_TRUE(OpenPanel());
    EXPECT_TRUE(RowShows(4, MISSION_ROW_DONE));
}

TEST_F(DailyMissionPanelTest, RowsAreBuiltAnewAtEachOpening) {
    StartMenuReady();
    ASSERT_TRUE(OpenPanel());
    // A handle turns false once its node is destroyed, which a raw pointer could not show without
    // being read after its row is gone.
    tt::Handle<tt::Node> hRow(Row(1));
    ASSERT_TRUE(Tap({MENU_ROOT_DAILY_MISSION, PANEL_BOARD, MISSION_BOARD_CLOSE}));
    // Called straight on the manager with the panel closed, so the 1/2 and the half-filled bar
    // below can come only from reading the missions again.
    MissionManager::Instance()->Handle(Constants::CLASSIC_MODE, false);  // progress made meanwhile
    ASSERT_TRUE(OpenPanel());
    EXPECT_FALSE(hRow);  // the old rows are gone
    ASSERT_EQ(MissionGrid()->ChildCount(), 5u);
    EXPECT_EQ(RowText(1, MISSION_ROW_PROGRESS), "1/2");
    EXPECT_FLOAT_EQ(Fill(1), 0.5f);
}

struct PlayMissionCase {
    size_t m_nId;
    int32_t m_nMode;
};

class PlayMissionTest : public DailyMissionPanelTest,
                        public ::testing::WithParamInterface<PlayMissionCase> {};

TEST_P(PlayMissionTest, ThePlayButtonStartsTheMissionsMode) {
    StartMenuReady();
    ASSERT_TRUE(OpenPanel());
    ASSERT_TRUE(Tap(Row(GetParam().m_nId)->Child(MISSION_ROW_PLAY)));
    // The choice is followed through its stages: the stored mode, the scene being headed for, then
    // the mode the loaded board really uses.
    EXPECT_EQ(m_oStore.GetInt(Config::GAME_MODE), GetParam().m_nMode);
    EXPECT_EQ(SceneController::Instance()->DestinationSceneName(), SceneName::GAME_SCENE);
    ASSERT_TRUE(StepUntilScene(SceneName::GAME_SCENE));
    EXPECT_EQ(GameSceneController::Instance()->BoardState().m_GameMode, GetParam().m_nMode);
}

// Row 0 is left out because it has no play button. Rows 1 and 2 are different missions that both
// lead to Classic.
INSTANTIATE_TEST_SUITE_P(Missions, PlayMissionTest,
                         ::testing::Values(PlayMissionCase{1, Constants::CLASSIC_MODE},
                                           PlayMissionCase{2, Constants::CLASSIC_MODE},
                                           PlayMissionCase{3, Constants::TIME_MODE},
                                           PlayMissionCase{4, Constants::ENDLESS_MODE}));

TEST_F(DailyMissionPanelTest, StoredStatesShowTheirButtons) {
    // Mission 1 waiting, mission 3 collected, mission 0 half way.
    m_oStore.SetText(PlayerRole::KEY_LAST_LOGIN, "2026-152");
    // Mission 1 is at 2 of 2 in state 0, so it offers its prize; mission 3 has the same progress
    // in state 2, so it shows the done mark. Mission 0 stands at 2, matching those two finished
    // missions.
    m_oStore.SetText(MissionManager::KEY_DAILY_MISSION, "0-2-1#1-2-0#2-1-1#3-0-2#4-0-1");
    StartMenuReady(2);
    ASSERT_TRUE(OpenPanel());
    EXPECT_TRUE(RowShows(1, MISSION_ROW_COLLECT));
    EXPECT_EQ(Row(1)->Child(MISSION_ROW_COLLECT)->Name(), "Mission_1");
    EXPECT_EQ(RowText(1, MISSION_ROW_PROGRESS), "2/2");
    EXPECT_TRUE(RowShows(3, MISSION_ROW_DONE));
    EXPECT_EQ(RowText(3, MISSION_ROW_PROGRESS), "2/2");
    EXPECT_FALSE(RowShows(3, MISSION_ROW_PLAY));
    EXPECT_EQ(RowText(0, MISSION_ROW_PROGRESS), "2/4");
    EXPECT_FLOAT_EQ(Fill(0), 0.5f);
    EXPECT_TRUE(RowShows(2, MISSION_ROW_PLAY));
}

TEST_F(DailyMissionPanelTest, ButtonsWithAnotherNameChangeNothing) {
    m_oStore.SetText(PlayerRole::KEY_LAST_LOGIN, "2026-152");
    m_oStore.SetText(MissionManager::KEY_DAILY_MISSION, "0-0-1#1-2-0#2-0-1#3-0-1#4-0-1");
    StartMenuReady(2);
    ASSERT_TRUE(OpenPanel());
    tt::Node* pCollect = Row(1)->Child(MISSION_ROW_COLLECT);
    // An index past the five rows, a non-number, an extra part, no index and a negative one.
    // "Mission_1_2" matters most: mission 1 does have a prize waiting, so reading just its leading
    // number would pay it out.
    for (const char* sName : {"Mission_7", "Mission_x", "Mission_1_2", "Mission", "Mission_-1"}) {
        // Each tap hides the button, so it must be shown again before the next name can be tapped.
        pCollect->SetActive(true);
        pCollect->SetName(sName);
        ASSERT_TRUE(Tap(pCollect)) << sName;
        // The visible change comes first; nothing is granted or stored.
        EXPECT_FALSE(pCollect->ActiveSelf()) << sName;
        EXPECT_EQ(PlayerRole::Instance()->GetHint(), 10) << sName;
        // Mission 1's prize is still waiting, so a bad name neither pays it nor uses it up.
        EXPECT_EQ(MissionManager::Instance()->GetNumberRecievedPrize(), 1) << sName;
    }
    tt::Node* pPlay = Row(2)->Child(MISSION_ROW_PLAY);
    pPlay->SetName("PlayMission_9");
    ASSERT_TRUE(Tap(pPlay));
    // Asks whether the key exists at all, since reading its value could not tell an unset mode
    // from a stored one equal to the fallback.
    EXPECT_FALSE(m_oStore.HasKey(Config::GAME_MODE));
}

}  // namespace

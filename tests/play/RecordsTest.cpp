// The end of a game enters it in the player's own records, shows its place on the end
// panel, and stores it together with the result it comes from.
#include "GameFixture.h"
#include "platform/ui/Widgets.h"
#include "play/GameSceneTestAccess.h"
#include "progress/PlayerRecords.h"
#include "progress/Record.h"
#include "store/DyingStore.h"

class RecordsTest : public GameFixture {
protected:
    static constexpr int32_t TODAY = 20261223;  // the fixture's date

    // One pair on the board, tapped after a second of play: 10 points, and the board is
    // empty.
    void ClearWithOnePair() {
        SetBoard({{2, 2, 1}, {3, 2, 1}});
        Wait(1.0f);
        ASSERT_TRUE(Tap(2, 2));
        ASSERT_TRUE(Tap(3, 2));
        Wait(0.22f);
    }
    // One pair of two on the board taken after a second of play, then the clock runs out.
    void OnePairThenTimeOut() {
        SetBoard({{3, 3, 1}, {4, 3, 1}, {8, 5, 2}, {9, 5, 2}});
        Wait(1.0f);
        ASSERT_TRUE(Tap(3, 3));
        ASSERT_TRUE(Tap(4, 3));
        Wait(0.25f);
        GameSceneTestAccess::Clock(Game()).m_fTimeLeft = 0.0f;
        Step();
    }
    std::string RecordLabel() {
        tt::Node* pLabel = m_pEngine->FindNode("RecordLabel");
        if (pLabel == nullptr || !pLabel->ActiveSelf()) return "<hidden>";
        return pLabel->GetComponent<tt::Label>()->Text();
    }
};

TEST_F(RecordsTest, EachEndOfAGameIsRecordedByWhatItAchieved) {
    struct Case {
        const char* m_sWhat;
        int32_t m_nMode;
        int32_t m_nQuest;       // Timer: the quest being played at the end
        bool m_bClear;          // the board cleared (else the clock runs out after one pair)
        std::string m_sRecord;  // the stored record, or "" for none
    } arCases[] = {
        {"a Classic level won", Constants::CLASSIC_MODE, 0, true, "1-10-*-9-0-20261223"},
        {"a Classic level lost", Constants::CLASSIC_MODE, 0, false, ""},
        {"a Timer run out of time in quest 3", Constants::TIME_MODE, 3, false, "2-10-*-2-0-20261223"},
        {"a Timer run out of time in quest 1", Constants::TIME_MODE, 1, false, ""},
        {"a Timer run completed", Constants::TIME_MODE, 8, true, "2-10-*-8-0-20261223"},
        {"an Endless game with points", Constants::ENDLESS_MODE, 0, false, "3-10-*-0-0-20261223"},
    };
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_sWhat);
        m_oStore.DeleteKey(PlayerRecords::KEY);
        StartGame(c.m_nMode, 9);
        if (c.m_nQuest > 0) GameSceneTestAccess::BoardState(Game()).m_CurrentQuest = c.m_nQuest;
        GameSceneTestAccess::Clock(Game()).m_fTimeTimerMode = 12.5f;
        if (c.m_bClear) {
            ClearWithOnePair();
        } else {
            OnePairThenTimeOut();
        }
        ASSERT_EQ(Game().State(), GameSceneController::END_GAME);
        if (c.m_sRecord.empty()) {
            EXPECT_FALSE(m_oStore.HasKey(PlayerRecords::KEY));
            EXPECT_EQ(RecordLabel(), "<hidden>");
            continue;
        }
        // The time field is checked on its own: every field but it as expected.
        std::vector<std::string> vGot = Record::Split(m_oStore.GetText(PlayerRecords::KEY), '-');
        std::vector<std::string> vWant = Record::Split(c.m_sRecord, '-');
        ASSERT_EQ(vGot.size(), vWant.size());
        int32_t nTimeMs = -1;
        EXPECT_TRUE(Record::ParseInt(vGot[2], nTimeMs));
        // A second of play (the connection's display does not count): the run's clock in
        // Timer, which started at 12.5 s, the clock used in Classic and Endless.
        const int32_t nFrom = c.m_nMode == Constants::TIME_MODE ? 13500 : 1000;
        EXPECT_GE(nTimeMs, nFrom - 20);  // frames summed in floats
        EXPECT_LT(nTimeMs, nFrom + 200);
        vGot[2] = vWant[2] = "*";
        EXPECT_EQ(vGot, vWant);
        EXPECT_EQ(RecordLabel(), "New best!");
    }
}

TEST_F(RecordsTest, TheEndPanelNamesThePlaceAndHintsAndShufflesCount) {
    // Two better Classic games are on record: this one comes third.
    m_oStore.SetText(PlayerRecords::KEY,
                     "1-900-5000-3-0-20261201#1-500-5000-4-0-20261201#1-5-500-1-0-20261201");
    StartGame(Constants::CLASSIC_MODE, 9);
    SetBoard({{2, 2, 1}, {3, 2, 1}});
    Game().OnHint();
    Game().OnShuffle();
    Wait(1.5f);  // the shuffle settles
    ASSERT_EQ(Game().State(), GameSceneController::PLAYING);
    ASSERT_TRUE(Game().FirstHintTile() != nullptr);
    ASSERT_TRUE(Tap(Game().FirstHintTile()->g_nPositionX, Game().FirstHintTile()->g_nPositionY));
    ASSERT_TRUE(Tap(Game().SecondHintTile()->g_nPositionX, Game().SecondHintTile()->g_nPositionY));
    Wait(0.22f);
    ASSERT_EQ(Game().State(), GameSceneController::END_GAME);
    EXPECT_EQ(RecordLabel(), "3rd best");
    const PlayerRecords oRecords = PlayerRecords::Load(m_oStore);
    ASSERT_EQ(oRecords.Of(Constants::CLASSIC_MODE).size(), 4u);
    EXPECT_EQ(oRecords.Of(Constants::CLASSIC_MODE)[2].m_nHelps, 2);
    EXPECT_EQ(oRecords.Of(Constants::CLASSIC_MODE)[2].m_nDate, TODAY);
    // The label is part of the panel: it shows when the panel has faded in.
    Wait(2.5f);
    tt::Node* pLabel = m_pEngine->FindNode("RecordLabel");
    ASSERT_NE(pLabel, nullptr);
    EXPECT_TRUE(pLabel->ActiveInHierarchy());
}

TEST_F(RecordsTest, AGameKilledWhileItsResultIsSavedKeepsTheRecordWithTheResult) {
    // Whatever write the kill comes after, the level to play next, the Classic total and the
    // player's record are all from before the win or all from after it; and an Endless
    // best score goes with its record.
    struct Case {
        const char* m_sWhat;
        int32_t m_nMode;
        std::vector<std::string> m_vKeys;
    } arCases[] = {
        {"a Classic win",
         Constants::CLASSIC_MODE,
         {Config::CLASSIC_LEVEL, Config::CLASSIC_TOTAL_SCORE, PlayerRecords::KEY}},
        {"an Endless game", Constants::ENDLESS_MODE, {Config::ENDLESS_BEST_SCORE, PlayerRecords::KEY}},
    };
    for (const Case& c : arCases) {
        const auto Kept = [&c](const tt::ISettingsStore& p_oFile) {
            std::string s;
            for (const std::string& sKey : c.m_vKeys)
                s += (p_oFile.HasKey(sKey) ? "+" : "-");
            return s;
        };
        for (int nKeep = 0;; ++nKeep) {
            SCOPED_TRACE(std::string(c.m_sWhat) + ", writes kept: " + std::to_string(nKeep));
            for (const std::string& sKey : c.m_vKeys)
                m_oStore.DeleteKey(sKey);
            StartGame(c.m_nMode, 9);
            m_oStore.DeleteKey(Config::CLASSIC_LEVEL);
            storetest::DyingStore oDying(m_oStore, nKeep);
            tt::Services::SetStore(&oDying);
            if (c.m_nMode == Constants::CLASSIC_MODE) {
                ClearWithOnePair();
            } else {
                OnePairThenTimeOut();
            }
            tt::Services::SetStore(&m_oStore);
            ASSERT_EQ(Kept(oDying), std::string(c.m_vKeys.size(), '+'));
            const std::string sKept = Kept(oDying.KeptFile());
            EXPECT_TRUE(sKept == std::string(c.m_vKeys.size(), '-') ||
                        sKept == std::string(c.m_vKeys.size(), '+'))
                << sKept;
            if (nKeep >= oDying.Writes()) break;
        }
    }
}

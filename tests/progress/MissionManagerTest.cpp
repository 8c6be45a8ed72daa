// The daily missions: the fixed list, counting finished games, prizes, the new day and
// stored texts that the game did not write.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "levels/Constants.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "progress/MissionManager.h"
#include "progress/PlayerRole.h"
#include "store/DyingStore.h"

namespace {

constexpr int32_t C = Constants::CLASSIC_MODE;
constexpr int32_t T = Constants::TIME_MODE;
constexpr int32_t E = Constants::ENDLESS_MODE;

// Each record is id-current-status. Status 1 is still open, 0 is reached with the prize waiting,
// and 2 is collected. Targets are not stored but come from the fixed list, so "1-2-0" here is
// "2/2:0" in the progress form below.
const std::string kFresh = "0-0-1#1-0-1#2-0-1#3-0-1#4-0-1";
const std::string kFreshProgress = "0/4:1 0/2:1 0/3:1 0/2:1 0/1:1";

}  // namespace

class MissionTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllSingletons(); }
    // Clears the singletons while the store, the date source and the services scope are still
    // alive.
    void TearDown() override { ResetAllSingletons(); }

    // One application start: a new process, the profile's daily check, then the missions.
    MissionManager& Launch(tt::LocalDate p_oDate = {2024, 1, 7}) {
        // Ends the life of the manager from an earlier Launch, so references returned before this
        // call must not be used after it.
        ResetAllSingletons();
        m_oDate.Set(p_oDate);
        // Must come before the manager is created, because the day check decides whether the
        // stored missions are read or started afresh.
        PlayerRole::Instance()->CheckNewDay();
        return *MissionManager::Instance();
    }
    // A start of the same day as the last one, with the given mission text stored.
    MissionManager& LaunchWith(const std::string& p_sStored) {
        // This first start settles the day, so the second is a same-day start and reads the text.
        // On a new day the text would be replaced unread.
        Launch();
        m_oStore.SetText(MissionManager::KEY_DAILY_MISSION, p_sStored);
        return Launch();
    }
    std::string Stored() const { return m_oStore.GetText(MissionManager::KEY_DAILY_MISSION); }
    bool HasStored() const { return m_oStore.HasKey(MissionManager::KEY_DAILY_MISSION); }

    // "current/max:status" of the five items in list order (0/4:1 1/2:1 ...).
    static std::string Progress(const MissionManager& p_oMissions) {
        std::string s;
        for (const MissionItem& oItem : p_oMissions.GetListDailyMissions()) {
            if (!s.empty()) s += ' ';
            s += std::to_string(oItem.g_CurValue) + "/" + std::to_string(oItem.g_MaxValue) + ":" +
                 std::to_string(oItem.g_Status);
        }
        return s;
    }

    // The store and the date source come before the scope that points to them, so they are
    // destroyed after it.
    tt::MemoryStore m_oStore;
    tt::FixedDateSource m_oDate{tt::LocalDate{2024, 1, 7}};
    tt::ServicesScope m_oServices{&m_oStore, nullptr, &m_oDate};
};

TEST_F(MissionTest, AFreshStoreHasTheFiveMissionsUntouchedAndStoresNothing) {
    // The very first start is not a new day, so nothing is written yet.
    MissionManager& oMissions = Launch();
    struct Row {
        const char* m_sContent;
        int32_t m_nType, m_nMode, m_nMax, m_nHint, m_nShuffle;
    } arRows[] = {
        {"Complete all Daily Missions", MissionManager::TYPE_NUMBER_MISSION, 0, 4, 5, 2},
        {"Play 2 match mode {0}", MissionManager::TYPE_NUMBER_MATCH, C, 2, 2, 1},
        {"Win 3 level mode {0}", MissionManager::TYPE_WIN_NUMBER_MATCH, C, 3, 3, 1},
        {"Play 2 match mode {0}", MissionManager::TYPE_NUMBER_MATCH, T, 2, 2, 1},
        {"Play 1 match mode {0}", MissionManager::TYPE_NUMBER_MATCH, E, 1, 2, 1},
    };
    const std::vector<MissionItem>& vItems = oMissions.GetListDailyMissions();
    // An ASSERT, since the loop below indexes all five items.
    ASSERT_EQ(vItems.size(), 5u);
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vItems[i].g_Id, i);
        // The item holds a text reference that is looked up per language. The {0} for the mode
        // name is still unfilled at this point.
        EXPECT_EQ(Texts::Get(vItems[i].g_Content, Texts::ENGLISH), arRows[i].m_sContent);
        EXPECT_EQ(vItems[i].g_Type, arRows[i].m_nType);
        EXPECT_EQ(vItems[i].g_Mode, arRows[i].m_nMode);
        EXPECT_EQ(vItems[i].g_MaxValue, arRows[i].m_nMax);
        EXPECT_EQ(vItems[i].g_HintPrize, arRows[i].m_nHint);
        EXPECT_EQ(vItems[i].g_ShufflePrize, arRows[i].m_nShuffle);
    }
    EXPECT_EQ(Progress(oMissions), kFreshProgress);
    EXPECT_EQ(oMissions.GetNumberRecievedPrize(), 0);
    EXPECT_EQ(oMissions.GetDay(), "2024-7");
    // Loading with nothing stored must not write by itself; the fresh missions reach the store
    // only with a counted game or a new day.
    EXPECT_FALSE(HasStored());
}

TEST_F(MissionTest, FinishedGamesAdvanceTheMissionsOfTheirModeAndAreStoredAtOnce) {
    // m_vGames holds (mode, won) pairs in playing order, and m_nPrizes is the number of missions
    // at status 0. Three Classic wins fill mission 1 at 2 and mission 2 at 3; mission 0 counts
    // those two, giving 2/4 and two prizes. When missions 1 to 4 are all done, mission 0 reaches
    // 4/4 and has a prize of its own, so the last case expects five.
    struct Case {
        const char* m_sWhat;
        std::vector<std::pair<int32_t, bool>> m_vGames;
        const char* m_sProgress;
        int32_t m_nPrizes;
        const char* m_sStored;
    } arCases[] = {
        {"a lost Classic game",
         {{C, false}},
         "0/4:1 1/2:1 0/3:1 0/2:1 0/1:1",
         0,
         "0-0-1#1-1-1#2-0-1#3-0-1#4-0-1"},
        {"a won Classic level",
         {{C, true}},
         "0/4:1 1/2:1 1/3:1 0/2:1 0/1:1",
         0,
         "0-0-1#1-1-1#2-1-1#3-0-1#4-0-1"},
        {"a Timer time-out",
         {{T, false}},
         "0/4:1 0/2:1 0/3:1 1/2:1 0/1:1",
         0,
         "0-0-1#1-0-1#2-0-1#3-1-1#4-0-1"},
        {"no win count outside Classic",
         {{T, true}},
         "0/4:1 0/2:1 0/3:1 1/2:1 0/1:1",
         0,
         "0-0-1#1-0-1#2-0-1#3-1-1#4-0-1"},
        {"the second Classic game",
         {{C, false}, {C, false}},
         "1/4:1 2/2:0 0/3:1 0/2:1 0/1:1",
         1,
         "0-1-1#1-2-0#2-0-1#3-0-1#4-0-1"},
        {"a third Classic game counts no more",
         {{C, false}, {C, false}, {C, false}},
         "1/4:1 2/2:0 0/3:1 0/2:1 0/1:1",
         1,
         "0-1-1#1-2-0#2-0-1#3-0-1#4-0-1"},
        {"one Endless game",
         {{E, false}},
         "1/4:1 0/2:1 0/3:1 0/2:1 1/1:0",
         1,
         "0-1-1#1-0-1#2-0-1#3-0-1#4-1-0"},
        {"an Endless win is a game",
         {{E, true}},
         "1/4:1 0/2:1 0/3:1 0/2:1 1/1:0",
         1,
         "0-1-1#1-0-1#2-0-1#3-0-1#4-1-0"},
        {"three Classic wins",
         {{C, true}, {C, true}, {C, true}},
         "2/4:1 2/2:0 3/3:0 0/2:1 0/1:1",
         2,
         "0-2-1#1-2-0#2-3-0#3-0-1#4-0-1"},
        {"two Timer games",
         {{T, false}, {T, false}},
         "1/4:1 0/2:1 0/3:1 2/2:0 0/1:1",
         1,
         "0-1-1#1-0-1#2-0-1#3-2-0#4-0-1"},
        {"every mission",
         {{C, true}, {T, false}, {C, true}, {E, false}, {C, true}, {T, false}},
         "4/4:0 2/2:0 3/3:0 2/2:0 1/1:0",
         5,
         "0-4-0#1-2-0#2-3-0#3-2-0#4-1-0"},
    };
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_sWhat);
        // The cases share one store and one day, so without this the next case would go on from
        // the progress of the one before.
        m_oStore.DeleteKey(MissionManager::KEY_DAILY_MISSION);
        MissionManager& oMissions = Launch();
        for (const auto& [nMode, bWin] : c.m_vGames)
            oMissions.Handle(nMode, bWin);
        EXPECT_EQ(Progress(oMissions), c.m_sProgress);
        EXPECT_EQ(oMissions.GetNumberRecievedPrize(), c.m_nPrizes);
        EXPECT_EQ(Stored(), c.m_sStored);
        // The next start of the same day reads the same missions back.
        MissionManager& oAgain = Launch();
        // Read through a new manager, so these values come from the stored text and not from
        // memory.
        EXPECT_EQ(Progress(oAgain), c.m_sProgress);
        EXPECT_EQ(oAgain.GetNumberRecievedPrize(), c.m_nPrizes);
        EXPECT_EQ(Stored(), c.m_sStored);
    }
}

TEST_F(MissionTest, AGameOfNoKnownModeChangesAndStoresNothing) {
    // Mode 0 is the one to watch: mission 0 has it as its mode, but that mission counts finished
    // missions, so a game reported with mode 0 must not match it.
    for (int32_t nMode : {0, 4, 7, -1, INT_MIN}) {
        for (bool bWin : {false, true}) {
            SCOPED_TRACE(std::to_string(nMode) + (bWin ? " won" : " lost"));
            // Makes HasStored below speak for this round alone.
            m_oStore.DeleteKey(MissionManager::KEY_DAILY_MISSION);
            MissionManager& oMissions = Launch();
            oMissions.Handle(nMode, bWin);
            EXPECT_EQ(Progress(oMissions), kFreshProgress);
            EXPECT_FALSE(HasStored());
        }
    }
}

TEST_F(MissionTest, ACollectedPrizeIsGrantedOnceAndStoredAtOnce) {
    MissionManager& oMissions = Launch();
    // Nothing waits yet: no mission, no id outside the list, gives anything.
    for (int32_t nId : {-1, 0, 1, 4, 5, INT_MAX})
        EXPECT_FALSE(oMissions.ReceivePrize(nId)) << nId;
    // A fresh profile starts with 10 hints and 5 shuffles, the base for the sums below.
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), 10);
    EXPECT_FALSE(HasStored());

    oMissions.Handle(E, false);
    ASSERT_EQ(oMissions.GetNumberRecievedPrize(), 1);
    // One Endless game fills mission 4, whose prize is 2 hints and 1 shuffle: 10 + 2 = 12 and 5 +
    // 1 = 6.
    EXPECT_TRUE(oMissions.ReceivePrize(4));
    // Collecting changes only the status. Mission 0 keeps the point it got when mission 4 was
    // completed.
    EXPECT_EQ(Progress(oMissions), "1/4:1 0/2:1 0/3:1 0/2:1 1/1:2");
    EXPECT_EQ(oMissions.GetNumberRecievedPrize(), 0);
    EXPECT_EQ(Stored(), "0-1-1#1-0-1#2-0-1#3-0-1#4-1-2");
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), 12);
    EXPECT_EQ(PlayerRole::Instance()->GetShuffle(), 6);
    // Read from the store and not from the profile, to show that the grant is written without a
    // separate save.
    EXPECT_EQ(m_oStore.GetInt(Config::HINT), 12);
    EXPECT_EQ(m_oStore.GetInt(Config::SHUFFLE), 6);

    // Collected once only; a collected mission counts no more games the same day.
    EXPECT_FALSE(oMissions.ReceivePrize(4));
    // If this game counted, mission 0 would get a second point for the same mission and show 2/4.
    oMissions.Handle(E, false);
    EXPECT_EQ(Progress(oMissions), "1/4:1 0/2:1 0/3:1 0/2:1 1/1:2");
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), 12);

    // Still collected after a restart of the same day.
    MissionManager& oAgain = Launch();
    EXPECT_EQ(Progress(oAgain), "1/4:1 0/2:1 0/3:1 0/2:1 1/1:2");
    EXPECT_EQ(oAgain.GetNumberRecievedPrize(), 0);
    EXPECT_FALSE(oAgain.ReceivePrize(4));
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), 12);
}

TEST_F(MissionTest, AGameKilledWhileAPrizeIsCollectedKeepsThePrizeAndItsMissionTogether) {
    // Whatever write the kill comes after, the store holds the prize unpaid and still
    // waiting, or paid and collected: never paid twice on the next start, never lost.
    Launch().Handle(E, false);
    const tt::MemoryStore oBefore = m_oStore;
    // Sums up a kept file as hints, shuffles and mission text, so a half-done payment shows as a
    // mixed string. The defaults 10 and 5 are the starting stock, so a count not yet written reads
    // like an untouched one.
    const auto Kept = [](const tt::MemoryStore& p_oFile) {
        return std::to_string(p_oFile.GetInt(Config::HINT, 10)) + " " +
               std::to_string(p_oFile.GetInt(Config::SHUFFLE, 5)) + " " +
               p_oFile.GetText(MissionManager::KEY_DAILY_MISSION);
    };
    const std::string sUnpaid = Kept(oBefore);
    ASSERT_EQ(sUnpaid, "10 5 0-1-1#1-0-1#2-0-1#3-0-1#4-1-0");
    // The only other state allowed: 2 hints and 1 shuffle more, and mission 4 moved from status 0
    // to 2. "12 5 ..." or "12 6 ...4-1-0" would be a torn payment.
    const std::string sPaid = "12 6 0-1-1#1-0-1#2-0-1#3-0-1#4-1-2";
    // Has no end condition because the number of writes is known only after ReceivePrize has run.
    for (int nKeep = 0;; ++nKeep) {
        SCOPED_TRACE("writes kept: " + std::to_string(nKeep));
        // Puts the unpaid state back, since a start can write to this store too.
        m_oStore = oBefore;
        MissionManager& oMissions = Launch();
        // Made after Launch, so the writes of the start are not counted and nKeep applies to
        // ReceivePrize alone.
        storetest::DyingStore oDying(m_oStore, nKeep);
        tt::Services::SetStore(&oDying);
        // The call succeeds even when its writes are lost, as the running game does not notice the
        // kill; only the kept file tells the difference.
        ASSERT_TRUE(oMissions.ReceivePrize(4));
        // Done before oDying leaves scope, so Services is not left pointing at a destroyed store.
        tt::Services::SetStore(&m_oStore);
        const std::string sKept = Kept(oDying.KeptFile());
        EXPECT_TRUE(sKept == sUnpaid || sKept == sPaid) << sKept;
        // Here no write was lost, so the unpaid state is no longer acceptable and the search is
        // complete.
        if (nKeep >= oDying.Writes()) {
            EXPECT_EQ(sKept, sPaid);
            break;
        }
    }
}

TEST_F(MissionTest, CollectingEveryPrizeOfADayGrantsTheWholeTable) {
    MissionManager& oMissions = Launch();
    for (auto [nMode, bWin] : std::vector<std::pair<int32_t, bool>>{
             {C, true}, {C, true}, {C, true}, {T, false}, {T, false}, {E, false}}) {
        oMissions.Handle(nMode, bWin);
    }
    ASSERT_EQ(oMissions.GetNumberRecievedPrize(), 5);
    // Going down from 4 makes the number still waiting equal to the id just collected: five wait
    // at first, four after id 4, none after id 0.
    for (int32_t nId = 4; nId >= 0; --nId) {
        EXPECT_TRUE(oMissions.ReceivePrize(nId)) << nId;
        EXPECT_EQ(oMissions.GetNumberRecievedPrize(), nId);
    }
    // After the starting stock, the terms follow missions 0 to 4: 24 hints, and 11 shuffles on the
    // next line.
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), 10 + 5 + 2 + 3 + 2 + 2);
    EXPECT_EQ(PlayerRole::Instance()->GetShuffle(), 5 + 2 + 1 + 1 + 1 + 1);
    EXPECT_EQ(Stored(), "0-4-2#1-2-2#2-3-2#3-2-2#4-1-2");
}

TEST_F(MissionTest, APrizeOnTopOfAFullStockHoldsAtTheTop) {
    // Stored before Launch so the new profile starts from it. Adding the 2 hints of mission 4
    // would pass INT_MAX by one, so the sum has to be capped and not wrap to a negative count.
    m_oStore.SetInt(Config::HINT, INT_MAX - 1);
    MissionManager& oMissions = Launch();
    oMissions.Handle(E, false);
    EXPECT_TRUE(oMissions.ReceivePrize(4));
    EXPECT_EQ(PlayerRole::Instance()->GetHint(), INT_MAX);
}

TEST_F(MissionTest, ANewDayStartsEveryMissionAfreshAndStoresThatAtOnce) {
    MissionManager& oMissions = Launch({2024, 1, 7});
    oMissions.Handle(E, false);
    oMissions.Handle(C, true);
    oMissions.Handle(C, true);
    oMissions.ReceivePrize(4);
    // Covers each kind of state a new day has to clear: mission 1 waiting, mission 2 partly done,
    // mission 3 untouched and mission 4 collected.
    ASSERT_EQ(Stored(), "0-2-1#1-2-0#2-2-1#3-0-1#4-1-2");
    ASSERT_EQ(oMissions.GetNumberRecievedPrize(), 1);

    // The prize of mission 1 was never collected: it is lost with the day.
    MissionManager& oNextDay = Launch({2024, 1, 8});
    EXPECT_EQ(Progress(oNextDay), kFreshProgress);
    EXPECT_EQ(oNextDay.GetNumberRecievedPrize(), 0);
    EXPECT_EQ(oNextDay.GetDay(), "2024-8");
    EXPECT_EQ(Stored(), kFresh);
    // Yesterday's waiting prize cannot be claimed by its id either.
    EXPECT_FALSE(oNextDay.ReceivePrize(1));

    // A new day stores the fresh missions even when nothing was stored before.
    m_oStore.DeleteKey(MissionManager::KEY_DAILY_MISSION);
    Launch({2024, 1, 9});
    EXPECT_EQ(Stored(), kFresh);

    // A damaged text on a new day is not even read.
    m_oStore.SetText(MissionManager::KEY_DAILY_MISSION, "1-2-0#x");
    // The first record alone is sound and would give mission 1 "2/2:0", so fresh progress shows
    // the text was skipped and not just repaired.
    EXPECT_EQ(Progress(Launch({2024, 1, 10})), kFreshProgress);
    EXPECT_EQ(Stored(), kFresh);
}

TEST_F(MissionTest, AGameEndingAfterMidnightCountsForTheNewDayOnly) {
    MissionManager& oMissions = Launch({2024, 1, 7});
    oMissions.Handle(C, false);
    oMissions.Handle(E, false);  // a prize waiting, never collected
    ASSERT_EQ(Progress(oMissions), "1/4:1 1/2:1 0/3:1 0/2:1 1/1:0");

    // The game still runs when the day changes; its next result belongs to the new day.
    m_oDate.Set({2024, 1, 8});
    oMissions.Handle(C, true);
    // The day is cleared before the game is counted: mission 1 shows 1/2 and not 2/2, as
    // yesterday's Classic game is gone.
    EXPECT_EQ(Progress(oMissions), "0/4:1 1/2:1 1/3:1 0/2:1 0/1:1");
    EXPECT_EQ(oMissions.GetNumberRecievedPrize(), 0) << "yesterday's prize went with yesterday";
    EXPECT_EQ(oMissions.GetDay(), "2024-8");
    EXPECT_EQ(Stored(), "0-0-1#1-1-1#2-1-1#3-0-1#4-0-1");
    // The last login moves along with the missions. If it stayed at the old day, the next start
    // would count as a new day and wipe the result just stored.
    EXPECT_EQ(m_oStore.GetText(PlayerRole::KEY_LAST_LOGIN), "2024-8");

    // The next start that day keeps the day's progress: it is no new day any more.
    MissionManager& oLater = Launch({2024, 1, 8});
    EXPECT_FALSE(PlayerRole::Instance()->g_bNewDay);
    EXPECT_EQ(Progress(oLater), "0/4:1 1/2:1 1/3:1 0/2:1 0/1:1");

    // Across midnight and a year's end, with nothing counted on the new day: the result still
    // starts it.
    m_oDate.Set({2025, 1, 1});
    oLater.Handle(T, false);
    // The Classic progress of the old day is gone and only this Timer game is left.
    EXPECT_EQ(Progress(oLater), "0/4:1 0/2:1 0/3:1 1/2:1 0/1:1");
    EXPECT_EQ(m_oStore.GetText(PlayerRole::KEY_LAST_LOGIN), "2025-1");
}

TEST_F(MissionTest, TheStoredTextIsReadBackPieceByPieceAndRepaired) {
    const std::string sHuge = [] {
        // Grows to 4097 characters, 5 plus 682 times 6. All records are equal, so the outcome is
        // the same however many of them are read.
        std::string s = "1-1-1";
        while (s.size() <= 4096)
            s += "#1-1-1";
        return s;
    }();
    // The five records take 29 characters and the separators 2000 more, so "x-y" begins well past
    // the bound.
    const std::string sFiveThenJunk = "0-1-1#1-2-0#2-2-1#3-1-1#4-0-1" + std::string(2000, '#') + "x-y";
    // "2-2-1" ends well within the first 1024 bytes, "3-1-1" straddles byte 1024, "4-1-0" lies past it.
    const std::string sCutAtTheBound = [] {
        std::string s = "2-2-1#";
        // Fills up to 1022 characters, so just "3-" of the next record lies within the bound.
        // Mission 3 must then stay at 0, neither read in part nor read in full.
        s += std::string(1024 - 2 - s.size(), '#');
        return s + "3-1-1#4-1-0";
    }();
    // m_sRewritten is what the store holds right after the start, before any game. Status 0 or 2
    // lifts the value to the target: "3-0-2" becomes 3-2-2 and "4-0-0" becomes 4-1-0. Mission 0 is
    // not recomputed from the others, so "4-0-0" leaves it at 0/4. A record that is dropped costs
    // only its own mission.
    struct Case {
        const char* m_sWhat;
        std::string m_sStored;
        // A plain pointer, to a literal or into kFreshProgress, which outlives the table.
        const char* m_sProgress;
        int32_t m_nPrizes;
        const char* m_sRewritten;
    } arCases[] = {
        // What the game writes.
        {"a prize waiting, a prize collected", "0-2-1#1-2-0#2-1-1#3-0-2#4-0-1",
         "2/4:1 2/2:0 1/3:1 2/2:2 0/1:1", 1, "0-2-1#1-2-0#2-1-1#3-2-2#4-0-1"},
        {"a waiting prize is at its target", "4-0-0", "0/4:1 0/2:1 0/3:1 0/2:1 1/1:0", 1,
         "0-0-1#1-0-1#2-0-1#3-0-1#4-1-0"},
        {"records in any order", "3-1-1#1-1-1", "0/4:1 1/2:1 0/3:1 1/2:1 0/1:1", 0,
         "0-0-1#1-1-1#2-0-1#3-1-1#4-0-1"},
        {"the last record of an id counts", "1-1-1#1-0-1", kFreshProgress.c_str(), 0, kFresh.c_str()},
        // Records the game never writes leave their mission as on a new day.
        {"an id outside the list", "9-1-1#1-1-1", "0/4:1 1/2:1 0/3:1 0/2:1 0/1:1", 0,
         "0-0-1#1-1-1#2-0-1#3-0-1#4-0-1"},
        {"two parts", "1-1", kFreshProgress.c_str(), 0, kFresh.c_str()},
        {"four parts", "1-1-1-1", kFreshProgress.c_str(), 0, kFresh.c_str()},
        {"a negative number", "1--1-1#-1-1-1", kFreshProgress.c_str(), 0, kFresh.c_str()},
        {"not a number", "1-x-1#2-1-one#three-1-1", kFreshProgress.c_str(), 0, kFresh.c_str()},
        {"a sign or a space", "1-+1-1#2- 1-1#3-1-1 ", kFreshProgress.c_str(), 0, kFresh.c_str()},
        {"too large for a number", "1-99999999999-1#2-2147483648-1", kFreshProgress.c_str(), 0,
         kFresh.c_str()},
        {"an unknown status", "1-1-3#2-1--1#3-1-7", kFreshProgress.c_str(), 0, kFresh.c_str()},
        {"beyond the target", "1-3-1#2-2147483647-1", kFreshProgress.c_str(), 0, kFresh.c_str()},
        {"a damaged record beside sound ones", "1-1-1#2-x-1#3-1-1", "0/4:1 1/2:1 0/3:1 1/2:1 0/1:1", 0,
         "0-0-1#1-1-1#2-0-1#3-1-1#4-0-1"},
        {"empty records", "##1-1-1#", "0/4:1 1/2:1 0/3:1 0/2:1 0/1:1", 0, "0-0-1#1-1-1#2-0-1#3-0-1#4-0-1"},
        {"an empty text", "", kFreshProgress.c_str(), 0, kFresh.c_str()},
        // Only records that end within the first 1024 bytes are read; the rest is skipped.
        {"a huge text", sHuge, "0/4:1 1/2:1 0/3:1 0/2:1 0/1:1", 0, "0-0-1#1-1-1#2-0-1#3-0-1#4-0-1"},
        {"five good records, then bad pieces past the bound", sFiveThenJunk, "1/4:1 2/2:0 2/3:1 1/2:1 0/1:1",
         1, "0-1-1#1-2-0#2-2-1#3-1-1#4-0-1"},
        {"a record cut by the bound, and one past it", sCutAtTheBound, "0/4:1 0/2:1 2/3:1 0/2:1 0/1:1", 0,
         "0-0-1#1-0-1#2-2-1#3-0-1#4-0-1"},
    };
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_sWhat);
        // Starts twice on the same date, so nothing in these cases is a new day.
        MissionManager& oMissions = LaunchWith(c.m_sStored);
        EXPECT_EQ(Progress(oMissions), c.m_sProgress);
        EXPECT_EQ(oMissions.GetNumberRecievedPrize(), c.m_nPrizes);
        EXPECT_EQ(Stored(), c.m_sRewritten);
        // Play goes on from what was understood.
        oMissions.Handle(T, false);
        // Copied before the next Launch, which destroys the manager that oMissions refers to.
        const std::string sAfter = Progress(oMissions);
        // A game on repaired missions must be stored in a form that reads back the same, so one
        // bad text does no lasting harm.
        EXPECT_EQ(Progress(Launch()), sAfter);
    }
}

TEST_F(MissionTest, AnIntegerUnderTheMissionKeyIsReplacedByText) {
    // Settles the day first, so the start below tries to read the value under the key.
    Launch();
    m_oStore.SetInt(MissionManager::KEY_DAILY_MISSION, 12);
    MissionManager& oMissions = Launch();
    EXPECT_EQ(Progress(oMissions), kFreshProgress);
    // Unlike on a fresh store, the missions are written at once, because something unreadable was
    // under the key.
    EXPECT_EQ(Stored(), kFresh);
}

TEST_F(MissionTest, WithoutAProfileTheStoredMissionsAreKeptAndNoProfileIsMade) {
    Launch();
    m_oStore.SetText(MissionManager::KEY_DAILY_MISSION, "0-1-1#1-0-1#2-0-1#3-0-1#4-1-0");
    // Taken while the profile's own count is settled, to compare with the end of the test.
    const int32_t nLaunches = m_oStore.GetInt(Config::COUNT_LAUNCH);
    ResetAllSingletons();
    // The date moves on, yet no CheckNewDay is called. With no profile to report a new day, the
    // manager keeps the stored missions.
    m_oDate.Set({2024, 1, 8});
    MissionManager& oMissions = *MissionManager::Instance();
    EXPECT_EQ(Progress(oMissions), "1/4:1 0/2:1 0/3:1 0/2:1 1/1:0");
    // The prize cannot go anywhere, so it stays waiting.
    EXPECT_FALSE(oMissions.ReceivePrize(4));
    EXPECT_EQ(oMissions.GetNumberRecievedPrize(), 1);
    // Asks through Exists because Instance could create the very profile the test says is absent.
    EXPECT_FALSE(PlayerRole::Exists());
    EXPECT_EQ(m_oStore.GetInt(Config::COUNT_LAUNCH), nLaunches);
}

// A fourth mode, added the way a new mode is added: its rules in one file and one row in
// the mode table (here a row for the test's life). The game plays it without knowing it:
// its deal, its display, its end and what it records; the menu gives it a leaderboard tab
// and a tab of the player's best games from the same row.
#include "GameFixture.h"
#include "levels/Maps.h"
#include "menu/MenuFixture.h"
#include "modes/ModeTable.h"
#include "platform/ui/Widgets.h"
#include "play/GameSceneTestAccess.h"
#include "progress/LeaderBoard.h"

namespace {

// Practice: level 1's layout with four kinds, a long clock that never counts against the
// player's records, a cleared board a win that stores how many practices were won.
class PracticeRules final : public GameRules {
public:
    static constexpr int32_t ID = 5;  // the first number no mode of the table has
    static inline const std::string WINS_KEY = "practice_wins";

    void Start(PlayState& p_oPlay, RulesContext&) override {
        p_oPlay.clock.m_fTimeOfTheGame = p_oPlay.clock.m_fTimeLeft = 600.0f;
    }
    const tt::Grid& Layout(const PlayState&) const override { return Maps::GetMap(1); }
    int32_t KindsInPlay(const PlayState&) const override { return 4; }
    int32_t MoveType(const PlayState&) const override { return Constants::TYPE_NORMAL; }
    Cleared OnBoardCleared(PlayState&, RulesContext& p_oContext) override {
        p_oContext.store.SetInt(WINS_KEY, p_oContext.store.GetInt(WINS_KEY) + 1);
        return Cleared::GAME_WON;
    }
    void OnTimeUp(PlayState&, RulesContext&) override {}
    HudLayout Hud() const override { return HudLayout::LEVEL; }
    std::optional<Phrase> Title(const PlayState&) const override { return Phrase(Txt::AS_IS, "PRACTICE"); }
    ShownTime EndTime(const PlayState& p_oPlay) const override {
        return {p_oPlay.clock.m_fTimeOfTheGame - p_oPlay.clock.m_fTimeLeft, 1};
    }
    bool AdvertAfterGame(const PlayState&) const override { return false; }
};

std::unique_ptr<GameRules> MakePracticeRules() { return std::make_unique<PracticeRules>(); }

// Its leaderboard ranks the practices won, the most first.
std::vector<int32_t> PracticeWins() {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < LeaderBoard::SIZE_LEADERBOARD; ++i)
        v.push_back(300 - 3 * i);
    return v;
}

const LeaderBoardConfig& PracticeBoard() {
    static const LeaderBoardConfig s_oConfig = [] {
        LeaderBoardConfig o{"practice_top", {}, false, true, &PracticeWins, PracticeRules::WINS_KEY};
        for (size_t i = 0; i < o.m_arNames.size(); ++i)
            o.m_arNames[i] = i % 2 == 0 ? "Ada" : "Grace";
        return o;
    }();
    return s_oConfig;
}

ModeRow PracticeRow() {
    // A test's mode has no texts in the table: its words show as they are in every language.
    return {PracticeRules::ID,    "Practice", &MakePracticeRules, {Txt::AS_IS, "PRACTICE"}, &PracticeBoard(),
            {Txt::AS_IS, "Practices won"}, {Txt::AS_IS, "Practice"}};
}

}  // namespace

class FourthModeTest : public GameFixture {
protected:
    ModeTable::ExtraRow m_oRow{PracticeRow()};

    std::string LabelText(const tt::Handle<tt::Node>& p_hNode) {
        const tt::Label* pLabel = p_hNode ? p_hNode->GetComponent<tt::Label>() : nullptr;
        return pLabel != nullptr ? pLabel->Text() : "";
    }
};

TEST_F(FourthModeTest, TheGameDealsItsLayoutAndShowsItsDisplay) {
    GameSceneController& oGame = StartGame(PracticeRules::ID);
    EXPECT_EQ(oGame.BoardState().m_GameMode, PracticeRules::ID);
    EXPECT_EQ(oGame.KindsInPlay(), 4);
    EXPECT_FLOAT_EQ(oGame.Clock().m_fTimeOfTheGame, 600.0f);
    int nCells = 0;
    for (const auto& arColumn : Maps::GetMap(1))
        for (int32_t n : arColumn)
            nCells += n != 0 ? 1 : 0;
    EXPECT_EQ(static_cast<int>(oGame.LiveTiles().size()), nCells);
    for (const TileController* pTile : oGame.LiveTiles()) {
        EXPECT_GE(pTile->g_nValue, 1);
        EXPECT_LE(pTile->g_nValue, 4);
    }
    EXPECT_TRUE(oGame.g_uiClassicMode->ActiveSelf());
    EXPECT_FALSE(oGame.g_uiTimerMode->ActiveSelf());
    EXPECT_FALSE(oGame.g_uiEndlessMode->ActiveSelf());
    EXPECT_EQ(LabelText(oGame.g_uiLevelLabel), "PRACTICE");
    EXPECT_TRUE(BoardIsConsistent());
}

TEST_F(FourthModeTest, ClearingTheBoardWinsRecordsItsOwnResultAndShowsNoAdvert) {
    GameSceneController& oGame = StartGame(PracticeRules::ID);
    SetBoard({{2, 2, 3}, {3, 2, 3}});
    Wait(1.0f);
    ASSERT_TRUE(Tap(2, 2));
    ASSERT_TRUE(Tap(3, 2));
    Wait(0.5f);
    EXPECT_EQ(oGame.State(), GameSceneController::END_GAME);
    EXPECT_EQ(m_oStore.GetInt(PracticeRules::WINS_KEY), 1);
    EXPECT_EQ(m_oStore.GetInt(Config::CLASSIC_LEVEL), 1) << "no Classic record";
    EXPECT_FALSE(m_oStore.HasKey(Config::CLASSIC_TOTAL_SCORE));
    Wait(2.0f + 0.3f + 1.0f + 1.0f + 0.2f);
    EXPECT_TRUE(oGame.g_goButtonGoToMenu->ActiveInHierarchy());
    EXPECT_TRUE(oGame.g_oEndGame->FindChild("PopupWin")->ActiveSelf());
    EXPECT_EQ(LabelText(oGame.g_uiEndGameTimeLabel).back(), 's');
    EXPECT_NE(LabelText(oGame.g_uiEndGameTimeLabel).find('.'), std::string::npos) << "one decimal";
    EXPECT_EQ(AdsController::Instance()->ShowAdsRequests(), 0);
}

TEST_F(FourthModeTest, TheClockRunningOutEndsItWithoutARecord) {
    GameSceneController& oGame = StartGame(PracticeRules::ID);
    GameSceneTestAccess::Clock(oGame).m_fTimeLeft = 0.0f;
    Step();
    EXPECT_EQ(oGame.State(), GameSceneController::END_GAME);
    EXPECT_FALSE(m_oStore.HasKey(PracticeRules::WINS_KEY));
}

class FourthModeMenuTest : public MenuFixture {
protected:
    ModeTable::ExtraRow m_oRow{PracticeRow()};
};

TEST_F(FourthModeMenuTest, TheMenuGivesItALeaderboardTabAndABestGamesTabFromItsRow) {
    m_oStore.SetInt(PracticeRules::WINS_KEY, 250);
    StartMenuReady();
    // Its board is built and stored with the others.
    const LeaderBoard& oBoard = LeaderBoard::Of(PracticeBoard());
    ASSERT_EQ(oBoard.GetPlayers().size(), 100u);
    EXPECT_EQ(oBoard.GetPlayers().front().g_Value, 300);
    EXPECT_TRUE(m_oStore.GetText("practice_top").starts_with("0-300#1-297#"));

    // A fourth tab after the three, named and captioned by its row.
    tt::Node* pTabs = Ui({MENU_ROOT_LEADERBOARD, BOARD_TABS});
    ASSERT_EQ(pTabs->ChildCount(), 8u);
    tt::Node* pTab = pTabs->Child(6);
    EXPECT_EQ(pTab->Name(), "TabPractice");
    EXPECT_EQ(Text(pTab->FindChild("Caption")), "PRACTICE");
    EXPECT_EQ(pTabs->Child(7)->Name(), "ListPractice");
    // The four tabs share the board's width without overlapping.
    for (size_t i : {TAB_CLASSIC_BUTTON, TAB_TIMER_BUTTON, TAB_ENDLESS_BUTTON}) {
        tt::Node* pLeft = pTabs->Child(i);
        EXPECT_LE(pLeft->Position().x + pLeft->Size().x / 2, pTab->Position().x - pTab->Size().x / 2 + 0.01f)
            << pLeft->Name();
    }
    EXPECT_LE(pTab->Position().x + pTab->Size().x / 2, pTabs->Size().x / 2);

    ASSERT_TRUE(Tap(pTab));
    EXPECT_EQ(Menu().m_ShowTopState, 3u);
    EXPECT_TRUE(pTabs->Child(7)->ActiveSelf());
    EXPECT_FALSE(pTabs->Child(TAB_CLASSIC_LIST)->ActiveSelf());
    // 250 wins: after 300 ... 252 (17 places), ahead of 249.
    EXPECT_EQ(RankLabel(), "18");
    EXPECT_EQ(ResultLabel(), "Practices won : 250");
    tt::Node* pGrid = pTabs->Child(7)->Child(LIST_GRID);
    ASSERT_EQ(pGrid->ChildCount(), 50u);
    EXPECT_EQ(pGrid->Child(0)->Name(), "PracticeRow1");
    EXPECT_EQ(Text(pGrid->Child(17)->Child(TOP_ROW_NAME)), "You");
    EXPECT_EQ(Text(pGrid->Child(18)->Child(TOP_ROW_VALUE)), "Practices won : 249");

    // The player's best games open on its tab, one more than the table's four.
    ASSERT_TRUE(Tap({MENU_ROOT_LEADERBOARD, BOARD_MY_BEST}));
    tt::Node* pBestTabs = Ui({MENU_ROOT_MY_BEST, PANEL_BOARD, MY_BEST_BOARD_TABS});
    ASSERT_EQ(pBestTabs->ChildCount(), 5u);
    tt::Node* pBestTab = pBestTabs->Child(4);
    EXPECT_EQ(pBestTab->Name(), "MyBestPractice");
    EXPECT_EQ(Text(pBestTab->FindChild("Caption")), "PRACTICE");
    EXPECT_EQ(pBestTab->GetComponent<tt::Sprite>()->SpriteName(), "tab_select");
    EXPECT_EQ(Menu().m_nMyBestMode, PracticeRules::ID);
    EXPECT_TRUE(Shown({MENU_ROOT_MY_BEST, PANEL_BOARD, MY_BEST_BOARD_EMPTY}));
    EXPECT_LE(pBestTab->Position().x + pBestTab->Size().x / 2, pBestTabs->Size().x / 2);
    ASSERT_TRUE(Tap(pBestTabs->Child(0)));
    EXPECT_EQ(Menu().m_nMyBestMode, Constants::CLASSIC_MODE);
}

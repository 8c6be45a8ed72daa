// A fourth mode, added the way a new mode is added: its rules in one file and one row in
// the mode table (here a row for the test's life). The game plays it without knowing it:
// its deal, its display, its end and what it records.
#include "GameFixture.h"
#include "levels/Maps.h"
#include "modes/ModeTable.h"
#include "platform/ui/Widgets.h"
#include "play/GameSceneTestAccess.h"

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
    // Practice's own line: "LEVEL 7", which no other game of the test shows.
    std::optional<Phrase> Title(const PlayState&) const override { return Phrase(Txt::LEVEL_N, 7); }
    ShownTime EndTime(const PlayState& p_oPlay) const override {
        return {p_oPlay.clock.m_fTimeOfTheGame - p_oPlay.clock.m_fTimeLeft, 1};
    }
    bool AdvertAfterGame(const PlayState&) const override { return false; }
};

std::unique_ptr<GameRules> MakePracticeRules() { return std::make_unique<PracticeRules>(); }

}  // namespace

class FourthModeTest : public GameFixture {
protected:
    ModeTable::ExtraRow m_oRow{{PracticeRules::ID, "Practice", &MakePracticeRules}};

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
    EXPECT_EQ(LabelText(oGame.g_uiLevelLabel), "LEVEL 7");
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

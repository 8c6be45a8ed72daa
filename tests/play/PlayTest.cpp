// Taps, the connection line, the removal with slides and compaction, score and combo.
#include <cmath>

#include "GameFixture.h"
#include "board/Board.h"
#include "platform/ui/Widgets.h"

namespace {

// The expected start point, length and angle in degrees of one piece of the connection line. The
// thickness is left out because it is 8 for all of them.
struct SegmentShape {
    float x, y, w, rotation;
};

// The null check leaves only this helper, not the calling test, but it keeps the lines below from
// reading through a null segment. The node name in each message tells which segment was wrong.
void ExpectSegment(const tt::Node* p_pSegment, SegmentShape p_oShape) {
    ASSERT_NE(p_pSegment, nullptr);
    EXPECT_NEAR(p_pSegment->Position().x, p_oShape.x, 1e-3f) << p_pSegment->Name();
    EXPECT_NEAR(p_pSegment->Position().y, p_oShape.y, 1e-3f) << p_pSegment->Name();
    EXPECT_NEAR(p_pSegment->Size().x, p_oShape.w, 1e-3f) << p_pSegment->Name();
    EXPECT_FLOAT_EQ(p_pSegment->Size().y, 8.0f) << p_pSegment->Name();
    // Adding a full turn before the remainder brings negative angles into the range from 0 up to
    // 360: -90 becomes 270, and 90 becomes 450 and then 90 again. Expected angles have to be given
    // in that range.
    EXPECT_NEAR(std::fmod(p_pSegment->Rotation() + 360.0f, 360.0f), p_oShape.rotation, 1e-3f)
        << p_pSegment->Name();
}

}  // namespace

// Each test begins inside a running Classic game of level 30 and then replaces its board, or
// starts another game where it needs a fresh one. Taps go in by column and row; the results are
// read from the grid, the tile objects and the nodes on screen, which have to agree. A matched
// pair passes through a 0.2 s line display, then removal with slides, then another 0.2 s of
// fading, and the waits in the tests are chosen to land between these steps.
class PlayTest : public GameFixture {
protected:
    void SetUp() override {
        // The fixture is set up first because starting a game builds on it.
        GameFixture::SetUp();
        StartGame(Constants::CLASSIC_MODE, 30);
    }
};

TEST_F(PlayTest, LinesForStraightOneTurnAndTwoTurnPaths) {
    // Neighbours: one segment.
    SetBoard({{2, 3, 5}, {3, 3, 5}, {8, 6, 9}, {9, 6, 9}});
    ASSERT_TRUE(Tap(2, 3));
    ASSERT_TRUE(Tap(3, 3));
    EXPECT_EQ(Game().State(), GameSceneController::SHOW_CONNECT);
    EXPECT_FLOAT_EQ(Game().Clock().m_fShowConnectTimeLeft, 0.2f);
    // Cells are 80 units apart with (1, 1) at the origin, so cell (2, 3) lies at (80, 160). The
    // segment starts there and is one cell long.
    ExpectSegment(Game().LineSegment(0), {80, 160, 80, 0});

    // Corners: candidate A, the turning point above the first tile.
    SetBoard({{1, 1, 1}, {12, 7, 1}});
    ASSERT_TRUE(Tap(1, 1));
    ASSERT_TRUE(Tap(12, 7));
    // The way up from (0, 0) to the corner at (0, 480) is 480 units. The segment is 5 longer, so
    // it runs past the corner and meets the next one without a notch.
    ExpectSegment(Game().LineSegment(0), {0, 0, 485, 90});
    // The last segment ends on the second tile, so it has no extra length: 880 units from column 1
    // to column 12.
    ExpectSegment(Game().LineSegment(1), {0, 480, 880, 0});

    // Around the left border: turning points clamped to x = -50.
    SetBoard({{1, 3, 2}, {1, 4, 3}, {1, 5, 2}, {6, 6, 3}});
    // The 3 at (1, 4) stands between the two 2s and blocks the straight line, which forces the
    // path out over the left border.
    ASSERT_TRUE(Tap(1, 3));
    ASSERT_TRUE(Tap(1, 5));
    // From x = 0 to x = -50 is 50 units, plus 5 for the corner, pointing left. The middle segment
    // likewise is 160 plus 5, and the last one is a plain 50.
    ExpectSegment(Game().LineSegment(0), {0, 160, 55, 180});
    ExpectSegment(Game().LineSegment(1), {-50, 160, 165, 90});
    ExpectSegment(Game().LineSegment(2), {-50, 320, 50, 0});
    EXPECT_EQ(Game().BoardState().m_v2FirstAngle, (tt::Vec2{-50, 160}));
    EXPECT_EQ(Game().BoardState().m_v2SecondAngle, (tt::Vec2{-50, 320}));

    // When the display ends every segment shrinks to nothing.
    Wait(0.25f);
    // All three are checked because the last path used all three; one left at its old size would
    // stay drawn over the board.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Game().LineSegment(i)->Size(), (tt::Vec2{0, 0}));
}

TEST_F(PlayTest, SelectionFollowsTheTaps) {
    SetBoard({{2, 2, 1}, {5, 5, 2}, {9, 2, 1}, {9, 5, 2}});
    TileController* pA = Game().TileAt(2, 2);
    TileController* pB = Game().TileAt(5, 5);
    ASSERT_TRUE(Tap(2, 2));
    // The tiles are compared by pointer, so the selection has to be the very tile on that cell and
    // not merely one of the same kind.
    EXPECT_EQ(Game().FirstTile(), pA);
    EXPECT_TRUE(pA->GetNode()->FindChild("Selected")->ActiveSelf());
    ASSERT_TRUE(Tap(2, 2));  // the selected tile again: no change
    EXPECT_EQ(Game().FirstTile(), pA);
    EXPECT_TRUE(pA->GetNode()->FindChild("Selected")->ActiveSelf());
    ASSERT_TRUE(Tap(5, 5));  // another kind: the second tap becomes the new first
    EXPECT_EQ(Game().FirstTile(), pB);
    EXPECT_EQ(Game().SecondTile(), nullptr);
    EXPECT_FALSE(pA->GetNode()->FindChild("Selected")->ActiveSelf());
    EXPECT_TRUE(pB->GetNode()->FindChild("Selected")->ActiveSelf());
    EXPECT_EQ(Game().State(), GameSceneController::PLAYING);
    // A mismatch moves the selection and does nothing else: no line is shown and no points are
    // given or taken.
    EXPECT_EQ(Game().Combo().m_nScore, 0);
}

TEST_F(PlayTest, TapsAreIgnoredOutsidePlaying) {
    SetBoard({{2, 2, 1}, {3, 2, 1}, {6, 6, 4}, {7, 6, 4}});
    ASSERT_TRUE(Tap(2, 2));
    ASSERT_TRUE(Tap(3, 2));
    ASSERT_EQ(Game().State(), GameSceneController::SHOW_CONNECT);
    // The result of the tap is not checked. What matters is that the first tile of the pair being
    // shown stays selected.
    Tap(6, 6);
    EXPECT_EQ(Game().FirstTile(), Game().TileAt(2, 2));
    Wait(0.25f);
    ASSERT_EQ(Game().State(), GameSceneController::PLAYING);
    Game().OnPauseGame();
    // The handler is called directly, past any cover over the board, so it is the game's own state
    // check that has to refuse the tile.
    Game().OnClickTile(Game().TileAt(6, 6));
    // Null also shows that removing the first pair cleared the selection.
    EXPECT_EQ(Game().FirstTile(), nullptr);
}

TEST_F(PlayTest, TheRemovedPairFadesOutForAFifthOfASecondAndCannotBePicked) {
    SetBoard({{2, 2, 1}, {3, 2, 1}, {6, 6, 4}, {7, 6, 4}});
    // The handle turns false once the tile is destroyed. A plain pointer would dangle by the end
    // of the test.
    tt::Handle<TileController> hA(Game().TileAt(2, 2));
    ASSERT_TRUE(Tap(2, 2));
    ASSERT_TRUE(Tap(3, 2));
    Wait(0.22f);  // the display (0.2 s) is over: the pair is removed
    ASSERT_EQ(Game().State(), GameSceneController::PLAYING);
    ASSERT_TRUE(hA);
    // Removal happens in two stages. The grid and the lookup by cell forget the tile at once,
    // while its object lives on to play the fade.
    EXPECT_TRUE(hA->IsRemoved());
    EXPECT_EQ(Game().TileAt(2, 2), nullptr);
    EXPECT_EQ(Game().BoardState().m_arMap[2][2], 0);
    auto* pAnimator = hA->GetNode()->GetComponent<tt::Animator>();
    ASSERT_EQ(pAnimator->Triggers().size(), 1u);
    EXPECT_EQ(pAnimator->Triggers()[0], "tDisappear");
    // A tap on the fading tile does nothing.
    hA->OnClickTile();
    EXPECT_EQ(Game().FirstTile(), nullptr);
    // Together with the first wait this makes 0.44 s, past the 0.2 s of display and 0.2 s of fade.
    Wait(0.22f);
    EXPECT_FALSE(hA) << "the tile object should be destroyed 0.2 s after its removal";
    EXPECT_TRUE(BoardIsConsistent());
}

TEST_F(PlayTest, ColumnsCloseUpTowardTheTopAndTilesSlideAt1000UnitsASecond) {
    // Column 4 holds 1, 2, 3, 4 on y = 4..7; the 3 goes with the 3 at (9, 7).
    SetBoard({{4, 4, 1}, {4, 5, 2}, {4, 6, 3}, {4, 7, 4}, {9, 7, 3}, {11, 1, 1}, {11, 2, 2}, {11, 3, 4}},
             Constants::TYPE_SPECIAL_TOP);
    // This is the 1 at the low end of the column. It has to move although the gap opens two cells
    // further up.
    tt::Handle<TileController> hLow(Game().TileAt(4, 4));
    ASSERT_TRUE(Tap(4, 6));
    ASSERT_TRUE(Tap(9, 7));
    Wait(0.22f);
    ASSERT_EQ(Game().State(), GameSceneController::PLAYING);
    // Rows 4 to 7 held 1, 2, 3, 4. With the 3 gone the 4 stays at row 7, the 2 and the 1 each go
    // up one, and row 4 is left empty. The grid has these values at once, before the tiles have
    // arrived.
    EXPECT_EQ(Game().BoardState().m_arMap[4][4], 0);
    EXPECT_EQ(Game().BoardState().m_arMap[4][5], 1);
    EXPECT_EQ(Game().BoardState().m_arMap[4][6], 2);
    EXPECT_EQ(Game().BoardState().m_arMap[4][7], 4);
    EXPECT_TRUE(BoardIsConsistent());
    // The slide's first step happened in the removal frame.
    ASSERT_TRUE(hLow);
    EXPECT_TRUE(hLow->isMoving);
    // Row 4 lies at y = 240, and one frame at 1000 units a second adds about 16.7.
    EXPECT_NEAR(hLow->GetNode()->Position().y, 240.0f + 1000.0f * DT, 1e-3f);
    Step(1);
    EXPECT_FALSE(Game().BoardState().ableToShuffle) << "a tile is still on its way";
    // One frame was spent at the removal and one just above, so these three make five. Four would
    // cover only about 67 of the 80 units; the fifth would overshoot to 83, and the exact position
    // below shows that the tile stops on its cell.
    Step(3);  // 80 units take 0.08 s: five frames at 60 a second
    EXPECT_FALSE(hLow->isMoving);
    EXPECT_EQ(hLow->GetNode()->Position(), (tt::Vec2{240, 320}));
    EXPECT_TRUE(Game().BoardState().ableToShuffle);
}

TEST_F(PlayTest, OnABoardWithGapsEachTileSlidesToTheCellItsValueIsCompactedTo) {
    // No level deals such a board (its lines are packed toward the move side from the start),
    // but a set board may: the tiles follow the grid's compaction all the same.
    struct Case {
        const char* m_sWhat;
        int32_t m_nMoveType;
        std::vector<Cell> m_vCells;  // the pair to match is the two 9s
        Cell m_oFirst, m_oSecond;
    };
    // Each row needs exactly two 9s with a free path between them. The other kinds also come in
    // pairs, spread over different lines, so tiles remain to be checked after the match. In the
    // row for both halves, one 9 lies in columns 1 to 6 and the other in columns 7 to 12, so both
    // sides have to close up.
    const Case arCases[] = {
        {"toward the top, gaps in the column", Constants::TYPE_SPECIAL_TOP,
         {{4, 1, 1}, {4, 3, 2}, {4, 5, 9}, {4, 6, 3}, {9, 7, 9}, {11, 2, 1}, {11, 4, 2}, {11, 6, 3}},
         {4, 5, 9}, {9, 7, 9}},
        {"toward the bottom", Constants::TYPE_SPECIAL_DOWN,
         {{4, 2, 1}, {4, 4, 9}, {4, 5, 2}, {4, 7, 3}, {9, 1, 9}, {11, 3, 1}, {11, 5, 2}, {11, 7, 3}},
         {4, 4, 9}, {9, 1, 9}},
        {"toward the left", Constants::TYPE_SPECIAL_LEFT,
         {{2, 3, 1}, {5, 3, 9}, {6, 3, 2}, {9, 3, 3}, {12, 6, 9}, {3, 7, 1}, {7, 7, 2}, {10, 7, 3}},
         {5, 3, 9}, {12, 6, 9}},
        {"toward the right", Constants::TYPE_SPECIAL_RIGHT,
         {{2, 3, 1}, {5, 3, 2}, {8, 3, 9}, {10, 3, 3}, {1, 6, 9}, {3, 7, 1}, {7, 7, 2}, {10, 7, 3}},
         {8, 3, 9}, {1, 6, 9}},
        {"both halves", Constants::TYPE_SPECIAL_RIGHT_AND_LEFT,
         {{2, 4, 1}, {4, 4, 9}, {5, 4, 2}, {8, 4, 3}, {10, 4, 9}, {12, 4, 4}, {3, 7, 1}, {6, 7, 2}, {9, 7, 3},
          {11, 7, 4}},
         {4, 4, 9}, {10, 4, 9}},
    };
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_sWhat);
        // A new game for each row keeps the selection, combo and move type of the last one from
        // leaking in.
        StartGame(Constants::CLASSIC_MODE, 30);
        SetBoard(c.m_vCells, c.m_nMoveType);
        ASSERT_TRUE(Tap(c.m_oFirst.x, c.m_oFirst.y));
        ASSERT_TRUE(Tap(c.m_oSecond.x, c.m_oSecond.y));
        Wait(1.0f);  // the line, then slides of up to ten cells at 1000 units a second
        EXPECT_TRUE(BoardIsConsistent());
        // The expected place is not written out. It comes from the cell each tile says it is on,
        // so a tile that slid to a wrong place fails whatever the direction.
        for (const TileController* pTile : Game().LiveTiles()) {
            EXPECT_FALSE(pTile->isMoving);
            EXPECT_EQ(pTile->GetNode()->Position(), tt::CellPosition(pTile->g_nPositionX, pTile->g_nPositionY))
                << "the tile of " << pTile->g_nPositionX << "," << pTile->g_nPositionY << " is drawn on its cell";
        }
    }
}

TEST_F(PlayTest, ATileThatSlidIntoARemovedTilesCellTakesTapsAtOnce) {
    // Toward the right: removing (12, 3) and (12, 5) slides the 5 and the 6 one cell each.
    // The removed tiles were made after the sliding ones (column order), so they lie on top.
    SetBoard({{11, 3, 5}, {12, 3, 1}, {11, 5, 6}, {12, 5, 1}, {3, 6, 5}, {4, 6, 6}},
             Constants::TYPE_SPECIAL_RIGHT);
    tt::Handle<TileController> hRemoved(Game().TileAt(12, 3));
    tt::Handle<TileController> hSliding(Game().TileAt(11, 3));
    ASSERT_TRUE(Tap(12, 3));
    ASSERT_TRUE(Tap(12, 5));
    Wait(0.22f);
    ASSERT_EQ(Game().State(), GameSceneController::PLAYING);
    // The cell already belongs to the sliding tile, although it is still drawn on its way there.
    ASSERT_EQ(Game().TileAt(12, 3), hSliding.Get());
    // While it slides, it is a live tile like any other.
    ASSERT_TRUE(hSliding->isMoving);
    EXPECT_TRUE(Tap(12, 3)) << "a sliding tile takes a tap";
    EXPECT_EQ(Game().FirstTile(), hSliding.Get());
    // The slide of one cell takes 0.08 s, so it is over. In all 0.32 s have passed, short of the
    // 0.4 s at which the removed tile is destroyed, so both objects lie on this cell now.
    Wait(0.1f);
    ASSERT_FALSE(hSliding->isMoving);
    ASSERT_TRUE(hRemoved) << "the removed tile still fades on that cell";
    // The arrived tile is already selected, and tapping it again changes nothing, so it is still
    // the first of the pair for the tap below.
    EXPECT_TRUE(Tap(12, 3)) << "the fading tile covers the one that arrived";
    // The other 5. A line appears only if the tap above reached the arrived 5 and not the removed
    // 1.
    EXPECT_TRUE(Tap(3, 6));
    EXPECT_EQ(Game().State(), GameSceneController::SHOW_CONNECT);
}

TEST_F(PlayTest, EveryMoveTypeKeepsGridAndTilesTogetherThroughAWholeGame) {
    // Counting through the move types relies on their constants being consecutive whole numbers.
    for (int nMoveType = Constants::TYPE_NORMAL; nMoveType <= Constants::TYPE_SPECIAL_RIGHT_AND_LEFT;
         ++nMoveType) {
        SCOPED_TRACE("move type " + std::to_string(nMoveType));
        // A full board is packed toward every side.
        StartGame(Constants::CLASSIC_MODE, 240, static_cast<uint64_t>(nMoveType));
        // Set after the start, because starting the level sets a move type of its own.
        Game().SetMoveType(nMoveType);
        int nPairs = 0;
        // The limit of 60 lies well above the 42 pairs of a full board, so a board that kept
        // giving pairs would end the loop and fail the count below.
        while (Game().State() != GameSceneController::END_GAME && nPairs < 60) {
            if (Game().State() == GameSceneController::PLAYING && Game().FirstTile() == nullptr) {
                // The hint pair serves as the player. It has to exist whenever the game is waiting
                // for a first tap, so a missing one means the board was left without a move.
                TileController* pFirst = Game().FirstHintTile();
                TileController* pSecond = Game().SecondHintTile();
                ASSERT_NE(pFirst, nullptr);
                ASSERT_NE(pSecond, nullptr);
                pFirst->OnClickTile();
                pSecond->OnClickTile();
                ASSERT_EQ(Game().State(), GameSceneController::SHOW_CONNECT);
                ++nPairs;
                Wait(0.22f);
                ASSERT_TRUE(BoardIsConsistent()) << "after pair " << nPairs;
            } else {
                // In any other state, such as a shuffle, the game is given one frame at a time
                // until it can take taps again.
                Step();
            }
        }
        // The grid is 12 columns by 7 rows: 84 tiles, or 42 pairs.
        EXPECT_EQ(nPairs, 42);
        EXPECT_EQ(Game().State(), GameSceneController::END_GAME);
    }
}

TEST_F(PlayTest, ScoreAndComboFollowTheChain) {
    // Eight neighbouring pairs, one per row and one more.
    std::vector<Cell> vCells;
    for (int y = 1; y <= 7; ++y) {
        vCells.push_back({1, y, y});
        vCells.push_back({2, y, y});
    }
    vCells.push_back({6, 1, 8});
    vCells.push_back({7, 1, 8});
    // This pair is never tapped. It keeps the board from emptying with the eighth pair, which
    // would end the game.
    vCells.push_back({11, 4, 9});
    vCells.push_back({12, 4, 9});
    SetBoard(vCells);
    // Each pair adds ten times its place in the chain: 10, then 20 for 30 in all, up to 80 for
    // 360. The window starts at 6.2 s and loses 0.6 s a pair, but never falls below 3.0: the
    // seventh would be 2.6 and is held at 3.0. Words begin with the fourth pair.
    struct Expected {
        int m_nScore;
        float m_fWindow;
        const char* m_sWord;  // nullptr: no word pop-up
    } arSteps[] = {{10, 6.2f, nullptr},         {30, 5.6f, nullptr},   {60, 5.0f, nullptr},
                   {100, 4.4f, "word_0"},       {150, 3.8f, "word_1"}, {210, 3.2f, "word_2"},
                   {280, 3.0f, "word_default"}, {360, 3.0f, "word_3"}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("pair " + std::to_string(i + 1));
        // The first seven pairs stand in rows 1 to 7 from column 1. The eighth is back in row 1,
        // from column 6.
        const int y = i < 7 ? i + 1 : 1;
        const int x = i < 7 ? 1 : 6;
        ASSERT_TRUE(Tap(x, y));
        ASSERT_TRUE(Tap(x + 1, y));
        // Long enough for the removal that scores the pair, and far shorter than the smallest
        // window of 3 s, so the chain never breaks.
        Wait(0.22f);
        EXPECT_EQ(Game().Combo().m_nCombo, i + 1);
        EXPECT_EQ(Game().Combo().m_nMaxCombo, i + 1);
        EXPECT_EQ(Game().Combo().m_nScore, arSteps[i].m_nScore);
        EXPECT_NEAR(Game().Combo().m_fTimeCombo, arSteps[i].m_fWindow, 1e-4f);
        EXPECT_EQ(Game().g_uiScoreLabel->GetComponent<tt::Label>()->Text(),
                  std::to_string(arSteps[i].m_nScore));
        EXPECT_EQ(Game().g_uiComboLabel->GetComponent<tt::Label>()->Text(),
                  "Combo x" + std::to_string(i + 1));
        EXPECT_TRUE(Game().g_goComboBar->ActiveSelf());
        // The newest word pop-up is the scene root's last child.
        const tt::Node* pLast = m_pEngine->SceneRoot()->Child(m_pEngine->SceneRoot()->ChildCount() - 1);
        if (arSteps[i].m_sWord == nullptr) {
            EXPECT_NE(pLast->Name(), "EffectWord");
        } else {
            ASSERT_EQ(pLast->Name(), "EffectWord");
            EXPECT_EQ(pLast->FindChild("Sprite")->GetComponent<tt::Sprite>()->SpriteName(),
                      arSteps[i].m_sWord);
        }
    }
    // Points pop-ups show the pair's points at each tile of the last pair.
    int nPopups = 0;
    for (const auto& pChild : Game().g_tfEffectZone->Children()) {
        // Pop-ups of earlier pairs may still be around, so they are told apart by their text: the
        // last pair is worth 360 - 280 = 80.
        if (pChild->Name() == "EffectPoint" &&
            pChild->FindChild("Point")->GetComponent<tt::Label>()->Text() == "+80") {
            ++nPopups;
        }
    }
    EXPECT_EQ(nPopups, 2);
}

TEST_F(PlayTest, TheComboWindowRunsOnlyWhilePlaying) {
    SetBoard({{2, 2, 1}, {3, 2, 1}, {6, 6, 4}, {7, 6, 4}});
    ASSERT_TRUE(Tap(2, 2));
    ASSERT_TRUE(Tap(3, 2));
    Wait(0.22f);
    ASSERT_EQ(Game().Combo().m_nCombo, 1);
    Game().OnPauseGame();
    // Longer than the whole window of 6.2 s, so a window that ran during the pause would surely
    // have closed.
    Wait(10.0f);
    EXPECT_EQ(Game().Combo().m_nCombo, 1) << "the window ran while paused";
    // Still the full window: the wait above ended in the frame of the removal, before any of it
    // was used.
    EXPECT_NEAR(Game().Combo().m_fTimeComboLeft, 6.2f, 1e-4f);
    Game().OnResumeGame();
    Wait(6.1f);
    EXPECT_EQ(Game().Combo().m_nCombo, 1);
    // 6.32 s of play in all, just past the window; the 6.1 s above stayed just inside it.
    Wait(0.22f);
    EXPECT_EQ(Game().Combo().m_nCombo, 0);
    EXPECT_FALSE(Game().g_goComboBar->ActiveSelf());
}

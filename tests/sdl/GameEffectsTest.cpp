// The game's own effects as the window draws them: the pictures and animations the scene
// builders attach follow what the game code sets.
#include <cmath>

#include "SdlTestUtil.h"
#include "play/GameFixture.h"
#include "shell/ShellFixture.h"

using namespace tt;
using namespace tt::sdl;
using namespace tt::sdl::test;

namespace {

float Length(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Draw commands made for a node, in order.
std::vector<DrawCommand> CommandsOf(const Renderer& p_oRenderer, const Node* p_pNode) {
    std::vector<DrawCommand> v;
    for (const DrawCommand& c : p_oRenderer.Commands()) {
        if (c.m_pNode == p_pNode) v.push_back(c);
    }
    return v;
}

class GameEffectsTest : public GameFixture {
protected:
    // The nodes a picture is drawn for in the current frame.
    std::vector<const Node*> NodesShowing(const std::string& p_sPicture) {
        m_oOut.Draw(*m_pEngine);
        std::vector<const Node*> v;
        for (const DrawCommand& c : m_oOut.Drawer().Commands()) {
            if (m_oOut.Drawer().PictureName(c.m_pTexture) == p_sPicture) v.push_back(c.m_pNode);
        }
        return v;
    }
    Offscreen m_oOut;
};

TEST_F(GameEffectsTest, TheHintedPairGlowsUntilItIsMatched) {
    StartGame(Constants::CLASSIC_MODE, 30);
    SetBoard({{2, 2, 1}, {5, 2, 1}, {9, 6, 3}, {10, 6, 3}});
    EXPECT_TRUE(NodesShowing("tile_glow").empty());
    EXPECT_FALSE(m_oOut.Drawer().Animating());

    ASSERT_TRUE(Press("ButtonHint"));
    const std::vector<const Node*> vGlowing = NodesShowing("tile_glow");
    ASSERT_EQ(vGlowing.size(), 2u);
    EXPECT_EQ(vGlowing[0], Game().TileAt(2, 2)->GetNode());
    EXPECT_EQ(vGlowing[1], Game().TileAt(5, 2)->GetNode());
    EXPECT_TRUE(m_oOut.Drawer().Animating());

    ASSERT_TRUE(Tap(2, 2));
    ASSERT_TRUE(Tap(5, 2));
    Wait(0.22f);
    // Gone from the board: shrinking away, no longer lit.
    EXPECT_TRUE(NodesShowing("tile_glow").empty());
}

TEST_F(GameEffectsTest, ARemovedPairShrinksAwayInAFifthOfASecond) {
    StartGame(Constants::CLASSIC_MODE, 30);
    SetBoard({{2, 2, 1}, {3, 2, 1}, {6, 6, 4}, {7, 6, 4}});
    const Handle<Node> hTile(Game().TileAt(2, 2)->GetNode());
    m_oOut.Draw(*m_pEngine);
    const float fWhole = Length(CommandsOf(m_oOut.Drawer(), hTile.Get()).at(0).m_arCorners[0],
                                CommandsOf(m_oOut.Drawer(), hTile.Get()).at(0).m_arCorners[1]);
    EXPECT_NEAR(fWhole, 78.0f, 0.01f);
    ASSERT_TRUE(Tap(2, 2));
    ASSERT_TRUE(Tap(3, 2));
    Wait(0.2f);  // the line is shown for 0.2 s, then the pair is taken off and shrinks
    float fLast = 1e9f;
    for (int i = 0; i < 3; ++i) {
        Step(3);
        ASSERT_TRUE(hTile);
        m_oOut.Draw(*m_pEngine);
        const std::vector<DrawCommand> v = CommandsOf(m_oOut.Drawer(), hTile.Get());
        ASSERT_FALSE(v.empty()) << "step " << i;
        const float fWidth = Length(v[0].m_arCorners[0], v[0].m_arCorners[1]);
        if (i > 0) {
            EXPECT_LT(fWidth, fLast) << "step " << i;
        }
        EXPECT_LT(fWidth, fWhole * 1.11f);
        EXPECT_TRUE(m_oOut.Drawer().Animating());
        fLast = fWidth;
    }
    Step(6);
    m_oOut.Draw(*m_pEngine);
    EXPECT_TRUE(!hTile || CommandsOf(m_oOut.Drawer(), hTile.Get()).empty());
}

TEST_F(GameEffectsTest, TheConnectionLineGlowsOneBandBeyondEachSide) {
    StartGame(Constants::CLASSIC_MODE, 30);
    SetBoard({{2, 2, 1}, {5, 2, 1}, {9, 6, 3}, {10, 6, 3}});
    ASSERT_TRUE(Tap(2, 2));
    ASSERT_TRUE(Tap(5, 2));
    ASSERT_EQ(Game().State(), GameSceneController::SHOW_CONNECT);
    const Node* pLine = m_pEngine->FindNode("FirstLine");
    ASSERT_NE(pLine, nullptr);
    ASSERT_GT(pLine->Size().x, 0.0f);
    m_oOut.Draw(*m_pEngine);
    const std::vector<DrawCommand> v = CommandsOf(m_oOut.Drawer(), pLine);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(Length(v[0].m_arCorners[0], v[0].m_arCorners[1]), pLine->Size().x, 0.01f);
    EXPECT_NEAR(Length(v[0].m_arCorners[0], v[0].m_arCorners[3]), 3 * pLine->Size().y, 0.01f);
}

class ShellEffectsTest : public ShellFixture {};

TEST_F(ShellEffectsTest, TheLoadingSpinnerTurnsClockwiseByItself) {
    StartShell();
    Controller().GotoScene("Slow");
    ASSERT_GT(StepUntil(SceneController::STATE::WAITING), 0);
    Step(8);
    ASSERT_TRUE(Controller().LoadingIndicatorShown());
    const Node* pSpinner = m_pEngine->FindNode("Spinner");
    ASSERT_NE(pSpinner, nullptr);
    Offscreen oOut;
    auto angle = [&]() {
        oOut.Draw(*m_pEngine);
        const std::vector<DrawCommand> v = CommandsOf(oOut.Drawer(), pSpinner);
        EXPECT_EQ(v.size(), 1u);
        if (v.empty()) return 0.0;
        // On screen y runs down: a clockwise turn raises the angle.
        return std::atan2(double(v[0].m_arCorners[1].y - v[0].m_arCorners[0].y),
                          double(v[0].m_arCorners[1].x - v[0].m_arCorners[0].x)) *
               180.0 / PI_DOUBLE;
    };
    const double fBefore = angle();
    EXPECT_TRUE(oOut.Drawer().Animating());
    Step(6, 0.02f);  // 0.12 s at 300 degrees a second
    EXPECT_NEAR(std::remainder(angle() - fBefore, 360.0), 36.0, 0.1);
}

}  // namespace

TEST_F(GameEffectsTest, ThePausedBoardShowsNoTilesAndTheyComeBackOnResume) {
    // Two different boards under the pause panel look the same: nothing of them shows.
    auto fnPausedFrame = [this](const std::vector<Cell>& p_vCells) {
        StartGame(Constants::CLASSIC_MODE, 30);
        SetBoard(p_vCells);
        Game().OnPauseGame();
        Wait(0.5f);  // the panel's opening is over
        m_oOut.Draw(*m_pEngine);
        const SDL_Surface* pSurface = m_oOut.Surface();
        const auto* p = static_cast<const Uint32*>(pSurface->pixels);
        return std::vector<Uint32>(p, p + pSurface->w * pSurface->h);
    };
    const auto vA = fnPausedFrame({{2, 2, 1}, {5, 2, 1}, {9, 6, 3}, {10, 6, 3}});
    const auto vB = fnPausedFrame({{3, 5, 2}, {3, 6, 2}, {11, 1, 7}, {12, 7, 7}, {6, 4, 9}, {7, 4, 9}});
    EXPECT_EQ(vA, vB) << "the tiles show under the pause panel";
    // Back in play the board is drawn again.
    Game().OnResumeGame();
    Step();
    EXPECT_EQ(NodesShowing("tile_face").size(), 6u);
}

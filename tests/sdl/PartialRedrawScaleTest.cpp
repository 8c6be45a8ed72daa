#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "SdlTestUtil.h"

using namespace tt;
using namespace tt::sdl;
using namespace tt::sdl::test;

namespace {

// Where two frames of one size differ: the number of pixels and the first of them.
struct Difference {
    int m_nPixels = 0;
    int m_nX = -1, m_nY = -1;
    int m_nX0 = 1 << 30, m_nY0 = 1 << 30, m_nX1 = -1, m_nY1 = -1;  // the box around them
};

Difference Compare(SDL_Surface* a, SDL_Surface* b) {
    Difference d;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            if ((ra[x] & 0xffffff) == (rb[x] & 0xffffff)) continue;
            if (d.m_nPixels++ == 0) {
                d.m_nX = x;
                d.m_nY = y;
            }
            d.m_nX0 = std::min(d.m_nX0, x);
            d.m_nY0 = std::min(d.m_nY0, y);
            d.m_nX1 = std::max(d.m_nX1, x);
            d.m_nY1 = std::max(d.m_nY1, y);
        }
    }
    return d;
}

struct Output {
    int w, h;
    Uint32 nFormat;
};

// The window keeps last frame's pixels and draws only the part that changed. At any
// window size (here sizes where one layout unit is not a whole number of pixels) that
// must give exactly the frame a full redraw gives: a stale or shifted pixel stays on
// screen until the next full redraw.
class PartialRedrawAtScaleTest : public SceneFixture, public ::testing::WithParamInterface<Output> {
protected:
    void SetUp() override {
        UseDummyVideo();
        SceneFixture::SetUp();
    }
};

TEST_P(PartialRedrawAtScaleTest, EveryPartialFrameEqualsAFullRedraw) {
    const Output o = GetParam();
    // A game-like screen: a scaled background, the board frame, tiles, the clock bar, a
    // label over the frame's top edge, buttons beside the board and the settings corner.
    AddSprite(Root(), "background_game", {0, 0}, {1280, 720});
    AddSprite(Root(), "panel_dark", {0, -50}, {1000, 600});
    std::vector<Node*> vTiles;
    for (int i = 0; i < 6; ++i) {
        Node* pTile =
            AddSprite(Root(), "tile_face", {-440.0f + 80.0f * static_cast<float>(i), 190}, {78, 78});
        AddSprite(*pTile, "item_" + std::to_string(i), {0, 2}, {62, 62});
        vTiles.push_back(pTile);
    }
    Node* pBar = AddSprite(Root(), "bar_bg", {0, 300}, {560, 34});
    AddSprite(*pBar, "icon_clock", {-300, 0}, {52, 52});
    Node* pBarFill = pBar->CreateChild("Fill");
    pBarFill->SetSize({548, 22});
    auto* pFill = pBarFill->AddComponent<FilledImage>();
    pFill->SetSprite("bar_fill");
    Node* pQuest = Root().CreateChild("Quest");
    pQuest->SetPosition({0, 250});
    pQuest->SetSize({0, 34});
    auto* pQuestLabel = pQuest->AddComponent<Label>();
    pQuestLabel->SetText("QUEST 1/8");
    pQuestLabel->SetFontSize(26);
    pQuestLabel->SetBold(true);
    Node* pHint = AddSprite(Root(), "button_round", {570, 110}, {104, 104});
    AddSprite(*pHint, "icon_hint", {0, 0}, {62, 62});
    Node* pRing = Root().CreateChild("Ring");
    pRing->SetPosition({-565, -160});
    pRing->SetSize({104, 104});
    auto* pRingFill = pRing->AddComponent<FilledImage>();
    pRingFill->SetSprite("ring_fill");
    pRingFill->SetMethod(FillMethod::Radial);
    Node* pLine = AddSprite(Root(), "line", {-200, 30}, {165, 8});
    pLine->SetPivot({0, 0.5f});
    pLine->SetRotation(90);
    // The pause cover (hidden), then the settings corner drawn over it.
    Node* pPause = AddSprite(Root(), "white", {0, 0}, {1280, 720}, Color{0.02f, 0.04f, 0.10f, 0.7f});
    pPause->SetActive(false);
    Node* pGear = AddSprite(Root(), "button_round", {584, -306}, {76, 76});
    AddSprite(*pGear, "icon_settings", {0, 0}, {46, 46});
    Node* pPanel = AddSprite(Root(), "panel", {584 - 38 - 6, -306}, {216, 96});
    pPanel->SetPivot({1.0f, 0.5f});
    AddSprite(*pPanel, "button_blue", {-156, 0}, {76, 76});
    AddSprite(*pPanel, "button_blue", {-60, 0}, {76, 76});
    pPanel->SetScale({0, 0, 0});

    auto scale = [](Node* p, float f) { p->SetScale({f, f, f}); };
    struct Change {
        std::string sWhat;
        std::function<void()> fn;
    };
    std::vector<Change> vChanges;
    auto add = [&](const std::string& s, std::function<void()> fn) {
        vChanges.push_back({s, std::move(fn)});
    };
    add("pause", [&] { pPause->SetActive(true); });
    for (float f : {0.3f, 0.7f, 1.0f})
        add("settings open " + std::to_string(f), [&, f] { scale(pPanel, f); });
    for (float f : {0.75f, 0.4f, 0.1f, 0.0f})
        add("settings close " + std::to_string(f), [&, f] { scale(pPanel, f); });
    add("resume", [&] { pPause->SetActive(false); });
    for (float f : {0.99f, 0.98f, 0.97f, 0.96f, 0.95f, 0.97f, 0.99f, 1.0f})
        add("hint button pressed " + std::to_string(f), [&, f] { scale(pHint, f); });
    for (int i = 1; i <= 6; ++i) {
        add("tile slides " + std::to_string(i), [&, i] {
            vTiles[2]->SetPosition(
                {-280.0f + 13.3f * static_cast<float>(i), 190.0f - 7.1f * static_cast<float>(i)});
        });
    }
    add("tile hidden", [&] { vTiles[4]->SetActive(false); });
    add("quest label", [&] { pQuestLabel->SetText("QUEST 2/8"); });
    for (float f : {0.97f, 0.91f, 0.6f})
        add("clock " + std::to_string(f), [&, f] { pFill->SetFill(f); });
    for (float f : {0.2f, 0.55f, 0.9f})
        add("ring " + std::to_string(f), [&, f] { pRingFill->SetFill(f); });
    add("line moves", [&] { pLine->SetPosition({-180.5f, 44.25f}); });
    add("line hidden", [&] { pLine->SetActive(false); });

    Offscreen oPartial(o.w, o.h, o.nFormat);
    Offscreen oFull(o.w, o.h, o.nFormat);
    oPartial.Drawer().SetPartialRedraw(true);
    oPartial.Draw(m_oEngine);
    for (const Change& c : vChanges) {
        c.fn();
        const SDL_Rect oDrawn = oPartial.DrawAndTell(m_oEngine);
        oFull.Draw(m_oEngine);
        // Only the pause cover changes most of the screen.
        if (c.sWhat != "pause" && c.sWhat != "resume") {
            EXPECT_LT(oDrawn.w * oDrawn.h, o.w * o.h / 4)
                << c.sWhat << ": drawn again " << oDrawn.w << "x" << oDrawn.h;
        }
        const Difference d = Compare(oPartial.Surface(), oFull.Surface());
        EXPECT_EQ(d.m_nPixels, 0) << c.sWhat << ": " << d.m_nPixels << " pixels differ, the first at "
                                  << d.m_nX << "," << d.m_nY << ", all within x " << d.m_nX0 << ".."
                                  << d.m_nX1 << " y " << d.m_nY0 << ".." << d.m_nY1 << "; drawn again x "
                                  << oDrawn.x << "+" << oDrawn.w << " y " << oDrawn.y << "+" << oDrawn.h;
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, PartialRedrawAtScaleTest,
                         ::testing::Values(Output{1000, 563, SDL_PIXELFORMAT_ARGB8888},
                                           Output{1920, 1080, SDL_PIXELFORMAT_RGB888},
                                           Output{1366, 768, SDL_PIXELFORMAT_RGB888}),
                         [](const ::testing::TestParamInfo<Output>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace

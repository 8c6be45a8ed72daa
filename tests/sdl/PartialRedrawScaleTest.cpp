#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "SdlTestUtil.h"
#include "platform/sdl/Window.h"
#include "platform/ui/Effects.h"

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

struct Change {
    std::string m_sWhat;
    std::function<void()> m_fnApply;
};

// A game-like screen: a scaled background, the board frame, tiles, the clock bar, a label
// over the frame's top edge, buttons beside the board, a turned and a mirrored picture,
// a pause cover and the settings corner; and a run of changes to it, as play makes them.
class ChangingScreen : public SceneFixture {
protected:
    void SetUp() override {
        UseDummyVideo();
        SceneFixture::SetUp();
        AddSprite(Root(), "background_game", {0, 0}, {1280, 720});
        AddSprite(Root(), "panel_dark", {0, -50}, {1000, 600});
        for (int i = 0; i < 6; ++i) {
            Node* pTile =
                AddSprite(Root(), "tile_face", {-440.0f + 80.0f * static_cast<float>(i), 190}, {78, 78});
            AddSprite(*pTile, "item_" + std::to_string(i), {0, 2}, {62, 62});
            pTile->AddComponent<Animator>();
            auto* pGlow = pTile->AddComponent<Glow>();
            pGlow->SetPicture("tile_glow");
            pGlow->FollowSwitch("lit");
            pGlow->SetPulse(0.9f, 1.16f, 0.06f, 0.55f, 0.45f);
            auto* pAway = pTile->AddComponent<ShrinkAway>();
            pAway->SetTrigger("gone");
            pAway->SetSeconds(0.2f);
            m_vTiles.push_back(pTile);
        }
        Node* pBar = AddSprite(Root(), "bar_bg", {0, 300}, {560, 34});
        AddSprite(*pBar, "icon_clock", {-300, 0}, {52, 52});
        Node* pBarFill = pBar->CreateChild("Fill");
        pBarFill->SetSize({548, 22});
        m_pClock = pBarFill->AddComponent<FilledImage>();
        m_pClock->SetSprite("bar_fill");
        Node* pQuest = Root().CreateChild("Quest");
        pQuest->SetPosition({0, 250});
        pQuest->SetSize({0, 34});
        m_pQuest = pQuest->AddComponent<Label>();
        m_pQuest->SetText("QUEST 1/8");
        m_pQuest->SetFontSize(26);
        m_pQuest->SetBold(true);
        m_pHint = AddSprite(Root(), "button_round", {570, 110}, {104, 104});
        AddSprite(*m_pHint, "icon_hint", {0, 0}, {62, 62});
        Node* pRing = Root().CreateChild("Ring");
        pRing->SetPosition({-565, -160});
        pRing->SetSize({104, 104});
        m_pRing = pRing->AddComponent<FilledImage>();
        m_pRing->SetSprite("ring_fill");
        m_pRing->SetMethod(FillMethod::Radial);
        m_pLine = AddSprite(Root(), "line", {-200, 30}, {165, 8});
        m_pLine->SetPivot({0, 0.5f});
        m_pLine->SetRotation(90);
        m_pMirrored = AddSprite(Root(), "icon_shuffle", {400, -200}, {70, 70});
        m_pMirrored->SetScale({-1, 1, 1});
        m_pSpinner = AddSprite(Root(), "loading_spinner", {-300, -250}, {88, 88});
        m_pSpinner->AddComponent<Spin>()->SetSpeed(-300);
        m_pSpinner->SetActive(false);
        // The pause cover (hidden), then the settings corner drawn over it.
        m_pPause = AddSprite(Root(), "white", {0, 0}, {1280, 720}, Color{0.02f, 0.04f, 0.10f, 0.7f});
        m_pPause->SetActive(false);
        Node* pGear = AddSprite(Root(), "button_round", {584, -306}, {76, 76});
        AddSprite(*pGear, "icon_settings", {0, 0}, {46, 46});
        m_pPanel = AddSprite(Root(), "panel", {584 - 38 - 6, -306}, {216, 96});
        m_pPanel->SetPivot({1.0f, 0.5f});
        AddSprite(*m_pPanel, "button_blue", {-156, 0}, {76, 76});
        AddSprite(*m_pPanel, "button_blue", {-60, 0}, {76, 76});
        m_pPanel->SetScale({0, 0, 0});
    }

    std::vector<Change> Changes() {
        auto scale = [](Node* p, float f) { p->SetScale({f, f, f}); };
        std::vector<Change> v;
        auto add = [&](const std::string& s, std::function<void()> fn) { v.push_back({s, std::move(fn)}); };
        add("pause", [this] { m_pPause->SetActive(true); });
        for (float f : {0.3f, 0.7f, 1.0f})
            add("settings open " + std::to_string(f), [=, this] { scale(m_pPanel, f); });
        for (float f : {0.75f, 0.4f, 0.1f, 0.0f})
            add("settings close " + std::to_string(f), [=, this] { scale(m_pPanel, f); });
        add("resume", [this] { m_pPause->SetActive(false); });
        for (float f : {0.99f, 0.98f, 0.97f, 0.96f, 0.95f, 0.97f, 0.99f, 1.0f})
            add("hint button pressed " + std::to_string(f), [=, this] { scale(m_pHint, f); });
        for (int i = 1; i <= 6; ++i) {
            add("tile slides " + std::to_string(i), [=, this] {
                m_vTiles[2]->SetPosition(
                    {-280.0f + 13.3f * static_cast<float>(i), 190.0f - 7.1f * static_cast<float>(i)});
            });
        }
        add("tile hidden", [this] { m_vTiles[4]->SetActive(false); });
        add("quest label", [this] { m_pQuest->SetText("QUEST 2/8"); });
        // Far steps, then steps of about a pixel (the bar is 548 units long), the last ones
        // as a running clock makes them (only the bar is drawn again).
        for (float f : {0.97f, 0.91f, 0.6f, 0.5982f})
            add("clock " + std::to_string(f), [=, this] { m_pClock->SetFill(f); });
        for (float f : {0.5964f, 0.5946f, 0.5928f})
            add("running clock " + std::to_string(f), [=, this] { m_pClock->SetFill(f, 1.0f / 120.0f); });
        for (float f : {0.2f, 0.55f, 0.9f})
            add("ring " + std::to_string(f), [=, this] { m_pRing->SetFill(f); });
        add("line moves", [this] { m_pLine->SetPosition({-180.5f, 44.25f}); });
        add("line hidden", [this] { m_pLine->SetActive(false); });
        add("mirrored picture moves", [this] { m_pMirrored->SetPosition({403.3f, -197.6f}); });
        // Effects that move by themselves: the frames after these draw again with no change.
        const auto animator = [this](int i) {
            return m_vTiles[static_cast<size_t>(i)]->GetComponent<Animator>();
        };
        add("glow on", [=] { animator(1)->SetBool("lit", true); });
        for (int i = 0; i < 3; ++i)
            add("glow pulses", [] {});
        add("glow off", [=] { animator(1)->SetBool("lit", false); });
        add("tile shrinks away", [=] { animator(5)->SetTrigger("gone"); });
        for (int i = 0; i < 14; ++i)
            add("tile shrinking", [] {});
        add("spinner shown", [this] { m_pSpinner->SetActive(true); });
        for (int i = 0; i < 3; ++i)
            add("spinner turns", [] {});
        add("spinner hidden", [this] { m_pSpinner->SetActive(false); });
        return v;
    }

    std::vector<Node*> m_vTiles;
    FilledImage* m_pClock = nullptr;
    FilledImage* m_pRing = nullptr;
    Label* m_pQuest = nullptr;
    Node* m_pHint = nullptr;
    Node* m_pLine = nullptr;
    Node* m_pMirrored = nullptr;
    Node* m_pSpinner = nullptr;
    Node* m_pPause = nullptr;
    Node* m_pPanel = nullptr;
};

std::string Describe(const Difference& d) {
    std::ostringstream s;
    s << d.m_nPixels << " pixels differ, the first at " << d.m_nX << "," << d.m_nY << ", all within x "
      << d.m_nX0 << ".." << d.m_nX1 << " y " << d.m_nY0 << ".." << d.m_nY1;
    return s.str();
}

struct Output {
    int w, h;
    Uint32 nFormat;
};

// The window keeps last frame's pixels and draws only the part that changed. At any
// window size (here sizes where one layout unit is not a whole number of pixels) that
// must give exactly the frame a full redraw gives: a stale or shifted pixel stays on
// screen until the next full redraw.
class PartialRedrawAtScaleTest : public ChangingScreen, public ::testing::WithParamInterface<Output> {};

TEST_P(PartialRedrawAtScaleTest, EveryPartialFrameEqualsAFullRedraw) {
    const Output o = GetParam();
    Offscreen oPartial(o.w, o.h, o.nFormat);
    Offscreen oFull(o.w, o.h, o.nFormat);
    oPartial.Drawer().SetPartialRedraw(true);
    oPartial.Draw(m_oEngine);
    for (const Change& c : Changes()) {
        c.m_fnApply();
        m_oEngine.Step(1.0f / 60.0f);
        const SDL_Rect oDrawn = oPartial.DrawAndTell(m_oEngine);
        oFull.Draw(m_oEngine);
        // Only the pause cover changes most of the screen.
        if (c.m_sWhat != "pause" && c.m_sWhat != "resume") {
            EXPECT_LT(oDrawn.w * oDrawn.h, o.w * o.h / 4)
                << c.m_sWhat << ": drawn again " << oDrawn.w << "x" << oDrawn.h;
        }
        EXPECT_EQ(Compare(oPartial.Surface(), oFull.Surface()).m_nPixels, 0)
            << c.m_sWhat << ": " << Describe(Compare(oPartial.Surface(), oFull.Surface()))
            << "; drawn again x " << oDrawn.x << "+" << oDrawn.w << " y " << oDrawn.y << "+" << oDrawn.h;
    }
}

// Sizes where a layout unit is no whole number of pixels.
const Output SIZES[] = {
    {1000, 563, SDL_PIXELFORMAT_ARGB8888},
    {1920, 1080, SDL_PIXELFORMAT_RGB888},
    {794, 446, SDL_PIXELFORMAT_RGB888},    // 0.62 pixels a unit
    {1920, 1061, SDL_PIXELFORMAT_RGB888},  // maximised under a desktop's panel: bars beside
    {800, 760, SDL_PIXELFORMAT_ARGB8888},  // bars above and below
    {1366, 768, SDL_PIXELFORMAT_RGB888},
    // Bars beside the stage, which the backdrop and the pause cover reach over.
    {1000, 1000, SDL_PIXELFORMAT_RGB888},
    {2560, 1080, SDL_PIXELFORMAT_ARGB8888},
};

INSTANTIATE_TEST_SUITE_P(WindowSizes, PartialRedrawAtScaleTest, ::testing::ValuesIn(SIZES),
                         [](const ::testing::TestParamInfo<Output>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace

// The same changes in a real window (SDL's dummy video driver keeps the window's pixels in
// memory): after every frame the window shows exactly what a full redraw shows. The very
// first frame is left out: it is shown before the pictures are painted (the frame after it
// has them, and is compared as "the start").
class WindowPartialRedrawTest : public ChangingScreen {};

TEST_F(WindowPartialRedrawTest, TheWindowShowsWhatAFullRedrawShows) {
    const std::string sTitle = "TwoTurn partial redraw test";
    const std::vector<Change> vChanges = Changes();
    std::unique_ptr<Offscreen> pFull;
    size_t nNext = 0;
    int nCompared = 0;
    WindowOptions oOptions;
    oOptions.m_sTitle = sTitle;
    oOptions.m_nWidth = 1000;  // a layout unit is 0.78125 pixels
    oOptions.m_nHeight = 563;
    oOptions.m_nMaxFrames = static_cast<int>(vChanges.size()) + 4;
    oOptions.m_fnBeforeStep = [&](Engine& p_oEngine) {
        // Before this frame's step the window shows the frame drawn last: the engine as it is.
        SDL_Window* pWindow = nullptr;
        for (Uint32 nId = 1; nId < 1000 && pWindow == nullptr; ++nId) {
            SDL_Window* p = SDL_GetWindowFromID(nId);
            if (p != nullptr && sTitle == SDL_GetWindowTitle(p)) pWindow = p;
        }
        ASSERT_NE(pWindow, nullptr);
        SDL_Surface* pShown = SDL_GetWindowSurface(pWindow);
        ASSERT_NE(pShown, nullptr);
        if (p_oEngine.FrameCount() > 1) {
            if (!pFull) pFull = std::make_unique<Offscreen>(pShown->w, pShown->h, pShown->format->format);
            pFull->Draw(p_oEngine);
            const Difference d = Compare(pShown, pFull->Surface());
            EXPECT_EQ(d.m_nPixels, 0)
                << "after " << (nNext > 0 ? vChanges[nNext - 1].m_sWhat : "the start") << ": " << Describe(d);
            ++nCompared;
        }
        if (p_oEngine.FrameCount() > 1 && nNext < vChanges.size()) vChanges[nNext++].m_fnApply();
    };
    ASSERT_EQ(RunWindow(m_oEngine, oOptions), 0);
    EXPECT_EQ(nNext, vChanges.size());
    EXPECT_GE(nCompared, static_cast<int>(vChanges.size()));
}

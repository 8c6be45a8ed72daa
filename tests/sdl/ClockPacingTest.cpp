// How often the window steps and draws frames while only a clock moves: once for each
// change a player can see, when it is due, and at the display's rate again as soon as
// anything else moves. The window's loop is played here without a window, with frame
// times as the loop plans them (no real clock).
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "SdlTestUtil.h"
#include "platform/scene/FramePacer.h"

using namespace tt;
using namespace tt::sdl;
using namespace tt::sdl::test;

namespace {

constexpr double PERIOD = 1.0 / 60.0;
constexpr float TOTAL = 120.0f;  // a level's clock, over the game's 548-unit bar

// The game's clock, as the game scene runs it: its bar goes down over TOTAL seconds and its
// seconds count down beside it; it foretells both.
class Countdown final : public Component {
public:
    Countdown(FilledImage* p_pBar, Label* p_pSeconds) : m_pBar(p_pBar), m_pSeconds(p_pSeconds) {}
    void Update(float p_fDelta) override {
        if (!m_bRunning) return;
        // Counted in doubles: a thousand frames a second must not drift (the game's own
        // float clock is stepped a few times a second at rest).
        m_fLeft -= p_fDelta;
        m_pBar->SetFill(static_cast<float>(m_fLeft / TOTAL), 1.0f / TOTAL);
        const int nSeconds = static_cast<int>(std::ceil(m_fLeft));
        if (nSeconds != m_nShown) {
            m_nShown = nSeconds;
            m_pSeconds->SetText(std::to_string(nSeconds) + "s");
        }
        ExpectChangeIn(static_cast<float>(m_fLeft - (std::ceil(m_fLeft) - 1.0)));
    }
    bool m_bRunning = true;

private:
    FilledImage* m_pBar;
    Label* m_pSeconds;
    double m_fLeft = TOTAL;
    int m_nShown = -1;
};

// Slides its node sideways for a number of frames once told to go: its first step may be
// too small to show.
class Slide final : public Component {
public:
    void Go(int p_nFrames, float p_fFirstStep) {
        m_nLeft = p_nFrames;
        m_fStep = p_fFirstStep;
    }
    void Update(float) override {
        if (m_nLeft <= 0) return;
        --m_nLeft;
        const Vec2 v = GetNode()->Position();
        GetNode()->SetPosition({v.x + m_fStep, v.y});
        m_fStep = 3.0f;
    }

private:
    int m_nLeft = 0;
    float m_fStep = 0.0f;
};

struct Frame {
    double m_dTime;          // since the run began
    double m_fWait;          // planned after it
    bool m_bWaitForeseen;    // that wait ends when the bar's drawn end is foretold to move
    bool m_bDrawn;
};

class ClockPacingTest : public SceneFixture {
protected:
    void SetUp() override {
        UseDummyVideo();
        SceneFixture::SetUp();
    }
    // The game's head-up display and a tile, with the clock starting full.
    void Build() {
        if (Node* pOld = Root().FindChild("Screen")) m_oEngine.DestroyImmediate(pOld);
        Node* pScreen = Root().CreateChild("Screen");
        AddSprite(*pScreen, "background_game", {0, 0}, {1280, 720});
        Node* pBar = AddSprite(*pScreen, "bar_bg", {0, 300}, {560, 34});
        Node* pFill = pBar->CreateChild("TimeFill");
        pFill->SetSize({548, 22});
        auto* pImage = pFill->AddComponent<FilledImage>();
        pImage->SetSprite("bar_fill");
        Node* pSeconds = pBar->CreateChild("TimeLeftLabel");
        pSeconds->SetPosition({330, 0});
        pSeconds->SetSize({0, 34});
        auto* pLabel = pSeconds->AddComponent<Label>();
        pLabel->SetFontSize(28);
        pLabel->SetBold(true);
        m_pClock = pScreen->AddComponent<Countdown>(pImage, pLabel);
        m_pSlide = AddSprite(*pScreen, "tile_face", {-200, 0}, {78, 78})->AddComponent<Slide>();
    }
    // Frames as the window's loop paces them (Window.cpp: Draw, then PlanNextFrame) for
    // p_fSeconds; p_fnBefore runs before each step with the frame before it.
    std::vector<Frame> Paced(double p_fSeconds, const std::function<void(const Frame&)>& p_fnBefore = {}) {
        Build();
        Offscreen oOut;
        oOut.Drawer().SetPartialRedraw(true);
        FramePacer oPacer;
        std::vector<Frame> v;
        uint64_t nDrawnRevision = 0, nSeen = UnforeseenRevision();
        Frame oLast{0.0, PERIOD, false, false};
        double t = 0.0;
        while (t < p_fSeconds) {
            if (p_fnBefore) p_fnBefore(oLast);
            const float fDelta = oPacer.FrameTime(oLast.m_fWait);
            m_oEngine.Step(fDelta);
            t += fDelta;
            Frame o{t, 0.0, false, false};
            bool bChanged = false;
            double fToForeseen = std::numeric_limits<double>::max();
            if (SceneRevision() != nDrawnRevision || oOut.Drawer().Animating()) {
                nDrawnRevision = SceneRevision();
                const bool bPicture = oOut.Drawer().Prepare(m_oEngine, 1280, 720);
                fToForeseen = oOut.Drawer().TimeToForeseenChange();
                bChanged = (bPicture && !oOut.Drawer().ForeseenChangeOnly()) || oOut.Drawer().Animating();
                if (bPicture) {
                    oOut.Drawer().Execute();
                    o.m_bDrawn = true;
                }
            }
            oPacer.FrameDone(bChanged, UnforeseenRevision() != nSeen);
            nSeen = UnforeseenRevision();
            const double fToScheduled = m_oEngine.TimeToNextScheduled();
            o.m_fWait = oPacer.PlanWait(PERIOD, std::min(fToScheduled, fToForeseen));
            o.m_bWaitForeseen = o.m_fWait > PERIOD && o.m_fWait == fToForeseen && fToForeseen < fToScheduled;
            v.push_back(o);
            oLast = o;
        }
        return v;
    }
    // The moments the screen changes, looked at every millisecond.
    std::vector<double> Changes(double p_fSeconds) {
        Build();
        Offscreen oOut;
        std::vector<double> v;
        for (int i = 1; i <= static_cast<int>(p_fSeconds * 1000.0); ++i) {
            m_oEngine.Step(0.001f);
            if (oOut.Drawer().Prepare(m_oEngine, 1280, 720)) {
                oOut.Drawer().Execute();
                v.push_back(i * 0.001);
            }
        }
        return v;
    }
    Countdown* m_pClock = nullptr;
    Slide* m_pSlide = nullptr;
};

// With only the clock running, a frame comes when the bar's end moves a pixel or the
// seconds go down, within a few milliseconds of the moment, and hardly any other: about
// five frames a second (the bar moves a pixel every 0.22 s) instead of one every 0.2 s
// plus a second look after each change.
TEST_F(ClockPacingTest, OnlyTheClockMovingGivesAFrameForEachChangeWhenItIsDue) {
    constexpr double SECONDS = 6.0;
    const std::vector<double> vChanges = Changes(SECONDS);
    const std::vector<Frame> vFrames = Paced(SECONDS);
    ASSERT_GT(vChanges.size(), 25u);  // the bar's pixels and the seconds
    // The loop starts awake (a frame every period) and rests after half a second of quiet.
    constexpr double RESTING = 1.0;
    for (double fChange : vChanges) {
        if (fChange < 0.1) continue;  // the first frame draws it all
        if (fChange > SECONDS - 0.3) break;
        const double fLate = fChange < RESTING ? PERIOD + 0.001 : 0.005;
        const bool bDrawn = std::any_of(vFrames.begin(), vFrames.end(), [&](const Frame& o) {
            return o.m_bDrawn && o.m_dTime >= fChange - 0.001 && o.m_dTime <= fChange + fLate;
        });
        EXPECT_TRUE(bDrawn) << "the change at " << fChange << " s is drawn late or not at all";
    }
    // At rest, each whole second changes the label, which is looked at once more a frame
    // later (something may have started with it); nothing else is stepped.
    const auto nFrames = std::count_if(vFrames.begin(), vFrames.end(),
                                       [&](const Frame& o) { return o.m_dTime >= RESTING; });
    const auto nChanges = std::count_if(vChanges.begin(), vChanges.end(), [&](double t) { return t >= RESTING; });
    EXPECT_LE(nFrames, nChanges + static_cast<long>(SECONDS - RESTING) + 1);
}

// An animation that starts in the very frame the bar's end moves on time still runs at
// the display's rate: the loop does not sleep until the bar's next pixel, even when the
// animation's first step is too small to show.
TEST_F(ClockPacingTest, AnAnimationStartingOnTheClocksBeatRunsAtTheDisplaysRate) {
    for (const float fFirstStep : {3.0f, 0.2f}) {
        double fStarted = -1.0;
        const std::vector<Frame> vFrames = Paced(3.0, [&](const Frame& oLast) {
            // The frame about to be stepped is the bar's foretold move.
            if (fStarted < 0.0 && oLast.m_dTime > 1.0 && oLast.m_bWaitForeseen) {
                m_pSlide->Go(18, fFirstStep);
                fStarted = oLast.m_dTime + oLast.m_fWait;
            }
        });
        ASSERT_GT(fStarted, 0.0) << "no foretold frame to start on";
        const auto itStart = std::find_if(vFrames.begin(), vFrames.end(),
                                          [&](const Frame& o) { return o.m_dTime >= fStarted - 1e-6; });
        ASSERT_GE(vFrames.end() - itStart, 18);
        for (auto it = itStart; it != itStart + 18; ++it) {
            // (a first step too small to show draws the bar alone, if anything)
            if (it != itStart || fFirstStep >= 1.0f) {
                EXPECT_TRUE(it->m_bDrawn) << fFirstStep << " at " << it->m_dTime;
            }
            EXPECT_NEAR(it->m_fWait, PERIOD, 1e-9) << fFirstStep << " at " << it->m_dTime;
        }
    }
}

// A clock that stopped (a paused game) foretells nothing: the loop takes its longest rests.
TEST_F(ClockPacingTest, AStoppedClockLetsTheLoopRest) {
    const std::vector<Frame> vFrames = Paced(3.0, [&](const Frame& oLast) {
        if (oLast.m_dTime > 1.0) m_pClock->m_bRunning = false;
    });
    int nRests = 0;
    for (const Frame& o : vFrames) {
        if (o.m_dTime < 2.0) continue;
        ++nRests;
        EXPECT_FALSE(o.m_bDrawn) << o.m_dTime;
        EXPECT_NEAR(o.m_fWait, FramePacer::MAX_REST_SECONDS, 1e-9) << o.m_dTime;
    }
    EXPECT_GT(nRests, 0);
}

}  // namespace

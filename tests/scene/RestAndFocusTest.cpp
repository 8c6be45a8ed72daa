// What the window's frame loop asks of the engine to rest while nothing moves (when the
// next scheduled thing is due), how it paces frames, and the focus notification.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/FramePacer.h"

using namespace tt;

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr double PERIOD = 1.0 / 60.0;

class Owner final : public Component {};

// Records the focus changes it hears of; may destroy a node when it hears one.
class FocusProbe final : public Component {
public:
    explicit FocusProbe(std::vector<std::string>* p_pLog, std::string p_sTag)
        : m_pLog(p_pLog), m_sTag(std::move(p_sTag)) {}
    void OnApplicationFocus(bool p_bFocused) override {
        m_pLog->push_back(m_sTag + (p_bFocused ? "+" : "-"));
        if (m_hDoomed) DestroyImmediate(m_hDoomed.Get());
    }
    Handle<Node> m_hDoomed;

private:
    std::vector<std::string>* m_pLog;
    std::string m_sTag;
};

class EngineSchedule : public ::testing::Test {
protected:
    void SetUp() override {
        m_oEngine.RegisterScene("S", [](Node&) {});
        m_oEngine.LoadScene("S");
    }
    Engine m_oEngine;
};

TEST_F(EngineSchedule, TheNextScheduledThingIsTheSoonestLiveActionOrDestruction) {
    EXPECT_GT(m_oEngine.TimeToNextScheduled(), 1e30f);  // nothing at all

    Node* pOwnerNode = m_oEngine.SceneRoot()->CreateChild("Owner");
    Owner* pOwner = pOwnerNode->AddComponent<Owner>();
    m_oEngine.Schedule(*pOwner, 2.0f, [] {});
    EXPECT_FLOAT_EQ(m_oEngine.TimeToNextScheduled(), 2.0f);

    Node* pDoomed = m_oEngine.SceneRoot()->CreateChild("Doomed");
    m_oEngine.Destroy(pDoomed, 0.5f);
    EXPECT_FLOAT_EQ(m_oEngine.TimeToNextScheduled(), 0.5f);

    // It counts down with the frames.
    m_oEngine.Step(0.25f);
    EXPECT_NEAR(m_oEngine.TimeToNextScheduled(), 0.25f, 1e-5f);
    m_oEngine.Step(0.25f);
    EXPECT_EQ(m_oEngine.FindNode("Doomed"), nullptr);
    EXPECT_NEAR(m_oEngine.TimeToNextScheduled(), 1.5f, 1e-5f);

    // An action whose owner is gone never comes: it is not waited for.
    DestroyImmediate(pOwnerNode);
    EXPECT_GT(m_oEngine.TimeToNextScheduled(), 1e30f);

    // Something posted runs at the start of the next frame: due now.
    m_oEngine.Post([] {});
    EXPECT_EQ(m_oEngine.TimeToNextScheduled(), 0.0f);
    m_oEngine.Step(DT);
    EXPECT_GT(m_oEngine.TimeToNextScheduled(), 1e30f);
}

// A change the game expects (a countdown's next second) is waited for, a couple of
// milliseconds late so the frame stepped then finds it made; the next frame forgets it,
// so only a countdown that still runs (and says it again) keeps waking the loop.
TEST_F(EngineSchedule, AnExpectedChangeIsWaitedForUntilTheNextFrame) {
    m_oEngine.ExpectChangeIn(0.7f);
    m_oEngine.ExpectChangeIn(0.4f);  // the soonest counts
    EXPECT_NEAR(m_oEngine.TimeToNextScheduled(), 0.402f, 1e-5f);
    Node* pDoomed = m_oEngine.SceneRoot()->CreateChild("Doomed");
    m_oEngine.Destroy(pDoomed, 0.1f);
    EXPECT_NEAR(m_oEngine.TimeToNextScheduled(), 0.1f, 1e-5f);  // sooner things still count
    m_oEngine.Step(0.2f);
    EXPECT_GT(m_oEngine.TimeToNextScheduled(), 1e30f);
}

TEST_F(EngineSchedule, FocusChangesReachActiveComponentsOnceEach) {
    std::vector<std::string> vLog;
    Node* pScene = m_oEngine.SceneRoot()->CreateChild("A");
    pScene->AddComponent<FocusProbe>(&vLog, "scene");
    Node* pHidden = m_oEngine.SceneRoot()->CreateChild("Hidden");
    pHidden->AddComponent<FocusProbe>(&vLog, "hidden");
    pHidden->SetActive(false);
    Node* pKept = m_oEngine.PersistentRoot()->CreateChild("Kept");
    auto* pKeptProbe = pKept->AddComponent<FocusProbe>(&vLog, "kept");
    // A handler that destroys another listener before its turn: that one hears nothing.
    Node* pVictim = m_oEngine.PersistentRoot()->CreateChild("Victim");
    pVictim->AddComponent<FocusProbe>(&vLog, "victim");
    pKeptProbe->m_hDoomed = pVictim;

    EXPECT_TRUE(m_oEngine.ApplicationFocused());
    m_oEngine.SetApplicationFocus(true);  // no change: nobody hears of it
    EXPECT_TRUE(vLog.empty());

    m_oEngine.SetApplicationFocus(false);
    EXPECT_FALSE(m_oEngine.ApplicationFocused());
    EXPECT_EQ(vLog, (std::vector<std::string>{"scene-", "kept-"}));
    m_oEngine.SetApplicationFocus(false);  // minimised after losing the focus: once only
    EXPECT_EQ(vLog.size(), 2u);

    m_oEngine.SetApplicationFocus(true);
    EXPECT_EQ(vLog, (std::vector<std::string>{"scene-", "kept-", "scene+", "kept+"}));
}

// A run of frames through the pacer: which changed, and what it plans after each.
struct PaceCase {
    const char* m_sName;
    int m_nChangedFrames;  // frames that changed something, then
    int m_nQuietFrames;    // frames that changed nothing
    double m_fToScheduled;
    bool m_bResting;
    double m_fWait;
};

class FramePacerTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(FramePacerTest, RestsOnlyAfterQuietFramesAndWakesForTheNextScheduledThing) {
    const PaceCase& c = GetParam();
    FramePacer oPacer;
    for (int i = 0; i < c.m_nChangedFrames; ++i)
        oPacer.FrameDone(true);
    for (int i = 0; i < c.m_nQuietFrames; ++i)
        oPacer.FrameDone(false);
    EXPECT_EQ(oPacer.Resting(), c.m_bResting) << c.m_sName;
    EXPECT_NEAR(oPacer.PlanWait(PERIOD, c.m_fToScheduled), c.m_fWait, 1e-9) << c.m_sName;
}

constexpr double NEVER = std::numeric_limits<double>::max();

INSTANTIATE_TEST_SUITE_P(
    Runs, FramePacerTest,
    ::testing::Values(PaceCase{"moving", 10, 0, NEVER, false, PERIOD},
                      PaceCase{"almost quiet long enough", 10, FramePacer::QUIET_FRAMES - 1, NEVER, false,
                               PERIOD},
                      PaceCase{"quiet: the longest rest", 10, FramePacer::QUIET_FRAMES, NEVER, true,
                               FramePacer::MAX_REST_SECONDS},
                      PaceCase{"quiet from the start", 0, 100, NEVER, true, FramePacer::MAX_REST_SECONDS},
                      PaceCase{"quiet: until a delayed action", 0, 40, 0.1, true, 0.1},
                      PaceCase{"quiet: an action due before the next frame", 0, 40, 0.001, true, PERIOD},
                      PaceCase{"quiet: posted work waits", 0, 40, 0.0, true, PERIOD}));

TEST(FramePacer, OneChangeEndsTheRest) {
    FramePacer oPacer;
    for (int i = 0; i < 100; ++i)
        oPacer.FrameDone(false);
    ASSERT_TRUE(oPacer.Resting());
    oPacer.FrameDone(true);
    EXPECT_FALSE(oPacer.Resting());
    EXPECT_DOUBLE_EQ(oPacer.PlanWait(PERIOD, NEVER), PERIOD);
}

// Runs of frames given as letters: R a long rest (100 quiet frames), c a frame that changed
// the screen, . one that changed nothing, n one that changed the game's state but not the
// screen (a clock short of its bar's next pixel).
TEST(FramePacer, ALoneChangeIsLookedAtOnceAndOnlyMovementKeepsTheLoopAwake) {
    struct Case {
        std::string m_sFrames;
        bool m_bResting;
        double m_fWait;
    };
    const std::string sAlmostQuiet(FramePacer::QUIET_FRAMES - 1, '.');
    const Case arCases[] = {
        {"Rc", false, PERIOD},                                  // a second look, a period on
        {"Rc.", true, FramePacer::MAX_REST_SECONDS},            // a lone change: rest again
        {"Rcn", true, FramePacer::COUNTING_REST_SECONDS},       // the clock moved a pixel
        {"Rn", true, FramePacer::COUNTING_REST_SECONDS},        // counting: short rests
        {"Rn.", true, FramePacer::MAX_REST_SECONDS},            // counting stopped
        {"Rcc", false, PERIOD},                                 // another look
        {"Rcc.", true, FramePacer::MAX_REST_SECONDS},           // the bar, then the seconds
        {"Rccc", false, PERIOD},                                // moving: awake
        {"Rccc" + sAlmostQuiet, false, PERIOD},                 // awake until quiet long enough
        {"Rccc" + sAlmostQuiet + ".", true, FramePacer::MAX_REST_SECONDS},
        {"Rc.c.c.", true, FramePacer::MAX_REST_SECONDS},        // a clock's pixels: never awake
        {sAlmostQuiet + "c.", true, FramePacer::MAX_REST_SECONDS},  // nor do they put off the rest
        {"c" + sAlmostQuiet, false, PERIOD},
    };
    for (const Case& c : arCases) {
        FramePacer oPacer;
        for (const char cFrame : c.m_sFrames) {
            for (int i = 0; i < (cFrame == 'R' ? 100 : 1); ++i)
                oPacer.FrameDone(cFrame == 'c', cFrame == 'n');
        }
        EXPECT_EQ(oPacer.Resting(), c.m_bResting) << c.m_sFrames;
        EXPECT_NEAR(oPacer.PlanWait(PERIOD, NEVER), c.m_fWait, 1e-9) << c.m_sFrames;
    }
    // A short rest still ends for a delayed action due sooner.
    FramePacer oPacer;
    for (int i = 0; i < 100; ++i)
        oPacer.FrameDone(false, true);
    EXPECT_NEAR(oPacer.PlanWait(PERIOD, 0.05), 0.05, 1e-9);
}

TEST(FramePacer, FrameTimesFollowTheClockUpToWhatWasPlanned) {
    struct Case {
        bool m_bRested;
        double m_fElapsed;
        float m_fExpected;
    };
    const Case arCases[] = {
        {false, PERIOD, static_cast<float>(PERIOD)},  // moving: the real time
        {false, 0.05, 0.05f},
        {false, 3.0, FramePacer::MAX_FRAME_SECONDS},  // a stall: at most the usual longest frame
        {false, -1.0, 0.0f},                          // the clock went back: nothing
        {true, 0.25, 0.25f},                          // after a full rest: all of it
        {true, 0.12, 0.12f},                          // woken early by input
        {true, 5.0, static_cast<float>(FramePacer::MAX_REST_SECONDS)},  // a stall during a rest
    };
    for (const Case& c : arCases) {
        FramePacer oPacer;
        for (int i = 0; i < (c.m_bRested ? 100 : 0); ++i)
            oPacer.FrameDone(false);
        oPacer.PlanWait(PERIOD, NEVER);
        EXPECT_FLOAT_EQ(oPacer.FrameTime(c.m_fElapsed), c.m_fExpected)
            << (c.m_bRested ? "rested " : "moving ") << c.m_fElapsed;
    }
}

// A delayed action keeps its time when the loop rests: the wait plans for it and the
// frame after is stepped with the time the rest took.
TEST_F(EngineSchedule, ARestingLoopStillRunsADelayedActionOnTime) {
    Owner* pOwner = m_oEngine.SceneRoot()->CreateChild("Owner")->AddComponent<Owner>();
    double fRan = -1.0;
    double fClock = 0.0;
    m_oEngine.Schedule(*pOwner, 0.6f, [&] { fRan = fClock; });
    FramePacer oPacer;
    while (fRan < 0.0 && fClock < 5.0) {
        const double fWait = oPacer.PlanWait(PERIOD, m_oEngine.TimeToNextScheduled());
        fClock += fWait;  // nothing wakes it early
        m_oEngine.Step(oPacer.FrameTime(fWait));
        oPacer.FrameDone(false);  // nothing on screen changes
    }
    EXPECT_NEAR(fRan, 0.6, PERIOD + 1e-6);
}

}  // namespace

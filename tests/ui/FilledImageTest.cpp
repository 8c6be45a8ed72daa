// A fill that a clock runs down tells the window how fast it goes, for the frame it was set
// in only, and its changes are told apart from the others.
#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"

using namespace tt;

namespace {

TEST(FilledImageTest, ADrainingFillIsAForeseenChangeForTheFrameItWasSetIn) {
    Engine oEngine;
    oEngine.RegisterScene("S", [](Node&) {});
    oEngine.LoadScene("S");
    auto* pFill = oEngine.SceneRoot()->CreateChild("Bar")->AddComponent<FilledImage>();
    oEngine.Step(0.1f);

    struct Set {
        const char* m_sWhat;
        float m_fFill, m_fDrain;
        bool m_bSceneChanged, m_bUnforeseen;
    };
    const Set arSets[] = {
        {"a plain change", 0.5f, 0.0f, true, true},
        {"the clock runs it down", 0.45f, 0.01f, true, false},
        {"the same fill, still draining", 0.45f, 0.01f, false, false},
        {"set plainly again", 0.4f, 0.0f, true, true},
    };
    for (const Set& o : arSets) {
        const uint64_t nScene = SceneRevision(), nUnforeseen = UnforeseenRevision();
        pFill->SetFill(o.m_fFill, o.m_fDrain);
        EXPECT_EQ(SceneRevision() != nScene, o.m_bSceneChanged) << o.m_sWhat;
        EXPECT_EQ(UnforeseenRevision() != nUnforeseen, o.m_bUnforeseen) << o.m_sWhat;
        EXPECT_EQ(pFill->DrainIn(oEngine.FrameCount()), o.m_fDrain) << o.m_sWhat;
    }
    pFill->SetFill(0.3f, 0.01f);
    oEngine.Step(0.1f);  // a frame in which nobody ran it down: it stands still
    EXPECT_EQ(pFill->DrainIn(oEngine.FrameCount()), 0.0f);
}

}  // namespace

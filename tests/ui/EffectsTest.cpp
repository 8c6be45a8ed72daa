/*
 * Checks the node effects on bare nodes, without a scene or an engine loop. ShrinkAway and Glow
 * are driven through the Animator on the same node, one by a trigger and the other by a switch.
 * ShrinkAway advances with the frame time given to Animator::Update, while Glow and Spin are asked
 * for their values at a given time, so no test depends on a real clock. The last test clones a
 * node and checks that the parameters come along.
 */
#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/ui/Effects.h"

using namespace tt;

namespace {

TEST(ShrinkAwayTest, FollowsItsTriggerOnlyAndEndsAfterItsTime) {
    Node oNode;
    auto* pAnimator = oNode.AddComponent<Animator>();
    auto* pAway = oNode.AddComponent<ShrinkAway>();
    pAway->SetTrigger("gone");
    pAway->SetSeconds(0.4f);
    EXPECT_EQ(pAway->Now(), ShrinkAway::Phase::Waiting);
    // A trigger of another name, even followed by frame time, must leave the effect waiting at
    // full size and opacity.
    pAnimator->SetTrigger("other");
    pAnimator->Update(0.1f);
    EXPECT_EQ(pAway->Now(), ShrinkAway::Phase::Waiting);
    EXPECT_EQ(pAway->Scale(), 1.0f);
    EXPECT_EQ(pAway->Opacity(), 1.0f);

    pAnimator->SetTrigger("gone");
    struct Step {
        float fAfter;  // seconds of frame time since the step before
        ShrinkAway::Phase ePhase;
        float fScale, fOpacity;
    };
    // A tenth bigger at a quarter of the time, then down to nothing; the opacity falls as
    // 1 - t^2 of the time t.
    const Step arSteps[] = {
        {0.0f, ShrinkAway::Phase::Running, 1.0f, 1.0f},
        {0.1f, ShrinkAway::Phase::Running, 1.1f, 1.0f - 0.0625f},
        {0.1f, ShrinkAway::Phase::Running, 1.1f * 0.5f / 0.75f, 0.75f},
        {0.15f, ShrinkAway::Phase::Running, 1.1f * 0.125f / 0.75f, 1.0f - 0.875f * 0.875f},
        {0.06f, ShrinkAway::Phase::Done, 0.0f, 0.0f},
        {1.0f, ShrinkAway::Phase::Done, 0.0f, 0.0f},
    };
    // Ages add up to 0, 0.1, 0.2, 0.35, 0.41 and 1.41 s of a 0.4 s run. At 0.2 s, t is 0.5: the
    // opacity is 1 - 0.25 = 0.75, and the scale has gone a third of the way from 1.1 to 0, about
    // 0.733. The last row shows that the end state holds.
    float fAge = 0.0f;
    for (const Step& s : arSteps) {
        pAnimator->Update(s.fAfter);
        fAge += s.fAfter;
        EXPECT_EQ(pAway->Now(), s.ePhase) << "at " << fAge;
        EXPECT_NEAR(pAway->Scale(), s.fScale, 1e-4f) << "at " << fAge;
        EXPECT_NEAR(pAway->Opacity(), s.fOpacity, 1e-4f) << "at " << fAge;
    }
}

TEST(ShrinkAwayTest, WithoutAnAnimatorOrATriggerItNeverStarts) {
    Node oBare;
    oBare.AddComponent<ShrinkAway>()->SetTrigger("gone");
    EXPECT_EQ(oBare.GetComponent<ShrinkAway>()->Now(), ShrinkAway::Phase::Waiting);
    Node oUnnamed;
    // This node has an Animator, but its ShrinkAway is never given a trigger name.
    oUnnamed.AddComponent<Animator>()->SetTrigger("");
    EXPECT_EQ(oUnnamed.AddComponent<ShrinkAway>()->Now(), ShrinkAway::Phase::Waiting);
}

TEST(GlowTest, IsOnWhileItsSwitchIsAndPulsesWithItsPeriod) {
    Node oNode;
    auto* pAnimator = oNode.AddComponent<Animator>();
    auto* pGlow = oNode.AddComponent<Glow>();
    pGlow->FollowSwitch("lit");
    // In order: the period, the smallest size and its swing, the lowest opacity and its swing. The
    // size thus runs from 1.2 to 1.3 and the opacity from 0.5 to 0.9.
    pGlow->SetPulse(2.0f, 1.2f, 0.1f, 0.5f, 0.4f);
    EXPECT_FALSE(pGlow->On());
    pAnimator->SetBool("other", true);
    EXPECT_FALSE(pGlow->On());
    pAnimator->SetBool("lit", true);
    EXPECT_TRUE(pGlow->On());
    pAnimator->SetBool("lit", false);
    EXPECT_FALSE(pGlow->On());
    struct Case {
        float fTime, fSize, fOpacity;
    };
    // A period of 2 s: half way up at 0, at the top after 0.5 s, at the bottom after 1.5 s.
    for (const Case& c :
         {Case{0.0f, 1.25f, 0.7f}, Case{0.5f, 1.3f, 0.9f}, Case{1.5f, 1.2f, 0.5f}, Case{2.5f, 1.3f, 0.9f}}) {
        // The case at 2.5 s repeats the one at 0.5 s, a full period later.
        EXPECT_NEAR(pGlow->SizeAt(c.fTime), c.fSize, 1e-4f) << c.fTime;
        EXPECT_NEAR(pGlow->OpacityAt(c.fTime), c.fOpacity, 1e-4f) << c.fTime;
    }
}

TEST(SpinTest, TurnsAtItsSpeedWithinOneTurn) {
    Spin oSpin;
    oSpin.SetSpeed(-300);
    EXPECT_FLOAT_EQ(oSpin.AngleAt(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(oSpin.AngleAt(0.5f), -150.0f);
    // The angle keeps the sign of the speed: -300 * 1.5 is -450, which reduces to -90 and not to
    // 270.
    EXPECT_FLOAT_EQ(oSpin.AngleAt(1.5f), -90.0f);  // 450 degrees: once round and a quarter
    oSpin.SetSpeed(90);
    EXPECT_FLOAT_EQ(oSpin.AngleAt(5.0f), 90.0f);
}

TEST(EffectsTest, CopiesOfATemplateKeepTheirParameters) {
    Node oTemplate("Tile");
    oTemplate.AddComponent<Animator>();
    auto* pGlow = oTemplate.AddComponent<Glow>();
    pGlow->SetPicture("halo");
    pGlow->FollowSwitch("lit");
    pGlow->SetPulse(0.9f, 1.16f, 0.06f, 0.55f, 0.45f);
    auto* pAway = oTemplate.AddComponent<ShrinkAway>();
    pAway->SetTrigger("gone");
    pAway->SetSeconds(0.3f);
    oTemplate.AddComponent<Spin>()->SetSpeed(45);
    oTemplate.AddComponent<Overhang>()->SetExtent({0.5f, 1});

    const std::unique_ptr<Node> pCopy = oTemplate.CloneTree();
    const auto* pCopyGlow = pCopy->GetComponent<Glow>();
    ASSERT_NE(pCopyGlow, nullptr);
    EXPECT_EQ(pCopyGlow->Picture(), "halo");
    EXPECT_EQ(pCopyGlow->Switch(), "lit");
    // Compares a computed size, which depends on the pulse parameters having been copied.
    EXPECT_FLOAT_EQ(pCopyGlow->SizeAt(0.0f), pGlow->SizeAt(0.0f));
    ASSERT_NE(pCopy->GetComponent<ShrinkAway>(), nullptr);
    EXPECT_EQ(pCopy->GetComponent<ShrinkAway>()->Trigger(), "gone");
    EXPECT_FLOAT_EQ(pCopy->GetComponent<ShrinkAway>()->Seconds(), 0.3f);
    ASSERT_NE(pCopy->GetComponent<Spin>(), nullptr);
    EXPECT_FLOAT_EQ(pCopy->GetComponent<Spin>()->Speed(), 45.0f);
    ASSERT_NE(pCopy->GetComponent<Overhang>(), nullptr);
    EXPECT_EQ(pCopy->GetComponent<Overhang>()->Extent(), (Vec2{0.5f, 1}));
    // The copy follows its own Animator.
    pCopy->GetComponent<Animator>()->SetBool("lit", true);
    EXPECT_TRUE(pCopyGlow->On());
    // The template must stay dark, or the copy would still be tied to the Animator it was cloned
    // from.
    EXPECT_FALSE(pGlow->On());
}

}  // namespace

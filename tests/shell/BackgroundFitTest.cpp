/*
 * Checks that a background picture is stretched to fill the camera view and lands on the world
 * origin. Each case puts the component on a sized node under a moved, scaled parent and runs one
 * frame, after which the fit is in place. A node without a size covers the other path, where only
 * the position changes.
 */
#include "shell/BackgroundFitScreen.h"
#include "shell/ShellFixture.h"

// The orthographic size is half the view height, so 5 at 16:9 is a view 17.78 wide and 10 high,
// and a 10 x 5 sprite needs a scale of 1.78 x 2.
struct FitCase {
    float m_fOrthographicSize;
    float m_fAspect;
    tt::Vec2 m_v2Sprite;
    tt::Vec3 m_v3Scale;
};

class BackgroundFitTest : public ShellFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(BackgroundFitTest, StretchesThePictureOverTheViewAtTheOrigin) {
    const FitCase oCase = GetParam();
    StartShell();
    // Under a moved, scaled parent: the picture still lands on the world origin.
    tt::Node* pParent = m_pEngine->SceneRoot()->CreateChild("Holder");
    pParent->SetPosition({40, -25});
    pParent->SetScale({2, 2, 1});
    tt::Node* pBackground = pParent->CreateChild("Background");
    pBackground->SetPosition({13, 7});
    pBackground->SetSize(oCase.m_v2Sprite);
    pBackground->AddComponent<BackgroundFitScreen>(
        BackgroundFitScreen::View{oCase.m_fOrthographicSize, oCase.m_fAspect});
    Step();
    // The local scale is compared, so the parent's factor of 2 is not divided out.
    const tt::Vec3 v3Scale = pBackground->Scale();
    EXPECT_NEAR(v3Scale.x, oCase.m_v3Scale.x, 1e-5f);
    EXPECT_NEAR(v3Scale.y, oCase.m_v3Scale.y, 1e-5f);
    EXPECT_EQ(v3Scale.z, 0.0f);
    const tt::Vec2 v2World = pBackground->WorldTransform().Apply({0, 0});
    EXPECT_NEAR(v2World.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v2World.y, 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Views, BackgroundFitTest,
    ::testing::Values(FitCase{5.0f, 16.0f / 9.0f, {10, 5}, {16.0f / 9.0f, 2.0f, 0.0f}},
                      FitCase{360.0f, 16.0f / 9.0f, {1280, 720}, {1.0f, 1.0f, 0.0f}},
                      FitCase{360.0f, 4.0f / 3.0f, {1280, 720}, {0.75f, 1.0f, 0.0f}},
                      FitCase{360.0f, 2.0f, {1024, 1024}, {1440.0f / 1024.0f, 720.0f / 1024.0f, 0.0f}},
                      // No view at all: the reference view's size and shape.
                      FitCase{0.0f, -2.0f, {1280, 720}, {1.0f, 1.0f, 0.0f}}));

TEST_F(ShellFixture, BackgroundWithoutAPictureOnlyMovesToTheOrigin) {
    StartShell();
    tt::Node* pBackground = m_pEngine->SceneRoot()->CreateChild("Background");
    pBackground->SetPosition({100, 100});
    pBackground->AddComponent<BackgroundFitScreen>();
    Step();
    EXPECT_EQ(pBackground->Position(), (tt::Vec2{0, 0}));
    // With no picture size the scale keeps its old value, z included, whereas a fitted picture
    // gets z 0.
    EXPECT_EQ(pBackground->Scale(), (tt::Vec3{1, 1, 1}));
}

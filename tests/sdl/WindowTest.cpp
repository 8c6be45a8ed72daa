#include "SdlTestUtil.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/Window.h"

using namespace tt;
using namespace tt::sdl;
using namespace tt::sdl::test;

namespace {

TEST(LetterboxTest, WindowPointsMapToTheStage) {
    struct Case {
        int w, h;
        float x, y;    // window point
        float wx, wy;  // expected world point
    };
    const Case arCases[] = {
        {1280, 720, 640, 360, 0, 0},        // centre
        {1280, 720, 0, 0, -640, 360},       // top left corner
        {1280, 720, 1280, 720, 640, -360},  // bottom right corner
        {2560, 1440, 2560, 0, 640, 360},    // twice as large
        {640, 360, 320, 90, 0, 180},        // half size
        {1280, 1024, 640, 152, 0, 360},     // taller: bars above and below (stage from y = 152)
        {1280, 1024, 640, 872, 0, -360},
        {1280, 1024, 640, 100, 0, 412},  // in the bar: beyond the stage's top
        {1920, 720, 320, 360, -640, 0},  // wider: bars left and right (stage from x = 320)
        {1920, 720, 1600, 0, 640, 360},
        {800, 600, 400, 300, 0, 0},  // 4:3, scale 0.625
        {800, 600, 0, 75, -640, 360},
    };
    for (const Case& c : arCases) {
        const Vec2 v = WindowToWorld(c.w, c.h, c.x, c.y);
        EXPECT_NEAR(v.x, c.wx, 0.01f) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
        EXPECT_NEAR(v.y, c.wy, 0.01f) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
        // And back.
        const Vec2 p = Letterbox::Fit(c.w, c.h).ToPixels(v);
        EXPECT_NEAR(p.x, c.x, 0.01f);
        EXPECT_NEAR(p.y, c.y, 0.01f);
    }
    EXPECT_GT(Letterbox::Fit(0, 0).m_fScale, 0.0f);  // a zero-sized window does not divide by zero
}

class WindowTest : public SceneFixture {
protected:
    void SetUp() override {
        UseDummyVideo();
        SceneFixture::SetUp();
    }
    Node* AddButton(Vec2 p_v2Position, int* p_pClicks) {
        Node* p = AddSprite(Root(), "button_green", p_v2Position, {200, 100});
        p->AddComponent<Button>()->SetOnClick([p_pClicks](Node*) { ++*p_pClicks; });
        return p;
    }
    // The windows of these tests are 800 x 600 (4:3): the stage is letterboxed in them.
    static WindowOptions Options(int p_nFrames) {
        WindowOptions o;
        o.m_nWidth = 800;
        o.m_nHeight = 600;
        o.m_nMaxFrames = p_nFrames;
        return o;
    }
    // Mouse events at the window point that shows the world point (x, y).
    static void PushMouse(Uint32 p_nType, float x, float y, Uint32 p_nWhich = 0) {
        const Vec2 p = Letterbox::Fit(800, 600).ToPixels({x, y});
        SDL_Event e{};
        e.type = p_nType;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(std::lround(p.x));
        e.button.y = static_cast<int>(std::lround(p.y));
        e.button.which = p_nWhich;
        e.button.windowID = 1;
        SDL_PushEvent(&e);
    }
    static void PushFinger(Uint32 p_nType, float x, float y) {
        const Vec2 p = Letterbox::Fit(800, 600).ToPixels({x, y});
        SDL_Event e{};
        e.type = p_nType;
        e.tfinger.fingerId = 7;
        e.tfinger.x = p.x / 800.0f;
        e.tfinger.y = p.y / 600.0f;
        SDL_PushEvent(&e);
    }
};

TEST_F(WindowTest, RunsTheEngineAndStopsAfterTheFramesAsked) {
    WindowOptions o = Options(5);
    const uint64_t nBefore = m_oEngine.FrameCount();
    EXPECT_EQ(RunWindow(m_oEngine, o), 0);
    EXPECT_EQ(m_oEngine.FrameCount(), nBefore + 5);
}

TEST_F(WindowTest, MouseClicksAndTouchesBecomeTaps) {
    int nClicks = 0;
    AddButton({100, 50}, &nClicks);  // world x 0..200, y 0..100
    int nFrame = 0;
    WindowOptions o = Options(12);
    o.m_fnBeforeStep = [&](Engine&) {
        ++nFrame;
        if (nFrame == 2) {  // a click on the button
            PushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
            PushMouse(SDL_MOUSEBUTTONUP, 110, 60);
        }
        if (nFrame == 4) {  // a click beside it
            PushMouse(SDL_MOUSEBUTTONDOWN, -10, 50);
            PushMouse(SDL_MOUSEBUTTONUP, -10, 50);
        }
        if (nFrame == 6) {  // a touch, with the mouse events SDL makes from it
            PushFinger(SDL_FINGERDOWN, 190, 90);
            PushMouse(SDL_MOUSEBUTTONDOWN, 190, 90, SDL_TOUCH_MOUSEID);
            PushFinger(SDL_FINGERUP, 190, 90);
            PushMouse(SDL_MOUSEBUTTONUP, 190, 90, SDL_TOUCH_MOUSEID);
        }
        if (nFrame == 8) {  // pressed on the button, released elsewhere: no click
            PushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
            PushMouse(SDL_MOUSEBUTTONUP, -300, 50);
        }
    };
    ASSERT_EQ(RunWindow(m_oEngine, o), 0);
    EXPECT_EQ(nClicks, 2);
}

TEST_F(WindowTest, TypedTextGoesToTheFocusedField) {
    Node* pField = AddSprite(Root(), "panel", {0, 0}, {400, 80});
    auto* pInput = pField->AddComponent<TextInput>();
    pInput->SetMaxLength(5);
    int nFrame = 0;
    WindowOptions o = Options(10);
    o.m_fnBeforeStep = [&](Engine&) {
        ++nFrame;
        if (nFrame == 2) {
            PushMouse(SDL_MOUSEBUTTONDOWN, 0, 0);
            PushMouse(SDL_MOUSEBUTTONUP, 0, 0);
        }
        if (nFrame == 4) {
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            SDL_strlcpy(e.text.text, "Tr\xe1\xba\xa7n Anh", sizeof(e.text.text));
            SDL_PushEvent(&e);
            SDL_Event k{};
            k.type = SDL_KEYDOWN;
            k.key.keysym.sym = SDLK_BACKSPACE;
            SDL_PushEvent(&k);
        }
        if (nFrame == 6) {  // a tap elsewhere ends the editing
            PushMouse(SDL_MOUSEBUTTONDOWN, -500, 300);
            PushMouse(SDL_MOUSEBUTTONUP, -500, 300);
        }
        if (nFrame == 7) {
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            SDL_strlcpy(e.text.text, "zz", sizeof(e.text.text));
            SDL_PushEvent(&e);
        }
    };
    ASSERT_EQ(RunWindow(m_oEngine, o), 0);
    EXPECT_EQ(pInput->Value(), "Tr\xe1\xba\xa7n");  // cut at five characters, then one deleted
    EXPECT_FALSE(pInput->Focused());
}

// A field focused by the game (the name editor opening) takes typing from the next frame on,
// however seldom the frames come at rest; and stops when it loses the focus or its panel goes.
TEST_F(WindowTest, TypingFollowsTheFocusedFieldFromTheNextFrame) {
    Node* pField = AddSprite(Root(), "panel", {0, 0}, {400, 80});
    auto* pInput = pField->AddComponent<TextInput>();
    std::vector<bool> vTyping;  // SDL's text input, seen before each frame
    int nFrame = 0;
    WindowOptions o = Options(9);
    o.m_fnBeforeStep = [&](Engine&) {
        ++nFrame;
        vTyping.push_back(SDL_IsTextInputActive() == SDL_TRUE);
        if (nFrame == 2) pInput->SetFocused(true);
        if (nFrame == 4) pInput->SetFocused(false);
        if (nFrame == 6) pInput->SetFocused(true);
        if (nFrame == 7) pField->SetActive(false);  // its panel closed with the focus on it
    };
    ASSERT_EQ(RunWindow(m_oEngine, o), 0);
    const std::vector<bool> vWant = {false, false, true, true, false, false, true, false, false};
    EXPECT_EQ(vTyping, vWant);
}

TEST_F(WindowTest, EnterConfirmsAFieldThatHasAConfirmAction) {
    Node* pField = AddSprite(Root(), "panel", {0, 0}, {400, 80});
    auto* pInput = pField->AddComponent<TextInput>();
    std::vector<std::string> vConfirmed;
    pInput->SetOnSubmit([&]() { vConfirmed.push_back(pInput->Value()); });
    int nFrame = 0;
    WindowOptions o = Options(8);
    o.m_fnBeforeStep = [&](Engine&) {
        ++nFrame;
        if (nFrame == 2) {
            PushMouse(SDL_MOUSEBUTTONDOWN, 0, 0);
            PushMouse(SDL_MOUSEBUTTONUP, 0, 0);
        }
        if (nFrame == 4) {
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            SDL_strlcpy(e.text.text, "Zo\xc3\xab", sizeof(e.text.text));
            SDL_PushEvent(&e);
            SDL_Event k{};
            k.type = SDL_KEYDOWN;
            k.key.keysym.sym = SDLK_RETURN;
            SDL_PushEvent(&k);
        }
    };
    ASSERT_EQ(RunWindow(m_oEngine, o), 0);
    EXPECT_EQ(vConfirmed, std::vector<std::string>{"Zo\xc3\xab"});
    EXPECT_TRUE(pInput->Focused());  // the confirm action decides whether the field closes
}

TEST_F(WindowTest, NoDisplayIsOneClearLineAndAnError) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    const int nResult = RunWindow(m_oEngine, {});
    const std::string sErr = testing::internal::GetCapturedStderr();
    UseDummyVideo();
    EXPECT_NE(nResult, 0);
    EXPECT_NE(sErr.find("twoturn: no display found"), std::string::npos) << sErr;
    EXPECT_NE(sErr.find("xvfb-run"), std::string::npos);
    EXPECT_EQ(std::count(sErr.begin(), sErr.end(), '\n'), 1) << sErr;
}

}  // namespace

namespace {

// Hears what the window says of the focus.
class FocusLog final : public Component {
public:
    void OnApplicationFocus(bool p_bFocused) override { m_vHeard.push_back(p_bFocused); }
    std::vector<bool> m_vHeard;
};

TEST_F(WindowTest, LosingTheFocusOrBeingMinimisedReachesTheGame) {
    auto* pLog = Root().CreateChild("Log")->AddComponent<FocusLog>();
    m_oEngine.SetRunInBackground(true);  // as the game does: frames go on without the focus
    int nFrame = 0;
    WindowOptions o = Options(10);
    const auto fnPush = [](Uint8 p_nEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = p_nEvent;
        e.window.windowID = 1;
        SDL_PushEvent(&e);
    };
    o.m_fnBeforeStep = [&](Engine&) {
        ++nFrame;
        if (nFrame == 2) fnPush(SDL_WINDOWEVENT_FOCUS_LOST);
        if (nFrame == 4) fnPush(SDL_WINDOWEVENT_FOCUS_GAINED);
        if (nFrame == 6) {
            fnPush(SDL_WINDOWEVENT_MINIMIZED);  // and the focus goes with it: heard once
            fnPush(SDL_WINDOWEVENT_FOCUS_LOST);
        }
    };
    ASSERT_EQ(RunWindow(m_oEngine, o), 0);
    EXPECT_EQ(pLog->m_vHeard, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(m_oEngine.ApplicationFocused());
}

}  // namespace

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "SdlTestUtil.h"
#include "platform/sdl/Screenshot.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Effects.h"
#include "texts/Texts.h"

using namespace tt;
using namespace tt::sdl;
using namespace tt::sdl::test;

namespace {

const SDL_Color RED{255, 0, 0, 255};
const SDL_Color CLEAR{8, 11, 24, 255};  // the colour outside every picture

class RendererTest : public SceneFixture {
protected:
    void SetUp() override {
        UseDummyVideo();
        SceneFixture::SetUp();
    }
    Offscreen m_oOut;

    size_t CommandsFor(const Node* p_pNode) {
        size_t n = 0;
        for (const DrawCommand& c : m_oOut.Drawer().Commands())
            n += c.m_pNode == p_pNode ? 1 : 0;
        return n;
    }
    // The texture the frame drew first for a node.
    SDL_Texture* TextureOf(const Node* p_pNode) {
        for (const DrawCommand& c : m_oOut.Drawer().Commands()) {
            if (c.m_pNode == p_pNode) return c.m_pTexture;
        }
        return nullptr;
    }
};

TEST_F(RendererTest, SpriteCoversItsRectangleInStagePixels) {
    // Centre (100, 50), 200 x 100: x 0..200, y 0..100 in world units; pixels x 640..840, y 260..360.
    AddSprite(Root(), "white", {100, 50}, {200, 100}, Color{1, 0, 0, 1});
    m_oOut.Draw(m_oEngine);
    struct Case {
        int x, y;
        bool bRed;
    };
    for (const Case& c :
         {Case{740, 310, true}, Case{645, 265, true}, Case{835, 355, true}, Case{635, 310, false},
          Case{845, 310, false}, Case{740, 255, false}, Case{740, 365, false}}) {
        const SDL_Color p = m_oOut.Pixel(c.x, c.y);
        EXPECT_EQ(Near(p, RED) < 30, c.bRed)
            << c.x << "," << c.y << " = " << int(p.r) << "," << int(p.g) << "," << int(p.b);
    }
    EXPECT_LT(Near(m_oOut.Pixel(5, 5), CLEAR), 6);
}

// The praise words are lettering in the language in use: a switch paints them again on the
// next frame, and switching back gives the same pixels as before.
TEST_F(RendererTest, PraiseWordsAreWrittenAgainWhenTheLanguageChanges) {
    MemoryStore oStore;
    ServicesScope oServices(&oStore, nullptr, nullptr);
    AddSprite(Root(), "word_0", {0, 0}, {520, 150});
    const auto fnFrame = [&]() {
        m_oOut.DrawAndTell(m_oEngine);
        const SDL_Surface* pSurface = m_oOut.Surface();
        const auto* p = static_cast<const Uint8*>(pSurface->pixels);
        return std::vector<Uint8>(p, p + static_cast<size_t>(pSurface->pitch) * pSurface->h);
    };
    const std::vector<Uint8> vEnglish = fnFrame();
    oStore.SetInt(Texts::LANGUAGE_KEY, Texts::VIETNAMESE);
    const std::vector<Uint8> vVietnamese = fnFrame();
    ASSERT_EQ(vVietnamese.size(), vEnglish.size());
    size_t nDiffer = 0;
    for (size_t i = 0; i < vEnglish.size(); ++i)
        nDiffer += vEnglish[i] != vVietnamese[i] ? 1 : 0;
    EXPECT_GT(nDiffer, 1000u) << "the word kept its English lettering";
    oStore.SetInt(Texts::LANGUAGE_KEY, Texts::ENGLISH);
    EXPECT_EQ(fnFrame(), vEnglish);
}

TEST_F(RendererTest, PivotAndParentOffsetsPlaceTheRectangle) {
    Node* pParent = Root().CreateChild("Parent");
    pParent->SetPosition({-300, 100});
    Node* p = AddSprite(*pParent, "white", {50, 0}, {100, 100}, Color{1, 0, 0, 1});
    p->SetPivot({0, 0});  // bottom left corner at the parent's pivot + (50, 0)
    m_oOut.Draw(m_oEngine);
    // World x -250..-150, y 100..200 -> pixels x 390..490, y 160..260.
    EXPECT_LT(Near(m_oOut.Pixel(440, 210), RED), 30);
    EXPECT_GT(Near(m_oOut.Pixel(440, 265), RED), 100);
    EXPECT_GT(Near(m_oOut.Pixel(385, 210), RED), 100);
}

TEST_F(RendererTest, InactiveNodesAndTheirChildrenAreNotDrawn) {
    Node* pHidden = AddSprite(Root(), "white", {0, 0}, {100, 100}, Color{1, 0, 0, 1});
    Node* pChild = AddSprite(*pHidden, "white", {0, 0}, {50, 50}, Color{0, 1, 0, 1});
    Node* pShown = AddSprite(Root(), "white", {300, 0}, {100, 100}, Color{0, 0, 1, 1});
    pHidden->SetActive(false);
    m_oOut.Draw(m_oEngine);
    EXPECT_EQ(CommandsFor(pHidden), 0u);
    EXPECT_EQ(CommandsFor(pChild), 0u);
    EXPECT_EQ(CommandsFor(pShown), 1u);
    EXPECT_LT(Near(m_oOut.Pixel(640, 360), CLEAR), 6);
    EXPECT_GT(m_oOut.Pixel(940, 360).b, 240);

    pHidden->SetActive(true);
    m_oOut.Draw(m_oEngine);
    EXPECT_EQ(CommandsFor(pChild), 1u);
    EXPECT_GT(m_oOut.Pixel(640, 360).g, 240);
}

TEST_F(RendererTest, AlphaMultipliesDownTheTree) {
    Node* pParent = Root().CreateChild("Parent");
    pParent->SetAlpha(0.5f);
    Node* pChild = AddSprite(*pParent, "white", {0, 0}, {100, 100}, Color{1, 0, 0, 0.8f});
    pChild->SetAlpha(0.5f);
    m_oOut.Draw(m_oEngine);
    ASSERT_EQ(CommandsFor(pChild), 1u);
    EXPECT_NEAR(m_oOut.Drawer().Commands().front().m_oColour.a, 255 * 0.5 * 0.5 * 0.8, 1.0);
    // 20 % red over the dark clear colour.
    const SDL_Color p = m_oOut.Pixel(640, 360);
    EXPECT_NEAR(p.r, 0.2 * 255 + 0.8 * CLEAR.r, 4);
    EXPECT_NEAR(p.g, 0.8 * CLEAR.g, 4);

    pParent->SetAlpha(0.0f);
    m_oOut.Draw(m_oEngine);
    EXPECT_EQ(CommandsFor(pChild), 0u);
}

TEST_F(RendererTest, RotationTurnsCounterClockwise) {
    // A bar 200 long pointing right from its left end, turned 90 degrees: it points up.
    Node* p = AddSprite(Root(), "white", {0, 0}, {200, 20}, Color{1, 0, 0, 1});
    p->SetPivot({0, 0.5f});
    p->SetRotation(90);
    m_oOut.Draw(m_oEngine);
    EXPECT_LT(Near(m_oOut.Pixel(640, 360 - 150), RED), 40);
    EXPECT_GT(Near(m_oOut.Pixel(640 + 150, 360), RED), 100);
    EXPECT_GT(Near(m_oOut.Pixel(640, 360 + 150), RED), 100);
}

TEST_F(RendererTest, ScaleMirrorsAndShrinks) {
    Node* p = AddSprite(Root(), "white", {0, 0}, {200, 100}, Color{1, 0, 0, 1});
    p->SetPivot({0, 0.5f});
    p->SetScale({-0.5f, 1, 1});  // now spans x -100..0
    m_oOut.Draw(m_oEngine);
    EXPECT_LT(Near(m_oOut.Pixel(640 - 50, 360), RED), 30);
    EXPECT_GT(Near(m_oOut.Pixel(640 + 50, 360), RED), 100);
    EXPECT_GT(Near(m_oOut.Pixel(640 - 110, 360), RED), 100);
}

TEST_F(RendererTest, FilledImagesShowOnlyTheirPart) {
    struct Case {
        FillMethod eMethod;
        float fFill;
        int dx, dy;  // offset of the probe from the centre, pixels (y down)
        bool bPainted;
    };
    const Case arCases[] = {
        {FillMethod::Horizontal, 0.5f, -50, 0, true}, {FillMethod::Horizontal, 0.5f, 50, 0, false},
        {FillMethod::Horizontal, 1.0f, 90, 0, true},  {FillMethod::Horizontal, 0.0f, -90, 0, false},
        {FillMethod::Radial, 0.25f, 50, -50, true},   {FillMethod::Radial, 0.25f, -50, -50, false},
        {FillMethod::Radial, 0.25f, 50, 50, false},   {FillMethod::Radial, 0.75f, -50, 50, true},
        {FillMethod::Radial, 0.75f, -50, -50, false}, {FillMethod::Radial, 1.0f, -50, -50, true},
    };
    Node* p = Root().CreateChild("Fill");
    p->SetSize({200, 200});
    auto* pFill = p->AddComponent<FilledImage>();
    pFill->SetSprite("white");
    pFill->SetTint(Color{1, 0, 0, 1});
    for (const Case& c : arCases) {
        pFill->SetMethod(c.eMethod);
        pFill->SetFill(c.fFill);
        m_oOut.Draw(m_oEngine);
        const SDL_Color px = m_oOut.Pixel(640 + c.dx, 360 + c.dy);
        EXPECT_EQ(Near(px, RED) < 40, c.bPainted)
            << (c.eMethod == FillMethod::Radial ? "radial " : "horizontal ") << c.fFill << " at " << c.dx
            << "," << c.dy;
    }
}

TEST_F(RendererTest, PanelsKeepTheirCornersAtAnySize) {
    Node* pBig = AddSprite(Root(), "panel", {0, 0}, {600, 400});
    Node* pSmall = AddSprite(Root(), "panel", {0, 0}, {200, 120});
    m_oOut.Draw(m_oEngine);
    ASSERT_EQ(CommandsFor(pBig), 9u);
    ASSERT_EQ(CommandsFor(pSmall), 9u);
    // The top-left piece has the same size on screen for both panels.
    auto topLeftWidth = [&](const Node* n) {
        for (const DrawCommand& c : m_oOut.Drawer().Commands()) {
            if (c.m_pNode == n) return c.m_arCorners[1].x - c.m_arCorners[0].x;
        }
        return 0.0f;
    };
    EXPECT_FLOAT_EQ(topLeftWidth(pBig), topLeftWidth(pSmall));
    EXPECT_GT(topLeftWidth(pBig), 10.0f);
}

// Pictures are made for the window's real scale: a plain one at the size its node is drawn,
// drawn pixel for pixel; a stretched one at the scale that draws its corners pixel for
// pixel. The backdrops stay small (the window stretches them).
TEST_F(RendererTest, PicturesAreMadeAtTheSizeTheyAreDrawnAtAndRemadeOnAResize) {
    Node* pTile = AddSprite(Root(), "tile_face", {-300, 0}, {78, 78});
    Node* pPanel = AddSprite(Root(), "panel", {200, 0}, {400, 300});
    Node* pBack = AddSprite(Root(), "background_game", {0, 0}, {1280, 720});
    Node* pWord = AddSprite(Root(), "word_2", {0, 200}, {520, 150});
    struct Case {
        int w, h;
        int nTile;    // the tile's picture, each way
        int nCorner;  // the panel's corners on screen (38 layout units)
    };
    for (const Case& c : {Case{1280, 720, 78, 38}, Case{1920, 1080, 117, 57}, Case{794, 446, 48, 24}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Renderer& oDrawer = m_oOut.Drawer();
        oDrawer.Prepare(m_oEngine, c.w, c.h);
        const SDL_Point oTile = oDrawer.PictureSizeFor(*pTile);
        EXPECT_EQ(oTile.x, c.nTile);
        EXPECT_EQ(oTile.y, c.nTile);
        const SDL_Point oBack = oDrawer.PictureSizeFor(*pBack);
        EXPECT_EQ(oBack.x, 384);
        // Lettering comes from a font of its own size: never made larger than that.
        const SDL_Point oWord = oDrawer.PictureSizeFor(*pWord);
        if (c.w == 1920) {
            EXPECT_LT(oWord.x, 780);
            EXPECT_GT(oWord.x, 520);
        } else {
            EXPECT_EQ(oWord.x, c.w == 1280 ? 520 : 322);
        }
        for (const DrawCommand& o : oDrawer.Commands()) {
            if (o.m_pNode == pTile) {
                EXPECT_EQ(o.m_arCorners[1].x - o.m_arCorners[0].x, static_cast<float>(c.nTile));
                EXPECT_EQ(o.m_arCorners[0].y - o.m_arCorners[3].y, static_cast<float>(-c.nTile));
            }
        }
        // The panel's first piece is its top-left corner: texture pixels and screen pixels alike.
        const auto itCorner = std::find_if(oDrawer.Commands().begin(), oDrawer.Commands().end(),
                                           [&](const DrawCommand& o) { return o.m_pNode == pPanel; });
        ASSERT_NE(itCorner, oDrawer.Commands().end());
        EXPECT_EQ(itCorner->m_oSource.w, static_cast<float>(c.nCorner));
        EXPECT_EQ(itCorner->m_arCorners[1].x - itCorner->m_arCorners[0].x, static_cast<float>(c.nCorner));
        EXPECT_EQ(itCorner->m_arCorners[3].y - itCorner->m_arCorners[0].y, static_cast<float>(c.nCorner));
        // The pictures of the size before are gone.
        const std::vector<std::string> vKept = oDrawer.KeptPictures();
        EXPECT_EQ(std::count(vKept.begin(), vKept.end(), "tile_face"), 1);
        EXPECT_EQ(std::count(vKept.begin(), vKept.end(), "panel"), 1);
    }
}

// A node whose size keeps changing gets a picture of each size, but only the last few stay.
TEST_F(RendererTest, APictureDrawnAtEverNewSizesKeepsOnlyAFew) {
    Node* pTile = AddSprite(Root(), "tile_face", {0, 0}, {40, 40});
    size_t nMost = 0;
    for (int i = 0; i < 20; ++i) {
        pTile->SetSize({40.0f + 3.0f * static_cast<float>(i), 40.0f});
        m_oOut.Draw(m_oEngine);
        EXPECT_EQ(m_oOut.Drawer().PictureSizeFor(*pTile).x, 40 + 3 * i);
        const std::vector<std::string> vKept = m_oOut.Drawer().KeptPictures();
        nMost = std::max(nMost, static_cast<size_t>(std::count(vKept.begin(), vKept.end(), "tile_face")));
    }
    EXPECT_GE(nMost, 2u);
    EXPECT_LE(nMost, 6u);
}

// Only the current scene's pictures are kept: those it draws, and, made ahead in spare
// time, those it names anywhere (a hidden panel's, the other tile kinds).
TEST_F(RendererTest, OnlyTheCurrentScenesPicturesAreKeptAndItsOthersAreMadeAhead) {
    auto fnScene = [](const std::string& p_sShown, const std::string& p_sHidden) {
        return [=](Node& p_oRoot) {
            Node* pShown = p_oRoot.CreateChild("Shown");
            pShown->SetSize({80, 80});
            pShown->AddComponent<Sprite>()->SetSprite(p_sShown);
            Node* pHidden = p_oRoot.CreateChild("Hidden");
            pHidden->SetSize({60, 60});
            pHidden->AddComponent<Sprite>()->SetSprite(p_sHidden);
            pHidden->SetActive(false);
        };
    };
    m_oEngine.RegisterScene("Board", fnScene("item_3", "icon_help"));
    m_oEngine.RegisterScene("Panel", fnScene("panel", "icon_star"));
    const auto fnKept = [&](const std::string& p_sName) {
        const std::vector<std::string> v = m_oOut.Drawer().KeptPictures();
        return std::count(v.begin(), v.end(), p_sName);
    };
    const auto fnWarmUp = [&] {
        int n = 0;
        while (m_oOut.Drawer().WarmUpPending() && n < 1000) {
            m_oOut.Drawer().WarmUpOne();
            ++n;
        }
        return n;
    };

    ASSERT_TRUE(m_oEngine.LoadScene("Board"));
    m_oOut.Draw(m_oEngine);
    EXPECT_EQ(fnKept("item_3"), 1);
    EXPECT_EQ(fnKept("icon_help"), 0);  // not made before it is shown or spare time comes
    EXPECT_TRUE(m_oOut.Drawer().WarmUpPending());
    EXPECT_GT(fnWarmUp(), 0);
    EXPECT_EQ(fnKept("icon_help"), 1);
    EXPECT_EQ(fnKept("item_17"), 1);  // a tile may turn into any kind
    EXPECT_EQ(fnKept("icon_star"), 0);  // another scene's

    ASSERT_TRUE(m_oEngine.LoadScene("Panel"));
    m_oOut.Draw(m_oEngine);
    fnWarmUp();
    EXPECT_EQ(fnKept("panel"), 1);
    EXPECT_EQ(fnKept("icon_star"), 1);
    for (const char* sGone : {"item_3", "item_17", "icon_help"})
        EXPECT_EQ(fnKept(sGone), 0) << sGone;
}

// A praise word shows for a moment after a combo: it is not made ahead with the scene's
// pictures (its pop-up waits in an inactive template), it is made on the frame that first
// shows it, and it goes with the first frame that no longer does, its pixels with it.
TEST_F(RendererTest, APraiseWordIsMadeWhenShownAndLetGoOnceGone) {
    Node* pWord = nullptr;
    m_oEngine.RegisterScene("Board", [&](Node& p_oRoot) {
        Node* pTile = p_oRoot.CreateChild("Tile");
        pTile->SetSize({78, 78});
        pTile->SetPosition({-500, 250});  // clear of the word
        pTile->AddComponent<Sprite>()->SetSprite("item_3");
        pWord = p_oRoot.CreateChild("Word");
        pWord->SetSize({520, 150});
        pWord->AddComponent<Sprite>()->SetSprite("word_default");
        pWord->SetActive(false);
    });
    Renderer& oDrawer = m_oOut.Drawer();
    const auto fnKept = [&](const std::string& p_sPrefix) {
        const std::vector<std::string> v = oDrawer.KeptPictures();
        return std::count_if(v.begin(), v.end(), [&](const std::string& s) { return s.rfind(p_sPrefix, 0) == 0; });
    };
    // Pixels in the word's rectangle (the middle of the window) that are not the clear colour.
    const auto fnWordPixels = [&] {
        int n = 0;
        for (int y = 290; y < 430; y += 2) {
            for (int x = 390; x < 890; x += 2)
                n += Near(m_oOut.Pixel(x, y), CLEAR) > 8 ? 1 : 0;
        }
        return n;
    };
    ASSERT_TRUE(m_oEngine.LoadScene("Board"));
    m_oOut.DrawAndTell(m_oEngine);
    for (int n = 0; oDrawer.WarmUpPending() && n < 1000; ++n)
        oDrawer.WarmUpOne();
    EXPECT_EQ(fnKept("item_"), 32);  // a tile may turn into any kind: all are made ahead
    EXPECT_EQ(fnKept("word_"), 0);
    EXPECT_EQ(fnWordPixels(), 0);

    pWord->GetComponent<Sprite>()->SetSprite("word_2");
    pWord->SetActive(true);
    m_oOut.DrawAndTell(m_oEngine);
    EXPECT_EQ(oDrawer.PictureName(TextureOf(pWord)), "word_2");
    EXPECT_EQ(fnKept("word_"), 1);
    EXPECT_GT(fnWordPixels(), 1000);
    m_oOut.DrawAndTell(m_oEngine);  // kept while it shows
    EXPECT_EQ(fnKept("word_"), 1);

    pWord->SetActive(false);
    m_oOut.DrawAndTell(m_oEngine);
    EXPECT_EQ(fnKept("word_"), 0);
    EXPECT_EQ(fnWordPixels(), 0);
}

// The stage is letterboxed in a window of another shape; a picture as large as the stage
// (the backdrop, a dimming cover, the fade) reaches over the bars too, anything smaller
// stays where the layout puts it.
TEST_F(RendererTest, AStageSizedPictureCoversTheWholeWindowAtAnyShape) {
    const SDL_Color GREEN{0, 255, 0, 255};
    Node* pBackdrop = AddSprite(Root(), "white", {0, 0}, {1280, 720}, Color{1, 0, 0, 1});
    // A marker at the stage's left edge, and a picture one unit short of the stage: neither
    // reaches out.
    AddSprite(Root(), "white", {-620, 300}, {40, 40}, Color{0, 1, 0, 1});
    Node* pNarrow = AddSprite(Root(), "white", {0, 0}, {1279, 720}, Color{0, 0, 1, 1});
    pNarrow->SetActive(false);
    struct Case {
        int w, h;
    };
    for (const Case c :
         {Case{1280, 720}, Case{640, 720}, Case{1000, 1000}, Case{2560, 1080}, Case{1920, 1080}}) {
        const Letterbox oBox = Letterbox::Fit(c.w, c.h);
        Offscreen oOut(c.w, c.h);
        pBackdrop->SetActive(true);
        pNarrow->SetActive(false);
        oOut.Draw(m_oEngine);
        const std::string sAt = std::to_string(c.w) + "x" + std::to_string(c.h);
        for (const auto& p : {std::pair{1, 1}, std::pair{c.w - 2, 1}, std::pair{1, c.h - 2},
                              std::pair{c.w - 2, c.h - 2}, std::pair{c.w / 2, c.h / 2}}) {
            EXPECT_LT(Near(oOut.Pixel(p.first, p.second), RED), 30)
                << sAt << " at " << p.first << "," << p.second;
        }
        // The marker sits at the stage's left edge, inside the stage.
        const Vec2 v2Marker = oBox.ToPixels({-620, 300});
        EXPECT_LT(Near(oOut.Pixel(static_cast<int>(v2Marker.x), static_cast<int>(v2Marker.y)), GREEN), 30)
            << sAt;
        if (oBox.m_fOffsetX >= 4.0f) {  // bars beside the stage: the marker does not spill into them
            EXPECT_LT(
                Near(oOut.Pixel(static_cast<int>(oBox.m_fOffsetX) - 2, static_cast<int>(v2Marker.y)), RED),
                30)
                << sAt;
        }

        // Without it, a picture just short of the stage leaves the bars clear.
        pBackdrop->SetActive(false);
        pNarrow->SetActive(true);
        oOut.Draw(m_oEngine);
        EXPECT_LT(Near(oOut.Pixel(c.w / 2, c.h / 2), SDL_Color{0, 0, 255, 255}), 30) << sAt;
        if (oBox.m_fOffsetX >= 4.0f) {
            EXPECT_LT(Near(oOut.Pixel(1, c.h / 2), CLEAR), 6) << sAt;
        }
        if (oBox.m_fOffsetY >= 4.0f) {
            EXPECT_LT(Near(oOut.Pixel(c.w / 2, 1), CLEAR), 6) << sAt;
        }
    }
}

TEST_F(RendererTest, PrepareTellsWhetherTheFrameChanged) {
    Node* p = AddSprite(Root(), "white", {0, 0}, {100, 100});
    EXPECT_TRUE(m_oOut.Drawer().Prepare(m_oEngine, 1280, 720));
    m_oOut.Drawer().Execute();
    EXPECT_FALSE(m_oOut.Drawer().Prepare(m_oEngine, 1280, 720));
    p->SetPosition({1, 0});
    EXPECT_TRUE(m_oOut.Drawer().Prepare(m_oEngine, 1280, 720));
    m_oOut.Drawer().Execute();
    // Setting a value to what it already was changes nothing on screen.
    p->GetComponent<Sprite>()->SetTint(Color{1, 1, 1, 1});
    EXPECT_FALSE(m_oOut.Drawer().Prepare(m_oEngine, 1280, 720));
    EXPECT_TRUE(m_oOut.Drawer().Prepare(m_oEngine, 1000, 720));
}

// A frame differs from the one on screen only when the renderer would paint other pixels:
// the software renderer cuts a copy's corner and size to whole pixels.
TEST_F(RendererTest, OnlyAWholePixelOfDifferenceChangesTheFrame) {
    Node* pBox = AddSprite(Root(), "white", {0, 0}, {100, 100});  // corner at (590, 310)
    Node* pBar = Root().CreateChild("Bar");
    pBar->SetSize({500, 30});
    pBar->SetPosition({0, 300});
    auto* pFill = pBar->AddComponent<FilledImage>();
    pFill->SetSprite("bar_fill");
    pFill->SetFill(0.5004f);  // 250.2 pixels: the bar ends on the 250th
    struct Step {
        const char* m_sWhat;
        std::function<void()> m_fnChange;
        bool m_bChanged;
    };
    const Step arSteps[] = {
        {"a third of a pixel to the right", [&] { pBox->SetPosition({0.3f, 0}); }, false},
        {"a whole pixel on", [&] { pBox->SetPosition({1.3f, 0}); }, true},
        {"a quarter of a pixel lower", [&] { pBox->SetPosition({1.3f, -0.25f}); }, false},
        {"a bar a fifth of a pixel shorter", [&] { pFill->SetFill(0.5f); }, false},
        {"a bar a pixel and more shorter", [&] { pFill->SetFill(0.498f); }, true},
        {"another tint", [&] { pBox->GetComponent<Sprite>()->SetTint(Color{1, 0, 0, 1}); }, true},
        {"turned a little", [&] { pBox->SetRotation(0.5f); }, true},
    };
    m_oOut.Drawer().Prepare(m_oEngine, 1280, 720);
    m_oOut.Drawer().Execute();
    for (const Step& c : arSteps) {
        c.m_fnChange();
        EXPECT_EQ(m_oOut.Drawer().Prepare(m_oEngine, 1280, 720), c.m_bChanged) << c.m_sWhat;
        m_oOut.Drawer().Execute();
    }
}

// The window's first frame leaves out the pictures not painted yet and the texts not
// lettered yet; the next one has them.
TEST_F(RendererTest, AFrameMayLeaveOutThePicturesAndTextsNotPaintedYet) {
    ASSERT_TRUE(FontBook::Default().HasText()) << "DejaVu Sans is not installed (scripts/setup-deps)";
    const auto fnLabel = [&](const std::string& p_sText) {
        Node* p = Root().CreateChild("Label");
        p->SetSize({400, 40});
        auto* l = p->AddComponent<Label>();
        l->SetText(p_sText);
        l->SetFontSize(30);
        l->SetColor({1, 1, 1, 1});
        return p;
    };
    Node* pMade = AddSprite(Root(), "tile_face", {-100, 0}, {78, 78});
    Node* pMadeText = fnLabel("Loading ...");
    Renderer& oDrawer = m_oOut.Drawer();
    oDrawer.Prepare(m_oEngine, 1280, 720);  // painted and lettered before
    const size_t nMadeText = CommandsFor(pMadeText);
    ASSERT_GE(nMadeText, 1u);
    Node* pNew = AddSprite(Root(), "logo", {100, 0}, {260, 130});
    Node* pNewText = fnLabel("Ready");
    oDrawer.SetLeaveOutNewPictures(true);
    oDrawer.Prepare(m_oEngine, 1280, 720);
    EXPECT_TRUE(oDrawer.PicturesLeftOut());
    EXPECT_EQ(CommandsFor(pMade), 1u);
    EXPECT_EQ(CommandsFor(pMadeText), nMadeText);
    EXPECT_EQ(CommandsFor(pNew), 0u);
    EXPECT_EQ(CommandsFor(pNewText), 0u);
    oDrawer.Execute();
    oDrawer.SetLeaveOutNewPictures(false);
    EXPECT_TRUE(oDrawer.Prepare(m_oEngine, 1280, 720));
    EXPECT_FALSE(oDrawer.PicturesLeftOut());
    EXPECT_EQ(CommandsFor(pMade), 1u);
    EXPECT_EQ(CommandsFor(pMadeText), nMadeText);
    EXPECT_GE(CommandsFor(pNew), 1u);
    EXPECT_GE(CommandsFor(pNewText), 1u);
}

// An opaque picture is drawn without blending (a scaled, blended copy costs the software
// renderer a scratch surface of its size on screen), except while it fades.
TEST_F(RendererTest, OpaquePicturesAreDrawnUnblendedUnlessFading) {
    Node* pBack = AddSprite(Root(), "background_game", {0, 0}, {1280, 720});
    Node* pTile = AddSprite(Root(), "tile_face", {0, 0}, {78, 78});
    m_oOut.Draw(m_oEngine);
    SDL_BlendMode eBack = SDL_BLENDMODE_INVALID, eTile = SDL_BLENDMODE_INVALID;
    SDL_GetTextureBlendMode(TextureOf(pBack), &eBack);
    SDL_GetTextureBlendMode(TextureOf(pTile), &eTile);
    EXPECT_EQ(eBack, SDL_BLENDMODE_NONE);
    EXPECT_EQ(eTile, SDL_BLENDMODE_BLEND);  // round corners let the backdrop through
    const SDL_Color oFull = m_oOut.Pixel(100, 100);

    pTile->SetActive(false);
    pBack->SetAlpha(0.5f);
    m_oOut.Draw(m_oEngine);
    const SDL_Color oHalf = m_oOut.Pixel(100, 100);
    for (int i = 0; i < 3; ++i) {
        const int nFull = (&oFull.r)[i], nHalf = (&oHalf.r)[i], nClear = (&CLEAR.r)[i];
        EXPECT_NEAR(nHalf, (nFull + nClear) / 2, 3) << "channel " << i;
    }
}

TEST_F(RendererTest, HighlightedTileGlowsAndKeepsAnimating) {
    Node* pTile = AddSprite(Root(), "tile_face", {0, 0}, {78, 78});
    auto* pAnimator = pTile->AddComponent<Animator>();
    auto* pGlow = pTile->AddComponent<Glow>();
    pGlow->SetPicture("tile_glow");
    pGlow->FollowSwitch("lit");
    pGlow->SetPulse(0.9f, 1.16f, 0.06f, 0.55f, 0.45f);
    m_oOut.Draw(m_oEngine);
    EXPECT_FALSE(m_oOut.Drawer().Animating());
    EXPECT_EQ(CommandsFor(pTile), 1u);

    pAnimator->SetBool("lit", true);
    m_oOut.Draw(m_oEngine);
    EXPECT_TRUE(m_oOut.Drawer().Animating());
    ASSERT_EQ(CommandsFor(pTile), 2u);
    EXPECT_EQ(m_oOut.Drawer().PictureName(m_oOut.Drawer().Commands().back().m_pTexture), "tile_glow");
    // The glow pulses: a little later it is drawn differently.
    const DrawCommand oFirst = m_oOut.Drawer().Commands().back();
    m_oEngine.Step(0.2f);
    m_oOut.Draw(m_oEngine);
    EXPECT_FALSE(m_oOut.Drawer().Commands().back() == oFirst);
}

TEST_F(RendererTest, DisappearingTileShrinksFadesAndIsGoneAfterAFifthOfASecond) {
    Node* pTile = AddSprite(Root(), "white", {0, 0}, {80, 80}, Color{1, 0, 0, 1});
    AddSprite(*pTile, "white", {0, 0}, {40, 40}, Color{0, 1, 0, 1});  // the icon goes with it
    auto* pAnimator = pTile->AddComponent<Animator>();
    auto* pAway = pTile->AddComponent<ShrinkAway>();
    pAway->SetTrigger("gone");
    pAway->SetSeconds(0.2f);
    m_oEngine.Step(0.016f);
    pAnimator->SetTrigger("other");  // another trigger does nothing
    m_oOut.Draw(m_oEngine);
    EXPECT_FALSE(m_oOut.Drawer().Animating());
    pAnimator->SetTrigger("gone");
    auto width = [&]() {
        for (const DrawCommand& c : m_oOut.Drawer().Commands()) {
            if (c.m_pNode == pTile) return c.m_arCorners[1].x - c.m_arCorners[0].x;
        }
        return 0.0f;
    };
    struct Step {
        float fAfter;
        bool bDrawn;
    };
    float fLastWidth = 1e9f;
    int nLastAlpha = 256;
    for (const Step& s : {Step{0.1f, true}, Step{0.05f, true}, Step{0.06f, false}}) {
        m_oEngine.Step(s.fAfter);
        m_oOut.Draw(m_oEngine);
        EXPECT_EQ(m_oOut.Drawer().Commands().size(), s.bDrawn ? 2u : 0u) << "after " << s.fAfter;
        if (!s.bDrawn) break;
        EXPECT_TRUE(m_oOut.Drawer().Animating());
        EXPECT_LT(width(), fLastWidth);
        EXPECT_LT(m_oOut.Drawer().Commands().front().m_oColour.a, nLastAlpha);
        fLastWidth = width();
        nLastAlpha = m_oOut.Drawer().Commands().front().m_oColour.a;
    }
    EXPECT_FALSE(m_oOut.Drawer().Animating());
}

TEST_F(RendererTest, SpinTurnsWhatTheNodeShowsButNotItsChildren) {
    Node* pWheel = AddSprite(Root(), "white", {100, 0}, {200, 20}, Color{1, 0, 0, 1});
    pWheel->SetPivot({0, 0.5f});  // turns about the middle of its rectangle, not its pivot
    Node* pChild = AddSprite(*pWheel, "white", {0, 100}, {40, 40});
    pWheel->AddComponent<Spin>()->SetSpeed(90);
    m_oEngine.Step(1.0f);  // a quarter turn, counter-clockwise
    m_oOut.Draw(m_oEngine);
    EXPECT_TRUE(m_oOut.Drawer().Animating());
    const DrawCommand* pTurned = nullptr;
    const DrawCommand* pUpright = nullptr;
    for (const DrawCommand& c : m_oOut.Drawer().Commands()) {
        if (c.m_pNode == pWheel) pTurned = &c;
        if (c.m_pNode == pChild) pUpright = &c;
    }
    ASSERT_NE(pTurned, nullptr);
    ASSERT_NE(pUpright, nullptr);
    // The bar now stands upright about its centre, world (200, 0): pixels x 840, y 360.
    const Vec2 a = pTurned->m_arCorners[0], b = pTurned->m_arCorners[1];
    EXPECT_NEAR(b.x - a.x, 0.0f, 0.01f);
    EXPECT_NEAR(b.y - a.y, -200.0f, 0.01f);
    EXPECT_NEAR((pTurned->m_arCorners[0].x + pTurned->m_arCorners[2].x) / 2, 840.0f, 0.01f);
    EXPECT_NEAR((pTurned->m_arCorners[0].y + pTurned->m_arCorners[2].y) / 2, 360.0f, 0.01f);
    EXPECT_NEAR(pUpright->m_arCorners[1].y - pUpright->m_arCorners[0].y, 0.0f, 0.01f);
    EXPECT_NEAR(pUpright->m_arCorners[1].x - pUpright->m_arCorners[0].x, 40.0f, 0.01f);
}

TEST_F(RendererTest, PersistentObjectsAreDrawnOverTheScene) {
    AddSprite(Root(), "white", {0, 0}, {100, 100}, Color{1, 0, 0, 1});
    Node* pCover = AddSprite(Root(), "white", {0, 0}, {100, 100}, Color{0, 0, 1, 1});
    m_oEngine.DontDestroyOnLoad(pCover);
    AddSprite(Root(), "white", {0, 0}, {100, 100}, Color{0, 1, 0, 1});  // later in the scene, still below
    m_oOut.Draw(m_oEngine);
    const SDL_Color p = m_oOut.Pixel(640, 360);
    EXPECT_GT(p.b, 240);
    EXPECT_LT(p.g, 20);
}

TEST_F(RendererTest, UnknownSpriteDrawsAPlaceholderAndEmptyNameNothing) {
    Node* pUnknown = AddSprite(Root(), "no_such_picture", {-200, 0}, {100, 100});
    Node* pEmpty = AddSprite(Root(), "", {200, 0}, {100, 100});
    testing::internal::CaptureStderr();
    m_oOut.Draw(m_oEngine);
    m_oOut.Draw(m_oEngine);
    const std::string sErr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CommandsFor(pUnknown), 1u);
    EXPECT_EQ(CommandsFor(pEmpty), 0u);
    // Warned once, with the name.
    EXPECT_NE(sErr.find("no_such_picture"), std::string::npos);
    EXPECT_EQ(sErr.find("no_such_picture"), sErr.rfind("no_such_picture"));
}

TEST_F(RendererTest, RenderToPngWritesTheFrame) {
    AddSprite(Root(), "white", {100, 50}, {200, 100}, Color{1, 0, 0, 1});
    const std::string sPath = (std::filesystem::temp_directory_path() / "twoturn_render_test.png").string();
    std::string sError;
    ASSERT_TRUE(RenderToPng(m_oEngine, sPath, 640, 360, &sError)) << sError;
    const SurfacePtr pLoaded(IMG_Load(sPath.c_str()));
    ASSERT_NE(pLoaded, nullptr);
    const SurfacePtr p(SDL_ConvertSurfaceFormat(pLoaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_EQ(p->w, 640);
    ASSERT_EQ(p->h, 360);
    auto at = [&](int x, int y) {
        SDL_Color c;
        const Uint32 v =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(p->pixels) + y * p->pitch)[x];
        SDL_GetRGBA(v, p->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    };
    EXPECT_LT(Near(at(370, 155), RED), 30);  // half scale: centre (320 + 50, 180 - 25)
    EXPECT_LT(Near(at(300, 155), CLEAR), 6);
    std::remove(sPath.c_str());

    EXPECT_FALSE(RenderToPng(m_oEngine, "/nonexistent-dir/x.png", 64, 36, &sError));
    EXPECT_NE(sError.find("/nonexistent-dir/x.png"), std::string::npos);
    EXPECT_FALSE(RenderToPng(m_oEngine, sPath, 0, 36, &sError));
}

}  // namespace

namespace {

class PartialRedrawTest : public RendererTest {};

// Drawing only what changed must give the same picture as drawing everything.
TEST_F(PartialRedrawTest, ChangedPartGivesTheSamePictureAsAFullDraw) {
    AddSprite(Root(), "background_game", {0, 0}, {1280, 720});
    Node* pBar = Root().CreateChild("Bar");
    pBar->SetSize({560, 30});
    pBar->SetPosition({0, 300});
    auto* pFill = pBar->AddComponent<FilledImage>();
    pFill->SetSprite("bar_fill");
    Node* pTile = AddSprite(Root(), "tile_face", {-200, 0}, {78, 78});
    Node* pGone = AddSprite(Root(), "item_3", {200, -100}, {62, 62});
    Offscreen oPartial;
    oPartial.Drawer().SetPartialRedraw(true);
    oPartial.Draw(m_oEngine);

    struct Change {
        const char* sWhat;
        std::function<void()> fn;
        bool bWholeScreen;
    };
    const Change arChanges[] = {
        {"fill", [&] { pFill->SetFill(0.4f); }, false},
        {"move",
         [&] {
             pTile->SetPosition({-100, 40});
         },
         false},
        {"remove", [&] { m_oEngine.DestroyImmediate(pGone); }, false},
        {"nothing", [] {}, false},
        {"fade", [&] { Root().SetAlpha(0.5f); }, true},
    };
    for (const Change& c : arChanges) {
        c.fn();
        ASSERT_TRUE(oPartial.Drawer().Prepare(m_oEngine, 1280, 720) || std::string(c.sWhat) == "nothing");
        const SDL_Rect oDrawn = oPartial.Drawer().Execute();
        if (c.bWholeScreen) {
            EXPECT_EQ(oDrawn.w * oDrawn.h, 1280 * 720) << c.sWhat;
        } else {
            EXPECT_LT(oDrawn.w * oDrawn.h, 1280 * 720 / 4) << c.sWhat;
        }
        Offscreen oFull;
        oFull.Draw(m_oEngine);
        int nDiffer = 0;
        int nMax = 0;
        for (int y = 0; y < 720; y += 2) {
            for (int x = 0; x < 1280; x += 2) {
                const int nNear = Near(oPartial.Pixel(x, y), oFull.Pixel(x, y));
                nMax = std::max(nMax, nNear);
                // A large smooth layer cut by the box may be resampled a fraction of a pixel
                // off: a few levels per channel; anything stale or missing differs by far more.
                const bool bDiffer = nNear > 24;
                nDiffer += bDiffer ? 1 : 0;
            }
        }
        EXPECT_EQ(nDiffer, 0) << c.sWhat << " max " << nMax;
    }
}

// A clock's bar that got a pixel shorter is drawn again around its end only, not along
// its whole length, and the screen still shows exactly what a full draw shows.
TEST_F(PartialRedrawTest, ABarAPixelShorterIsDrawnAgainAtItsEndOnly) {
    AddSprite(Root(), "background_game", {0, 0}, {1280, 720});
    Node* pBar = AddSprite(Root(), "bar_bg", {0, 300}, {560, 34});
    Node* pFillNode = pBar->CreateChild("Fill");
    pFillNode->SetSize({548, 22});
    auto* pFill = pFillNode->AddComponent<FilledImage>();
    pFill->SetSprite("bar_fill");
    pFill->SetFill(0.75f);
    Offscreen oPartial;
    oPartial.Drawer().SetPartialRedraw(true);
    oPartial.Draw(m_oEngine);
    for (int nPixels = 1; nPixels <= 3; ++nPixels) {
        pFill->SetFill(0.75f - static_cast<float>(nPixels) / 548.0f);
        ASSERT_TRUE(oPartial.Drawer().Prepare(m_oEngine, 1280, 720)) << nPixels;
        oPartial.Drawer().Execute();
        long long nArea = 0;
        for (const SDL_Rect& r : oPartial.Drawer().DrawnRects())
            nArea += static_cast<long long>(r.w) * r.h;
        // The bar's round end (11 pixels) and the pixel it moved, not its 548 pixels.
        EXPECT_LT(nArea, 30 * 30) << nPixels;
        Offscreen oFull;
        oFull.Draw(m_oEngine);
        int nDiffer = 0;
        for (int y = 30; y < 90; ++y) {  // the bar's rows and a few either side
            for (int x = 0; x < 1280; ++x)
                nDiffer += Near(oPartial.Pixel(x, y), oFull.Pixel(x, y)) > 0 ? 1 : 0;
        }
        EXPECT_EQ(nDiffer, 0) << nPixels;
    }
}

// Changes far apart are drawn again each in a rectangle of its own, not in one box around
// both, and the screen still shows what a full draw shows.
TEST_F(PartialRedrawTest, ChangesFarApartAreDrawnInRectanglesOfTheirOwn) {
    AddSprite(Root(), "background_game", {0, 0}, {1280, 720});
    Node* pLeft = AddSprite(Root(), "tile_face", {-560, 280}, {78, 78});
    Node* pRight = AddSprite(Root(), "tile_face", {560, -280}, {78, 78});
    Node* pMiddle = AddSprite(Root(), "item_3", {0, 0}, {62, 62});
    Offscreen oPartial;
    oPartial.Drawer().SetPartialRedraw(true);
    oPartial.Draw(m_oEngine);
    pLeft->SetPosition({-556, 280});
    pRight->SetPosition({560, -276});
    pMiddle->SetActive(false);
    ASSERT_TRUE(oPartial.Drawer().Prepare(m_oEngine, 1280, 720));
    const SDL_Rect oBox = oPartial.Drawer().Execute();
    const std::vector<SDL_Rect>& vDrawn = oPartial.Drawer().DrawnRects();
    EXPECT_EQ(vDrawn.size(), 3u);
    long long nArea = 0;
    for (const SDL_Rect& r : vDrawn)
        nArea += static_cast<long long>(r.w) * r.h;
    EXPECT_LT(nArea, 3 * 100 * 100);
    EXPECT_GT(static_cast<long long>(oBox.w) * oBox.h, 1000 * 500);  // the box around them all
    Offscreen oFull;
    oFull.Draw(m_oEngine);
    int nDiffer = 0;
    for (int y = 0; y < 720; y += 2) {
        for (int x = 0; x < 1280; x += 2)
            nDiffer += Near(oPartial.Pixel(x, y), oFull.Pixel(x, y)) > 24 ? 1 : 0;
    }
    EXPECT_EQ(nDiffer, 0);
}

}  // namespace

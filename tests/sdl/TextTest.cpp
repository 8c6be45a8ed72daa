#include "SdlTestUtil.h"
#include "platform/sdl/Fonts.h"

using namespace tt;
using namespace tt::sdl;
using namespace tt::sdl::test;

namespace {

class TextTest : public SceneFixture {
protected:
    void SetUp() override {
        UseDummyVideo();
        SceneFixture::SetUp();
        ASSERT_TRUE(FontBook::Default().HasText()) << "DejaVu Sans is not installed (scripts/setup-deps)";
    }
    void TearDown() override { SetTextMeasurer(nullptr); }
    Node* AddLabel(const std::string& p_sText, int p_nSize, Color p_oColour, bool p_bBold = false) {
        Node* p = Root().CreateChild("Label");
        p->SetSize({0, static_cast<float>(p_nSize) * 1.3f});
        auto* l = p->AddComponent<Label>();
        l->SetText(p_sText);
        l->SetFontSize(p_nSize);
        l->SetColor(p_oColour);
        l->SetBold(p_bBold);
        return p;
    }
    TtfTextMeasurer m_oMeasurer{FontBook::Default()};
};

TEST_F(TextTest, WidthsFollowTheFontsAndTheMarkup) {
    struct Case {
        const char* sA;
        bool bBoldA;
        const char* sB;
        bool bBoldB;
    };
    // Each pair measures the same.
    for (const Case& c :
         {Case{"[b]Hi[/b]", false, "Hi", true}, Case{"[c][ffcc00]Score[/c]", false, "Score", false},
          Case{"A[b]B[/b]", false, "A", false}, Case{"[b]x[/b]", true, "x", true},
          Case{"one\nlonger line", false, "longer line", false}}) {
        const float fA = m_oMeasurer.Width(c.sA, 32, c.bBoldA);
        float fB = m_oMeasurer.Width(c.sB, 32, c.bBoldB);
        if (std::string(c.sA) == "A[b]B[/b]") fB += m_oMeasurer.Width("B", 32, true);
        EXPECT_NEAR(fA, fB, 1.0f) << c.sA;
    }
    EXPECT_GT(m_oMeasurer.Width("Hello world", 32, true), m_oMeasurer.Width("Hello world", 32, false) + 5);
    EXPECT_NEAR(m_oMeasurer.Width("Hello world", 64, false), 2 * m_oMeasurer.Width("Hello world", 32, false),
                4);
    EXPECT_EQ(m_oMeasurer.Width("", 32, false), 0.0f);
}

TEST_F(TextTest, LabelWidthComesFromTheFontsOnceInstalled) {
    Node* p = AddLabel("Tap two tiles", 32, Color{1, 1, 1, 1});
    auto* pLabel = p->GetComponent<Label>();
    ASSERT_TRUE(InstallTextMeasurer());
    Offscreen oOut;  // 1280 x 720: one pixel per layout unit
    EXPECT_NEAR(pLabel->RenderedWidth(), oOut.Drawer().TextWidthPixels("Tap two tiles", 32, false), 1.0f);
    pLabel->SetBold(true);
    EXPECT_NEAR(pLabel->RenderedWidth(), oOut.Drawer().TextWidthPixels("Tap two tiles", 32, true), 1.0f);
}

TEST_F(TextTest, ColouredRunIsDrawnInItsColour) {
    ASSERT_TRUE(TTF_GlyphIsProvided32(FontBook::Default().Text(100, false), 0x2588));
    AddLabel("[c][ffcc00]\u2588\u2588[/c]", 100, Color{1, 1, 1, 1});
    Offscreen oOut;
    oOut.Draw(m_oEngine);
    const SDL_Color p = oOut.Pixel(640, 360);
    EXPECT_NEAR(p.r, 0xff, 3);
    EXPECT_NEAR(p.g, 0xcc, 3);
    EXPECT_NEAR(p.b, 0x00, 3);
}

TEST_F(TextTest, AlignmentPlacesTheTextAgainstTheRectangle) {
    struct Case {
        TextAlign eAlign;
        float fExpectLeft;  // world x of the text's left edge, for a 400-wide rectangle at the centre
    };
    Node* p = AddLabel("\u2588\u2588\u2588", 40, Color{1, 1, 1, 1});
    p->SetSize({400, 52});
    auto* pLabel = p->GetComponent<Label>();
    Offscreen oOut;
    const float fWidth = oOut.Drawer().TextWidthPixels("\u2588\u2588\u2588", 40, false);
    for (const Case& c : {Case{TextAlign::Left, -200}, Case{TextAlign::Center, -fWidth / 2},
                          Case{TextAlign::Right, 200 - fWidth}}) {
        pLabel->SetAlign(c.eAlign);
        oOut.Draw(m_oEngine);
        // The last command is the text itself (a light text has its shadow drawn first).
        const DrawCommand& o = oOut.Drawer().Commands().back();
        EXPECT_NEAR(o.m_arCorners[0].x - 640.0f, c.fExpectLeft, 1.0f);
    }
}

TEST_F(TextTest, VietnameseLoadingTextHasEveryGlyph) {
    const std::string sText = "\xC4\x90\x61ng t\xe1\xba\xa3i ...";  // "Đang tải ..."
    for (bool bBold : {false, true}) {
        TTF_Font* pFont = FontBook::Default().Text(32, bBold);
        ASSERT_NE(pFont, nullptr);
        for (char32_t c : DecodeUtf8(sText)) {
            EXPECT_TRUE(TTF_GlyphIsProvided32(pFont, c))
                << "missing U+" << std::hex << static_cast<unsigned>(c);
        }
    }
    EXPECT_EQ(DecodeUtf8(sText).size(), 12u);
    Node* p = AddLabel(sText, 32, Color{1, 1, 1, 1});
    (void)p;
    Offscreen oOut;
    oOut.Draw(m_oEngine);
    ASSERT_FALSE(oOut.Drawer().Commands().empty());
    int w = 0, h = 0;
    SDL_QueryTexture(oOut.Drawer().Commands().back().m_pTexture, nullptr, nullptr, &w, &h);
    EXPECT_GT(w, 100);
    EXPECT_GT(h, 20);
    // Some pixels in the middle of the screen are light (the text), none is the clear colour only.
    int nLight = 0;
    for (int x = 560; x < 720; ++x) {
        for (int y = 340; y < 380; ++y)
            nLight += oOut.Pixel(x, y).r > 200 ? 1 : 0;
    }
    EXPECT_GT(nLight, 50);
}

TEST_F(TextTest, LinesStackDownward) {
    AddLabel("\u2588\n\u2588", 40, Color{1, 0, 0, 1});
    Offscreen oOut;
    oOut.Draw(m_oEngine);
    ASSERT_EQ(oOut.Drawer().Commands().size(), 2u);  // dark red text: no shadow
    EXPECT_LT(oOut.Drawer().Commands()[0].m_arCorners[0].y,
              oOut.Drawer().Commands()[1].m_arCorners[0].y - 30);
}

TEST_F(TextTest, Utf8RoundTrip) {
    for (char32_t c : {U'A', U'\u0110', U'\u1EA3', U'\u2588', U'\U0001F34E'}) {
        const std::u32string s = DecodeUtf8(EncodeUtf8(c));
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0], c);
    }
    EXPECT_EQ(DecodeUtf8("a\xff"
                         "b"),
              U"ab");                        // a stray byte is skipped
    EXPECT_EQ(DecodeUtf8("\xe1\xba"), U"");  // a cut-off sequence ends the text
}

}  // namespace

namespace {
// The pixels of a frame with one label of p_sText, drawn with p_oFonts.
std::vector<Uint32> DrawnLabel(Engine& p_oEngine, Node& p_oLabel, FontBook& p_oFonts,
                               const std::string& p_sText) {
    p_oLabel.GetComponent<Label>()->SetText(p_sText);
    SurfacePtr pSurface(SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr pRenderer(SDL_CreateSoftwareRenderer(pSurface.get()));
    {
        Renderer oDrawer(pRenderer.get(), p_oFonts);
        oDrawer.Draw(p_oEngine, pSurface->w, pSurface->h);
        SDL_RenderFlush(pRenderer.get());
    }
    const auto* p = static_cast<const Uint32*>(pSurface->pixels);
    return std::vector<Uint32>(p, p + pSurface->w * pSurface->h);
}
}  // namespace

TEST_F(TextTest, LettersTheTextFontLacksAreDrawnWithTheFallbackFont) {
    FontBook::Paths oWithout = FontBook::FindPaths();
    ASSERT_FALSE(oWithout.m_sFallback.empty()) << "Droid Sans Fallback is not installed (scripts/setup-deps)";
    oWithout.m_sFallback.clear();
    FontBook oBookWithout(oWithout);
    Node* p = AddLabel("", 100, Color{1, 1, 1, 1});
    // Two different letters: each drawn as itself, not as the same empty box.
    const auto vYama = DrawnLabel(m_oEngine, *p, FontBook::Default(), "\u5c71");
    const auto vTa = DrawnLabel(m_oEngine, *p, FontBook::Default(), "\u7530");
    EXPECT_NE(vYama, vTa) << "\u5c71 and \u7530 are drawn alike";
    // Without the fallback font they are the text font's box, and the game goes on.
    EXPECT_EQ(DrawnLabel(m_oEngine, *p, oBookWithout, "\u5c71"),
              DrawnLabel(m_oEngine, *p, oBookWithout, "\u7530"));
    // The width follows what is drawn: a bold name in the greeting is measured as drawn.
    TtfTextMeasurer oMeasurer(FontBook::Default());
    EXPECT_GT(oMeasurer.Width("[b]\u5c71\u7530\u592a\u90ce[/b]", 32, false), 4 * 24.0f);
}

TEST_F(TextTest, AFieldRefusesLettersNoInstalledFontDraws) {
    FontBook::Paths oWithout = FontBook::FindPaths();
    oWithout.m_sFallback.clear();
    FontBook oBookWithout(oWithout);
    struct Case {
        FontBook* m_pBook;
        const char* m_sTyped;
        const char* m_sKept;
        bool m_bRefused;
    } arCases[] = {
        {&FontBook::Default(), "Zo\u00eb \u5c71\u7530", "Zo\u00eb \u5c71\u7530", false},
        {&oBookWithout, "Zo\u00eb \u5c71\u7530", "Zo\u00eb ", true},
        {&oBookWithout, "Tiler7", "Tiler7", false},
    };
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_sTyped);
        TtfTextMeasurer oMeasurer(*c.m_pBook);
        SetTextMeasurer(&oMeasurer);
        Node* pField = Root().CreateChild("Field");
        auto* pInput = pField->AddComponent<TextInput>();
        pInput->SetMaxLength(20);
        bool bRefused = false;
        pInput->SetOnRefused([&]() { bRefused = true; });
        pInput->Type(c.m_sTyped);
        EXPECT_EQ(pInput->Value(), c.m_sKept);
        EXPECT_EQ(bRefused, c.m_bRefused);
        SetTextMeasurer(nullptr);
    }
}

// A long session shows many texts once (scores, times, names): their pictures are not all
// kept. Past the cache's budget the ones not on screen go, least recently drawn first; the
// ones on screen stay, and a label shown again is drawn as before.
TEST_F(TextTest, TextsOffScreenAreLetGoPastTheBudget) {
    Offscreen oOut;
    Node* pKept = AddLabel("Best: 12345", 40, Color{1, 1, 1, 1});
    pKept->SetPosition({0, 200});
    Node* pLabel = AddLabel("", 48, Color{1, 1, 1, 1});
    auto* pText = pLabel->GetComponent<Label>();
    size_t nMost = 0;
    for (int i = 0; i < 400; ++i) {
        pText->SetText("A score of " + std::to_string(100000 + i * 37) + " points in this round");
        oOut.DrawAndTell(m_oEngine);
        nMost = std::max(nMost, oOut.Drawer().TextBytes());
    }
    // The 400 texts take about 30 kB each: 12 MB if kept.
    EXPECT_LE(nMost, Renderer::TEXT_CACHE_BYTES + 200000u);
    EXPECT_GT(nMost, Renderer::TEXT_CACHE_BYTES / 2);
    // The label on screen all along is drawn as a fresh renderer draws it.
    pText->SetText("");
    oOut.DrawAndTell(m_oEngine);
    Offscreen oFresh;
    oFresh.DrawAndTell(m_oEngine);
    for (int x = 400; x < 880; x += 3) {
        const SDL_Color a = oOut.Pixel(x, 360 - 200), b = oFresh.Pixel(x, 360 - 200);
        ASSERT_EQ(a.r, b.r) << x;
        ASSERT_EQ(a.g, b.g) << x;
    }
}

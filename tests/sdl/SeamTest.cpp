// Stretched pictures (panels, buttons, bars: nine pieces each) drawn at window sizes where
// a layout unit is not a whole number of pixels: where two pieces meet there must be no
// line of other pixels (a gap showing what lies behind, or an overlap drawn twice).
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SdlTestUtil.h"
#include "ads/HouseAdCards.h"
#include "menu/MenuFixture.h"
#include "platform/sdl/Fonts.h"
#include "play/GameSceneTestAccess.h"

using namespace tt;
using namespace tt::sdl;
using namespace tt::sdl::test;

namespace {

int Difference(SDL_Surface* s, int x0, int y0, int x1, int y1) {
    const auto at = [s](int x, int y) {
        const auto* pRow = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        SDL_Color c;
        SDL_GetRGBA(reinterpret_cast<const Uint32*>(pRow)[x], s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    };
    return Near(at(x0, y0), at(x1, y1));
}

// One picture drawn in nine pieces: the pixel edges of its columns and rows of pieces.
struct Sliced {
    std::string m_sNode;
    float m_arX[4];
    float m_arY[4];
};

// The stretched pictures of the prepared frame: nine upright pieces in a row for one node
// from one texture.
std::vector<Sliced> SlicedPictures(const Renderer& p_oRenderer) {
    std::vector<Sliced> v;
    const std::vector<DrawCommand>& vCommands = p_oRenderer.Commands();
    for (size_t i = 0; i + 9 <= vCommands.size();) {
        const DrawCommand& o = vCommands[i];
        bool bNine = o.m_pNode != nullptr;
        for (size_t k = 1; k < 9 && bNine; ++k) {
            bNine = vCommands[i + k].m_pNode == o.m_pNode && vCommands[i + k].m_pTexture == o.m_pTexture;
        }
        if (i + 9 < vCommands.size() && vCommands[i + 9].m_pNode == o.m_pNode &&
            vCommands[i + 9].m_pTexture == o.m_pTexture) {
            bNine = false;  // a longer run is something else
        }
        if (!bNine) {
            ++i;
            continue;
        }
        Sliced s{o.m_pNode->Name(), {}, {}};
        bool bUpright = true;
        for (size_t k = 0; k < 9; ++k) {
            const DrawCommand& p = vCommands[i + k];
            bUpright = bUpright && std::fabs(p.m_arCorners[0].y - p.m_arCorners[1].y) < 0.01f &&
                       std::fabs(p.m_arCorners[0].x - p.m_arCorners[3].x) < 0.01f;
        }
        // Pieces go row by row from the top left: their corners give the edges.
        for (int k = 0; k < 3; ++k) {
            s.m_arX[k] = vCommands[i + static_cast<size_t>(k)].m_arCorners[0].x;
            s.m_arY[k] = vCommands[i + static_cast<size_t>(k) * 3].m_arCorners[0].y;
        }
        s.m_arX[3] = vCommands[i + 2].m_arCorners[1].x;
        s.m_arY[3] = vCommands[i + 6].m_arCorners[3].y;
        if (bUpright && s.m_arX[0] < s.m_arX[3] && s.m_arY[0] < s.m_arY[3]) v.push_back(s);
        i += 9;
    }
    return v;
}

// A seam: a column (or row) where two pieces meet that differs from both of its
// neighbours, which agree with each other, along at least half of the picture's length
// across it. (Only there: other pictures on top bring lines of their own elsewhere.)
std::vector<std::string> Seams(SDL_Surface* p_pSurface, const std::vector<Sliced>& p_vPictures) {
    constexpr int DIFFERENT = 30;  // summed over red, green and blue
    constexpr int MARGIN = 2;      // the anti-aliased outline along the picture's rim
    std::vector<std::string> v;
    const int w = p_pSurface->w, h = p_pSurface->h;
    for (const Sliced& s : p_vPictures) {
        for (int nAxis = 0; nAxis < 2; ++nAxis) {
            const bool bColumns = nAxis == 0;
            const float* pAcross = bColumns ? s.m_arX : s.m_arY;  // where the lines lie
            const float* pAlong = bColumns ? s.m_arY : s.m_arX;   // how far they run
            const int nLimit = bColumns ? w : h, nAlongLimit = bColumns ? h : w;
            const int nAlongFrom = std::max(0, static_cast<int>(std::ceil(pAlong[0])) + MARGIN);
            const int nAlongTo =
                std::min(nAlongLimit - 1, static_cast<int>(std::floor(pAlong[3])) - 1 - MARGIN);
            const int nLength = nAlongTo - nAlongFrom + 1;
            if (nLength < 4) continue;
            // The lines where pieces meet, and a pixel or two either side (the stretch may
            // shift a piece's first pixels).
            std::vector<int> vLines;
            for (int k = 1; k <= 2; ++k) {
                const int nMeet = static_cast<int>(std::lround(pAcross[k]));
                for (int a = nMeet - 2; a <= nMeet + 1; ++a) {
                    if (a >= 1 && a <= nLimit - 2 && (vLines.empty() || a > vLines.back()))
                        vLines.push_back(a);
                }
            }
            for (const int a : vLines) {
                int nOdd = 0;
                for (int b = nAlongFrom; b <= nAlongTo; ++b) {
                    const auto d = [&](int a0, int a1) {
                        return bColumns ? Difference(p_pSurface, a0, b, a1, b)
                                        : Difference(p_pSurface, b, a0, b, a1);
                    };
                    if (d(a, a - 1) > DIFFERENT && d(a, a + 1) > DIFFERENT &&
                        d(a - 1, a + 1) <= DIFFERENT / 2)
                        ++nOdd;
                }
                if (nOdd >= 3 && nOdd * 2 >= nLength) {
                    std::ostringstream o;
                    o << s.m_sNode << ": " << (bColumns ? "column x=" : "row y=") << a << " stands out along "
                      << nOdd << " of " << nLength << " pixels";
                    v.push_back(o.str());
                }
            }
        }
    }
    return v;
}

struct Size {
    int w, h;
};

// Window sizes: a layout unit of 1.5, 0.62 and other pixel counts, with bars beside or
// above the stage; 1280 x 720 and 2560 x 1440 (whole pixels per unit) as the control.
const std::vector<Size> SIZES{{1920, 1080}, {794, 446},  {1920, 1061}, {800, 760},
                              {1366, 768},  {1000, 563}, {1280, 720},  {2560, 1440}};

std::string Name(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// The real menu and game, as a player reaches them.
class SeamTest : public MenuFixture {
protected:
    void SetUp() override {
        UseDummyVideo();
        MenuFixture::SetUp();
        InstallTextMeasurer();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        SetTextMeasurer(nullptr);
    }

    // Draws the running scenes at every size; each seam found is a failure. Then half a
    // second of play goes by, and what the window's partial redraw leaves on screen must be
    // what a full redraw gives.
    void ExpectNoSeamAtAnySize(const std::string& p_sScreen) {
        std::vector<std::unique_ptr<Offscreen>> vWindows;
        for (const Size s : SIZES) {
            Offscreen oOut(s.w, s.h);
            oOut.Draw(*m_pEngine);
            const std::vector<Sliced> vPictures = SlicedPictures(oOut.Drawer());
            EXPECT_FALSE(vPictures.empty()) << p_sScreen << " at " << Name(s) << ": no stretched picture";
            for (const std::string& sSeam : Seams(oOut.Surface(), vPictures))
                ADD_FAILURE() << p_sScreen << " at " << Name(s) << ": " << sSeam;
            vWindows.push_back(std::make_unique<Offscreen>(s.w, s.h));
            vWindows.back()->Drawer().SetPartialRedraw(true);
            vWindows.back()->Draw(*m_pEngine);
        }
        for (int i = 0; i < 10; ++i) {
            Step(3);
            for (auto& pWindow : vWindows)
                pWindow->DrawAndTell(*m_pEngine);
        }
        for (auto& pWindow : vWindows) {
            SDL_Surface* pShown = pWindow->Surface();
            Offscreen oFull(pShown->w, pShown->h);
            oFull.Draw(*m_pEngine);
            EXPECT_EQ(std::memcmp(pShown->pixels, oFull.Surface()->pixels,
                                  static_cast<size_t>(pShown->pitch) * static_cast<size_t>(pShown->h)),
                      0)
                << p_sScreen << " at " << pShown->w << "x" << pShown->h
                << ": the partial redraws differ from a full redraw";
        }
    }

    // The game of a mode, started from the menu's button, in play.
    void StartGameFromTheMenu(MenuRootChild p_eMode, int32_t p_nHints = 10) {
        m_oStore.SetInt(Config::CLASSIC_LEVEL, 12);
        m_oStore.SetInt(Config::HINT, p_nHints);
        StartMenuReady();
        ASSERT_TRUE(Tap({p_eMode}));
        ASSERT_TRUE(StepUntilScene(SceneName::GAME_SCENE));
        GameSceneController* pGame = GameSceneController::Instance();
        ASSERT_NE(pGame, nullptr);
        for (int i = 0; i < 300 && pGame->State() != GameSceneController::PLAYING; ++i)
            Step();
        ASSERT_EQ(pGame->State(), GameSceneController::PLAYING);
        Wait(0.5f);
    }

    std::unique_ptr<HouseAds> m_pHouse;  // our own adverts, for the advert card
};

TEST_F(SeamTest, TheMenuWithItsLeaderBoard) {
    m_oStore.SetInt(Config::CLASSIC_LEVEL, 37);
    StartMenuReady(3);
    ExpectNoSeamAtAnySize("the menu");
}

TEST_F(SeamTest, TheMenusShop) {
    StartMenuReady();
    ASSERT_TRUE(Tap({MENU_ROOT_HEADER, HEADER_HINT, STOCK_SHOP_BUTTON}));
    Wait(1.0f);
    ASSERT_TRUE(Shown({MENU_ROOT_SHOP}));
    ExpectNoSeamAtAnySize("the menu's shop");
}

TEST_F(SeamTest, TheGameInEveryMode) {
    for (MenuRootChild e : {MENU_ROOT_CLASSIC, MENU_ROOT_TIMER, MENU_ROOT_ENDLESS}) {
        StartGameFromTheMenu(e);
        ExpectNoSeamAtAnySize("the game of mode button " + std::to_string(e));
    }
}

TEST_F(SeamTest, TheGamesShop) {
    StartGameFromTheMenu(MENU_ROOT_CLASSIC, 0);  // no hints left: the hint button opens the shop
    ASSERT_TRUE(Press("ButtonHint"));
    Wait(1.0f);
    tt::Node* pShop = m_pEngine->FindNode("ShopPanel");
    ASSERT_TRUE(pShop != nullptr && pShop->ActiveInHierarchy());
    ExpectNoSeamAtAnySize("the game's shop");
}

TEST_F(SeamTest, TheAdvertCard) {
    StartMenuReady();
    m_pHouse = MakeHouseAds(AdFill::Always, 3);
    AdServices::Set(&m_pHouse->Primary(), &m_pHouse->Fallback());
    auto pVideo = m_pHouse->Primary().RewardedVideo();
    pVideo->LoadAd("unit");
    Wait(HouseAds::LOAD_SECONDS + HouseAds::LOAD_SPREAD + 0.1f);
    ASSERT_TRUE(pVideo->IsLoaded());
    pVideo->Show();
    ASSERT_NE(m_pHouse->Card(), nullptr);
    Wait(0.5f);
    ExpectNoSeamAtAnySize("the advert card");
}

TEST_F(SeamTest, TheEndPanel) {
    StartGameFromTheMenu(MENU_ROOT_CLASSIC);
    GameSceneTestAccess::Clock(*GameSceneController::Instance()).m_fTimeLeft = 0.0f;
    tt::Node* pToMenu = m_pEngine->FindNode("ButtonGoToMenu");
    ASSERT_NE(pToMenu, nullptr);
    for (int i = 0; i < 900 && !pToMenu->ActiveInHierarchy(); ++i)
        Step();
    ASSERT_TRUE(pToMenu->ActiveInHierarchy());
    Wait(2.0f);  // the figures counted up
    ExpectNoSeamAtAnySize("the end panel");
}

}  // namespace

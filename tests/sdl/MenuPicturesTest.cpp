/*
 * Builds the real menu scene on an in-memory store, a seeded random source and a fixed date, then
 * inspects the resulting node tree without opening a window. One test gathers the sprite names
 * found in the tree and asks the picture book about each; the other compares the welcome label's
 * size and right end for a long and a short stored name. Both go through StartMenu, so whatever a
 * test puts in the store has to be there before that call.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "levels/Constants.h"
#include "menu/MenuSceneController.h"
#include "menu/MenuTreeOrder.h"
#include "platform/core/Services.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Pictures.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Widgets.h"
#include "progress/PlayerRole.h"
#include "progress/Singleton.h"
#include "scenes/MenuScene.h"

namespace {

class MenuPicturesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllSingletons(); }
    // The engine goes first, while the singletons its scene used still exist. The text measurer is
    // global, so it is cleared here to keep it from reaching later tests.
    void TearDown() override {
        m_pEngine.reset();
        ResetAllSingletons();
        tt::SetTextMeasurer(nullptr);
    }
    void StartMenu() {
        m_pEngine = std::make_unique<tt::Engine>();
        RegisterMenuScene(*m_pEngine);
        PlayerRole::Instance()->CheckNewDay();
        m_pEngine->LoadScene(SceneName::MENU_SCENE);
        m_pEngine->Step(1.0f / 60.0f);
    }

    // m_oServices takes the addresses of the three members above it, so it must stay declared
    // after them.
    tt::MemoryStore m_oStore;
    tt::SeededRandom m_oRandom{1};
    tt::FixedDateSource m_oDate{tt::LocalDate{2026, 6, 1}};
    tt::ServicesScope m_oServices{&m_oStore, &m_oRandom, &m_oDate};
    std::unique_ptr<tt::Engine> m_pEngine;
};

TEST_F(MenuPicturesTest, EveryPictureOfTheMenuAndItsPanelsIsOneThePicturesKnow) {
    StartMenu();
    tt::Node* pRoot = MenuSceneController::Instance()->g_UIRootPanel.Get();
    for (size_t n :
         {MENU_ROOT_EDIT_NAME, MENU_ROOT_DAILY_MISSION, MENU_ROOT_SHOP, MENU_ROOT_TOAST, MENU_ROOT_HELP})
        pRoot->Child(n)->SetActive(true);
    std::set<std::string> sNames;
    m_pEngine->ForEachNode([&](tt::Node& n) {
        if (auto* p = n.GetComponent<tt::Sprite>(); p != nullptr && !p->SpriteName().empty())
            sNames.insert(p->SpriteName());
        if (auto* p = n.GetComponent<tt::FilledImage>()) sNames.insert(p->SpriteName());
    });
    // The sprites the menu switches to at run time too.
    for (const char* s : {"tab_select", "tab_unselect", "top_1", "top_2", "top_3", "item_bg_1", "item_bg_2"})
        sNames.insert(s);
    // Seven names are added by hand, so at least 14 others must come from the tree; a walk that
    // finds almost nothing fails here.
    EXPECT_GT(sNames.size(), 20u);
    for (const std::string& s : sNames)
        EXPECT_TRUE(tt::sdl::PictureBook::IsKnown(s)) << s;
}

TEST_F(MenuPicturesTest, ALongNameOfWideLettersIsWrittenSmallerThanTheRoomBesideTheStock) {
    tt::sdl::InstallTextMeasurer();
    m_oStore.SetText(Config::NICK_NAME, "WWWWWWWWWWWWWWWWWWWW");  // 20 of the widest letter
    StartMenu();
    tt::Node* pHeader = MenuSceneController::Instance()->g_UIRootPanel->Child(MENU_ROOT_HEADER);
    const tt::Node* pWelcome = pHeader->Child(HEADER_WELCOME);
    const auto* pLabel = pWelcome->GetComponent<tt::Label>();
    const tt::Node* pHintBox = pHeader->Child(HEADER_HINT);
    const float fRight = pWelcome->Position().x + pLabel->RenderedWidth();
    // The box's position is its centre, so half its width is taken off to get the left edge.
    const float fBoxLeft = pHintBox->Position().x - pHintBox->Size().x * 0.5f;
    EXPECT_LT(pLabel->FontSize(), 28);
    EXPECT_LT(fRight, fBoxLeft);
    // A short one keeps the full size.
    m_oStore.SetText(Config::NICK_NAME, "Tiler7");
    ResetAllSingletons();
    StartMenu();
    // The earlier node pointers belonged to the engine StartMenu has just replaced, so the header
    // is looked up again.
    pHeader = MenuSceneController::Instance()->g_UIRootPanel->Child(MENU_ROOT_HEADER);
    EXPECT_EQ(pHeader->Child(HEADER_WELCOME)->GetComponent<tt::Label>()->FontSize(), 28);
}

}  // namespace

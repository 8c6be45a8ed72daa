// Numbers and names keep to their boxes: the stock counts in the menu header and the game's
// badges, the name being typed, a stored name longer than the editor allows.
#include <climits>

#include "MenuFixture.h"
#include "shell/SceneKit.h"

class FitTest : public MenuFixture {};

TEST_F(FitTest, StockCountsShowUpTo999AndFitTheirBoxesInTheMenuAndTheGame) {
    // The cases meet at the cap: 999 is the last count written in full and 1000 the first shown as
    // "999+". INT_MAX shows that the text stops growing however large the stock is.
    struct Case {
        int32_t m_nCount;
        const char* m_sShown;
    } arCases[] = {{0, "0"}, {123, "123"}, {999, "999"}, {1000, "999+"}, {12345, "999+"}, {INT_MAX, "999+"}};
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_nCount);
        // Stored before the menu starts, and the same values then serve the game scene, so both
        // screens are checked against one stock.
        m_oStore.SetInt(Config::HINT, c.m_nCount);
        m_oStore.SetInt(Config::SHUFFLE, c.m_nCount);
        StartMenuReady();
        for (size_t nBox : {HEADER_HINT, HEADER_SHUFFLE}) {
            tt::Node* pCount = Ui({MENU_ROOT_HEADER, nBox, STOCK_COUNT});
            EXPECT_EQ(Text(pCount), c.m_sShown);
            EXPECT_LE(pCount->GetComponent<tt::Label>()->RenderedWidth(),
                      MenuSceneController::STOCK_COUNT_WIDTH)
                << "the count runs into the shop button";
        }
        // The scene is loaded directly rather than through a mode button, so the mode has to be
        // stored by hand first.
        m_oStore.SetInt(Config::GAME_MODE, Constants::CLASSIC_MODE);
        m_pEngine->LoadScene(SceneName::GAME_SCENE);
        Step(2);
        for (const char* sBadge : {"NumberHint", "NumberShuffle"}) {
            const auto* pLabel = m_pEngine->FindNode(sBadge)->GetComponent<tt::Label>();
            EXPECT_EQ(pLabel->Text(), c.m_sShown) << sBadge;
            EXPECT_LE(pLabel->RenderedWidth(), GameSceneController::BADGE_TEXT_WIDTH)
                << sBadge << " overflows its badge";
        }
    }
}

TEST_F(FitTest, TheNameBeingTypedAlwaysFitsTheField) {
    StartMenuReady(4);
    ASSERT_TRUE(Shown({MENU_ROOT_EDIT_NAME}));
    tt::Node* pField = NameField();
    const auto* pText = pField->Child(0)->GetComponent<tt::Label>();
    // The last two names are both 20 characters, the editor's limit; the row of W's is there for
    // its width, not its length.
    for (const char* sName : {"Tiler7", "MOHAMMED ABDULWAHHAB", "WWWWWWWWWWWWWWWWWWWW"}) {
        SCOPED_TRACE(sName);
        NameInput()->SetValue(sName);
        // The width is measured after a frame has passed with the new value.
        Step();
        EXPECT_LE(pText->RenderedWidth(), pField->Size().x) << "the name runs outside the field";
    }
    // Going back to a short name after the widest one shows that the shrinking is undone and the
    // font returns to 32.
    NameInput()->SetValue("Tiler7");
    Step();
    EXPECT_EQ(pText->FontSize(), 32) << "a short name is written smaller than it needs";
}

TEST_F(FitTest, AStoredNameLongerThanTheEditorAllowsIsCutInTheGreeting) {
    m_oStore.SetText(Config::NICK_NAME, "MOHAMMED ABDULWAHHAB AL-SAYED IBN RASHID AL-MAKTOUM");
    StartMenuReady();
    // The first 20 characters stay, here exactly the first two words, and the ellipsis comes on
    // top of them.
    EXPECT_EQ(WelcomeLabel(), "Welcome, [b]MOHAMMED ABDULWAHHAB\u2026[/b]");
    EXPECT_LE(Ui({MENU_ROOT_HEADER, HEADER_WELCOME})->GetComponent<tt::Label>()->RenderedWidth(), 480.0f);
    // Only the greeting is shortened; the store keeps the full text.
    EXPECT_EQ(m_oStore.GetText(Config::NICK_NAME), "MOHAMMED ABDULWAHHAB AL-SAYED IBN RASHID AL-MAKTOUM")
        << "the stored name was changed";
}

// One look for one thing, and nothing that misleads: the two shops alike, the advert wait
// shown as a wait, the help that names the keys, buttons that keep clear of each other.
#include "MenuFixture.h"
#include "ads/AdvertWait.h"
#include "ads/CountdownTimeWaitAds.h"

namespace {
// A subtree's shape: each node's name (the countdown's left out: each scene names its
// own), picture and children, depth first.
void Shape(const tt::Node& p_oNode, std::vector<std::string>& p_vOut) {
    // A node without a sprite is listed with an empty picture.
    const auto* pSprite = p_oNode.GetComponent<tt::Sprite>();
    // The countdown is known by its position, sixth child of "ShopBoard", so moving it among its
    // siblings breaks the comparison of the two shops.
    const bool bCountdown =
        p_oNode.SiblingIndex() == 5 && p_oNode.Parent() != nullptr && p_oNode.Parent()->Name() == "ShopBoard";
    // With the child count in each entry, the flat list describes the tree without doubt: two
    // shops match only if their nesting matches too. Sizes, positions and label texts are not
    // compared.
    p_vOut.push_back((bCountdown ? std::string("<countdown>") : p_oNode.Name()) + ":" +
                     (pSprite != nullptr ? pSprite->SpriteName() : "") + ":" +
                     std::to_string(p_oNode.ChildCount()));
    for (const auto& pChild : p_oNode.Children())
        Shape(*pChild, p_vOut);
}

// Takes the labels that are direct children of the board; a caption nested inside a button is not
// among them.
std::vector<std::string> HelpTexts(tt::Node& p_oBoard) {
    std::vector<std::string> v;
    for (const auto& pChild : p_oBoard.Children()) {
        if (const auto* pLabel = pChild->GetComponent<tt::Label>()) v.push_back(pLabel->Text());
    }
    return v;
}

// The part has to lie within a single text, and upper and lower case count as different.
bool AnyContains(const std::vector<std::string>& p_v, const std::string& p_sPart) {
    for (const std::string& s : p_v) {
        if (s.find(p_sPart) != std::string::npos) return true;
    }
    return false;
}

// The rectangle of a node in world units: left, bottom, right, top.
std::array<float, 4> Rect(const tt::Node& p_oNode) {
    // The pivot is the node's origin: a width of 100 with pivot 0.5 runs from -50 to 50 before the
    // transform. Two opposite corners are enough as long as the node is not turned at an angle,
    // and min and max keep the order right when a scale is negative.
    const tt::Affine o = p_oNode.WorldTransform();
    const tt::Vec2 v2Size = p_oNode.Size(), v2Pivot = p_oNode.Pivot();
    const tt::Vec2 a = o.Apply({-v2Pivot.x * v2Size.x, -v2Pivot.y * v2Size.y});
    const tt::Vec2 b = o.Apply({(1 - v2Pivot.x) * v2Size.x, (1 - v2Pivot.y) * v2Size.y});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}
// The comparisons are strict, so rectangles that merely share an edge do not overlap: one ending
// at x = 10 and one starting there give false.
bool Overlap(const std::array<float, 4>& a, const std::array<float, 4>& b) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}
}  // namespace

// Needs a started menu before OpenGame, because the engine is created only by the fixture's start
// methods.
class LooksTest : public MenuFixture {
protected:
    void OpenGame(int32_t p_nMode) {
        // The mode goes into the store before the scene is loaded, and the frames after it let the
        // game scene come up before a test reads its controller.
        m_oStore.SetInt(Config::GAME_MODE, p_nMode);
        m_pEngine->LoadScene(SceneName::GAME_SCENE);
        Step(2);
    }
};

TEST_F(LooksTest, TheMenuShopAndTheGameShopLookTheSame) {
    StartMenuReady();
    std::vector<std::string> vMenu, vGame;
    // The menu's shape is copied into strings before the game opens, because Ui finds nodes only
    // through a living menu controller.
    Shape(*Ui({MENU_ROOT_SHOP}), vMenu);
    OpenGame(Constants::CLASSIC_MODE);
    Shape(*GameSceneController::Instance()->g_goShop.Get(), vGame);
    EXPECT_EQ(vMenu, vGame);
}

TEST_F(LooksTest, TheAdvertWaitShowsAsAGreyedWatchButtonWithItsCountdown) {
    StartMenuReady();
    ASSERT_TRUE(Tap({MENU_ROOT_HEADER, HEADER_HINT, STOCK_SHOP_BUTTON}));
    tt::Node* pWatch = Ui({MENU_ROOT_SHOP, PANEL_BOARD, SHOP_BOARD_WATCH});
    tt::Node* pCountdown = Ui({MENU_ROOT_SHOP, PANEL_BOARD, SHOP_BOARD_COUNTDOWN});
    // Looks the label up at each call, so it gives the caption of the moment.
    auto fnCaption = [&]() { return pWatch->FindChild("Caption")->GetComponent<tt::Label>()->Text(); };
    Step();
    EXPECT_EQ(pWatch->GetComponent<tt::Sprite>()->SpriteName(), "button_green");
    EXPECT_EQ(fnCaption(), "Watch a video");
    EXPECT_FALSE(pCountdown->ActiveSelf());
    // Starts a wait of 5.5 seconds. One frame later about 5.48 are left and the label reads "5",
    // so the seconds are not rounded up. The frame is needed, as the button is read only after the
    // menu has had a step to react.
    AdvertWait::Reset(5.5f);
    Step();
    EXPECT_EQ(pWatch->GetComponent<tt::Sprite>()->SpriteName(), "button_grey")
        << "the wait looks like a ready button";
    EXPECT_FALSE(pWatch->GetComponent<tt::Button>()->Interactable());
    EXPECT_EQ(fnCaption(), "Next video in");
    ASSERT_TRUE(pCountdown->ActiveSelf());
    EXPECT_EQ(Text(pCountdown), "5");
    EXPECT_EQ(pCountdown->GetComponent<tt::Sprite>(), nullptr) << "the countdown is drawn as a badge";
    EXPECT_TRUE(Overlap(Rect(*pCountdown), Rect(*pWatch))) << "the countdown is not on the button";
    // Without a value the wait is over, and the button has to return to its ready look within one
    // frame.
    AdvertWait::Reset();
    Step();
    EXPECT_EQ(pWatch->GetComponent<tt::Sprite>()->SpriteName(), "button_green");
    EXPECT_TRUE(pWatch->GetComponent<tt::Button>()->Interactable());
    EXPECT_EQ(fnCaption(), "Watch a video");
}

TEST_F(LooksTest, HowToPlayNamesTheKeysAndTheCloseUpRuleAndSaysClick) {
    StartMenuReady();
    const std::vector<std::string> vMenu = HelpTexts(*Ui({MENU_ROOT_HELP, PANEL_BOARD}));
    OpenGame(Constants::CLASSIC_MODE);
    const std::vector<std::string> vGame =
        HelpTexts(*GameSceneController::Instance()->g_goHelp->FindChild("Panel"));
    // Both boards are held to the same wording; pointers spare a copy of the two lists.
    for (const auto* pTexts : {&vMenu, &vGame}) {
        EXPECT_TRUE(AnyContains(*pTexts, "Click two tiles"));
        EXPECT_FALSE(AnyContains(*pTexts, "Tap")) << "the desktop says Tap";
        EXPECT_TRUE(AnyContains(*pTexts, "close up toward a side"));
        for (const char* sKey : {"H hint", "S shuffle", "P pause", "Enter", "Tab"})
            EXPECT_TRUE(AnyContains(*pTexts, sKey)) << sKey;
    }
}

TEST_F(LooksTest, TheEndlessChallengeCardKeepsClearOfTheHelpButton) {
    StartMenuReady();
    OpenGame(Constants::ENDLESS_MODE);
    tt::Node* pCard = GameSceneController::Instance()->g_goChallenge.Get();
    tt::Node* pHelp = GameSceneController::Instance()->g_goHelpButton.Get();
    EXPECT_FALSE(Overlap(Rect(*pCard), Rect(*pHelp))) << "the NEW! card sits under the help button";
    // Checked apart from the card, since a child's rectangle may reach beyond that of its parent.
    EXPECT_FALSE(Overlap(Rect(*pCard->FindChild("ButtonQuestion")), Rect(*pHelp))) << "the two question marks touch";
}

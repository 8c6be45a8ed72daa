// Every text fits its box in every language: each screen and panel of the menu and the
// game is opened with the real fonts, and no label may run past the picture it stands on
// (its button, badge, row or panel; the screen for a label on none), after the fitting the
// game does for long names and numbers.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "menu/MenuFixture.h"
#include "platform/sdl/Fonts.h"
#include "play/GameSceneTestAccess.h"
#include "progress/PlayerRecords.h"
#include "texts/Texts.h"

namespace {

// Half the stage: what a label on no picture must stay within.
constexpr float HALF_STAGE_WIDTH = 640.0f;
// Room a text may take beyond its box before it reads as cut (antialiased edges).
constexpr float TOLERANCE = 1.0f;

// A label past its box: where it is, what it says and by how much.
struct Overflow {
    std::string m_sPath;
    std::string m_sText;
    float m_fBy;
};

std::string PathOf(const tt::Node& p_oNode) {
    std::string s = p_oNode.Name();
    for (const tt::Node* p = p_oNode.Parent(); p != nullptr; p = p->Parent()) s = p->Name() + "/" + s;
    return s;
}

// The left and right ends of the node's rectangle in its own units.
std::array<float, 2> Span(const tt::Node& p_oNode) {
    const float fLeft = -p_oNode.Pivot().x * p_oNode.Size().x;
    return {fLeft, fLeft + p_oNode.Size().x};
}

// The label's text from end to end, in its node's units, as the drawer lays it out.
std::array<float, 2> TextSpan(const tt::Node& p_oNode, const tt::Label& p_oLabel) {
    const auto [fLeft, fRight] = Span(p_oNode);
    const float fWidth = p_oLabel.RenderedWidth();
    float fStart = fLeft;
    if (p_oLabel.Align() == tt::TextAlign::Center) fStart = (fLeft + fRight) * 0.5f - fWidth * 0.5f;
    if (p_oLabel.Align() == tt::TextAlign::Right) fStart = fRight - fWidth;
    return {fStart, fStart + fWidth};
}

// Every shown label of the running scenes that runs past its box.
std::vector<Overflow> Overflows(const tt::Engine& p_oEngine) {
    std::vector<Overflow> v;
    p_oEngine.ForEachNode([&](tt::Node& p_oNode) {
        const auto* pLabel = p_oNode.GetComponent<tt::Label>();
        if (pLabel == nullptr || pLabel->Text().empty() || !p_oNode.ActiveInHierarchy()) return;
        const auto [fStart, fEnd] = TextSpan(p_oNode, *pLabel);
        const tt::Affine oLabel = p_oNode.WorldTransform();
        // The box: the nearest picture under the label that holds the label's own place (a
        // label set beside a picture, as the clock's seconds beside its bar, stands on the
        // one beneath that).
        const tt::Node* pBox = p_oNode.Parent();
        tt::Affine oToBox;
        for (; pBox != nullptr; pBox = pBox->Parent()) {
            if (pBox->GetComponent<tt::Sprite>() == nullptr) continue;
            if (!pBox->WorldTransform().Invert(oToBox)) return;  // a box not shown at all
            const tt::Vec2 v2At = (oToBox * oLabel).Apply({0, 0});
            const auto [fLeft, fRight] = Span(*pBox);
            const float fBottom = -pBox->Pivot().y * pBox->Size().y;
            if (v2At.x >= fLeft && v2At.x <= fRight && v2At.y >= fBottom && v2At.y <= fBottom + pBox->Size().y)
                break;
        }
        float fBy = 0.0f;
        if (pBox != nullptr) {
            // Both ends in the box's own units, so a panel's pop-up scale does not matter.
            const tt::Affine o = oToBox * oLabel;
            const float a = o.Apply({fStart, 0}).x, b = o.Apply({fEnd, 0}).x;
            const auto [fLeft, fRight] = Span(*pBox);
            fBy = std::max(fLeft - std::min(a, b), std::max(a, b) - fRight);
        } else {
            const float a = oLabel.Apply({fStart, 0}).x, b = oLabel.Apply({fEnd, 0}).x;
            fBy = std::max(-HALF_STAGE_WIDTH - std::min(a, b), std::max(a, b) - HALF_STAGE_WIDTH);
        }
        if (fBy > TOLERANCE) v.push_back({PathOf(p_oNode), pLabel->Text(), fBy});
    });
    return v;
}

class TextFitTest : public MenuFixture, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        tt::sdl::InstallTextMeasurer();
        m_oStore.SetInt(Constants::LANGUAGE, GetParam());
        // A player with a name, results on every board and a full page of own records.
        m_oStore.SetText(Config::NICK_NAME, "Tiler7");
        m_oStore.SetInt(Config::CLASSIC_TOTAL_SCORE, 409000);
        m_oStore.SetInt(Config::TIMER_BEST_TIME, 90512);
        m_oStore.SetInt(Config::ENDLESS_BEST_SCORE, 18450);
        m_oStore.SetInt(Config::CLASSIC_LEVEL, 237);
        m_oStore.SetInt(Config::RELAXED_LEVEL, 238);
        m_oStore.SetText(PlayerRecords::KEY,
                         "1-16300-118000-212-0-20260601#2-2450-98770-8-1-20260531#3-123400-2140000-0-3-20260529#"
                         "4-0-61000-135-12-20260530");
    }
    void TearDown() override {
        tt::SetTextMeasurer(nullptr);
        MenuFixture::TearDown();
    }

    // What is on screen now fits, or the test names each label that does not.
    void ExpectFits(const std::string& p_sScreen) {
        for (const Overflow& o : Overflows(*m_pEngine))
            ADD_FAILURE() << p_sScreen << ": " << o.m_sPath << " \"" << o.m_sText << "\" runs " << o.m_fBy
                          << " past its box";
    }
    // Opens a panel by its button, checks it, and closes it by its close button.
    void ExpectPanelFits(const std::string& p_sOpen, const std::string& p_sClose) {
        ASSERT_TRUE(Press(p_sOpen)) << p_sOpen;
        Wait(0.6f);
        ExpectFits(p_sOpen);
        ASSERT_TRUE(Press(p_sClose)) << p_sClose;
        Wait(0.6f);
    }
    GameSceneController& Game() { return *GameSceneController::Instance(); }
};

}  // namespace

TEST_P(TextFitTest, EveryScreenAndPanelOfTheMenu) {
    StartMenuReady();
    Step();
    ExpectFits("menu");
    for (const char* sTab : {"TabTimer", "TabEndless", "TabClassic"}) {
        ASSERT_TRUE(Press(sTab));
        Step();
        ExpectFits(sTab);
    }
    ExpectPanelFits("HelpButton", "ButtonCloseHelp");
    ExpectPanelFits("ButtonDailyMission", "ButtonCloseDailyMission");
    ExpectPanelFits("Hint", "ButtonCloseShop");
    ExpectPanelFits("Shuffle", "ButtonCloseShop");
    ASSERT_TRUE(Press("ButtonMyBest"));
    Wait(0.6f);
    for (const char* sTab : {"MyBestClassic", "MyBestTimer", "MyBestEndless", "MyBestRelaxed"}) {
        ASSERT_TRUE(Press(sTab));
        Step();
        ExpectFits(sTab);
    }
    ASSERT_TRUE(Press("ButtonCloseMyBest"));
    Wait(0.6f);
    ASSERT_TRUE(Press("ButtonSetting"));
    Wait(0.4f);
    ExpectFits("settings");
    ASSERT_TRUE(Press("ButtonCloseSetting"));
    Wait(0.4f);
    for (Txt eToast : {Txt::ADS_UNABLE, Txt::ADS_NOT_COMPLETED, Txt::ADS_NO_REWARD, Txt::NAME_LETTERS_LEFT_OUT}) {
        Menu().Toast(eToast);
        ExpectFits(Texts::IdName(eToast));
    }
    Menu().Toast(Phrase(Txt::SHOP_RECEIVED, 4, 1));
    ExpectFits("SHOP_RECEIVED");
    // The name editor, with its placeholder showing (an empty field, not being typed into).
    ASSERT_TRUE(Press("WelcomeLabel"));
    Wait(0.6f);
    NameInput()->SetValue("");
    NameInput()->SetFocused(false);
    Step();
    ExpectFits("name editor");
}

TEST_P(TextFitTest, EveryScreenAndPanelOfTheGameInEveryMode) {
    StartMenuReady();
    for (const char* sMode : {"ButtonPlayClassic", "ButtonPlayTimer", "ButtonPlayEndless", "ButtonPlayRelaxed"}) {
        SCOPED_TRACE(sMode);
        ASSERT_TRUE(Press(sMode));
        ASSERT_TRUE(StepUntilScene(SceneName::GAME_SCENE));
        while (Game().State() != GameSceneController::PLAYING) Step();
        Wait(0.5f);
        ExpectFits(std::string(sMode) + " board");
        ExpectPanelFits("HelpButton", "ButtonCloseHelp");
        ExpectPanelFits("ButtonPause", "ButtonResume");
        Game().OnShowShop(Constants::SHOP_HINT);
        Wait(0.6f);
        ExpectFits("shop");
        ASSERT_TRUE(Press("ButtonCloseShop"));
        Wait(0.6f);
        if (std::string(sMode) == "ButtonPlayEndless") {
            Game().OnShowGuideEndless();  // it opens a second later
            Wait(1.6f);
            ExpectFits("Endless guide");
            ASSERT_TRUE(Press("ButtonCloseGuide"));
            Wait(0.6f);
        }
        Game().ShowRate();
        Wait(0.6f);
        ExpectFits("rate board");
        ASSERT_TRUE(Press("ButtonCloseRate"));
        Wait(0.6f);
        if (std::string(sMode) == "ButtonPlayRelaxed") {  // no clock: left from the pause panel
            ASSERT_TRUE(Press("ButtonPause"));
            Wait(0.6f);
            ASSERT_TRUE(Press("ButtonLeave"));
            ASSERT_TRUE(StepUntilScene(SceneName::MENU_SCENE));
            continue;
        }
        // The end of the game, its figures counted up.
        GameSceneTestAccess::Clock(Game()).m_fTimeLeft = 0.0f;
        Wait(6.0f);
        ExpectFits(std::string(sMode) + " end");
        tt::Node* pToMenu = m_pEngine->FindNode("ButtonGoToMenu");
        for (int i = 0; i < 900 && !pToMenu->ActiveInHierarchy(); ++i) {
            Step();
            if (tt::Node* pRate = m_pEngine->FindNode("ButtonCloseRate"); pRate->ActiveInHierarchy()) Press("ButtonCloseRate");
        }
        ASSERT_TRUE(Press("ButtonGoToMenu"));
        ASSERT_TRUE(StepUntilScene(SceneName::MENU_SCENE));
        Wait(1.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::Values(Texts::ENGLISH, Texts::VIETNAMESE),
                         [](const ::testing::TestParamInfo<int32_t>& p_oInfo) {
                             return p_oInfo.param == Texts::ENGLISH ? std::string("English")
                                                                    : std::string("Vietnamese");
                         });

// The check catches a text too long for its box: a language whose every text is written
// three times over.
class TextFitCheckTest : public MenuFixture {};

TEST_F(TextFitCheckTest, ATextTooLongForItsBoxIsFound) {
    tt::sdl::InstallTextMeasurer();
    std::vector<std::string> vTexts;
    for (size_t i = 0; i < static_cast<size_t>(Txt::COUNT_); ++i) {
        const std::string& s = Texts::Get(static_cast<Txt>(i), Texts::ENGLISH);
        vTexts.push_back(s + " " + s + " " + s);
    }
    Texts::ExtraLanguage oLong({",", ".", [](int64_t n) { return std::to_string(n); }}, vTexts);
    StartMenuReady();
    EXPECT_TRUE(Overflows(*m_pEngine).empty()) << "the English menu is found too long";
    Texts::Choose(2);
    const std::vector<Overflow> v = Overflows(*m_pEngine);
    const bool bCaption = std::any_of(v.begin(), v.end(), [](const Overflow& o) {
        return o.m_sPath.find("ButtonPlayClassic/Caption") != std::string::npos;
    });
    EXPECT_TRUE(bCaption) << "the mode button's long caption was not found";
    tt::SetTextMeasurer(nullptr);
}

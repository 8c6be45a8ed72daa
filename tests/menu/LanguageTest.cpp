// The language switch beside music and sound: every text on screen changes at once, open
// panels and the objects kept across scenes included, and a scene shown next is built in
// the new language. A third language is one more column of the table.
#include <map>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "progress/PlayerRecords.h"
#include "texts/Texts.h"

namespace {

class LanguageTest : public MenuFixture {
protected:
    // From the menu, a game of the mode button's mode, playing.
    bool Play(const std::string& p_sModeButton) {
        if (!Press(p_sModeButton) || !StepUntilScene(SceneName::GAME_SCENE)) return false;
        GameSceneController* pGame = GameSceneController::Instance();
        for (int i = 0; i < 120 && pGame->State() != GameSceneController::PLAYING; ++i) Step();
        return pGame->State() == GameSceneController::PLAYING;
    }
    // The text of every label in the running scenes, by its path of names.
    std::map<std::string, std::string> Labels() {
        std::map<std::string, std::string> m;
        m_pEngine->ForEachNode([&](tt::Node& p_oNode) {
            if (const auto* pLabel = p_oNode.GetComponent<tt::Label>()) m[Path(p_oNode)] = pLabel->Text();
        });
        return m;
    }
    static std::string Path(const tt::Node& p_oNode) {
        std::string s = p_oNode.Name();
        for (const tt::Node* p = p_oNode.Parent(); p != nullptr; p = p->Parent()) s = p->Name() + "/" + s;
        return s;
    }
    std::string LabelOf(const std::string& p_sNode) {
        tt::Node* p = m_pEngine->FindNode(p_sNode);
        return p != nullptr && p->GetComponent<tt::Label>() != nullptr ? p->GetComponent<tt::Label>()->Text() : "?";
    }
    std::string ChildLabel(const std::string& p_sNode, const std::string& p_sChild) {
        tt::Node* p = m_pEngine->FindNode(p_sNode);
        tt::Node* pChild = p != nullptr ? p->FindChild(p_sChild) : nullptr;
        return pChild != nullptr ? pChild->GetComponent<tt::Label>()->Text() : "?";
    }
    // Opens the settings panel and presses the language switch, as a player does.
    bool PressLanguage() {
        if (tt::Node* pOpen = m_pEngine->FindNode("ButtonSetting"); pOpen != nullptr && pOpen->ActiveInHierarchy()) {
            if (!Press("ButtonSetting")) return false;
            Wait(0.3f);
        }
        return Press("ButtonLanguage");
    }
};

}  // namespace

TEST_F(LanguageTest, TheSwitchChangesEveryTextOfTheGameAtOnceClosedPanelsIncludedAndBack) {
    StartMenuReady();
    ASSERT_TRUE(Play("ButtonPlayClassic"));
    ASSERT_TRUE(Press("ButtonSetting"));
    Wait(0.3f);
    const std::map<std::string, std::string> mEnglish = Labels();
    EXPECT_EQ(LabelOf("LevelLabel"), "LEVEL 1");
    EXPECT_EQ(ChildLabel("ButtonLanguage", "Caption"), "EN");

    ASSERT_TRUE(Press("ButtonLanguage"));
    EXPECT_EQ(m_oStore.GetInt(Constants::LANGUAGE), Texts::VIETNAMESE);
    EXPECT_EQ(LabelOf("LevelLabel"), "MÀN 1");
    EXPECT_EQ(ChildLabel("ButtonLanguage", "Caption"), "VI");
    // Panels that are closed change too: they open in the new language.
    EXPECT_EQ(LabelOf("ShopTitle"), "QUÀ TẶNG");
    EXPECT_EQ(ChildLabel("ButtonRetry", "Caption"), "CHƠI LẠI");
    EXPECT_EQ(LabelOf("PausedLabel"), "TẠM DỪNG");
    EXPECT_EQ(LabelOf("Line1"), "Bấm vào hai ô có cùng hình.");
    // The loading line of the scene fade, kept across scenes.
    EXPECT_EQ(ChildLabel("LoadingIndicator", "Text"), "Đang tải ...");
    // No label still shows an English text of the table that Vietnamese writes otherwise.
    std::map<std::string, Txt> mEnglishTexts;
    for (size_t i = 0; i < static_cast<size_t>(Txt::COUNT_); ++i) {
        const Txt eId = static_cast<Txt>(i);
        if (Texts::Get(eId, Texts::ENGLISH) != Texts::Get(eId, Texts::VIETNAMESE))
            mEnglishTexts.emplace(Texts::Get(eId, Texts::ENGLISH), eId);
    }
    for (const auto& [sPath, sText] : Labels())
        EXPECT_FALSE(mEnglishTexts.count(sText)) << sPath << " stayed English: " << sText;

    // And back: every label as it was, byte for byte.
    ASSERT_TRUE(Press("ButtonLanguage"));
    EXPECT_EQ(m_oStore.GetInt(Constants::LANGUAGE), Texts::ENGLISH);
    EXPECT_EQ(Labels(), mEnglish);
}

TEST_F(LanguageTest, AnOpenPanelAndTheFiguresOnItChangeAtOnce) {
    // The end panel, then the language changed under it (as the scenario
    // runner's "language" does; the settings button is covered while a panel is open).
    // A Timer run out of time: its time is shown with decimals.
    StartMenuReady();
    ASSERT_TRUE(Play("ButtonPlayTimer"));
    GameSceneTestAccess::Clock(*GameSceneController::Instance()).m_fTimeLeft = 0.0f;
    Wait(6.0f);
    ASSERT_TRUE(m_pEngine->FindNode("EndGame")->ActiveInHierarchy());
    const std::string sTime = LabelOf("EndTime");
    ASSERT_NE(sTime.find('.'), std::string::npos) << "a time with decimals: " << sTime;
    Texts::Choose(Texts::VIETNAMESE);
    EXPECT_EQ(ChildLabel("PopupLose", "Title"), "HẾT GIỜ!");
    EXPECT_EQ(LabelOf("TimeCaption"), "THỜI GIAN");
    std::string sVietnameseTime = sTime;
    sVietnameseTime[sTime.find('.')] = ',';
    EXPECT_EQ(LabelOf("EndTime"), sVietnameseTime) << "the decimal mark is the language's";
    EXPECT_EQ(LabelOf("QuestLabel"), "ẢI 1/8");
}

TEST_F(LanguageTest, TheNextSceneIsBuiltInTheNewLanguage) {
    StartMenuReady();
    ASSERT_TRUE(PressLanguage());
    ASSERT_TRUE(Press("ButtonPlayClassic"));
    ASSERT_TRUE(StepUntilScene(SceneName::GAME_SCENE));
    EXPECT_EQ(LabelOf("LevelLabel"), "MÀN 1");
    tt::Node* pHelpTitle = m_pEngine->FindNode("HelpBoard")->FindChild("Panel")->FindChild("Title");
    EXPECT_EQ(pHelpTitle->GetComponent<tt::Label>()->Text(), "CÁCH CHƠI");
    EXPECT_EQ(ChildLabel("ButtonNext", "Caption"), "TIẾP");
    EXPECT_EQ(ChildLabel("ButtonLanguage", "Caption"), "VI");
}

TEST_F(LanguageTest, ANewLanguageIsOneMoreColumnOfTheTable) {
    // The recipe of docs/architecture.md done once: a column with a text for every id and
    // the way the language writes numbers; the switch then goes round three languages.
    std::vector<std::string> vTexts;
    for (size_t i = 0; i < static_cast<size_t>(Txt::COUNT_); ++i)
        vTexts.push_back("~" + Texts::Get(static_cast<Txt>(i), Texts::ENGLISH));
    vTexts[static_cast<size_t>(Txt::LANGUAGE_CODE)] = "~TL";
    Texts::ExtraLanguage oThird({" ", ",", [](int64_t n) { return "#" + std::to_string(n); }}, vTexts);

    StartMenuReady();
    ASSERT_TRUE(Play("ButtonPlayClassic"));
    ASSERT_TRUE(PressLanguage());
    ASSERT_TRUE(Press("ButtonLanguage"));
    EXPECT_EQ(m_oStore.GetInt(Constants::LANGUAGE), 2);
    EXPECT_EQ(ChildLabel("ButtonLanguage", "Caption"), "~TL");
    EXPECT_EQ(LabelOf("LevelLabel"), "~LEVEL 1");
    // Every label of the table on the game's screen is in it.
    size_t nTexts = 0;
    m_pEngine->ForEachNode([&](tt::Node& p_oNode) {
        const auto* pLabel = p_oNode.GetComponent<tt::Label>();
        if (pLabel == nullptr || !pLabel->HasTextSource()) return;
        ++nTexts;
        EXPECT_EQ(pLabel->Text().rfind("~", 0), 0u) << Path(p_oNode) << ": " << pLabel->Text();
    });
    EXPECT_GT(nTexts, 30u);
    ASSERT_TRUE(Press("ButtonLanguage"));
    EXPECT_EQ(LabelOf("LevelLabel"), "LEVEL 1") << "the switch goes round to English";
}

TEST_F(LanguageTest, TheMenuChangesAtOnceItsLeaderboardNumbersAndDatesIncluded) {
    m_oStore.SetInt(Config::CLASSIC_TOTAL_SCORE, 409000);
    m_oStore.SetText(Config::NICK_NAME, "Tiler7");
    StartMenuReady();
    Step();  // the page label
    const std::map<std::string, std::string> mEnglish = Labels();
    EXPECT_EQ(LabelOf("ResultLabel"), "Total score : 409,000");
    EXPECT_EQ(LabelOf("PageLabel"), "22 \u2013 28  of  50");
    EXPECT_EQ(LabelOf("WelcomeLabel"), "Welcome, [b]Tiler7[/b]");

    ASSERT_TRUE(PressLanguage());
    EXPECT_EQ(LabelOf("ResultLabel"), "Tổng điểm : 409.000");
    EXPECT_EQ(LabelOf("PageLabel"), "22 \u2013 28  trên  50");
    EXPECT_EQ(LabelOf("WelcomeLabel"), "Xin chào, [b]Tiler7[/b]");
    EXPECT_EQ(ChildLabel("ButtonPlayClassic", "Caption"), "CỔ ĐIỂN");
    EXPECT_EQ(LabelOf("LevelLabel"), "Màn 1/240");
    EXPECT_EQ(ChildLabel("ButtonMyBest", "Caption"), "KỶ LỤC");
    EXPECT_EQ(ChildLabel("ClassicRow24", "Name"), "Bạn") << "the player's own row";
    EXPECT_EQ(ChildLabel("ClassicRow24", "Value"), "Tổng điểm : 409.000");
    EXPECT_EQ(ChildLabel("ClassicRow23", "Value"), "Tổng điểm : 409.040");
    // The name editor's placeholder, while it shows.
    tt::Node* pField = m_pEngine->FindNode("NameField");
    EXPECT_EQ(pField->GetComponent<tt::Label>()->Text(), "Bấm vào đây và nhập tên của bạn");

    // The player's own best games: the date is written the Vietnamese way.
    m_oStore.SetText(PlayerRecords::KEY, "1-6300-18000-12-0-20260601");
    ASSERT_TRUE(Press("ButtonCloseSetting"));
    Wait(0.3f);
    ASSERT_TRUE(Press("ButtonMyBest"));
    Wait(0.5f);
    EXPECT_EQ(ChildLabel("MyBestRow1", "Value"), "6.300");
    EXPECT_EQ(ChildLabel("MyBestRow1", "Detail"), "Màn 12 trong 18s");
    EXPECT_EQ(ChildLabel("MyBestRow1", "Date"), "01/06/2026");
    Texts::Choose(Texts::ENGLISH);
    EXPECT_EQ(ChildLabel("MyBestRow1", "Value"), "6,300");
    EXPECT_EQ(ChildLabel("MyBestRow1", "Detail"), "Level 12 in 18s");
    EXPECT_EQ(ChildLabel("MyBestRow1", "Date"), "2026-06-01");
    ASSERT_TRUE(Press("ButtonCloseMyBest"));
    Wait(0.5f);
    for (const auto& [sPath, sText] : Labels()) {
        if (sPath.find("MyBest") != std::string::npos || sPath.find("Setting") != std::string::npos) continue;
        EXPECT_EQ(sText, mEnglish.count(sPath) ? mEnglish.at(sPath) : "(none)") << sPath;
    }
}

TEST_F(LanguageTest, AToastShowingWhenTheLanguageChangesIsWrittenAgainOnABackgroundOfItsWidth) {
    StartMenuReady();
    Menu().Toast(Txt::ADS_NOT_COMPLETED);
    tt::Node* pBack = m_pEngine->FindNode("ToastBackground");
    const auto* pText = m_pEngine->FindNode("ToastText")->GetComponent<tt::Label>();
    const float fEnglish = pBack->Size().x;
    EXPECT_FLOAT_EQ(fEnglish, pText->RenderedWidth() + 100.0f);
    Texts::Choose(Texts::VIETNAMESE);
    Step();
    EXPECT_EQ(pText->Text(), "Bạn chưa xem hết quảng cáo!");
    EXPECT_FLOAT_EQ(pBack->Size().x, pText->RenderedWidth() + 100.0f) << "the background kept the English width";
    EXPECT_NE(pBack->Size().x, fEnglish);
}

#include "menu/MenuFixture.h"
#include "platform/ui/Markup.h"

namespace {

class EditNameTest : public MenuFixture {
protected:
    bool EditorOpen() { return Shown({MENU_ROOT_EDIT_NAME}); }
    bool Confirm() { return Tap({MENU_ROOT_EDIT_NAME, PANEL_BOARD, EDIT_NAME_CONFIRM}); }
    // Types into the field as the keyboard would (one text event).
    void Type(const std::string& p_sText) { NameInput()->Type(p_sText); }
};

struct StartCase {
    int32_t m_nStart;
    const char* m_sStoredName;  // nullptr: none
    bool m_bEditor;
};

class EditNameStartTest : public EditNameTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(EditNameStartTest, TheEditorOpensFromTheFourthStartUntilANameIsStored) {
    const StartCase& c = GetParam();
    if (c.m_sStoredName != nullptr) m_oStore.SetText(Config::NICK_NAME, c.m_sStoredName);
    StartMenu(c.m_nStart);
    EXPECT_EQ(PlayerRole::Instance()->g_CountLaunch, c.m_nStart);
    EXPECT_EQ(EditorOpen(), c.m_bEditor);
    // The Classic leaderboard is built either way, before the editor opens.
    EXPECT_EQ(TopGrid(TAB_CLASSIC_LIST)->ChildCount(), 50u);
    EXPECT_EQ(WelcomeLabel(), c.m_sStoredName != nullptr
                                  ? "Welcome, [b]" + tt::EscapeMarkup(c.m_sStoredName) + "[/b]"
                                  : std::string("Welcome, you!"));
    // The mode buttons stay in sight behind the editor, out of reach; the Endless one,
    // drawn after the editor, shows covered.
    for (size_t n : {MENU_ROOT_CLASSIC, MENU_ROOT_TIMER, MENU_ROOT_ENDLESS})
        EXPECT_TRUE(Shown({n})) << n;
    EXPECT_EQ(tt::IsShownCovered(Ui({MENU_ROOT_ENDLESS})), c.m_bEditor);
    if (c.m_bEditor) {
        EXPECT_TRUE(NameInput()->Focused());  // ready to type
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, EditNameStartTest,
                         ::testing::Values(StartCase{1, nullptr, false}, StartCase{2, nullptr, false},
                                           StartCase{3, nullptr, false}, StartCase{4, nullptr, true},
                                           StartCase{9, nullptr, true}, StartCase{4, "Tiler7", false},
                                           StartCase{12, "Tiler7", false}));

struct StoredNameCase {
    const char* m_sCase;
    std::string m_sStored;
    std::string m_sWelcome;  // "Welcome, you!": not read as a name (and asked for again)
};

void PrintTo(const StoredNameCase& c, std::ostream* p_pOut) { *p_pOut << c.m_sCase; }

class StoredNameTest : public EditNameTest, public ::testing::WithParamInterface<StoredNameCase> {};

TEST_P(StoredNameTest, IsReadOnlyWithinItsBound) {
    // A hand-edited store: a text far longer than any name is damaged, as if no name were
    // stored (a megabyte of it once took the window to a gigabyte of memory); a name a little
    // over the editor's limit is still greeted, cut.
    const StoredNameCase& c = GetParam();
    m_oStore.SetText(Config::NICK_NAME, c.m_sStored);
    StartMenu(4);
    EXPECT_EQ(WelcomeLabel(), c.m_sWelcome);
    const bool bRead = c.m_sWelcome != "Welcome, you!";
    EXPECT_EQ(EditorOpen(), !bRead) << "a damaged name is asked for again";
    if (!bRead) {
        EXPECT_EQ(NameInput()->Value(), "") << "and not offered for editing";
    }
    EXPECT_EQ(m_oStore.GetText(Config::NICK_NAME), c.m_sStored) << "it is left as it is until then";
}

const std::string CUT = "Welcome, [b]" + std::string(20, 'n') + "\u2026[/b]";
INSTANTIATE_TEST_SUITE_P(
    Names, StoredNameTest,
    ::testing::Values(StoredNameCase{"TwentyCharacters", std::string(20, 'n'),
                                     "Welcome, [b]" + std::string(20, 'n') + "[/b]"},
                      StoredNameCase{"TwentyOneCharacters", std::string(21, 'n'), CUT},
                      StoredNameCase{"AtTheBound", std::string(256, 'n'), CUT},
                      StoredNameCase{"OneByteOverTheBound", std::string(257, 'n'), "Welcome, you!"},
                      StoredNameCase{"AMegabyte", std::string(1 << 20, 'n'), "Welcome, you!"}),
    [](const ::testing::TestParamInfo<StoredNameCase>& p) { return std::string(p.param.m_sCase); });

TEST_F(EditNameTest, TheNoteTellsWhatTheNameIsFor) {
    // The leaderboards show the player's row as "You", never the name: the note must not
    // promise them. The name greets the player in the menu.
    StartMenuReady(4);
    const std::string sNote = Text({MENU_ROOT_EDIT_NAME, PANEL_BOARD, EDIT_NAME_NOTE});
    EXPECT_EQ(sNote.find("leaderboard"), std::string::npos) << sNote;
    EXPECT_NE(sNote.find("menu greets you"), std::string::npos) << sNote;
    EXPECT_NE(sNote.find("up to 20 characters"), std::string::npos) << sNote;
}

TEST_F(EditNameTest, AnEmptyFieldKeepsTheEditorOpenAndStoresNothing) {
    StartMenuReady(4);
    ASSERT_TRUE(EditorOpen());
    NameInput()->SetFocused(false);  // as the window's tap on OK leaves the field
    ASSERT_TRUE(Confirm());
    EXPECT_TRUE(EditorOpen());
    EXPECT_TRUE(NameInput()->Focused()) << "the next letters would go nowhere";
    EXPECT_FALSE(m_oStore.HasKey(Config::NICK_NAME));
    EXPECT_EQ(WelcomeLabel(), "Welcome, you!");
    EXPECT_EQ(ToastShown(), false);  // no message either
    // The cover holds every other button meanwhile.
    for (std::initializer_list<size_t> vPath : {std::initializer_list<size_t>{MENU_ROOT_HEADER, HEADER_HELP},
                                                {MENU_ROOT_CLASSIC},
                                                {MENU_ROOT_ENDLESS}})
        EXPECT_FALSE(Tap(vPath));
}

TEST_F(EditNameTest, ANameIsStoredAsTypedAndGreetsThePlayerFromThenOn) {
    StartMenuReady(4);
    Type("Tiler7");
    EXPECT_EQ(Text({MENU_ROOT_EDIT_NAME, PANEL_BOARD, EDIT_NAME_FIELD, 0}), "Tiler7|");  // with the caret
    ASSERT_TRUE(Confirm());
    EXPECT_FALSE(EditorOpen());
    EXPECT_EQ(m_oStore.GetText(Config::NICK_NAME), "Tiler7");
    EXPECT_EQ(WelcomeLabel(), "Welcome, [b]Tiler7[/b]");
    const auto vRuns = tt::ParseMarkup(WelcomeLabel());
    ASSERT_EQ(vRuns.size(), 2u);
    EXPECT_EQ(vRuns[1].m_sText, "Tiler7");
    EXPECT_TRUE(vRuns[1].m_bBold);
    for (size_t n : {MENU_ROOT_CLASSIC, MENU_ROOT_TIMER, MENU_ROOT_ENDLESS})
        EXPECT_TRUE(Shown({n}));
    EXPECT_FALSE(tt::IsShownCovered(Ui({MENU_ROOT_ENDLESS})));
    EXPECT_FALSE(NameInput()->Focused());

    StartMenu(5);
    EXPECT_FALSE(EditorOpen());
    EXPECT_EQ(WelcomeLabel(), "Welcome, [b]Tiler7[/b]");
}

TEST_F(EditNameTest, EnterConfirmsAsTheButtonDoes) {
    StartMenuReady(4);
    Type("Zoë");
    ASSERT_TRUE(NameInput()->Submit());
    EXPECT_FALSE(EditorOpen());
    EXPECT_EQ(m_oStore.GetText(Config::NICK_NAME), "Zoë");
    EXPECT_EQ(m_oAudio.CountOf("click"), 1u);
}

struct NameCase {
    const char* m_sCase;
    std::string m_sTyped;
    std::string m_sStored;
};

void PrintTo(const NameCase& c, std::ostream* p_pOut) { *p_pOut << c.m_sCase; }

class NameTextTest : public EditNameTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameTextTest, IsStoredExactlyAsTypedAndShownLiterallyInTheBoldGreeting) {
    StartMenuReady(4);
    Type(GetParam().m_sTyped);
    ASSERT_TRUE(Confirm());
    ASSERT_FALSE(EditorOpen());
    EXPECT_EQ(m_oStore.GetText(Config::NICK_NAME), GetParam().m_sStored);
    // The greeting shows every character of the name, in bold, whatever brackets it has.
    std::string sBold, sPlain;
    for (const tt::TextRun& o : tt::ParseMarkup(WelcomeLabel())) {
        (o.m_bBold ? sBold : sPlain) += o.m_sText;
        EXPECT_FALSE(o.m_bHasColor);
    }
    EXPECT_EQ(sPlain, "Welcome, ");
    EXPECT_EQ(sBold, GetParam().m_sStored);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameTextTest,
    ::testing::Values(NameCase{"Plain", "Tiler7", "Tiler7"}, NameCase{"OneSpace", " ", " "},
                      NameCase{"SpacesKept", "  Anh  ", "  Anh  "}, NameCase{"Vietnamese", "Đạt", "Đạt"},
                      NameCase{"Diaeresis", "Zoë", "Zoë"}, NameCase{"Emoji", "Kim 🍎", "Kim 🍎"},
                      NameCase{"Markup", "[color=red]x[/b]", "[color=red]x[/b]"},
                      NameCase{"LabelTags", "[c][ff0000]Red[/c]", "[c][ff0000]Red[/c]"},
                      NameCase{"Brackets", "[[]]", "[[]]"},
                      NameCase{"TwentyKept", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
                      NameCase{"CutAtTwenty", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
                      NameCase{"TwentyCodePoints", "ĐạtĐạtĐạtĐạtĐạtĐạtĐạt", "ĐạtĐạtĐạtĐạtĐạtĐạtĐạ"},
                      NameCase{"ControlsRefused",
                               "a\tb\nc\x01\x7f"
                               "d\xc2\x85"
                               "e",
                               "abcde"},
                      NameCase{"NotUtf8Dropped",
                               "a\xff"
                               "b\xc3"
                               "c\xe2\x82"
                               "d\xed\xa0\x80"
                               "e",
                               "abcde"},
                      NameCase{"LineSeparatorRefused", "a\u2028b", "ab"}),
    [](const ::testing::TestParamInfo<NameCase>& p) { return std::string(p.param.m_sCase); });

TEST_F(EditNameTest, OnlyControlCharactersLeaveTheFieldEmpty) {
    StartMenuReady(4);
    Type("\t\r\n");
    EXPECT_EQ(NameInput()->Value(), "");
    NameInput()->SetFocused(false);  // as the window's tap on OK leaves the field
    ASSERT_TRUE(Confirm());
    EXPECT_TRUE(EditorOpen());
    EXPECT_TRUE(NameInput()->Focused()) << "the next letters would go nowhere";
    EXPECT_FALSE(m_oStore.HasKey(Config::NICK_NAME));
}

TEST_F(EditNameTest, BackspaceTakesAWholeCharacter) {
    StartMenuReady(4);
    Type("Đạt");
    NameInput()->Backspace();
    EXPECT_EQ(NameInput()->Value(), "Đạ");
    ASSERT_TRUE(Confirm());
    EXPECT_EQ(m_oStore.GetText(Config::NICK_NAME), "Đạ");
}

TEST_F(EditNameTest, AnEditorLeftOpenOpensAgainAtTheNextVisit) {
    StartMenuReady(4);
    Type("Half");  // never confirmed
    StartMenu(5);
    EXPECT_TRUE(EditorOpen());
    EXPECT_EQ(NameInput()->Value(), "");
}

}  // namespace

TEST_F(EditNameTest, ATapOnTheGreetingChangesTheNameOrEscapeKeepsIt) {
    struct Case {
        const char* m_sWhat;
        std::string m_sTyped;  // after backspacing the stored name away; "" to keep it
        bool m_bEscape;        // leave with Escape instead of OK
        std::string m_sStored;
    } arCases[] = {
        {"a new name", "Tiler8", false, "Tiler8"},
        {"OK on the name as it stands", "", false, "Tiler7"},
        {"Escape after typing", "Nobody", true, "Tiler7"},
    };
    for (const Case& c : arCases) {
        SCOPED_TRACE(c.m_sWhat);
        m_oStore.SetText(Config::NICK_NAME, "Tiler7");
        StartMenuReady(6);
        ASSERT_FALSE(EditorOpen());
        ASSERT_TRUE(Press("WelcomeLabel"));
        ASSERT_TRUE(EditorOpen());
        // The editor shows the current name, ready to type, the menu dimmed behind it.
        EXPECT_EQ(NameInput()->Value(), "Tiler7");
        EXPECT_TRUE(NameInput()->Focused());
        EXPECT_TRUE(tt::IsShownCovered(Ui({MENU_ROOT_ENDLESS})));
        if (!c.m_sTyped.empty()) {
            while (!NameInput()->Value().empty())
                NameInput()->Backspace();
            Type(c.m_sTyped);
        }
        if (c.m_bEscape) {
            EXPECT_TRUE(m_pEngine->KeyDown(tt::Key::Escape));
        } else {
            ASSERT_TRUE(Confirm());
        }
        EXPECT_FALSE(EditorOpen());
        EXPECT_FALSE(NameInput()->Focused());
        EXPECT_FALSE(tt::IsShownCovered(Ui({MENU_ROOT_ENDLESS})));
        EXPECT_EQ(m_oStore.GetText(Config::NICK_NAME), c.m_sStored);
        EXPECT_EQ(WelcomeLabel(), "Welcome, [b]" + c.m_sStored + "[/b]");
    }
}

TEST_F(EditNameTest, TheFirstAskingIsNotLeftWithEscapeAndAnEmptiedNameIsRefused) {
    StartMenuReady(4);
    ASSERT_TRUE(EditorOpen());
    EXPECT_EQ(NameInput()->Value(), "");
    EXPECT_FALSE(m_pEngine->KeyDown(tt::Key::Escape));
    EXPECT_TRUE(EditorOpen());
    Type("Tiler7");
    ASSERT_TRUE(Confirm());
    // Changing it later: emptied and confirmed, it stays open and keeps the stored name.
    ASSERT_TRUE(Press("WelcomeLabel"));
    while (!NameInput()->Value().empty())
        NameInput()->Backspace();
    ASSERT_TRUE(Confirm());
    EXPECT_TRUE(EditorOpen());
    EXPECT_EQ(m_oStore.GetText(Config::NICK_NAME), "Tiler7");
}

TEST_F(EditNameTest, EnterOnTheFocusedGreetingOpensTheEditorWithTheName) {
    m_oStore.SetText(Config::NICK_NAME, "Tiler7");
    StartMenuReady(6);
    m_pEngine->KeyDown(tt::Key::Tab);  // the focus shows on Classic
    m_pEngine->KeyDown(tt::Key::Up);   // the greeting above it
    ASSERT_FALSE(EditorOpen());
    ASSERT_TRUE(m_pEngine->KeyDown(tt::Key::Confirm));
    ASSERT_TRUE(EditorOpen());
    EXPECT_EQ(NameInput()->Value(), "Tiler7");
}

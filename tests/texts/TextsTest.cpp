// The table of texts: every text in every language, the values put in, numbers and
// ordinals written as each language writes them, the stored language read afresh.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Widgets.h"
#include "texts/Texts.h"

namespace {

// Gives each test its own empty store, registered as the service through which the language is
// read. TearDown unregisters it while the member still exists, so the service never keeps a
// pointer to a destroyed store.
class TextsTest : public ::testing::Test {
protected:
    void SetUp() override { tt::Services::SetStore(&m_oStore); }
    void TearDown() override { tt::Services::SetStore(nullptr); }

    // Writes the number straight into the store, past Texts::Choose, so a test can also store
    // numbers that no language has.
    void Speak(int32_t p_nLanguage) { m_oStore.SetInt(Texts::LANGUAGE_KEY, p_nLanguage); }

    tt::MemoryStore m_oStore;
};

// Relies on the ids running without gaps from 0 up to COUNT_, which is the end mark and not a text
// itself.
std::vector<Txt> AllIds() {
    std::vector<Txt> v;
    for (size_t i = 0; i < static_cast<size_t>(Txt::COUNT_); ++i) v.push_back(static_cast<Txt>(i));
    return v;
}

// The "{0}" ... "{9}" a text takes.
std::multiset<std::string> Placeholders(const std::string& p_sText) {
    // A multiset, because a translation may name its values in another order but must use each one
    // equally often.
    std::multiset<std::string> o;
    // The sum stands on the left because size() is unsigned: size() - 2 would wrap round for a
    // text shorter than two characters and the loop would read past its end.
    for (size_t i = 0; i + 2 < p_sText.size(); ++i) {
        if (p_sText[i] == '{' && p_sText[i + 1] >= '0' && p_sText[i + 1] <= '9' && p_sText[i + 2] == '}')
            o.insert(p_sText.substr(i, 3));
    }
    return o;
}

// The markup tags of a text, in order ("[b]", "[/b]", "[c]", "[d94f30]", "[-]", "[/c]").
std::vector<std::string> Tags(const std::string& p_sText) {
    std::vector<std::string> v;
    // The search goes on one character after the opening bracket, not after the closing one, so
    // "[a[b]" yields both "[a[b]" and "[b]".
    for (size_t i = p_sText.find('['); i != std::string::npos; i = p_sText.find('[', i + 1)) {
        const size_t nEnd = p_sText.find(']', i);
        // An opening bracket that is never closed ends the scan, since no later one can be closed
        // either.
        if (nEnd == std::string::npos) break;
        v.push_back(p_sText.substr(i, nEnd - i + 1));
    }
    return v;
}

}  // namespace

TEST_F(TextsTest, EveryTextIsWrittenInEveryLanguageWithTheSameValuesAndMarkup) {
    for (Txt eId : AllIds()) {
        SCOPED_TRACE(Texts::IdName(eId));
        const std::string& sEnglish = Texts::Get(eId, Texts::ENGLISH);
        const std::string& sVietnamese = Texts::Get(eId, Texts::VIETNAMESE);
        EXPECT_FALSE(sEnglish.empty());
        EXPECT_FALSE(sVietnamese.empty());
        // Order is free for the values but not for the tags below: those are compared as vectors,
        // so a translation must open and close its markup in the same sequence.
        EXPECT_EQ(Placeholders(sEnglish), Placeholders(sVietnamese)) << "a value is lost in one language";
        EXPECT_EQ(Tags(sEnglish), Tags(sVietnamese)) << "the markup differs";
    }
}

TEST_F(TextsTest, VietnameseIsWellFormedPrecomposedUnicode) {
    // Every Vietnamese letter has a precomposed form (NFC): a combining mark (U+0300 to
    // U+036F) means the text was typed decomposed, and fonts place such marks badly.
    for (Txt eId : AllIds()) {
        const std::string& sText = Texts::Get(eId, Texts::VIETNAMESE);
        SCOPED_TRACE(std::string(Texts::IdName(eId)) + ": " + sText);
        // Steps by whole characters, with the length the decoder reports. The check for a length
        // above zero has to be an ASSERT: going on after a failed decode would leave i where it is
        // and loop for ever.
        for (size_t i = 0; i < sText.size();) {
            char32_t nCode = 0;
            const size_t nLength = tt::DecodeUtf8At(sText, i, nCode);
            ASSERT_GT(nLength, 0u) << "not UTF-8 at byte " << i;
            EXPECT_FALSE(nCode >= 0x300 && nCode <= 0x36f) << "a combining mark at byte " << i;
            i += nLength;
        }
    }
    // A sample of the letters that need the precomposed forms.
    EXPECT_EQ(Texts::Get(Txt::TIMES_UP, Texts::VIETNAMESE), "HẾT GIỜ!");
    EXPECT_EQ(Texts::Get(Txt::LOADING, Texts::VIETNAMESE), "Đang tải ...");
}

TEST_F(TextsTest, TheStoredLanguageIsReadAtEveryLookupAndAnUnknownOneReadsEnglish) {
    EXPECT_EQ(Texts::Language(), Texts::ENGLISH) << "nothing stored";
    EXPECT_EQ(Texts::Get(Txt::WELL_DONE), "WELL DONE!");
    Speak(1);
    EXPECT_EQ(Texts::Get(Txt::WELL_DONE), "TUYỆT VỜI!");
    // 2 is the first number past the two built-in languages, so it guards the upper bound exactly;
    // -1 guards the lower one.
    for (int32_t nOther : {2, -1, 99}) {
        Speak(nOther);
        EXPECT_EQ(Texts::Language(), Texts::ENGLISH) << nOther;
        EXPECT_EQ(Texts::Get(Txt::WELL_DONE), "WELL DONE!") << nOther;
    }
    m_oStore.SetText(Texts::LANGUAGE_KEY, "vi");  // a text where a number belongs
    EXPECT_EQ(Texts::Get(Txt::WELL_DONE), "WELL DONE!");
}

TEST_F(TextsTest, TheSwitchGoesRoundTheLanguages) {
    EXPECT_EQ(Texts::LanguageCount(), 2);
    EXPECT_EQ(Texts::NextLanguage(), Texts::VIETNAMESE);
    Speak(Texts::VIETNAMESE);
    EXPECT_EQ(Texts::NextLanguage(), Texts::ENGLISH);
    // The wrap back to English was checked just above; this makes sure an unknown number is not
    // simply counted up to 8.
    Speak(7);  // an unknown one reads as English, so the next is Vietnamese
    EXPECT_EQ(Texts::NextLanguage(), Texts::VIETNAMESE);
    Texts::Choose(Texts::ENGLISH);
    // The store still held 7 until Choose ran, so this shows that the choice is written to the
    // store itself.
    EXPECT_EQ(m_oStore.GetInt(Texts::LANGUAGE_KEY, -1), Texts::ENGLISH);
}

TEST_F(TextsTest, ValuesGoIntoTheirPlacesAndFollowTheLanguage) {
    // Text() follows the stored language, here English because nothing is stored, while TextIn()
    // names its language. One Phrase object serves both, so the wording is picked when it is asked
    // for, not when it is built.
    const Phrase oQuest(Txt::QUEST_N_OF_M, 3, 8);
    EXPECT_EQ(oQuest.Text(), "QUEST 3/8");
    EXPECT_EQ(oQuest.TextIn(Texts::VIETNAMESE), "ẢI 3/8");
    // A phrase inside a phrase is translated with it.
    const Phrase oOffer(Txt::SHOP_OFFER, Phrase(Txt::SHOP_HINTS, 2));
    EXPECT_EQ(oOffer.Text(), "Get extra [c][ffcc00][b]+2[/b][-][/c]  hint!");
    EXPECT_EQ(oOffer.TextIn(Texts::VIETNAMESE), "Nhận thêm [c][ffcc00][b]+2[/b][-][/c]  gợi ý!");
    // A name goes in as it is written.
    EXPECT_EQ(Phrase(Txt::RATE_MESSAGE, "TwoTurn").TextIn(Texts::VIETNAMESE),
              "Bạn có muốn đánh giá TwoTurn không?");
    // Two values, in the order the text names them.
    EXPECT_EQ(Phrase(Txt::SHOP_RECEIVED, 5, 2).Text(),
              "Congratulations you received [c][ffcc00][b]+5[/b][-][/c] hint and "
              "[c][ffcc00][b]+2[/b][-][/c] shuffle!");
    // A value left out shows its place rather than vanish.
    EXPECT_EQ(Phrase(Txt::QUEST_N_OF_M, 3).Text(), "QUEST 3/{1}");
}

TEST_F(TextsTest, NumbersAndOrdinalsAreWrittenAsEachLanguageWritesThem) {
    // The rows sit at the edges of the rules. A minus sign is no digit, so -123 gets no separator.
    // INT32_MIN has no positive counterpart in 32 bits, so negating it in that width would
    // overflow. English ordinals look at the last two digits before the last one: 111 ends in 11
    // and takes "th", 101 ends in 01 and takes "st".
    const struct {
        Arg m_oArg;
        const char* m_sEnglish;
        const char* m_sVietnamese;
    } arCases[] = {
        {Arg(1234), "1234", "1234"},  // a score or count as the display shows it: digits
        {Arg(-5), "-5", "-5"},
        {Arg::Grouped(0), "0", "0"},
        {Arg::Grouped(999), "999", "999"},
        {Arg::Grouped(1234), "1,234", "1.234"},
        {Arg::Grouped(418870), "418,870", "418.870"},
        {Arg::Grouped(1234567), "1,234,567", "1.234.567"},
        {Arg::Grouped(-1234), "-1,234", "-1.234"},
        {Arg::Grouped(-123), "-123", "-123"},
        {Arg::Grouped(INT32_MIN), "-2,147,483,648", "-2.147.483.648"},
        {Arg::Fixed(12.5, 2), "12.50", "12,50"},
        {Arg::Fixed(7.0, 0), "7", "7"},
        {Arg::Ordinal(1), "1st", "thứ 1"},
        {Arg::Ordinal(2), "2nd", "thứ 2"},
        {Arg::Ordinal(3), "3rd", "thứ 3"},
        {Arg::Ordinal(11), "11th", "thứ 11"},
        {Arg::Ordinal(12), "12th", "thứ 12"},
        {Arg::Ordinal(13), "13th", "thứ 13"},
        {Arg::Ordinal(22), "22nd", "thứ 22"},
        {Arg::Ordinal(101), "101st", "thứ 101"},
        {Arg::Ordinal(111), "111th", "thứ 111"},
    };
    // Both columns name their language outright, so the stored one plays no part until Speak
    // below.
    for (const auto& c : arCases) {
        SCOPED_TRACE(c.m_sEnglish);
        EXPECT_EQ(c.m_oArg.Text(Texts::ENGLISH), c.m_sEnglish);
        EXPECT_EQ(c.m_oArg.Text(Texts::VIETNAMESE), c.m_sVietnamese);
    }
    // From here the values sit inside a Phrase and must take on the stored language along with the
    // text around them.
    Speak(Texts::VIETNAMESE);
    EXPECT_EQ(Phrase(Txt::AS_IS, Arg::Grouped(1234)).Text(), "1.234");
    EXPECT_EQ(Phrase(Txt::NTH_BEST, Arg::Ordinal(3)).Text(), "Kết quả tốt thứ 3");
}

TEST_F(TextsTest, AnAddedLanguageMustHoldEveryTextAndLeavesWithItsObject) {
    // The first member is the mark between groups of digits, as the "1 234 567" further down
    // shows.
    const LanguageFormat oFormat{" ", ",", [](int64_t n) { return std::to_string(n) + "."; }};
    // One text is fewer than there are ids. The constructor must throw and leave the table as it
    // was, which the count after it checks.
    EXPECT_THROW(Texts::ExtraLanguage(oFormat, {"one text"}), std::invalid_argument);
    EXPECT_EQ(Texts::LanguageCount(), 2) << "a refused language stayed";
    {
        std::vector<std::string> vTexts;
        // Each text is its own id's name in angle brackets, so a lookup that lands on the wrong
        // row shows at once. The order must be that of the ids.
        for (Txt eId : AllIds()) vTexts.push_back("<" + std::string(Texts::IdName(eId)) + ">");
        // The added language takes the next free number, 2, and lasts as long as this object; the
        // inner block exists to end it before the checks that follow.
        Texts::ExtraLanguage oThird(oFormat, vTexts);
        EXPECT_EQ(Texts::LanguageCount(), 3);
        Speak(2);
        EXPECT_EQ(Texts::Language(), 2);
        EXPECT_EQ(Texts::Get(Txt::WELL_DONE), "<WELL_DONE>");
        EXPECT_EQ(Arg::Grouped(1234567).Text(2), "1 234 567");
        // With three languages the round is one longer: from 2, the last, it returns to English.
        EXPECT_EQ(Texts::NextLanguage(), Texts::ENGLISH);
    }
    EXPECT_EQ(Texts::LanguageCount(), 2);
    // The store still says 2, which names no language any more, so the lookup falls back to
    // English instead of reading a column that is gone.
    EXPECT_EQ(Texts::Get(Txt::WELL_DONE), "WELL DONE!") << "the stored language left with its column";
}

namespace {

// One call of Texts::GroupDigits: the number, the text put between its groups, and the result
// expected.
struct FormatCase {
    int32_t m_nNumber;
    const char* m_sWedge;
    const char* m_sText;
};

TEST_F(TextsTest, GroupsOfThreeDigitsFromTheRight) {
    // Groups are counted from the right, so the first may be short: 1234567 splits into 1, 234 and
    // 567. The separator may be empty or several characters long, and both ends of the 32-bit
    // range are covered.
    const FormatCase arCases[] = {
        {0, ",", "0"},
        {7, ",", "7"},
        {999, ",", "999"},
        {1000, ",", "1,000"},
        {1234, ",", "1,234"},
        {99999, ",", "99,999"},
        {100000, ",", "100,000"},
        {418870, ",", "418,870"},
        {999999, ",", "999,999"},
        {1000000, ",", "1,000,000"},
        {1234567, ",", "1,234,567"},
        {INT32_MAX, ",", "2,147,483,647"},
        {1234567, ".", "1.234.567"},
        {1234567, "", "1234567"},
        {1234567, " | ", "1 | 234 | 567"},
        // The sign stays in front of the digits.
        {-1, ",", "-1"},
        {-999, ",", "-999"},
        {-1234, ",", "-1,234"},
        {INT32_MIN, ",", "-2,147,483,648"},
    };
    for (const FormatCase& c : arCases)
        EXPECT_EQ(Texts::GroupDigits(c.m_nNumber, c.m_sWedge), c.m_sText) << c.m_nNumber << " " << c.m_sWedge;
}

}  // namespace

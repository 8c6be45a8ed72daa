#pragma once
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Every text a player sees, by id. The table (texts/TextTable.h) holds each text in every
// language; the stored "LANGUAGE" picks the language (0 English, 1 Vietnamese; any other
// value shows English), read afresh at every lookup, so a switch shows at once.
enum class Txt : uint16_t {
#define TT_TEXT(id, english, vietnamese) id,
#include "texts/TextTable.h"
#undef TT_TEXT
    COUNT_
};

// How a language writes what is not a word: its numbers and its ordinals.
struct LanguageFormat {
    std::string thousands;         // between groups of three digits: "," in 1,234
    std::string decimal;           // before the decimals: "." in 1.5
    std::string (*ordinal)(int64_t);  // 3 -> "3rd"
};

class Phrase;

// One value put into a text's "{0}", "{1}" ...: written in the language of the moment, so
// a number is grouped and a nested phrase translated again after a switch.
class Arg {
public:
    // Digits as they are (a score, a count: "1234").
    template <std::integral T>
    Arg(T p_nNumber) : m_eKind(Kind::PLAIN), m_nNumber(static_cast<int64_t>(p_nNumber)) {}
    // Written as it stands, in every language (a player's name, a picture's code).
    Arg(std::string p_sText) : m_eKind(Kind::VERBATIM), m_sText(std::move(p_sText)) {}
    Arg(const char* p_sText) : Arg(std::string(p_sText)) {}
    // Another text of the table, translated with this one.
    Arg(const Phrase& p_oPhrase);

    // Digits in groups of three: "1,234" in English, "1.234" in Vietnamese.
    static Arg Grouped(int64_t p_nNumber);
    // p_nDecimals decimals with the language's mark: "1.50" in English, "1,50" in Vietnamese.
    static Arg Fixed(double p_fValue, int p_nDecimals);
    // The language's ordinal: "3rd" in English, "thứ 3" in Vietnamese.
    static Arg Ordinal(int64_t p_nNumber);

    // The value written in language p_nLanguage.
    std::string Text(int32_t p_nLanguage) const;
    bool operator==(const Arg& p_o) const;

private:
    enum class Kind { PLAIN, GROUPED, FIXED, ORDINAL, VERBATIM, PHRASE };
    Arg(Kind p_eKind) : m_eKind(p_eKind) {}

    Kind m_eKind;
    int64_t m_nNumber = 0;
    double m_fValue = 0.0;
    int m_nDecimals = 0;
    std::string m_sText;
    std::shared_ptr<const Phrase> m_pPhrase;  // shared: a phrase never changes once made
};

// A text of the table with its values: kept by a label so it can be written again in
// another language.
class Phrase {
public:
    Phrase(Txt p_eId) : m_eId(p_eId) {}
    template <class... TArgs>
        requires(sizeof...(TArgs) > 0)
    Phrase(Txt p_eId, TArgs&&... p_oArgs) : m_eId(p_eId), m_vArgs{Arg(std::forward<TArgs>(p_oArgs))...} {}

    Txt Id() const { return m_eId; }
    // The text in the stored language, its values put in.
    std::string Text() const;
    // The same in language p_nLanguage.
    std::string TextIn(int32_t p_nLanguage) const;
    bool operator==(const Phrase& p_o) const { return m_eId == p_o.m_eId && m_vArgs == p_o.m_vArgs; }

private:
    Txt m_eId;
    std::vector<Arg> m_vArgs;
};

class Texts {
public:
    Texts() = delete;

    // The settings-store key of the language (Constants::LANGUAGE).
    static constexpr const char* LANGUAGE_KEY = "LANGUAGE";
    static constexpr int32_t ENGLISH = 0;
    static constexpr int32_t VIETNAMESE = 1;

    // The stored language, or English when the store names none the table has.
    static int32_t Language();
    // How many languages the table has (one more while an ExtraLanguage lives).
    static int32_t LanguageCount();
    // The language after the stored one, round to the first: what the switch stores.
    static int32_t NextLanguage();
    static const LanguageFormat& Format(int32_t p_nLanguage);
    // Stores language p_nLanguage (one the table has) and writes every text on screen again
    // in it: the running scene's, shown or not, and the objects kept across scenes.
    static void Choose(int32_t p_nLanguage);

    // Text p_eId in the stored language, as written in the table ("{0}" left in).
    static const std::string& Get(Txt p_eId);
    static const std::string& Get(Txt p_eId, int32_t p_nLanguage);
    // The id's name in the table ("LEVEL_N"), for tests and messages.
    static const char* IdName(Txt p_eId);

    // p_nNumber in decimal with p_sSeparator between groups of three digits, counted from
    // the right: 999 stays 999, 1234 gives 1,234; a negative number keeps its sign in front
    // (-1234 gives -1,234).
    static std::string GroupDigits(int64_t p_nNumber, const std::string& p_sSeparator);

    // A language added after the others for this object's life (a language tried out in a
    // test): its format and its texts, which must hold every id of the table.
    class ExtraLanguage {
    public:
        ExtraLanguage(LanguageFormat p_oFormat, std::vector<std::string> p_vTexts);
        ~ExtraLanguage();
        ExtraLanguage(const ExtraLanguage&) = delete;
        ExtraLanguage& operator=(const ExtraLanguage&) = delete;
    };
};

namespace tt {
class Label;
}
// Shows the phrase on the label and keeps it there: the label writes it again in the new
// language when the texts are remade (tt::RemakeTexts).
void ShowPhrase(tt::Label& p_oLabel, const Phrase& p_oPhrase);

/*
 * Turns a text id and its values into a string in one language. The table is expanded here into
 * one column of strings per language and into the id names, in the order that also numbers the
 * enum, so an id is the index into each of them. A Phrase writes its Args in the wanted language
 * and then puts them into the column's text; an Arg holding a phrase goes through the same path
 * again. The language comes from the settings store at each lookup, and an unknown number falls
 * back to the first column.
 */
#include "texts/Texts.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"

namespace {

// COUNT_ follows the last id, so its value is the number of texts in the table.
constexpr size_t TEXT_COUNT = static_cast<size_t>(Txt::COUNT_);

struct Column {
    LanguageFormat format;
    std::vector<std::string> texts;  // by id
};

// Tens of 1 keep "th" whatever the units: 21 gives "21st", but 11 gives "11th" and 112 gives
// "112th".
std::string EnglishOrdinal(int64_t p_nNumber) {
    const int64_t nTens = p_nNumber % 100 / 10;
    const int64_t nUnits = p_nNumber % 10;
    const char* sSuffix = "th";
    if (nTens != 1 && nUnits == 1) sSuffix = "st";
    if (nTens != 1 && nUnits == 2) sSuffix = "nd";
    if (nTens != 1 && nUnits == 3) sSuffix = "rd";
    return std::to_string(p_nNumber) + sSuffix;
}

std::string VietnameseOrdinal(int64_t p_nNumber) { return "thứ " + std::to_string(p_nNumber); }

// Built on the first call. ExtraLanguage grows this same vector, which may move the columns, so a
// reference from Format must not be kept while a language is added.
std::vector<Column>& Columns() {
    static std::vector<Column> s_vColumns = [] {
        Column oEnglish{{",", ".", &EnglishOrdinal}, {}};
        Column oVietnamese{{".", ",", &VietnameseOrdinal}, {}};
#define TT_TEXT(id, english, vietnamese) \
    oEnglish.texts.emplace_back(english);  \
    oVietnamese.texts.emplace_back(vietnamese);
#include "texts/TextTable.h"
#undef TT_TEXT
        // The order here is the language number: it must agree with ENGLISH = 0 and VIETNAMESE =
        // 1.
        return std::vector<Column>{std::move(oEnglish), std::move(oVietnamese)};
    }();
    return s_vColumns;
}

constexpr std::array<const char*, TEXT_COUNT> ID_NAMES = {
#define TT_TEXT(id, english, vietnamese) #id,
#include "texts/TextTable.h"
#undef TT_TEXT
};

// p_sText with "{0}" ... "{9}" replaced by the values; a placeholder without a value stays
// as it is, so a missing value shows rather than vanishes.
std::string Fill(const std::string& p_sText, const std::vector<std::string>& p_vValues) {
    std::string sOut;
    sOut.reserve(p_sText.size());
    for (size_t i = 0; i < p_sText.size(); ++i) {
        // Just one digit is read between the braces, so "{10}" is copied as plain text.
        if (p_sText[i] == '{' && i + 2 < p_sText.size() && p_sText[i + 1] >= '0' && p_sText[i + 1] <= '9' &&
            p_sText[i + 2] == '}') {
            const size_t nAt = static_cast<size_t>(p_sText[i + 1] - '0');
            if (nAt < p_vValues.size()) {
                sOut += p_vValues[nAt];
                // Skips the digit and the closing brace. The value put in is not scanned again, so
                // a name containing "{1}" stays as typed.
                i += 2;
                continue;
            }
        }
        sOut += p_sText[i];
    }
    return sOut;
}

}  // namespace

Arg::Arg(const Phrase& p_oPhrase) : m_eKind(Kind::PHRASE), m_pPhrase(std::make_shared<const Phrase>(p_oPhrase)) {}

Arg Arg::Grouped(int64_t p_nNumber) {
    Arg o(Kind::GROUPED);
    o.m_nNumber = p_nNumber;
    return o;
}

Arg Arg::Fixed(double p_fValue, int p_nDecimals) {
    Arg o(Kind::FIXED);
    o.m_fValue = p_fValue;
    o.m_nDecimals = p_nDecimals;
    return o;
}

Arg Arg::Ordinal(int64_t p_nNumber) {
    Arg o(Kind::ORDINAL);
    o.m_nNumber = p_nNumber;
    return o;
}

std::string Arg::Text(int32_t p_nLanguage) const {
    const LanguageFormat& oFormat = Texts::Format(p_nLanguage);
    switch (m_eKind) {
        case Kind::PLAIN:
            return std::to_string(m_nNumber);
        case Kind::GROUPED:
            return Texts::GroupDigits(m_nNumber, oFormat.thousands);
        case Kind::FIXED: {
            char sBuffer[64];
            std::snprintf(sBuffer, sizeof(sBuffer), "%.*f", m_nDecimals, m_fValue);
            std::string s = sBuffer;
            // With zero decimals there is no dot, and the digits stay as they are.
            if (const size_t nDot = s.find('.'); nDot != std::string::npos) s.replace(nDot, 1, oFormat.decimal);
            return s;
        }
        case Kind::ORDINAL:
            return oFormat.ordinal(m_nNumber);
        case Kind::VERBATIM:
            return m_sText;
        case Kind::PHRASE:
            break;
    }
    return m_pPhrase->TextIn(p_nLanguage);
}

// Kinds must match, so a plain 5 differs from a grouped 5. Phrases compare by content, not by
// pointer; for the other kinds the unused fields hold their defaults and compare equal.
bool Arg::operator==(const Arg& p_o) const {
    if (m_eKind != p_o.m_eKind) return false;
    if (m_eKind == Kind::PHRASE) return *m_pPhrase == *p_o.m_pPhrase;
    return m_nNumber == p_o.m_nNumber && m_fValue == p_o.m_fValue && m_nDecimals == p_o.m_nDecimals &&
           m_sText == p_o.m_sText;
}

std::string Phrase::Text() const { return TextIn(Texts::Language()); }

std::string Phrase::TextIn(int32_t p_nLanguage) const {
    std::vector<std::string> vValues;
    vValues.reserve(m_vArgs.size());
    for (const Arg& o : m_vArgs) vValues.push_back(o.Text(p_nLanguage));
    return Fill(Texts::Get(m_eId, p_nLanguage), vValues);
}

int32_t Texts::Language() {
    const int32_t nLanguage = tt::Services::Store().GetInt(LANGUAGE_KEY);
    // A stored 2 is valid while one extra language lives, and reads as English once it is gone.
    return nLanguage >= 0 && nLanguage < LanguageCount() ? nLanguage : ENGLISH;
}

int32_t Texts::LanguageCount() { return static_cast<int32_t>(Columns().size()); }

int32_t Texts::NextLanguage() { return (Language() + 1) % LanguageCount(); }

void Texts::Choose(int32_t p_nLanguage) {
    // Stored before the remake, because the phrases on the labels read the language back from the
    // store.
    tt::Services::Store().SetInt(LANGUAGE_KEY, p_nLanguage);
    if (const tt::Engine* pEngine = tt::Engine::Current()) tt::RemakeTexts(*pEngine);
}

const LanguageFormat& Texts::Format(int32_t p_nLanguage) {
    const std::vector<Column>& vColumns = Columns();
    const bool bKnown = p_nLanguage >= 0 && p_nLanguage < static_cast<int32_t>(vColumns.size());
    return vColumns[bKnown ? static_cast<size_t>(p_nLanguage) : 0].format;
}

const std::string& Texts::Get(Txt p_eId) { return Get(p_eId, Language()); }

const std::string& Texts::Get(Txt p_eId, int32_t p_nLanguage) {
    const std::vector<Column>& vColumns = Columns();
    const bool bKnown = p_nLanguage >= 0 && p_nLanguage < static_cast<int32_t>(vColumns.size());
    // An id outside the table, such as COUNT_, makes at() throw std::out_of_range.
    return vColumns[bKnown ? static_cast<size_t>(p_nLanguage) : 0].texts.at(static_cast<size_t>(p_eId));
}

const char* Texts::IdName(Txt p_eId) {
    const size_t n = static_cast<size_t>(p_eId);
    return n < ID_NAMES.size() ? ID_NAMES[n] : "?";
}

std::string Texts::GroupDigits(int64_t p_nNumber, const std::string& p_sSeparator) {
    // The digits alone: the sign is not a digit of the first group (-123 is not "-,123").
    const std::string sSign = p_nNumber < 0 ? "-" : "";
    std::string sDigits = std::to_string(p_nNumber);
    // Taking the sign off the string, not negating the number, also works for the lowest int64_t,
    // which has no positive counterpart.
    if (p_nNumber < 0) sDigits.erase(0, 1);
    // The first group takes what is left over from threes: 1234567 has 7 digits, so "1" comes
    // first, then "234" and "567".
    const size_t nFirst = sDigits.size() % 3 == 0 ? 3 : sDigits.size() % 3;
    std::string sOut = sDigits.substr(0, nFirst);
    for (size_t i = nFirst; i < sDigits.size(); i += 3) sOut += p_sSeparator + sDigits.substr(i, 3);
    return sSign + sOut;
}

Texts::ExtraLanguage::ExtraLanguage(LanguageFormat p_oFormat, std::vector<std::string> p_vTexts) {
    // Checked before anything is added: after a throw the columns are unchanged, and no destructor
    // runs to remove one.
    if (p_vTexts.size() != TEXT_COUNT) {
        throw std::invalid_argument("a language needs " + std::to_string(TEXT_COUNT) + " texts, not " +
                                    std::to_string(p_vTexts.size()));
    }
    Columns().push_back({std::move(p_oFormat), std::move(p_vTexts)});
}

// Removes the last column, whichever it is, so extra languages must end in the reverse order of
// their making.
Texts::ExtraLanguage::~ExtraLanguage() { Columns().pop_back(); }

void ShowPhrase(tt::Label& p_oLabel, const Phrase& p_oPhrase) {
    // The label's source holds its own copy of the phrase, so the caller's may go away at once.
    p_oLabel.SetTextSource([oPhrase = p_oPhrase] { return oPhrase.Text(); });
}

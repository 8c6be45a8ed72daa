/*
 * Covers the UTF-8 helpers and the text field that edits by character. The first tests pin down
 * which byte sequences decode and which code points count as control characters. The others drive
 * a TextInput through typing, focus, submit and backspace. Its value stays raw, while the display
 * label receives an escaped copy, with a caret during focus, and the placeholder label is filled
 * or emptied to match.
 */
#include <gtest/gtest.h>

#include "platform/ui/Markup.h"
#include "platform/ui/Widgets.h"

using namespace tt;

namespace {

struct DecodeCase {
    const char* m_sBytes;
    size_t m_nLength;  // 0: not well-formed
    char32_t m_nCode;
};

TEST(Utf8, DecodesWellFormedSequencesAndRefusesTheRest) {
    // For example c3 ab gives 3 * 64 + 0x2b = 0xEB. The overlong, surrogate and out-of-range rows
    // have correct lead and continuation bits, so a decoder that checks just those bits would
    // wrongly accept them.
    const DecodeCase arCases[] = {
        {"A", 1, 'A'},
        {"\xc3\xab", 2, 0xEB},              // ë
        {"\xc4\x90", 2, 0x110},             // Đ
        {"\xe1\xba\xa1", 3, 0x1EA1},        // ạ
        {"\xf0\x9f\x8d\x8e", 4, 0x1F34E},   // an apple
        {"\xf4\x8f\xbf\xbf", 4, 0x10FFFF},  // the last code point
        {"\x80", 0, 0},                     // a lone continuation byte
        {"\xc3", 0, 0},                     // cut short
        {"\xc3\x28", 0, 0},                 // not a continuation
        {"\xc0\xaf", 0, 0},                 // overlong "/"
        {"\xe0\x80\xaf", 0, 0},             // overlong "/"
        {"\xed\xa0\x80", 0, 0},             // a surrogate
        {"\xf4\x90\x80\x80", 0, 0},         // past U+10FFFF
        {"\xff", 0, 0},
    };
    for (const DecodeCase& c : arCases) {
        char32_t nCode = 0;
        EXPECT_EQ(DecodeUtf8At(c.m_sBytes, 0, nCode), c.m_nLength) << c.m_sBytes;
        // The code is compared for accepted sequences only; a refused one promises nothing about
        // it.
        if (c.m_nLength > 0) {
            EXPECT_EQ(static_cast<uint32_t>(nCode), static_cast<uint32_t>(c.m_nCode));
        }
    }
}

TEST(Utf8, ControlCharactersAreTheCategoryCcAndTheSeparators) {
    for (char32_t c :
         {0x00u, 0x09u, 0x0Au, 0x0Du, 0x1Bu, 0x1Fu, 0x7Fu, 0x80u, 0x85u, 0x9Fu, 0x2028u, 0x2029u})
        EXPECT_TRUE(IsControlCharacter(c)) << static_cast<uint32_t>(c);
    // 0x20 and 0xA0 sit directly after the two control ranges, which end at 0x1F and 0x9F, so they
    // catch an off-by-one bound.
    for (char32_t c : {0x20u, 0x61u, 0xA0u, 0xEBu, 0x110u, 0x1EA1u, 0x1F34Eu})
        EXPECT_FALSE(IsControlCharacter(c)) << static_cast<uint32_t>(c);
}

TEST(TextInputTest, ShowsItsValueEscapedWithACaretAndAPlaceholderWhenEmpty) {
    Engine oEngine;
    oEngine.RegisterScene("S", [](Node&) {});
    oEngine.LoadScene("S");
    Node* pField = oEngine.SceneRoot()->CreateChild("Field");
    auto* pPlaceholder = pField->AddComponent<Label>();
    // The placeholder label shares the field's node, while the value is drawn by a label on a
    // child node.
    auto* pDisplay = pField->CreateChild("Text")->AddComponent<Label>();
    auto* pInput = pField->AddComponent<TextInput>();
    pInput->SetMaxLength(20);
    pInput->SetDisplay(pDisplay);
    pInput->SetPlaceholder(pPlaceholder, [] { return std::string("Type here"); });
    EXPECT_EQ(pPlaceholder->Text(), "Type here");
    EXPECT_EQ(pDisplay->Text(), "");
    // Focus alone clears the placeholder, even though the value is still empty.
    pInput->SetFocused(true);
    EXPECT_EQ(pPlaceholder->Text(), "");
    EXPECT_EQ(pDisplay->Text(), "|");
    pInput->Type("[b]x");
    EXPECT_EQ(pInput->Value(), "[b]x");
    // Just the opening bracket is doubled, so the label shows the typed tag instead of turning
    // bold; the caret is appended to the display and never enters the value.
    EXPECT_EQ(pDisplay->Text(), "[[b]x|");
    EXPECT_EQ(StripMarkup(pDisplay->Text()), "[b]x|");
    pInput->SetFocused(false);
    EXPECT_EQ(pDisplay->Text(), "[[b]x");
    // The placeholder stays hidden after focus is lost because the value is not empty.
    EXPECT_EQ(pPlaceholder->Text(), "");
}

TEST(TextInputTest, SubmitRunsItsListenerOnlyWhenItHasOne) {
    TextInput oInput;
    // The return value tells the caller whether a listener ran.
    EXPECT_FALSE(oInput.Submit());
    int nSubmits = 0;
    oInput.SetOnSubmit([&]() { ++nSubmits; });
    EXPECT_TRUE(oInput.Submit());
    EXPECT_EQ(nSubmits, 1);
}

TEST(TextInputTest, TheLengthIsCountedInCharacters) {
    TextInput oInput;
    oInput.SetMaxLength(3);
    // The bytes are 4 + 2 + 3 + 1. With a limit of three characters the final "t" is dropped and
    // the nine bytes before it are kept whole.
    oInput.Type(
        "\xf0\x9f\x8d\x8e"
        "Đạt");  // four characters, ten bytes
    EXPECT_EQ(oInput.Value(),
              "\xf0\x9f\x8d\x8e"
              "Đạ");
    EXPECT_EQ(Utf8Length(oInput.Value()), 3u);
    // Each call removes a whole character: first three bytes, then two, leaving the four-byte one
    // intact.
    oInput.Backspace();
    oInput.Backspace();
    EXPECT_EQ(oInput.Value(), "\xf0\x9f\x8d\x8e");
    oInput.Backspace();
    // The value is already empty here, so this call must change nothing.
    oInput.Backspace();
    EXPECT_EQ(oInput.Value(), "");
}

}  // namespace

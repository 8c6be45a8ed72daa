#pragma once
#include <string>
#include <vector>

#include "platform/scene/Math.h"

namespace tt {

// A piece of label text with one style.
struct TextRun {
    std::string m_sText;
    bool m_bBold = false;
    bool m_bHasColor = false;  // false: the label's own colour
    Color m_oColor;
};

// Splits label text at its bracket markup: [b] and [/b] switch bold; [rrggbb] starts a
// colour, [-] returns to the previous one, [c] opens and [/c] closes a coloured part.
// "[[" is one literal "[". Anything else in brackets is ordinary text.
std::vector<TextRun> ParseMarkup(const std::string& p_sText);

// The text as label markup that shows it literally: every "[" doubled, so no tag in it
// (a player's name, a stored text) can switch bold or colour or close a tag around it.
// "Welcome, [b]" + EscapeMarkup(sName) + "[/b]" shows the whole name in bold, as typed.
std::string EscapeMarkup(const std::string& p_sText);

}  // namespace tt

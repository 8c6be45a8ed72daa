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
// Anything else in brackets is ordinary text.
std::vector<TextRun> ParseMarkup(const std::string& p_sText);

}  // namespace tt

#pragma once
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "board/Grid.h"

// Starting layouts are written as text: twelve groups of seven digits, one group per column
// from the left (x = 1 .. 12), each group listing that column's cells from the bottom row to
// the top row (y = 1 .. 7). A 1 deals a tile on the cell, a 0 leaves it empty. The border ring
// is never written and stays 0.
//
// Parse() is constexpr so the level tables are filled while the program is compiled: a
// malformed text (wrong group count or length, a digit other than 0 and 1, an odd number of
// tiles, which could not be dealt in pairs) stops the build instead of reaching a board.
class LayoutText {
public:
    LayoutText() = delete;

    // The whole 12 x 7 board filled.
    static constexpr std::string_view FULL_BOARD =
        "1111111 1111111 1111111 1111111 1111111 1111111 1111111 1111111 1111111 1111111 1111111 1111111";

    static constexpr tt::Grid Parse(std::string_view p_sText) {
        tt::Grid arLayout{};
        int32_t nColumn = 0;
        size_t nPos = 0;
        while (nPos < p_sText.size()) {
            if (p_sText[nPos] == ' ') {
                ++nPos;
                continue;
            }
            ++nColumn;
            if (nColumn > tt::FIELD_WIDTH) {
                throw std::invalid_argument("layout text: more than twelve groups");
            }
            int32_t nRow = 0;
            while (nPos < p_sText.size() && p_sText[nPos] != ' ') {
                const char cDigit = p_sText[nPos];
                ++nRow;
                if (nRow > tt::FIELD_HEIGHT) {
                    throw std::invalid_argument("layout text: a group longer than seven digits");
                }
                if (cDigit != '0' && cDigit != '1') {
                    throw std::invalid_argument("layout text: digits must be 0 or 1");
                }
                arLayout[nColumn][nRow] = cDigit - '0';
                ++nPos;
            }
            if (nRow != tt::FIELD_HEIGHT) {
                throw std::invalid_argument("layout text: a group shorter than seven digits");
            }
        }
        if (nColumn != tt::FIELD_WIDTH) {
            throw std::invalid_argument("layout text: fewer than twelve groups");
        }
        if (CountTiles(arLayout) % 2 != 0) {
            throw std::invalid_argument("layout text: odd number of tiles");
        }
        return arLayout;
    }

    static constexpr int32_t CountTiles(const tt::Grid& p_arLayout) {
        int32_t nCount = 0;
        for (const auto& arColumn : p_arLayout) {
            for (int32_t nCell : arColumn) {
                nCount += nCell != 0 ? 1 : 0;
            }
        }
        return nCount;
    }
};

/*
 * Turns compact text and number tables into the data of the Classic levels and answers lookups by
 * level number. A level's letter in LEVEL_LAYOUTS selects a layout text, and BuildLevelMaps
 * expands these into one grid per level while the program is compiled. At run time the lookups
 * index constant tables, except GetTime, which compares thresholds. The tables have MAX_LEVEL + 1
 * entries so that the level number is the index, and numbers outside them are answered before a
 * table is read.
 */
#include "levels/Maps.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "levels/Constants.h"
#include "levels/LayoutText.h"

namespace {

// The view refers to a string literal, so an entry owns no memory and its text stays valid for the
// whole program.
struct LetteredLayout {
    char cLetter;
    std::string_view sText;
};

// The Classic layouts besides the full board (letter A), each named by a letter.
constexpr std::array<LetteredLayout, 20> LAYOUT_TEXTS = {{
    {'B', "0000000 0000000 0000000 0000000 0010100 0000000 0010100 0000000 0000000 0000000 0000000 0000000"},
    {'C', "0000000 0000000 0000000 0000000 0010100 0010100 0010100 0000000 0000000 0000000 0000000 0000000"},
    {'D', "0000000 0000000 0000000 0000000 0011100 0010100 0011100 0000000 0000000 0000000 0000000 0000000"},
    {'E', "0000000 0000000 0000000 0011100 0011100 0010100 0011100 0011100 0000000 0000000 0000000 0000000"},
    {'F', "0000000 0000000 0000000 0111110 0111110 0110110 0111110 0111110 0000000 0000000 0000000 0000000"},
    {'G', "0000000 1111111 1111111 0001100 0001100 1111111 1111111 0000000 0000000 1111111 1111111 0000000"},
    {'H', "0000000 0000000 0000000 0011111 0011111 0011111 0011111 0011111 0011111 0000000 0000000 0000000"},
    {'I', "0000000 0000000 0000000 1111100 1111100 1111100 1111100 1111100 1111100 0000000 0000000 0000000"},
    {'J', "0111110 0111110 0111110 0111110 0111110 0111110 0111110 0111110 0000000 0000000 0000000 0000000"},
    {'K', "0000000 0000000 0000000 0000000 0111110 0111110 0111110 0111110 0111110 0111110 0111110 0111110"},
    {'L', "0110110 0110110 0110110 0110110 0110110 0110110 0110110 0110110 0110110 0110110 0110110 0110110"},
    {'M', "0000000 1111111 1111111 1111111 1111111 1111111 1111111 1111111 1111111 1111111 1111111 0000000"},
    {'N', "1111111 1111111 1111111 1100011 1100011 1100011 1100011 1100011 1100011 1111111 1111111 1111111"},
    {'O', "1111111 1111111 1111111 1100011 1100011 1101011 1101011 1100011 1100011 1111111 1111111 1111111"},
    {'P', "1111111 1111111 1111111 1100011 1100011 1110111 1110111 1100011 1100011 1111111 1111111 1111111"},
    {'Q', "1111111 1111111 1111111 1100011 1100011 1111111 1111111 1100011 1100011 1111111 1111111 1111111"},
    {'R', "1111111 1111111 1111111 1111111 1100011 1100011 1100011 1100011 1111111 1111111 1111111 1111111"},
    {'S', "1111111 1111111 1111111 1111111 1110111 1110111 1110111 1110111 1111111 1111111 1111111 1111111"},
    {'T', "1111111 1111111 1111111 1111111 1100001 1100001 1100001 1100001 1111111 1111111 1111111 1111111"},
    {'U', "1111111 1111111 1111111 1111111 1111111 1100011 1100011 1111111 1111111 1111111 1111111 1111111"},
}};

// The layout letter of every level, ten levels to a line, level 1 first. The full board
// dominates; R and S return every eighth level from 23 and 24, T and U take R's place late on.
constexpr std::string_view LEVEL_LAYOUTS =
    "BCDEFGHIJK"   // 1-10
    "LMNOPQAAAA"   // 11-20
    "AARSAAAAAA"   // 21-30
    "RSAAAAAARS"   // 31-40
    "AAAAAARSAA"   // 41-50
    "AAAARSAAAA"   // 51-60
    "AARSAAAAAA"   // 61-70
    "RSAAAAAARS"   // 71-80
    "AAAAAARSAA"   // 81-90
    "AAAARSAAAA"   // 91-100
    "AARSAAAAAA"   // 101-110
    "RSAAAAAARS"   // 111-120
    "AAAAAARSAA"   // 121-130
    "AAAARSAAAA"   // 131-140
    "AARSAAAAAA"   // 141-150
    "TSAAAAAAUS"   // 151-160
    "AAAAAAUSAA"   // 161-170
    "AAAAUSAAAA"   // 171-180
    "AAUSAAAAAA"   // 181-190
    "AAAAAAAAAA"   // 191-200
    "AAAAAAAAAA"   // 201-210
    "AAAAAAAAAA"   // 211-220
    "AAAAAAAAAA"   // 221-230
    "AAAAAAAAAA";  // 231-240
// A letter dropped or added in one row would shift the layout of every later level; a wrong total
// stops the build here.
static_assert(LEVEL_LAYOUTS.size() == Maps::MAX_LEVEL);

// Finds the text by its letter and parses it anew, so levels that share a letter get equal but
// separate grids. The full board has no entry in LAYOUT_TEXTS and is therefore answered first.
constexpr tt::Grid LayoutOf(char p_cLetter) {
    if (p_cLetter == 'A') {
        return LayoutText::Parse(LayoutText::FULL_BOARD);
    }
    for (const LetteredLayout& oLayout : LAYOUT_TEXTS) {
        if (oLayout.cLetter == p_cLetter) {
            return LayoutText::Parse(oLayout.sText);
        }
    }
    // Reached when a letter has no layout. A throw cannot be part of a constant expression, so
    // while MAP_LEVEL is being built this is a compile error, not an exception at run time.
    throw std::invalid_argument("unknown layout letter");
}

constexpr std::array<tt::Grid, Maps::MAX_LEVEL + 1> BuildLevelMaps() {
    std::array<tt::Grid, Maps::MAX_LEVEL + 1> arMaps{};
    // Fills the slot before level 1, so that the loop can store each level under its own number.
    arMaps[0] = LayoutOf('A');
    for (int32_t nLevel = 1; nLevel <= Maps::MAX_LEVEL; ++nLevel) {
        // The string counts from 0 and levels from 1: level 23 reads LEVEL_LAYOUTS[22], which is
        // 'R'.
        arMaps[nLevel] = LayoutOf(LEVEL_LAYOUTS[nLevel - 1]);
    }
    return arMaps;
}

}  // namespace

constinit const tt::Grid Maps::MAP_DEFAULT = LayoutText::Parse(LayoutText::FULL_BOARD);

// constinit makes the compiler run BuildLevelMaps. Without it a malformed layout could compile and
// throw during start-up instead.
constinit const std::array<tt::Grid, Maps::MAX_LEVEL + 1> Maps::MAP_LEVEL = BuildLevelMaps();

// Ten levels to a line; a table of the wrong length does not compile.
// clang-format off
constinit const std::array<int32_t, Maps::MAX_LEVEL + 1> Maps::g_NumberItemPerLevel =
    std::to_array<int32_t>({
     0,
     2,  3,  4,  7, 12, 14, 12, 12, 12, 12,  // 1-10
    18, 16, 15, 15, 15, 15, 15, 15, 15, 15,  // 11-20
    15, 15, 14, 15, 16, 16, 16, 16, 16, 16,  // 21-30
    15, 16, 17, 17, 17, 17, 17, 17, 15, 16,  // 31-40
    17, 17, 17, 17, 17, 17, 16, 17, 18, 18,  // 41-50
    18, 18, 18, 18, 16, 17, 18, 18, 18, 18,  // 51-60
    18, 18, 17, 18, 19, 19, 19, 19, 19, 19,  // 61-70
    17, 18, 19, 19, 19, 19, 19, 19, 18, 19,  // 71-80
    20, 20, 20, 20, 20, 20, 18, 19, 20, 20,  // 81-90
    20, 20, 20, 20, 19, 20, 21, 21, 21, 21,  // 91-100
    21, 21, 20, 21, 22, 22, 22, 22, 22, 22,  // 101-110
    21, 22, 23, 23, 23, 23, 23, 23, 22, 23,  // 111-120
    24, 24, 24, 24, 24, 24, 23, 24, 25, 25,  // 121-130
    25, 25, 25, 25, 24, 25, 26, 26, 26, 26,  // 131-140
    26, 26, 25, 26, 27, 27, 27, 27, 27, 27,  // 141-150
    25, 26, 27, 28, 28, 28, 28, 28, 26, 27,  // 151-160
    28, 29, 29, 29, 29, 29, 27, 28, 29, 30,  // 161-170
    30, 30, 30, 30, 28, 29, 30, 31, 31, 31,  // 171-180
    31, 31, 28, 29, 30, 31, 32, 32, 32, 32,  // 181-190
    25, 26, 27, 28, 29, 30, 31, 32, 32, 32,  // 191-200
    25, 26, 27, 28, 29, 30, 31, 32, 32, 32,  // 201-210
    25, 26, 27, 28, 29, 30, 31, 32, 32, 32,  // 211-220
    25, 26, 27, 28, 29, 30, 31, 32, 32, 32,  // 221-230
    25, 26, 27, 28, 29, 30, 31, 32, 32, 32,  // 231-240
});

// The entries are the move type numbers of Constants written out, so a change to those numbers
// must be carried over here by hand. Levels 1-6 and 12-17 have type 1, each run followed by one
// level each of types 2 to 6. From level 23 to 190 the pattern repeats every eight levels: three
// of type 1, then 2 to 6 (23-25, then 26-30). From 191 on every level has type 1.
constinit const std::array<int32_t, Maps::MAX_LEVEL + 1> Maps::g_MoveTypePerLevel =
    std::to_array<int32_t>({
     0,
     1,  1,  1,  1,  1,  1,  2,  3,  4,  5,  // 1-10
     6,  1,  1,  1,  1,  1,  1,  2,  3,  4,  // 11-20
     5,  6,  1,  1,  1,  2,  3,  4,  5,  6,  // 21-30
     1,  1,  1,  2,  3,  4,  5,  6,  1,  1,  // 31-40
     1,  2,  3,  4,  5,  6,  1,  1,  1,  2,  // 41-50
     3,  4,  5,  6,  1,  1,  1,  2,  3,  4,  // 51-60
     5,  6,  1,  1,  1,  2,  3,  4,  5,  6,  // 61-70
     1,  1,  1,  2,  3,  4,  5,  6,  1,  1,  // 71-80
     1,  2,  3,  4,  5,  6,  1,  1,  1,  2,  // 81-90
     3,  4,  5,  6,  1,  1,  1,  2,  3,  4,  // 91-100
     5,  6,  1,  1,  1,  2,  3,  4,  5,  6,  // 101-110
     1,  1,  1,  2,  3,  4,  5,  6,  1,  1,  // 111-120
     1,  2,  3,  4,  5,  6,  1,  1,  1,  2,  // 121-130
     3,  4,  5,  6,  1,  1,  1,  2,  3,  4,  // 131-140
     5,  6,  1,  1,  1,  2,  3,  4,  5,  6,  // 141-150
     1,  1,  1,  2,  3,  4,  5,  6,  1,  1,  // 151-160
     1,  2,  3,  4,  5,  6,  1,  1,  1,  2,  // 161-170
     3,  4,  5,  6,  1,  1,  1,  2,  3,  4,  // 171-180
     5,  6,  1,  1,  1,  2,  3,  4,  5,  6,  // 181-190
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  // 191-200
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  // 201-210
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  // 211-220
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  // 221-230
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  // 231-240
});
// clang-format on

const tt::Grid& Maps::GetMap(int32_t p_Level) {
    // Level 0 fails this test too and gets MAP_DEFAULT, whereas the number tables below are read
    // at entry 0 for it.
    if (p_Level >= 1 && p_Level <= MAX_LEVEL) {
        return MAP_LEVEL[p_Level];
    }
    return MAP_DEFAULT;
}

int32_t Maps::GetNumberItem(int32_t p_Level) {
    if (p_Level > MAX_LEVEL) {
        return MAX_ITEM;
    }
    // No level has a negative number; answer "no kinds" rather than read outside the table.
    if (p_Level < 0) {
        return 0;
    }
    // In levels 1 to 5 the entry is half the layout's tile count, as many kinds as pairs: level 4
    // has layout E with 14 tiles and 7 kinds. Level 6 is the first with fewer kinds than pairs, 14
    // kinds for 46 tiles.
    return g_NumberItemPerLevel[p_Level];
}

int32_t Maps::GetMoveType(int32_t p_Level) {
    if (p_Level > MAX_LEVEL) {
        return Constants::TYPE_NORMAL;
    }
    // The 0 stands for "no level" and is not a move type: the entries of levels 1 to 240 lie
    // between 1 and 6.
    if (p_Level < 0) {
        return 0;
    }
    return g_MoveTypePerLevel[p_Level];
}

// Each test relies on the ones before it, so the thresholds must stay in rising order after the
// check for levels above the table. Level 11 gets 90, level 12 gets 120, level 70 gets 150 and
// level 71 gets 180. Levels 12, 23 and 71 also each begin a new run of type 1 in
// g_MoveTypePerLevel. Zero and negative numbers get 90.
float Maps::GetTime(int32_t p_Level) {
    if (p_Level > MAX_LEVEL) {
        return 300.0f;
    }
    if (p_Level < 12) {
        return 90.0f;
    }
    if (p_Level < 23) {
        return 120.0f;
    }
    if (p_Level < 71) {
        return 150.0f;
    }
    return 180.0f;
}

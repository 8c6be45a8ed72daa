/*
 * Checks the stored tables of the Classic levels against a second description written here:
 * layouts as painted rectangles, layout letters and move types as rules over the level number, and
 * tile kinds as rows of text. Helpers turn a level number into the expected value, and the tests
 * walk the levels and compare it with what Maps returns. Other tests check how the tables fit
 * together, such as tiles lying packed toward the side they move to, and what comes back for
 * numbers outside the range.
 */
#include "levels/Maps.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "levels/Constants.h"
#include "levels/LayoutChecks.h"

using namespace layout_checks;

namespace {

// The 21 Classic layouts, each described as filled and cleared rectangles of cells, with the
// tile count the level table gives for it.
struct LayoutCase {
    int32_t nTiles;
    tt::Grid arShape;
};

// Built once, on the first call, and kept for the rest of the run, so references into it stay
// valid. Rectangles are painted in order and later ones win: B fills 3 x 3 cells, then clears the
// middle column and the middle row, which leaves the 4 corners.
const std::map<char, LayoutCase>& ClassicLayouts() {
    static const std::map<char, LayoutCase> s_mLayouts = {
        {'A', {84, Draw({Fill(1, 12, 1, 7)})}},
        {'B', {4, Draw({Fill(5, 7, 3, 5), Clear(6, 6, 3, 5), Clear(5, 7, 4, 4)})}},
        {'C', {6, Draw({Fill(5, 7, 3, 5), Clear(5, 7, 4, 4)})}},
        {'D', {8, Draw({Fill(5, 7, 3, 5), Clear(6, 6, 4, 4)})}},
        {'E', {14, Draw({Fill(4, 8, 3, 5), Clear(6, 6, 4, 4)})}},
        {'F', {24, Draw({Fill(4, 8, 2, 6), Clear(6, 6, 4, 4)})}},
        {'G', {46, Draw({Fill(2, 3, 1, 7), Fill(6, 7, 1, 7), Fill(10, 11, 1, 7), Fill(4, 5, 4, 5)})}},
        {'H', {30, Draw({Fill(4, 9, 3, 7)})}},
        {'I', {30, Draw({Fill(4, 9, 1, 5)})}},
        {'J', {40, Draw({Fill(1, 8, 2, 6)})}},
        {'K', {40, Draw({Fill(5, 12, 2, 6)})}},
        {'L', {48, Draw({Fill(1, 12, 2, 3), Fill(1, 12, 5, 6)})}},
        {'M', {70, Draw({Fill(2, 11, 1, 7)})}},
        {'N', {66, Draw({Fill(1, 12, 1, 7), Clear(4, 9, 3, 5)})}},
        {'O', {68, Draw({Fill(1, 12, 1, 7), Clear(4, 9, 3, 5), Fill(6, 7, 4, 4)})}},
        {'P', {70, Draw({Fill(1, 12, 1, 7), Clear(4, 9, 3, 5), Fill(6, 7, 3, 3), Fill(6, 7, 5, 5)})}},
        {'Q', {72, Draw({Fill(1, 12, 1, 7), Clear(4, 9, 3, 5), Fill(6, 7, 3, 5)})}},
        {'R', {72, Draw({Fill(1, 12, 1, 7), Clear(5, 8, 3, 5)})}},
        {'S', {80, Draw({Fill(1, 12, 1, 7), Clear(5, 8, 4, 4)})}},
        {'T', {68, Draw({Fill(1, 12, 1, 7), Clear(5, 8, 3, 6)})}},
        {'U', {78, Draw({Fill(1, 12, 1, 7), Clear(6, 7, 3, 5)})}},
    };
    return s_mLayouts;
}

// The letter of the Classic layout equal to this grid, '?' for none.
char LetterOfShape(const tt::Grid& p_arGrid) {
    for (const auto& [cLetter, oLayout] : ClassicLayouts()) {
        if (SameLayout(p_arGrid, oLayout.arShape)) {
            return cLetter;
        }
    }
    return '?';
}

// Which layout each level starts from.
char LayoutLetterOfLevel(int32_t p_nLevel) {
    // These levels take one layout each, in letter order: level 1 gives B and level 16 gives Q.
    if (p_nLevel >= 1 && p_nLevel <= 16) {
        return static_cast<char>('B' + (p_nLevel - 1));
    }
    // Every eighth level from 23 to 143, 16 in all. Levels 151 to 183 keep the same spacing of
    // eight but use T once and then U.
    if (p_nLevel >= 23 && p_nLevel <= 143 && (p_nLevel - 23) % 8 == 0) {
        return 'R';
    }
    if (p_nLevel == 151) {
        return 'T';
    }
    if (p_nLevel == 159 || p_nLevel == 167 || p_nLevel == 175 || p_nLevel == 183) {
        return 'U';
    }
    if (p_nLevel >= 24 && p_nLevel <= 184 && (p_nLevel - 24) % 8 == 0) {
        return 'S';
    }
    return 'A';
}

// The cycle the move types follow across the levels.
int32_t MoveTypeRule(int32_t p_nLevel) {
    if (p_nLevel >= 7 && p_nLevel <= 11) {
        return p_nLevel - 5;
    }
    if (p_nLevel >= 18 && p_nLevel <= 190) {
        // A cycle of eight levels, five that move tiles and three that do not: level 18 gives 2,
        // level 22 gives 6, levels 23 to 25 give 1, and level 26 starts again at 2.
        const int32_t nRemainder = (p_nLevel - 18) % 8;
        return nRemainder <= 4 ? nRemainder + 2 : 1;
    }
    return 1;
}

// Tile kinds per level, ten levels to a row, level 1 first.
const char* const KINDS_BY_ROW[] = {
    "2 3 4 7 12 14 12 12 12 12",      // 1-10
    "18 16 15 15 15 15 15 15 15 15",  // 11-20
    "15 15 14 15 16 16 16 16 16 16",  // 21-30
    "15 16 17 17 17 17 17 17 15 16",  // 31-40
    "17 17 17 17 17 17 16 17 18 18",  // 41-50
    "18 18 18 18 16 17 18 18 18 18",  // 51-60
    "18 18 17 18 19 19 19 19 19 19",  // 61-70
    "17 18 19 19 19 19 19 19 18 19",  // 71-80
    "20 20 20 20 20 20 18 19 20 20",  // 81-90
    "20 20 20 20 19 20 21 21 21 21",  // 91-100
    "21 21 20 21 22 22 22 22 22 22",  // 101-110
    "21 22 23 23 23 23 23 23 22 23",  // 111-120
    "24 24 24 24 24 24 23 24 25 25",  // 121-130
    "25 25 25 25 24 25 26 26 26 26",  // 131-140
    "26 26 25 26 27 27 27 27 27 27",  // 141-150
    "25 26 27 28 28 28 28 28 26 27",  // 151-160
    "28 29 29 29 29 29 27 28 29 30",  // 161-170
    "30 30 30 30 28 29 30 31 31 31",  // 171-180
    "31 31 28 29 30 31 32 32 32 32",  // 181-190
    "25 26 27 28 29 30 31 32 32 32",  // 191-200
    "25 26 27 28 29 30 31 32 32 32",  // 201-210
    "25 26 27 28 29 30 31 32 32 32",  // 211-220
    "25 26 27 28 29 30 31 32 32 32",  // 221-230
    "25 26 27 28 29 30 31 32 32 32",  // 231-240
};

std::vector<int32_t> KindsOfEveryLevel() {
    // The leading 0 fills slot 0, so the level number itself is the index: level 11 finds 18, the
    // first number of the second row.
    std::vector<int32_t> arKinds = {0};
    for (const char* sRow : KINDS_BY_ROW) {
        std::istringstream oRow(sRow);
        int32_t nKinds = 0;
        while (oRow >> nKinds) {
            arKinds.push_back(nKinds);
        }
    }
    return arKinds;
}

}  // namespace

TEST(MapsLayouts, EveryLevelStartsFromItsLayout) {
    for (int32_t nLevel = 1; nLevel <= Maps::MAX_LEVEL; ++nLevel) {
        const char cLetter = LayoutLetterOfLevel(nLevel);
        SCOPED_TRACE("level " + std::to_string(nLevel) + ", layout " + cLetter);
        const LayoutCase& oLayout = ClassicLayouts().at(cLetter);
        const tt::Grid& arMap = Maps::GetMap(nLevel);
        EXPECT_EQ(CountFilled(arMap), oLayout.nTiles);
        EXPECT_TRUE(SameLayout(arMap, oLayout.arShape));
    }
}

TEST(MapsLayouts, LayoutsAreDealableBoards) {
    // Starts at 0 and reads the array directly, because GetMap answers level 0 with the default
    // map and would hide the stored slot.
    for (int32_t nLevel = 0; nLevel <= Maps::MAX_LEVEL; ++nLevel) {
        SCOPED_TRACE("level " + std::to_string(nLevel));
        const tt::Grid& arMap = Maps::MAP_LEVEL[nLevel];
        EXPECT_TRUE(BorderIsEmpty(arMap));
        EXPECT_EQ(CountFilled(arMap) % 2, 0);
        for (const auto& arColumn : arMap) {
            for (int32_t nCell : arColumn) {
                EXPECT_TRUE(nCell == 0 || nCell == 1) << nCell;
            }
        }
    }
    EXPECT_TRUE(BorderIsEmpty(Maps::MAP_DEFAULT));
    EXPECT_TRUE(SameLayout(Maps::MAP_DEFAULT, ClassicLayouts().at('A').arShape));
}

TEST(MapsLayouts, EachLevelHandsOutItsOwnStoredArray) {
    // Addresses are compared, not contents, since many levels have the same shape. The set starts
    // with the default map, and insert reports false for an address it already holds.
    std::set<const tt::Grid*> setSeen = {&Maps::MAP_DEFAULT};
    for (int32_t nLevel = 1; nLevel <= Maps::MAX_LEVEL; ++nLevel) {
        const tt::Grid* pMap = &Maps::GetMap(nLevel);
        EXPECT_EQ(pMap, &Maps::MAP_LEVEL[nLevel]) << "level " << nLevel;
        EXPECT_EQ(pMap, &Maps::GetMap(nLevel)) << "level " << nLevel;
        EXPECT_TRUE(setSeen.insert(pMap).second) << "level " << nLevel << " shares its array";
    }
}

TEST(MapsTables, TileKindsFollowTheLevelTable) {
    const std::vector<int32_t> arExpected = KindsOfEveryLevel();
    // Has to stop the test on a mismatch, because the loop below indexes arExpected by level.
    ASSERT_EQ(arExpected.size(), static_cast<size_t>(Maps::MAX_LEVEL + 1));
    EXPECT_EQ(Maps::g_NumberItemPerLevel[0], 0);
    for (int32_t nLevel = 1; nLevel <= Maps::MAX_LEVEL; ++nLevel) {
        EXPECT_EQ(Maps::GetNumberItem(nLevel), arExpected[nLevel]) << "level " << nLevel;
        EXPECT_GE(Maps::GetNumberItem(nLevel), 2) << "level " << nLevel;
        EXPECT_LE(Maps::GetNumberItem(nLevel), Maps::MAX_ITEM) << "level " << nLevel;
    }
}

TEST(MapsTables, MoveTypesFollowTheCycle) {
    EXPECT_EQ(Maps::g_MoveTypePerLevel[0], 0);
    for (int32_t nLevel = 1; nLevel <= Maps::MAX_LEVEL; ++nLevel) {
        // The table and the accessor are checked separately, so a wrong entry can be told apart
        // from a wrong lookup.
        EXPECT_EQ(Maps::g_MoveTypePerLevel[nLevel], MoveTypeRule(nLevel)) << "level " << nLevel;
        EXPECT_EQ(Maps::GetMoveType(nLevel), MoveTypeRule(nLevel)) << "level " << nLevel;
    }
}

TEST(MapsLayouts, HowManyLevelsUseEachLayout) {
    std::map<char, int32_t> mUses;
    for (int32_t nLevel = 1; nLevel <= Maps::MAX_LEVEL; ++nLevel) {
        ++mUses[LetterOfShape(Maps::GetMap(nLevel))];
    }
    // The counts add up to the 240 levels: 182 + 16 + 21 + 1 + 4, plus one each for the 16 letters
    // B to Q. A grid that matches no layout would be counted under '?' and make the maps differ.
    std::map<char, int32_t> mExpected = {{'A', 182}, {'R', 16}, {'S', 21}, {'T', 1}, {'U', 4}};
    for (char cLetter = 'B'; cLetter <= 'Q'; ++cLetter) {
        mExpected[cLetter] = 1;
    }
    EXPECT_EQ(mUses, mExpected);
}

TEST(MapsTables, SpecialLayoutsKeepTilesInPlace) {
    for (int32_t nLevel = 17; nLevel <= Maps::MAX_LEVEL; ++nLevel) {
        const char cLetter = LetterOfShape(Maps::GetMap(nLevel));
        // These layouts fall in the still part of the move cycle: level 23 (R) gives (23 - 18) % 8
        // = 5 and level 24 (S) gives 6, while the moving types end at remainder 4.
        if (cLetter == 'R' || cLetter == 'S' || cLetter == 'T' || cLetter == 'U') {
            EXPECT_EQ(Maps::GetMoveType(nLevel), Constants::TYPE_NORMAL) << "level " << nLevel;
        }
    }
}

TEST(MapsTables, LayoutsOfMovingLevelsArePackedTowardTheirSide) {
    for (int32_t nLevel = 1; nLevel <= Maps::MAX_LEVEL; ++nLevel) {
        // Level 7 shows the match: its move type is 2 and its layout H fills rows 3 to 7, so its
        // columns rest against row 7. Levels of move type 1 pass whatever their shape.
        EXPECT_TRUE(PackedFor(Maps::GetMap(nLevel), Maps::GetMoveType(nLevel))) << "level " << nLevel;
    }
}

// The packing check itself must reject shapes that float away from the side.
TEST(MapsTables, PackingCheckRejectsLoosePlacement) {
    // Layout D is a ring in columns 5 to 7 and rows 3 to 5 that touches no side of the field, so a
    // scan through it from any side meets an empty cell before a filled one.
    const tt::Grid arCentre = ClassicLayouts().at('D').arShape;
    for (int32_t nType = Constants::TYPE_SPECIAL_TOP; nType <= Constants::TYPE_SPECIAL_RIGHT_AND_LEFT;
         ++nType) {
        EXPECT_FALSE(PackedFor(arCentre, nType)) << "move type " << nType;
    }
    EXPECT_TRUE(PackedFor(arCentre, Constants::TYPE_NORMAL));
    // Layout L has full rows, packed for the half-rows but its columns have gaps.
    EXPECT_TRUE(PackedFor(ClassicLayouts().at('L').arShape, Constants::TYPE_SPECIAL_RIGHT_AND_LEFT));
    EXPECT_FALSE(PackedFor(ClassicLayouts().at('L').arShape, Constants::TYPE_SPECIAL_TOP));
}

TEST(MapsTime, ThresholdsAndOutOfRangeLevels) {
    struct TimeCase {
        int32_t nLevel;
        float fSeconds;
    };
    // The cases sit on both sides of each threshold: 11 and 12, 22 and 23, 70 and 71, 240 and 241.
    // Numbers below 1 get the shortest time, and numbers above 240 get more than any real level.
    const TimeCase arCases[] = {
        {1, 90.0f},   {11, 90.0f},      {12, 120.0f},      {22, 120.0f},  {23, 150.0f},
        {70, 150.0f}, {71, 180.0f},     {240, 180.0f},     {241, 300.0f}, {0, 90.0f},
        {-5, 90.0f},  {INT_MIN, 90.0f}, {INT_MAX, 300.0f},
    };
    for (const TimeCase& oCase : arCases) {
        EXPECT_EQ(Maps::GetTime(oCase.nLevel), oCase.fSeconds) << "level " << oCase.nLevel;
    }
    for (int32_t nLevel = 1; nLevel <= Maps::MAX_LEVEL; ++nLevel) {
        const float fExpected = nLevel <= 11 ? 90.0f : nLevel <= 22 ? 120.0f : nLevel <= 70 ? 150.0f : 180.0f;
        EXPECT_EQ(Maps::GetTime(nLevel), fExpected) << "level " << nLevel;
    }
}

TEST(MapsEdges, NumbersOutsideTheLevelRange) {
    struct EdgeCase {
        int32_t nLevel;
        int32_t nKinds;
        int32_t nMoveType;
    };
    // Below the range both tables answer 0; above it the answer is 32 kinds and move type 1. The
    // range has to be tested before indexing, since -1 or INT_MAX would read outside the arrays.
    const EdgeCase arCases[] = {
        {0, 0, 0}, {241, 32, 1}, {1000, 32, 1}, {INT_MAX, 32, 1}, {-1, 0, 0}, {-240, 0, 0}, {INT_MIN, 0, 0},
    };
    for (const EdgeCase& oCase : arCases) {
        SCOPED_TRACE("level " + std::to_string(oCase.nLevel));
        EXPECT_EQ(&Maps::GetMap(oCase.nLevel), &Maps::MAP_DEFAULT);
        EXPECT_EQ(Maps::GetNumberItem(oCase.nLevel), oCase.nKinds);
        EXPECT_EQ(Maps::GetMoveType(oCase.nLevel), oCase.nMoveType);
    }
    EXPECT_EQ(CountFilled(Maps::MAP_DEFAULT), 84);
}

TEST(MapsEdges, FirstAndLastLevel) {
    EXPECT_EQ(CountFilled(Maps::GetMap(1)), 4);
    EXPECT_EQ(Maps::GetNumberItem(1), 2);
    EXPECT_EQ(Maps::GetMoveType(1), Constants::TYPE_NORMAL);
    EXPECT_EQ(Maps::GetTime(1), 90.0f);

    EXPECT_EQ(CountFilled(Maps::GetMap(Maps::MAX_LEVEL)), 84);
    // The last level has the same full shape as the default map but its own array, so only the
    // address shows whether the level was found or the fallback was used.
    EXPECT_NE(&Maps::GetMap(Maps::MAX_LEVEL), &Maps::MAP_DEFAULT);
    EXPECT_EQ(Maps::GetNumberItem(Maps::MAX_LEVEL), 32);
    EXPECT_EQ(Maps::GetMoveType(Maps::MAX_LEVEL), Constants::TYPE_NORMAL);
    EXPECT_EQ(Maps::GetTime(Maps::MAX_LEVEL), 180.0f);
}

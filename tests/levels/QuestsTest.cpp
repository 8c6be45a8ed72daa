/*
 * Checks the quest table from outside: layout, number of item kinds and time limit for each quest
 * number. Expected shapes are drawn from rectangles and compared cell by cell, while array
 * addresses are compared separately, so a quest with the right look but the wrong array still
 * fails. The remaining tests tie the named members to the getter, compare quest 1 with a classic
 * map and pin the answers for numbers outside the chain.
 */
#include "levels/Quests.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "levels/LayoutChecks.h"
#include "levels/Maps.h"

using namespace layout_checks;

namespace {

struct QuestCase {
    int32_t nQuest;
    int32_t nTiles;
    int32_t nKinds;
    float fSeconds;
    tt::Grid arShape;
};

}  // namespace

TEST(QuestsTable, EveryQuestOfTheChain) {
    // The tile count is written out beside the drawing, so a slip in either shows up. Quest 4
    // fills 8 by 4 cells, 32, and clears two pairs, leaving 28.
    const QuestCase arCases[] = {
        {1, 8, 4, 12.0f, Draw({Fill(5, 7, 3, 5), Clear(6, 6, 4, 4)})},
        {2, 12, 6, 16.0f, Draw({Fill(4, 8, 3, 5), Clear(5, 7, 4, 4)})},
        {3, 16, 8, 20.0f, Draw({Fill(4, 9, 3, 5), Clear(5, 5, 4, 4), Clear(8, 8, 4, 4)})},
        {4, 28, 7, 22.0f, Draw({Fill(3, 10, 2, 5), Clear(5, 5, 3, 4), Clear(8, 8, 3, 4)})},
        {5, 24, 12, 24.0f, Draw({Fill(4, 9, 2, 5)})},
        {6, 28, 10, 25.0f, Draw({Fill(3, 10, 2, 5), Clear(6, 7, 3, 4)})},
        {7, 32, 16, 26.0f, Draw({Fill(3, 10, 2, 5)})},
        {8, 40, 20, 30.0f, Draw({Fill(3, 10, 2, 6)})},
    };
    // Seeded with the default array, so a quest that falls back to it fails the insert below just
    // as two quests sharing one array do.
    std::set<const tt::Grid*> setSeen = {&Quests::QUEST_DEFAULT};
    for (const QuestCase& oCase : arCases) {
        SCOPED_TRACE("quest " + std::to_string(oCase.nQuest));
        const tt::Grid& arQuest = Quests::GetQuest(oCase.nQuest);
        EXPECT_EQ(CountFilled(arQuest), oCase.nTiles);
        EXPECT_TRUE(SameLayout(arQuest, oCase.arShape));
        EXPECT_TRUE(BorderIsEmpty(arQuest));
        EXPECT_EQ(Quests::GetQuestNumberItem(oCase.nQuest), oCase.nKinds);
        EXPECT_EQ(Quests::GetQuestTime(oCase.nQuest), oCase.fSeconds);
        EXPECT_EQ(&arQuest, &Quests::GetQuest(oCase.nQuest));
        EXPECT_TRUE(setSeen.insert(&arQuest).second) << "shares its array";
    }
    // Raising MAX_QUEST without adding a row here fails, so a new quest cannot go unchecked.
    EXPECT_EQ(Quests::MAX_QUEST, static_cast<int32_t>(std::size(arCases)));
}

TEST(QuestsTable, NamedMembersMatchTheGetter) {
    const tt::Grid* arMembers[] = {&Quests::QUEST_1, &Quests::QUEST_2, &Quests::QUEST_3, &Quests::QUEST_4,
                                   &Quests::QUEST_5, &Quests::QUEST_6, &Quests::QUEST_7, &Quests::QUEST_8};
    for (int32_t nQuest = 1; nQuest <= Quests::MAX_QUEST; ++nQuest) {
        EXPECT_EQ(&Quests::GetQuest(nQuest), arMembers[nQuest - 1]) << "quest " << nQuest;
    }
}

TEST(QuestsTable, FirstQuestLooksLikeTheThirdClassicLevel) {
    EXPECT_TRUE(SameLayout(Quests::GetQuest(1), Maps::GetMap(3)));
    // Equal shape, separate arrays: the quest must not hand out the classic map itself.
    EXPECT_NE(&Quests::GetQuest(1), &Maps::GetMap(3));
}

TEST(QuestsEdges, NumbersOutsideTheChain) {
    struct EdgeCase {
        int32_t nQuest;
        int32_t nKinds;
        float fSeconds;
    };
    // Both sides get the default layout but differ in the numbers: below 1 gives 0 kinds and 0
    // seconds, while 9, the first past the end, and above give 32 kinds and 120 seconds.
    const EdgeCase arCases[] = {
        {0, 0, 0.0f},          {9, 32, 120.0f}, {100, 32, 120.0f},
        {INT_MAX, 32, 120.0f}, {-1, 0, 0.0f},   {INT_MIN, 0, 0.0f},
    };
    for (const EdgeCase& oCase : arCases) {
        SCOPED_TRACE("quest " + std::to_string(oCase.nQuest));
        EXPECT_EQ(&Quests::GetQuest(oCase.nQuest), &Quests::QUEST_DEFAULT);
        EXPECT_EQ(Quests::GetQuestNumberItem(oCase.nQuest), oCase.nKinds);
        EXPECT_EQ(Quests::GetQuestTime(oCase.nQuest), oCase.fSeconds);
    }
    EXPECT_TRUE(SameLayout(Quests::QUEST_DEFAULT, Draw({Fill(1, 12, 1, 7)})));
}

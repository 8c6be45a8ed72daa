/*
 * Holds one Endless game's starting values and raises its count of tile kinds up to a fixed limit.
 */
#include "levels/Endless.h"

#include "levels/LayoutText.h"

namespace {

// 24 tiles in four corner hooks.
constexpr tt::Grid ENDLESS_LAYOUT = LayoutText::Parse(
    "0000000 1100110 1100110 1000010 1000010 0000000 0000000 1000010 1000010 1100110 1100110 0000000");

// AddItem can raise this sixteen times before it reaches MAX_ITEM, 32.
constexpr int32_t START_NUMBER_ITEM = 16;
constexpr float START_TIME = 120.0f;

}  // namespace

Endless::Endless() : INIT_MAP(ENDLESS_LAYOUT), m_CurrentNumberItem(START_NUMBER_ITEM), m_Time(START_TIME) {}

bool Endless::CanAddItem() const { return m_CurrentNumberItem < MAX_ITEM; }

void Endless::AddItem() {
    if (m_CurrentNumberItem < MAX_ITEM) {
        ++m_CurrentNumberItem;
    }
}

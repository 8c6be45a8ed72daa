/*
 * Keeps one table of mode rows, which the lookups scan in order and ExtraRow objects lengthen and
 * shorten. Results point into the vector itself, so a change of the table can leave an earlier
 * pointer or reference dangling.
 */
#include "modes/ModeTable.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "levels/Constants.h"
#include "progress/LeaderBoard.h"

// Each mode's rules, made by its own file.
std::unique_ptr<GameRules> MakeClassicRules();
std::unique_ptr<GameRules> MakeTimerRules();
std::unique_ptr<GameRules> MakeEndlessRules();
std::unique_ptr<GameRules> MakeRelaxedRules();

namespace {

std::vector<ModeRow>& Table() {
    // Built on the first call, so the rows exist even for a caller that runs during static
    // initialization.
    static std::vector<ModeRow> s_vRows = {
        {Constants::CLASSIC_MODE, "Classic", &MakeClassicRules, Txt::MODE_CLASSIC, &LeaderBoard::Classic(),
         Txt::RANKED_TOTAL_SCORE, Txt::MODE_CLASSIC_NAME},
        {Constants::TIME_MODE, "Timer", &MakeTimerRules, Txt::MODE_TIMER, &LeaderBoard::Timer(), Txt::RANKED_BEST_TIME,
         Txt::MODE_TIMER_NAME},
        {Constants::ENDLESS_MODE, "Endless", &MakeEndlessRules, Txt::MODE_ENDLESS, &LeaderBoard::Endless(),
         Txt::RANKED_BEST_SCORE, Txt::MODE_ENDLESS_NAME},
        {Constants::RELAXED_MODE, "Relaxed", &MakeRelaxedRules, Txt::MODE_RELAXED, nullptr, {Txt::AS_IS, ""},
         Txt::MODE_RELAXED_NAME},
    };
    return s_vRows;
}

}  // namespace

const std::vector<ModeRow>& ModeTable::Rows() { return Table(); }

const ModeRow* ModeTable::Find(int32_t p_nId) {
    for (const ModeRow& oRow : Table()) {
        if (oRow.id == p_nId) return &oRow;
    }
    return nullptr;
}

const ModeRow& ModeTable::FindOrFirst(int32_t p_nId) {
    const ModeRow* pRow = Find(p_nId);
    return pRow != nullptr ? *pRow : Table().front();
}

ModeTable::ExtraRow::ExtraRow(ModeRow p_oRow) : m_nId(p_oRow.id) {
    // Throwing here leaves the existing row alone: the destructor, which erases by id, does not
    // run for an object whose constructor threw.
    if (Find(m_nId) != nullptr)
        throw std::invalid_argument("mode " + std::to_string(m_nId) + " has a row already");
    // May move the rows to new memory, which invalidates results of Find taken before.
    Table().push_back(std::move(p_oRow));
}

ModeTable::ExtraRow::~ExtraRow() {
    std::erase_if(Table(), [this](const ModeRow& o) { return o.id == m_nId; });
}

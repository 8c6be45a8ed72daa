#include "progress/MissionManager.h"

#include <string_view>

#include "levels/Constants.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "progress/PlayerRole.h"
#include "progress/Record.h"

namespace {

// The game writes about 30 characters for all five missions; only the first this many bytes
// of a stored text are read.
constexpr size_t kMaxStoredTextLength = 1024;

struct MissionRow {
    Txt m_eContent;
    int32_t m_nType;
    int32_t m_nMode;
    int32_t m_nMaxValue;
    int32_t m_nHintPrize;
    int32_t m_nShufflePrize;
};

constexpr MissionRow kMissions[MissionManager::MAX_DAILYMISSION] = {
    {Txt::MISSION_ALL, MissionManager::TYPE_NUMBER_MISSION, 0, 4, 5, 2},
    {Txt::MISSION_PLAY_2, MissionManager::TYPE_NUMBER_MATCH, Constants::CLASSIC_MODE, 2, 2, 1},
    {Txt::MISSION_WIN_3, MissionManager::TYPE_WIN_NUMBER_MATCH, Constants::CLASSIC_MODE, 3, 3, 1},
    {Txt::MISSION_PLAY_2, MissionManager::TYPE_NUMBER_MATCH, Constants::TIME_MODE, 2, 2, 1},
    {Txt::MISSION_PLAY_1, MissionManager::TYPE_NUMBER_MATCH, Constants::ENDLESS_MODE, 1, 2, 1},
};

bool IsStatus(int32_t p_nStatus) {
    return p_nStatus == MissionManager::STATUS_RECEIVE_PRIZE ||
           p_nStatus == MissionManager::STATUS_NOT_COMPLETE || p_nStatus == MissionManager::STATUS_DONE;
}

}  // namespace

MissionManager::MissionManager() {
    // The five missions of the table, in id order, none begun.
    m_ListDailyMissions.reserve(MAX_DAILYMISSION);
    for (int32_t i = 0; i < MAX_DAILYMISSION; ++i) {
        const MissionRow& oRow = kMissions[i];
        MissionItem oItem;
        oItem.g_Id = i;
        oItem.g_Type = oRow.m_nType;
        oItem.g_Mode = oRow.m_nMode;
        oItem.g_Content = oRow.m_eContent;
        oItem.g_MaxValue = oRow.m_nMaxValue;
        oItem.g_CurValue = 0;
        oItem.g_Status = STATUS_NOT_COMPLETE;
        oItem.g_HintPrize = oRow.m_nHintPrize;
        oItem.g_ShufflePrize = oRow.m_nShufflePrize;
        m_ListDailyMissions.push_back(oItem);
    }

    m_sDay = Today();

    // Without a profile there is no new-day test to follow: keep what is stored.
    const bool bNewDay = PlayerRole::Exists() && PlayerRole::Instance()->g_bNewDay;
    tt::ISettingsStore& oStore = tt::Services::Store();
    const bool bStored = oStore.HasKey(KEY_DAILY_MISSION);
    std::string sStored;
    if (bStored && !bNewDay) {
        sStored = oStore.GetText(KEY_DAILY_MISSION);
        Load(sStored);
    }

    g_NumberRecievedPrize = 0;
    for (MissionItem& oItem : m_ListDailyMissions) {
        if (oItem.g_Status == STATUS_DONE || oItem.g_Status == STATUS_RECEIVE_PRIZE)
            oItem.g_CurValue = oItem.g_MaxValue;
        if (oItem.g_Status == STATUS_RECEIVE_PRIZE) ++g_NumberRecievedPrize;
    }

    // A damaged or incomplete text is replaced at once by what was understood of it, so
    // the store holds five sound records again.
    if (bNewDay || (bStored && Text() != sStored)) Save();
}

void MissionManager::Load(const std::string& p_sText) {
    // Only the records that end within the bound are read; whatever follows is skipped like
    // any other bad piece.
    std::string_view sWithin = p_sText;
    if (sWithin.size() > kMaxStoredTextLength) {
        const size_t nEnd = sWithin.rfind('#', kMaxStoredTextLength);
        sWithin = nEnd == std::string_view::npos ? std::string_view() : sWithin.substr(0, nEnd);
    }
    for (const std::string& sPiece : Record::Split(sWithin, '#')) {
        const std::vector<std::string> vParts = Record::Split(sPiece, '-');
        if (vParts.size() != 3) continue;
        int32_t nId = 0, nValue = 0, nStatus = 0;
        if (!Record::ParseInt(vParts[0], nId) || !Record::ParseInt(vParts[1], nValue) ||
            !Record::ParseInt(vParts[2], nStatus)) {
            continue;
        }
        if (nId < 0 || nId >= MAX_DAILYMISSION) continue;
        // A record the game could not have written leaves its mission as on a new day.
        MissionItem& oItem = m_ListDailyMissions[static_cast<size_t>(nId)];
        if (!IsStatus(nStatus) || nValue < 0 || nValue > oItem.g_MaxValue) continue;
        oItem.g_CurValue = nValue;
        oItem.g_Status = nStatus;
    }
}

bool MissionManager::Advance(MissionItem& p_oItem) {
    p_oItem.g_CurValue = Record::SaturatingAdd(p_oItem.g_CurValue, 1);
    if (p_oItem.g_CurValue < p_oItem.g_MaxValue) return false;
    p_oItem.g_CurValue = p_oItem.g_MaxValue;
    p_oItem.g_Status = STATUS_RECEIVE_PRIZE;
    g_NumberRecievedPrize = Record::SaturatingAdd(g_NumberRecievedPrize, 1);
    return true;
}

std::string MissionManager::Today() {
    const tt::LocalDate oToday = tt::Services::Date().Today();
    return std::to_string(oToday.Year) + "-" + std::to_string(oToday.DayOfYear());
}

bool MissionManager::BeginTodayIfNewDay() {
    const std::string sToday = Today();
    if (sToday == m_sDay) return false;
    // As at a start: the profile notes the day (so the next start does not wipe it again) and
    // every mission begins afresh.
    if (PlayerRole::Exists()) PlayerRole::Instance()->CheckNewDay();
    m_sDay = sToday;
    for (MissionItem& oItem : m_ListDailyMissions) {
        oItem.g_CurValue = 0;
        oItem.g_Status = STATUS_NOT_COMPLETE;
    }
    g_NumberRecievedPrize = 0;
    return true;
}

void MissionManager::Handle(int32_t p_nMode, bool p_bWin) {
    if (p_nMode != Constants::CLASSIC_MODE && p_nMode != Constants::TIME_MODE &&
        p_nMode != Constants::ENDLESS_MODE) {
        return;
    }
    tt::Services::Store().WriteTogether([&] { Count(p_nMode, p_bWin); });
}

void MissionManager::Count(int32_t p_nMode, bool p_bWin) {
    // A game that ends on another calendar day than the missions were counting for (one
    // played across midnight) counts for the new day, which begins first.
    bool bChanged = BeginTodayIfNewDay();
    bool bCompleted = false;
    auto AdvanceAll = [&](int32_t p_nType, int32_t p_nItemMode) {
        bool bAny = false;
        for (MissionItem& oItem : m_ListDailyMissions) {
            if (oItem.g_Type != p_nType || oItem.g_Mode != p_nItemMode ||
                oItem.g_Status != STATUS_NOT_COMPLETE) {
                continue;
            }
            if (Advance(oItem)) bAny = true;
            bChanged = true;
        }
        return bAny;
    };
    if (AdvanceAll(TYPE_NUMBER_MATCH, p_nMode)) bCompleted = true;
    if (p_nMode == Constants::CLASSIC_MODE && p_bWin && AdvanceAll(TYPE_WIN_NUMBER_MATCH, p_nMode)) {
        bCompleted = true;
    }
    // One step per finished game, however many missions it completed.
    if (bCompleted) AdvanceAll(TYPE_NUMBER_MISSION, 0);
    if (bChanged) Save();
}

bool MissionManager::ReceivePrize(int32_t p_nId) {
    if (p_nId < 0 || p_nId >= MAX_DAILYMISSION || !PlayerRole::Exists()) return false;
    for (MissionItem& oItem : m_ListDailyMissions) {
        if (oItem.g_Id != p_nId) continue;
        if (oItem.g_Status != STATUS_RECEIVE_PRIZE) return false;
        oItem.g_Status = STATUS_DONE;
        // The prize and its mission's new status are kept together: a game killed half-way
        // neither pays a prize twice nor marks one collected that never paid.
        tt::Services::Store().WriteTogether([&] {
            PlayerRole::Instance()->UpdateStock(oItem.g_HintPrize, oItem.g_ShufflePrize);
            Save();
        });
        if (g_NumberRecievedPrize > 0) --g_NumberRecievedPrize;
        return true;
    }
    return false;
}

void MissionManager::Save() { tt::Services::Store().SetText(KEY_DAILY_MISSION, Text()); }

std::string MissionManager::Text() const {
    std::vector<std::string> vRecords;
    vRecords.reserve(m_ListDailyMissions.size());
    for (const MissionItem& oItem : m_ListDailyMissions) {
        vRecords.push_back(Record::Join(
            {std::to_string(oItem.g_Id), std::to_string(oItem.g_CurValue), std::to_string(oItem.g_Status)},
            '-'));
    }
    return Record::Join(vRecords, '#');
}

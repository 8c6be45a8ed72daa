/*
 * Keeps a best-first table of finished games for each mode and moves the tables to and from one
 * stored text. RecordGame loads them, has Add place the game, and writes them back only if it
 * earned a place; RecordPlace turns a place into a phrase. Counts decides which records are
 * admitted, from the text and from Add alike, and Better gives the order that sorting and
 * insertion share.
 */
#include "progress/PlayerRecords.h"

#include <algorithm>
#include <tuple>

#include "platform/store/SettingsStore.h"
#include "progress/Record.h"

namespace {

// These numbers are written into the stored text and, less FIRST_MODE, pick the table, so changing
// one would misfile records already stored.
constexpr int32_t CLASSIC = 1;
constexpr int32_t TIMER = 2;
constexpr int32_t ENDLESS = 3;
constexpr int32_t RELAXED = 4;
constexpr size_t FIELD_COUNT = 6;

bool IsDate(int32_t p_nNumber) {
    // Splits a year-month-day number: 20240307 gives 2024, then 202403 % 100 = 3, then 7.
    const tt::LocalDate oDate{p_nNumber / 10000, p_nNumber / 100 % 100, p_nNumber % 100};
    return p_nNumber > 0 && oDate.Year >= 1 && oDate.Year <= 9999 && oDate.IsValid();
}

// One stored record, or false when the piece is not one the game writes.
bool ParseRecord(const std::string& p_sPiece, GameRecord& p_oOut) {
    const std::vector<std::string> vFields = Record::Split(p_sPiece, '-');
    if (vFields.size() != FIELD_COUNT) return false;
    int32_t arValues[FIELD_COUNT] = {};
    for (size_t i = 0; i < FIELD_COUNT; ++i) {
        if (!Record::ParseInt(vFields[i], arValues[i])) return false;
    }
    GameRecord oGame;
    oGame.m_nMode = arValues[0];
    oGame.m_nScore = arValues[1];
    oGame.m_nTimeMs = arValues[2];
    oGame.m_nLevel = arValues[3];
    oGame.m_nHelps = arValues[4];
    oGame.m_nDate = arValues[5];
    // The same test Add uses, so a stored record must meet the rules of a new one; p_oOut is left
    // untouched when it fails.
    if (!PlayerRecords::Counts(oGame)) return false;
    p_oOut = oGame;
    return true;
}

std::string RecordText(const GameRecord& p_oGame) {
    return Record::Join(
        {std::to_string(p_oGame.m_nMode), std::to_string(p_oGame.m_nScore), std::to_string(p_oGame.m_nTimeMs),
         std::to_string(p_oGame.m_nLevel), std::to_string(p_oGame.m_nHelps), std::to_string(p_oGame.m_nDate)},
        '-');
}

}  // namespace

bool PlayerRecords::Counts(const GameRecord& p_oGame) {
    if (p_oGame.m_nMode < FIRST_MODE || p_oGame.m_nMode > LAST_MODE) return false;
    if (p_oGame.m_nScore < 0 || p_oGame.m_nTimeMs < 0 || p_oGame.m_nLevel < 0 || p_oGame.m_nHelps < 0)
        return false;
    if (!IsDate(p_oGame.m_nDate)) return false;
    switch (p_oGame.m_nMode) {
        case TIMER:
        case RELAXED:
            return p_oGame.m_nLevel >= 1;
        default:
            return p_oGame.m_nScore >= 1;
    }
}

bool PlayerRecords::Better(const GameRecord& p_oA, const GameRecord& p_oB) {
    // Each key is made so that smaller is better.
    auto Key = [](const GameRecord& o) {
        // Tuples compare the first number, then the time. A Timer game at level 5 in 90000 ms
        // gives (-5, 90000) and beats (-4, 60000). Both games must be of one mode, as the keys of
        // different modes measure different things.
        switch (o.m_nMode) {
            case TIMER:
                return std::tuple<int64_t, int64_t>(-int64_t{o.m_nLevel}, o.m_nTimeMs);
            case RELAXED:
                return std::tuple<int64_t, int64_t>(o.m_nHelps, o.m_nTimeMs);
            default:
                return std::tuple<int64_t, int64_t>(-int64_t{o.m_nScore}, o.m_nTimeMs);
        }
    };
    return Key(p_oA) < Key(p_oB);
}

int32_t PlayerRecords::DateNumber(const tt::LocalDate& p_oDate) {
    return p_oDate.Year * 10000 + p_oDate.Month * 100 + p_oDate.Day;
}

const char* PlayerRecords::ModeName(int32_t p_nMode) {
    switch (p_nMode) {
        case CLASSIC:
            return "classic";
        case TIMER:
            return "timer";
        case ENDLESS:
            return "endless";
        case RELAXED:
            return "relaxed";
        default:
            return "";
    }
}

PlayerRecords PlayerRecords::Parse(std::string_view p_sText) {
    PlayerRecords oRecords;
    if (p_sText.empty()) return oRecords;
    for (const std::string& sPiece : Record::Split(p_sText.substr(0, MAX_TEXT_LENGTH), '#')) {
        GameRecord oGame;
        if (ParseRecord(sPiece, oGame))
            oRecords.m_arTables[static_cast<size_t>(oGame.m_nMode - FIRST_MODE)].push_back(oGame);
    }
    // Add's binary search needs sorted tables, and trimming after the sort drops the worst records
    // rather than the last ones stored.
    for (auto& vTable : oRecords.m_arTables) {
        // Stable: records that tie keep their stored order.
        std::stable_sort(vTable.begin(), vTable.end(), Better);
        if (vTable.size() > MAX_PER_MODE) vTable.resize(MAX_PER_MODE);
    }
    return oRecords;
}

PlayerRecords PlayerRecords::Load(const tt::ISettingsStore& p_oStore) {
    if (!p_oStore.HasKey(KEY)) return {};
    return Parse(p_oStore.GetText(KEY));
}

std::string PlayerRecords::Text() const {
    std::vector<std::string> vPieces;
    for (const auto& vTable : m_arTables) {
        for (const GameRecord& oGame : vTable)
            vPieces.push_back(RecordText(oGame));
    }
    return Record::Join(vPieces, '#');
}

const std::vector<GameRecord>& PlayerRecords::Of(int32_t p_nMode) const {
    // Static, because the caller gets a reference and one to a local table would dangle.
    static const std::vector<GameRecord> s_vNone;
    if (p_nMode < FIRST_MODE || p_nMode > LAST_MODE) return s_vNone;
    return m_arTables[static_cast<size_t>(p_nMode - FIRST_MODE)];
}

int32_t PlayerRecords::Add(const GameRecord& p_oGame) {
    if (!Counts(p_oGame)) return 0;
    std::vector<GameRecord>& vTable = m_arTables[static_cast<size_t>(p_oGame.m_nMode - FIRST_MODE)];
    // After every record it does not beat.
    const auto it = std::upper_bound(vTable.begin(), vTable.end(), p_oGame, Better);
    const size_t nAt = static_cast<size_t>(it - vTable.begin());
    // Past the last kept place the game changes nothing. Otherwise a full table grows by one and
    // then loses its last record, never the new one.
    if (nAt >= MAX_PER_MODE) return 0;
    vTable.insert(it, p_oGame);
    if (vTable.size() > MAX_PER_MODE) vTable.resize(MAX_PER_MODE);
    // Places count from 1: a Classic score of 250 between 300 and 200 goes in at index 1 and takes
    // place 2.
    return static_cast<int32_t>(nAt) + 1;
}

int32_t RecordGame(tt::ISettingsStore& p_oStore, const GameRecord& p_oGame) {
    PlayerRecords oRecords = PlayerRecords::Load(p_oStore);
    const int32_t nPlace = oRecords.Add(p_oGame);
    if (nPlace > 0) p_oStore.SetText(PlayerRecords::KEY, oRecords.Text());
    return nPlace;
}

std::optional<Phrase> RecordPlace(int32_t p_nPlace) {
    // Add returns 0 for a game that entered no table.
    if (p_nPlace <= 0) return std::nullopt;
    if (p_nPlace == 1) return Phrase(Txt::NEW_BEST);
    return Phrase(Txt::NTH_BEST, Arg::Ordinal(p_nPlace));
}

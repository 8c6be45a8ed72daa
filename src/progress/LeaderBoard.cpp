#include "progress/LeaderBoard.h"

#include <algorithm>
#include <functional>

#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "progress/Record.h"

const std::array<std::string_view, 50> LeaderClassicName::g_Name = {
    "Aiden Brooks",   "Léa Martin",     "Marco Rossi",    "Sofia Lindqvist", "Hiroshi Tanaka",
    "Chloé Dubois",   "Mateo García",   "Ingrid Olsen",   "Nguyễn Văn An",   "Emily Carter",
    "Lukas Becker",   "Zoë Anderson",   "Rafael Souza",   "Hannah Schmidt",  "Diego Fernández",
    "Amélie Laurent", "Oliver Bennett", "Freya Nilsson",  "Tomás Novák",     "Priya Sharma",
    "Kenji Watanabe", "Isabella Costa", "Noah Fischer",   "Mia Kowalska",    "Jonas Weber",
    "Clara Jiménez",  "Ethan Walker",   "Sara Håkansson", "Luca Bianchi",    "Nora Virtanen",
    "Samuel Okafor",  "Elif Yılmaz",    "Gabriel Moreau", "Ava Thompson",    "Mikkel Jensen",
    "Lucía Romero",   "Daniel Kim",     "Anya Petrova",   "Felix Wagner",    "Inès Girard",
    "Leo Marchetti",  "Maja Nowak",     "Arjun Mehta",    "Camille Roux",    "Henrik Dahl",
    "Valentina Cruz", "Trần Thị Mai",   "Jakub Dvořák",   "Olivia Hughes",   "Mathis Lefèvre",
};

const std::array<std::string_view, 50> LeaderTimerName::g_Name = {
    "Benjamin Clarke", "Élodie Mercier",  "Alessandro Conti", "Astrid Berg",      "Yuki Nakamura",
    "Margaux Petit",   "Santiago López",  "Sigrid Haugen",    "Lê Minh Tuấn",     "Grace Mitchell",
    "Max Koch",        "Renée Fontaine",  "Thiago Almeida",   "Lena Hoffmann",    "Pablo Navarro",
    "Océane Blanc",    "Harry Robinson",  "Elsa Lindberg",    "Ondřej Svoboda",   "Ananya Iyer",
    "Takumi Sato",     "Giulia Ricci",    "Elias Braun",      "Zofia Wiśniewska", "Finn Schulz",
    "Marta Ortega",    "Jack Harrison",   "Linnea Ekström",   "Matteo Greco",     "Aino Korhonen",
    "Chidi Eze",       "Defne Kaya",      "Hugo Lambert",     "Lily Foster",      "Rasmus Møller",
    "Paula Medina",    "Ryan Park",       "Daria Volkova",    "Paul Schröder",    "Anaïs Chevalier",
    "Enzo Barbieri",   "Julia Zielińska", "Rohan Gupta",      "Manon Faure",      "Erik Lund",
    "Camila Vargas",   "Phạm Quốc Bảo",   "Vojtěch Černý",    "Sophie Walsh",     "Théo Garnier",
};

const std::array<std::string_view, 50> LeaderEndlessName::g_Name = {
    "William Hayes",   "Maëlle Bonnet",   "Federico Russo",  "Karin Sjöberg",      "Haruto Kobayashi",
    "Louise Mathieu",  "Andrés Castillo", "Tuva Solberg",    "Hoàng Đức Huy",      "Charlotte Reed",
    "Jonathan Vogel",  "Solène Rousseau", "Lucas Ferreira",  "Mila Krüger",        "Javier Morales",
    "Léonie Perrin",   "George Turner",   "Ebba Holm",       "Matěj Procházka",    "Kavya Reddy",
    "Ren Yamamoto",    "Chiara Marino",   "Moritz Keller",   "Alicja Lewandowska", "Jannik Wolf",
    "Inés Delgado",    "Oscar Whitman",   "Saga Forsberg",   "Davide Gallo",       "Eero Mäkinen",
    "Kwame Mensah",    "Zeynep Demir",    "Jules Bertrand",  "Ruby Collins",       "Sebastian Friis",
    "Carmen Ruiz",     "Minho Choi",      "Irina Sokolova",  "Niklas Hartmann",    "Zélie Aubert",
    "Riccardo Serra",  "Hanna Kamińska",  "Vikram Nair",     "Agathe Leroy",       "Oskar Berglund",
    "Martina Paredes", "Võ Thanh Hà",     "Tereza Horáková", "Amelia Ward",        "Baptiste Morel",
};

namespace {

constexpr int32_t kSize = 100;
constexpr int32_t kTableSize = 50;
static_assert(kSize == LeaderBoardClassic::SIZE_LEADERBOARD && kSize == LeaderBoardTimer::SIZE_LEADERBOARD &&
              kSize == LeaderBoardEndless::SIZE_LEADERBOARD);
static_assert(kTableSize == LeaderBoardClassic::SIZE_UI_LEADERBOARD &&
              kTableSize == LeaderBoardTimer::SIZE_UI_LEADERBOARD &&
              kTableSize == LeaderBoardEndless::SIZE_UI_LEADERBOARD);

// A board the game writes is about 1300 characters long; a text far beyond that is not
// ours and is not read at all.
constexpr size_t kMaxStoredTextLength = 4096;

constexpr std::array<int32_t, kTableSize> kClassicBaseScores = {
    406880, 405210, 404070, 403920, 403900, 403870, 402610, 402350, 402100, 402090, 401280, 400690, 400030,
    399960, 399810, 399300, 399040, 398450, 397920, 397890, 397500, 397480, 397050, 396960, 396540, 396120,
    395880, 395810, 395780, 395320, 395000, 394650, 394480, 394360, 394020, 393570, 393490, 393080, 392760,
    392410, 392360, 392310, 392050, 392010, 390880, 390630, 390110, 389780, 388690, 388280,
};

constexpr std::array<int32_t, kTableSize> kEndlessBaseScores = {
    40680, 40520, 40400, 40390, 40390, 40380, 40260, 40230, 40210, 40200, 40120, 40060, 40000,
    39990, 39980, 39930, 39900, 39840, 39790, 39780, 39750, 39740, 39700, 39690, 39650, 39610,
    39580, 39580, 39570, 39530, 39500, 39460, 39440, 39430, 39400, 39350, 39340, 39300, 39270,
    39240, 39230, 39230, 39200, 39200, 39080, 39060, 39010, 38970, 38860, 38820,
};

constexpr std::array<int32_t, kTableSize> kTimerBaseTimes = {
    102268, 103124, 103682, 103993, 105981, 108026, 110024, 110809, 110845, 111029, 111269, 111569, 111854,
    111912, 112002, 112235, 112322, 112564, 112597, 112888, 113012, 113128, 113135, 113362, 113821, 113922,
    114002, 114092, 114356, 114367, 114403, 114628, 114787, 114874, 114931, 114985, 115032, 115097, 115119,
    115456, 115469, 115502, 115626, 115768, 116125, 116352, 116668, 116686, 116854, 116934,
};

// Name index i: the table's i-th name for the first 50, "Player i" after them.
std::vector<std::string> MakeNames(const std::array<std::string_view, kTableSize>& p_arTable) {
    std::vector<std::string> vNames;
    vNames.reserve(kSize);
    for (int32_t i = 0; i < kSize; ++i) {
        if (i < kTableSize) {
            vNames.emplace_back(p_arTable[i]);
        } else {
            vNames.push_back("Player " + std::to_string(i));
        }
    }
    return vNames;
}

// The stored board under p_sKey read back, or nothing when it is not exactly what the game
// writes: 100 "place-value" records with the places 0 ... 99 in order and the values in
// board order. A damaged board is thrown away whole rather than patched.
template <class TEntry, class TCompare>
std::vector<TEntry> ReadStoredBoard(const std::string& p_sKey, const std::vector<std::string>& p_vNames,
                                    const TCompare& p_oCompare) {
    const tt::ISettingsStore& oStore = tt::Services::Store();
    if (!oStore.HasKey(p_sKey)) return {};
    const std::string sText = oStore.GetText(p_sKey);
    if (sText.size() > kMaxStoredTextLength) return {};
    const std::vector<std::string> vRecords = Record::Split(sText, '#');
    if (vRecords.size() != static_cast<size_t>(kSize)) return {};
    std::vector<TEntry> vPlayers;
    vPlayers.reserve(kSize);
    for (int32_t i = 0; i < kSize; ++i) {
        const std::vector<std::string> vParts = Record::Split(vRecords[i], '-');
        int32_t nIdName = 0, nValue = 0;
        if (vParts.size() != 2 || !Record::ParseInt(vParts[0], nIdName) ||
            !Record::ParseInt(vParts[1], nValue)) {
            return {};
        }
        // The name is taken through the stored place; only a place in order is ours.
        if (nIdName != i) return {};
        vPlayers.emplace_back(i, i, p_vNames[nIdName], nValue);
        if (i > 0 && p_oCompare.Compare(vPlayers[i - 1], vPlayers[i]) > 0) return {};
    }
    return vPlayers;
}

template <class TEntry>
std::vector<TEntry> MakeBoard(const std::vector<std::string>& p_vNames,
                              const std::vector<int32_t>& p_vValues) {
    std::vector<TEntry> vPlayers;
    vPlayers.reserve(kSize);
    for (int32_t i = 0; i < kSize; ++i)
        vPlayers.emplace_back(i, i, p_vNames[i], p_vValues[i]);
    return vPlayers;
}

template <class TEntry, class FnValue>
void StoreBoard(const std::string& p_sKey, const std::vector<TEntry>& p_vPlayers, FnValue p_fnValue) {
    std::vector<std::string> vRecords;
    vRecords.reserve(p_vPlayers.size());
    for (const TEntry& oEntry : p_vPlayers)
        vRecords.push_back(
            Record::Join({std::to_string(oEntry.g_IDName), std::to_string(p_fnValue(oEntry))}, '-'));
    tt::Services::Store().SetText(p_sKey, Record::Join(vRecords, '#'));
}

}  // namespace

// ---- Classic

void LeaderBoardClassic::Init() {
    g_Players.clear();
    m_Names = MakeNames(LeaderClassicName::g_Name);
    g_Players = ReadStoredBoard<LeaderClassic>(KEY_TOP_CLASSIC, m_Names, com);
    if (g_Players.empty()) g_Players = MakeBoard<LeaderClassic>(m_Names, BaseGenerateTopScore());
    SaveTop();
}

std::vector<int32_t> LeaderBoardClassic::BaseGenerateTopScore() const {
    std::vector<int32_t> vScores(kClassicBaseScores.begin(), kClassicBaseScores.end());
    for (int32_t i = SIZE_UI_LEADERBOARD; i < SIZE_LEADERBOARD; ++i)
        vScores.push_back(388000 - 20 * i);
    for (int32_t& nScore : vScores)
        nScore += 11990;
    std::sort(vScores.begin(), vScores.end(), std::greater<int32_t>());
    return vScores;
}

void LeaderBoardClassic::SaveTop() const {
    StoreBoard(KEY_TOP_CLASSIC, g_Players, [](const LeaderClassic& p_oEntry) { return p_oEntry.g_Score; });
}

// ---- Timer

void LeaderBoardTimer::Init() {
    g_Players.clear();
    m_Names = MakeNames(LeaderTimerName::g_Name);
    g_Players = ReadStoredBoard<LeaderTimer>(KEY_TOP_TIMER, m_Names, com);
    if (g_Players.empty()) g_Players = MakeBoard<LeaderTimer>(m_Names, BaseGenerateTopTime());
    SaveTop();
}

std::vector<int32_t> LeaderBoardTimer::BaseGenerateTopTime() const {
    // The offset lowers the 50 table times only; the tail after them is appended as is.
    std::vector<int32_t> vTimes;
    vTimes.reserve(SIZE_LEADERBOARD);
    for (int32_t nTime : kTimerBaseTimes)
        vTimes.push_back(nTime - 18999);
    for (int32_t i = SIZE_UI_LEADERBOARD; i < SIZE_LEADERBOARD; ++i)
        vTimes.push_back(98000 + 10 * i);
    std::sort(vTimes.begin(), vTimes.end());
    return vTimes;
}

void LeaderBoardTimer::SaveTop() const {
    StoreBoard(KEY_TOP_TIMER, g_Players, [](const LeaderTimer& p_oEntry) { return p_oEntry.g_Time; });
}

// ---- Endless

void LeaderBoardEndless::Init() {
    g_Players.clear();
    m_Names = MakeNames(LeaderEndlessName::g_Name);
    // Whatever is stored, the Endless board is built afresh. It is written over the stored
    // one in one write, so a game killed at any moment leaves a whole board stored.
    g_Players = MakeBoard<LeaderEndless>(m_Names, BaseGenerateTopEndless());
    SaveTop();
}

std::vector<int32_t> LeaderBoardEndless::BaseGenerateTopEndless() const {
    std::vector<int32_t> vScores(kEndlessBaseScores.begin(), kEndlessBaseScores.end());
    for (int32_t i = SIZE_UI_LEADERBOARD; i < SIZE_LEADERBOARD; ++i)
        vScores.push_back(38800 - 20 * i);
    for (int32_t& nScore : vScores)
        nScore -= 5890;
    std::sort(vScores.begin(), vScores.end(), std::greater<int32_t>());
    return vScores;
}

void LeaderBoardEndless::SaveTop() const {
    StoreBoard(KEY_TOP_ENDLESS, g_Players, [](const LeaderEndless& p_oEntry) { return p_oEntry.g_Score; });
}

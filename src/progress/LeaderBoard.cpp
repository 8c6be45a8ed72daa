#include "progress/LeaderBoard.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "levels/Constants.h"
#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"
#include "progress/Record.h"
#include "progress/Singleton.h"

namespace {

constexpr int32_t kSize = LeaderBoard::SIZE_LEADERBOARD;
constexpr int32_t kTableSize = LeaderBoard::SIZE_UI_LEADERBOARD;
static_assert(kTableSize == static_cast<int32_t>(LeaderBoardConfig::NAMED_PLACES));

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

// The display names of the first 50 places of each board; the three tables share no name.
constexpr std::array<std::string_view, kTableSize> kClassicNames = {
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

constexpr std::array<std::string_view, kTableSize> kTimerNames = {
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

constexpr std::array<std::string_view, kTableSize> kEndlessNames = {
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

// The generated boards: the table's 50 values and a tail after them, moved by an offset
// and put in board order.
std::vector<int32_t> ClassicValues() {
    std::vector<int32_t> vScores(kClassicBaseScores.begin(), kClassicBaseScores.end());
    for (int32_t i = kTableSize; i < kSize; ++i)
        vScores.push_back(388000 - 20 * i);
    for (int32_t& nScore : vScores)
        nScore += 11990;
    std::sort(vScores.begin(), vScores.end(), std::greater<int32_t>());
    return vScores;
}

std::vector<int32_t> TimerValues() {
    // The offset lowers the 50 table times only; the tail after them is appended as is.
    std::vector<int32_t> vTimes;
    vTimes.reserve(kSize);
    for (int32_t nTime : kTimerBaseTimes)
        vTimes.push_back(nTime - 18999);
    for (int32_t i = kTableSize; i < kSize; ++i)
        vTimes.push_back(98000 + 10 * i);
    std::sort(vTimes.begin(), vTimes.end());
    return vTimes;
}

std::vector<int32_t> EndlessValues() {
    std::vector<int32_t> vScores(kEndlessBaseScores.begin(), kEndlessBaseScores.end());
    for (int32_t i = kTableSize; i < kSize; ++i)
        vScores.push_back(38800 - 20 * i);
    for (int32_t& nScore : vScores)
        nScore -= 5890;
    std::sort(vScores.begin(), vScores.end(), std::greater<int32_t>());
    return vScores;
}

// Name index i: the table's i-th name for the first 50, "Player i" after them.
std::string NameOf(const LeaderBoardConfig& p_oConfig, int32_t i) {
    if (i < kTableSize) return std::string(p_oConfig.m_arNames[static_cast<size_t>(i)]);
    return "Player " + std::to_string(i);
}

}  // namespace

const LeaderBoardConfig& LeaderBoard::Classic() {
    static const LeaderBoardConfig s_oConfig{
        "qz_top_classic", kClassicNames, false, true, &ClassicValues, Config::CLASSIC_TOTAL_SCORE};
    return s_oConfig;
}

const LeaderBoardConfig& LeaderBoard::Timer() {
    static const LeaderBoardConfig s_oConfig{"qz_top_timer", kTimerNames,  true,
                                             true,           &TimerValues, Config::TIMER_BEST_TIME};
    return s_oConfig;
}

const LeaderBoardConfig& LeaderBoard::Endless() {
    // Whatever is stored, the Endless board is built afresh. It is written over the stored
    // one in one write, so a game killed at any moment leaves a whole board stored.
    static const LeaderBoardConfig s_oConfig{
        "qz_top_endless", kEndlessNames, false, false, &EndlessValues, Config::ENDLESS_BEST_SCORE};
    return s_oConfig;
}

LeaderBoard& LeaderBoard::Of(const LeaderBoardConfig& p_oConfig) {
    static std::map<const LeaderBoardConfig*, std::unique_ptr<LeaderBoard>> s_mBoards;
    std::unique_ptr<LeaderBoard>& pBoard = s_mBoards[&p_oConfig];
    if (!pBoard) {
        pBoard = std::make_unique<LeaderBoard>(p_oConfig);
        // Forgotten with the other process-wide objects, as a new process starts without it.
        RegisterSingletonReset([pKey = &p_oConfig]() { s_mBoards.erase(pKey); });
    }
    return *pBoard;
}

int LeaderBoard::Compare(int32_t p_nA, int32_t p_nB) const {
    if (p_nA == p_nB) return 0;
    return (p_nA < p_nB) == m_oConfig.m_bTimes ? -1 : 1;
}

void LeaderBoard::Init() {
    m_vPlayers.clear();
    if (m_oConfig.m_bKeepsStored) m_vPlayers = ReadStored();
    if (m_vPlayers.empty()) {
        const std::vector<int32_t> vValues = m_oConfig.m_fnGenerate();
        m_vPlayers.reserve(kSize);
        for (int32_t i = 0; i < kSize; ++i)
            m_vPlayers.emplace_back(i, i, NameOf(m_oConfig, i), vValues[static_cast<size_t>(i)]);
    }
    Store();
}

// The stored board read back, or nothing when it is not exactly what the game writes: 100
// "place-value" records with the places 0 ... 99 in order and the values in board order.
// A damaged board is thrown away whole rather than patched.
std::vector<LeaderEntry> LeaderBoard::ReadStored() const {
    const tt::ISettingsStore& oStore = tt::Services::Store();
    if (!oStore.HasKey(m_oConfig.m_sKey)) return {};
    const std::string sText = oStore.GetText(m_oConfig.m_sKey);
    if (sText.size() > kMaxStoredTextLength) return {};
    const std::vector<std::string> vRecords = Record::Split(sText, '#');
    if (vRecords.size() != static_cast<size_t>(kSize)) return {};
    std::vector<LeaderEntry> vPlayers;
    vPlayers.reserve(kSize);
    for (int32_t i = 0; i < kSize; ++i) {
        const std::vector<std::string> vParts = Record::Split(vRecords[static_cast<size_t>(i)], '-');
        int32_t nIdName = 0, nValue = 0;
        if (vParts.size() != 2 || !Record::ParseInt(vParts[0], nIdName) ||
            !Record::ParseInt(vParts[1], nValue)) {
            return {};
        }
        // The name is taken through the stored place; only a place in order is ours.
        if (nIdName != i) return {};
        vPlayers.emplace_back(i, i, NameOf(m_oConfig, nIdName), nValue);
        if (i > 0 && Compare(vPlayers[static_cast<size_t>(i) - 1].g_Value, nValue) > 0) return {};
    }
    return vPlayers;
}

void LeaderBoard::Store() const {
    std::vector<std::string> vRecords;
    vRecords.reserve(m_vPlayers.size());
    for (const LeaderEntry& oEntry : m_vPlayers)
        vRecords.push_back(
            Record::Join({std::to_string(oEntry.g_IDName), std::to_string(oEntry.g_Value)}, '-'));
    tt::Services::Store().SetText(m_oConfig.m_sKey, Record::Join(vRecords, '#'));
}

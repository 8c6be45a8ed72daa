// Classic: the levels one after another, each against its clock; a cleared board wins the
// level, records its score and opens the next.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "levels/Constants.h"
#include "levels/Maps.h"
#include "modes/GameRules.h"
#include "platform/store/SettingsStore.h"
#include "progress/MissionManager.h"
#include "progress/Record.h"

namespace {

class ClassicRules final : public GameRules {
public:
    void Start(PlayState& p_oPlay, RulesContext& p_oContext) override {
        p_oPlay.board.m_CurrentLevel =
            Config::GetClamped(p_oContext.store, Config::CLASSIC_LEVEL, 1, 1, Maps::MAX_LEVEL);
        p_oPlay.clock.m_fTimeOfTheGame = p_oPlay.clock.m_fTimeLeft =
            Maps::GetTime(p_oPlay.board.m_CurrentLevel);
    }
    const tt::Grid& Layout(const PlayState& p_oPlay) const override {
        return Maps::GetMap(p_oPlay.board.m_CurrentLevel);
    }
    int32_t KindsInPlay(const PlayState& p_oPlay) const override {
        return Maps::GetNumberItem(p_oPlay.board.m_CurrentLevel);
    }
    int32_t MoveType(const PlayState& p_oPlay) const override {
        return Maps::GetMoveType(p_oPlay.board.m_CurrentLevel);
    }

    // The level's score, the next level, the player's records and the missions are one
    // group of writes: a game killed while it is recorded keeps all of it or none of it.
    Cleared OnBoardCleared(PlayState& p_oPlay, RulesContext& p_oContext) override {
        int32_t& nLevel = p_oPlay.board.m_CurrentLevel;
        const int32_t nPlayed = nLevel;
        ++nLevel;
        if (nLevel > Maps::MAX_LEVEL) nLevel = 1;
        tt::ISettingsStore& oStore = p_oContext.store;
        oStore.WriteTogether([&] {
            SaveScore(p_oPlay, nPlayed, oStore);
            oStore.SetInt(Config::CLASSIC_LEVEL, nLevel);
            RecordFinishedGame(p_oPlay, p_oContext, nPlayed, EndTime(p_oPlay).seconds);
            p_oContext.missions.Handle(p_oPlay.board.m_GameMode, true);
        });
        return Cleared::GAME_WON;
    }
    void OnTimeUp(PlayState& p_oPlay, RulesContext& p_oContext) override {
        p_oContext.store.WriteTogether([&] { p_oContext.missions.Handle(p_oPlay.board.m_GameMode, false); });
    }

    HudLayout Hud() const override { return HudLayout::LEVEL; }
    std::optional<Phrase> Title(const PlayState& p_oPlay) const override {
        return Phrase(Txt::LEVEL_N, p_oPlay.board.m_CurrentLevel);
    }
    ShownTime EndTime(const PlayState& p_oPlay) const override {
        return {p_oPlay.clock.m_fTimeOfTheGame - p_oPlay.clock.m_fTimeLeft, 0};
    }
    // The first six levels end without an advert (the level shown is the next one).
    bool AdvertAfterGame(const PlayState& p_oPlay) const override {
        return p_oPlay.board.m_CurrentLevel >= 7;
    }
    // A won level opens the next one (stored already).
    bool WinOpensNext() const override { return true; }

private:
    // Level p_nLevel's best score and the total of the bests. The record always holds an
    // entry for every level (index 0 is never one). A stored record of another shape (too
    // short, too long, an entry that is not a score) is rebuilt, keeping every entry that
    // can be read; a damaged one never blocks a best again.
    static void SaveScore(const PlayState& p_oPlay, int32_t p_nLevel, tt::ISettingsStore& p_oStore) {
        const int32_t L = p_nLevel;
        const int32_t S = p_oPlay.combo.m_nScore;
        if (L < 1 || L > Maps::MAX_LEVEL) return;
        constexpr size_t ENTRIES = static_cast<size_t>(Maps::MAX_LEVEL) + 1;
        // 241 entries of at most 10 digits and their separators: 2,650 bytes.
        constexpr size_t MOST_BYTES = 4096;
        const std::optional<std::string> sStored =
            Config::GetBoundedText(p_oStore, Config::CLASSIC_LEVEL_SCORE, MOST_BYTES);
        const std::vector<std::string> vStored =
            sStored ? Record::Split(*sStored, '-') : std::vector<std::string>{};
        bool bWhole = vStored.size() == ENTRIES;
        std::vector<int32_t> vBest(ENTRIES, 0);
        for (size_t i = 1; i < ENTRIES && i < vStored.size(); ++i) {
            int32_t nEntry = 0;
            if (Record::ParseInt(vStored[i], nEntry) && nEntry >= 0) {
                vBest[i] = nEntry;
            } else {
                bWhole = false;
            }
        }
        bWhole = bWhole && vStored[0] == "0";
        const int32_t B = vBest[static_cast<size_t>(L)];
        if (S > B) vBest[static_cast<size_t>(L)] = S;
        if (S <= B && bWhole) return;

        // The total is the sum of the record it goes with, whatever was stored under it before.
        int32_t nTotal = 0;
        std::vector<std::string> vEntries;
        vEntries.reserve(ENTRIES);
        for (int32_t nBest : vBest) {
            nTotal = Record::SaturatingAdd(nTotal, nBest);
            vEntries.push_back(std::to_string(nBest));
        }
        p_oStore.WriteTogether([&] {
            p_oStore.SetInt(Config::CLASSIC_TOTAL_SCORE, nTotal);
            p_oStore.SetText(Config::CLASSIC_LEVEL_SCORE, Record::Join(vEntries, '-'));
        });
    }
};

}  // namespace

std::unique_ptr<GameRules> MakeClassicRules() { return std::make_unique<ClassicRules>(); }

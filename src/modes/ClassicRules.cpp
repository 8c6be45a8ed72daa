// Classic: the levels one after another, each against its clock; a cleared board wins the
// level, records its score and opens the next.
#include <algorithm>
#include <cstdio>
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

    // The level's score, the next level and the player's records are written together.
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
        });
        p_oContext.missions.Handle(p_oPlay.board.m_GameMode, true);
        return Cleared::GAME_WON;
    }
    void OnTimeUp(PlayState& p_oPlay, RulesContext& p_oContext) override {
        p_oContext.missions.Handle(p_oPlay.board.m_GameMode, false);
    }

    HudLayout Hud() const override { return HudLayout::LEVEL; }
    std::string Title(const PlayState& p_oPlay) const override {
        return "LEVEL " + std::to_string(p_oPlay.board.m_CurrentLevel);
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
    // Level p_nLevel's best score and the total of the bests: a better score replaces the
    // level's and raises the total by the difference.
    static void SaveScore(const PlayState& p_oPlay, int32_t p_nLevel, tt::ISettingsStore& p_oStore) {
        const int32_t L = p_nLevel;
        const int32_t S = p_oPlay.combo.m_nScore;
        if (L < 1 || L > Maps::MAX_LEVEL) return;
        const int32_t nTotal = Config::GetClamped(p_oStore, Config::CLASSIC_TOTAL_SCORE, 0, 0, INT32_MAX);
        if (p_oStore.HasKey(Config::CLASSIC_LEVEL_SCORE)) {
            std::vector<std::string> vEntries =
                Record::Split(p_oStore.GetText(Config::CLASSIC_LEVEL_SCORE), '-');
            if (static_cast<int32_t>(vEntries.size()) <= L) return;
            // A damaged or negative entry counts as no best yet.
            int32_t B = 0;
            if (!Record::ParseInt(vEntries[static_cast<size_t>(L)], B) || B < 0) B = 0;
            if (S <= B) return;
            vEntries[static_cast<size_t>(L)] = std::to_string(S);
            vEntries[0] = "0";  // never a level
            // The total and the level's record together: a killed game never counts a score
            // twice on the next replay, nor loses it from the total.
            p_oStore.WriteTogether([&] {
                p_oStore.SetInt(Config::CLASSIC_TOTAL_SCORE,
                                std::max(0, Record::SaturatingAdd(nTotal, int64_t{S} - B)));
                p_oStore.SetText(Config::CLASSIC_LEVEL_SCORE, Record::Join(vEntries, '-'));
            });
        } else {
            std::vector<std::string> vEntries(static_cast<size_t>(Maps::MAX_LEVEL) + 1, "0");
            vEntries[static_cast<size_t>(L)] = std::to_string(S);
            p_oStore.WriteTogether([&] {
                p_oStore.SetInt(Config::CLASSIC_TOTAL_SCORE, S);
                p_oStore.SetText(Config::CLASSIC_LEVEL_SCORE, Record::Join(vEntries, '-'));
            });
        }
    }
};

}  // namespace

std::unique_ptr<GameRules> MakeClassicRules() { return std::make_unique<ClassicRules>(); }

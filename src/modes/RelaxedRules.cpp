// Relaxed: the Classic levels in their order with no clock and no combo window, a level
// progress of its own; a cleared board wins the level and opens the next. No mission
// counts it, no leaderboard ranks it and no advert follows it: the player's own records
// keep its games, the fewest hints and shuffles first.
#include <string>

#include "levels/Constants.h"
#include "levels/Maps.h"
#include "modes/GameRules.h"
#include "platform/store/SettingsStore.h"

namespace {

class RelaxedRules final : public GameRules {
public:
    void Start(PlayState& p_oPlay, RulesContext& p_oContext) override {
        p_oPlay.board.m_CurrentLevel =
            Config::GetClamped(p_oContext.store, Config::RELAXED_LEVEL, 1, 1, Maps::MAX_LEVEL);
        p_oPlay.clock.m_TotalTime = 0.0f;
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
    bool Timed() const override { return false; }
    // The time played, for the records.
    void StepClock(PlayState& p_oPlay, float p_fDeltaTime) override {
        p_oPlay.clock.m_TotalTime += p_fDeltaTime;
    }

    // The next level and the player's record are written together.
    Cleared OnBoardCleared(PlayState& p_oPlay, RulesContext& p_oContext) override {
        int32_t& nLevel = p_oPlay.board.m_CurrentLevel;
        const int32_t nPlayed = nLevel;
        nLevel = nLevel >= Maps::MAX_LEVEL ? 1 : nLevel + 1;
        tt::ISettingsStore& oStore = p_oContext.store;
        oStore.WriteTogether([&] {
            oStore.SetInt(Config::RELAXED_LEVEL, nLevel);
            RecordFinishedGame(p_oPlay, p_oContext, nPlayed, p_oPlay.clock.m_TotalTime);
        });
        return Cleared::GAME_WON;
    }
    // Without a clock nothing runs out.
    void OnTimeUp(PlayState&, RulesContext&) override {}

    HudLayout Hud() const override { return HudLayout::LEVEL; }
    std::optional<Phrase> Title(const PlayState& p_oPlay) const override {
        return Phrase(Txt::LEVEL_N, p_oPlay.board.m_CurrentLevel);
    }
    ShownTime EndTime(const PlayState& p_oPlay) const override { return {p_oPlay.clock.m_TotalTime, 0}; }
    bool AdvertAfterGame(const PlayState&) const override { return false; }
    bool WinOpensNext() const override { return true; }
};

}  // namespace

std::unique_ptr<GameRules> MakeRelaxedRules() { return std::make_unique<RelaxedRules>(); }

// Timer: a chain of quests, each against its own clock, with a stopwatch over the whole
// run; clearing the last quest records the run's time when it is the best.
#include <algorithm>
#include <cstdio>
#include <string>

#include "levels/Constants.h"
#include "levels/Quests.h"
#include "modes/GameRules.h"
#include "platform/store/SettingsStore.h"
#include "progress/MissionManager.h"

namespace {

class TimerRules final : public GameRules {
public:
    void Start(PlayState& p_oPlay, RulesContext&) override {
        p_oPlay.board.m_CurrentQuest = 1;
        p_oPlay.clock.m_fTimeOfTheGame = p_oPlay.clock.m_fTimeLeft = Quests::GetQuestTime(1);
    }
    const tt::Grid& Layout(const PlayState& p_oPlay) const override {
        return Quests::GetQuest(p_oPlay.board.m_CurrentQuest);
    }
    int32_t KindsInPlay(const PlayState& p_oPlay) const override {
        return Quests::GetQuestNumberItem(p_oPlay.board.m_CurrentQuest);
    }
    int32_t MoveType(const PlayState&) const override { return Constants::TYPE_NORMAL; }

    void StepClock(PlayState& p_oPlay, float p_fDeltaTime) override {
        p_oPlay.clock.m_fTimeTimerMode += p_fDeltaTime;
    }

    Cleared OnBoardCleared(PlayState& p_oPlay, RulesContext& p_oContext) override {
        int32_t& nQuest = p_oPlay.board.m_CurrentQuest;
        ++nQuest;
        if (nQuest <= Quests::MAX_QUEST) {
            // A longer breath before each later quest.
            p_oPlay.clock.m_fTimeNextQuest = 0.5f * static_cast<float>(nQuest) + 1.0f;
            return Cleared::NEXT_ROUND;
        }
        RecordRun(p_oPlay, p_oContext);
        return Cleared::GAME_WON;
    }
    void PrepareRound(PlayState& p_oPlay) override {
        p_oPlay.combo.m_nMaxCombo = 0;
        p_oPlay.board.ableToShuffle = true;
        p_oPlay.clock.m_fTimeOfTheGame = p_oPlay.clock.m_fTimeLeft =
            Quests::GetQuestTime(p_oPlay.board.m_CurrentQuest);
        p_oPlay.combo.m_fTimeComboLeft = 0.0f;
    }
    // A run that ran out of time counts by the quests it cleared; the missions and the
    // record are one group of writes.
    void OnTimeUp(PlayState& p_oPlay, RulesContext& p_oContext) override {
        p_oContext.store.WriteTogether([&] {
            p_oContext.missions.Handle(p_oPlay.board.m_GameMode, false);
            RecordFinishedGame(p_oPlay, p_oContext, p_oPlay.board.m_CurrentQuest - 1,
                               p_oPlay.clock.m_fTimeTimerMode);
        });
    }

    HudLayout Hud() const override { return HudLayout::QUEST; }
    std::optional<Phrase> Title(const PlayState& p_oPlay) const override {
        return Phrase(Txt::QUEST_N_OF_M, p_oPlay.board.m_CurrentQuest, Quests::MAX_QUEST);
    }
    float Stopwatch(const PlayState& p_oPlay) const override { return p_oPlay.clock.m_fTimeTimerMode; }
    ShownTime EndTime(const PlayState& p_oPlay) const override { return {p_oPlay.clock.m_fTimeTimerMode, 2}; }

private:
    // The whole chain cleared: a Timer game played (and won) for the missions, as a run lost
    // on the clock is; the run's time in milliseconds becomes the best when it is shorter,
    // and the run enters the player's records, all in one group of writes. A run of no time
    // is no result, and a stored time of 0 or below is no best either.
    static void RecordRun(PlayState& p_oPlay, RulesContext& p_oContext) {
        const int32_t t = MilliSeconds(p_oPlay.clock.m_fTimeTimerMode);
        tt::ISettingsStore& oStore = p_oContext.store;
        oStore.WriteTogether([&] {
            p_oContext.missions.Handle(p_oPlay.board.m_GameMode, true);
            if (t <= 0) return;
            const int32_t nBest = Config::GetClamped(oStore, Config::TIMER_BEST_TIME, 0, 0, INT32_MAX);
            if (nBest == 0 || nBest > t) oStore.SetInt(Config::TIMER_BEST_TIME, t);
            RecordFinishedGame(p_oPlay, p_oContext, Quests::MAX_QUEST, p_oPlay.clock.m_fTimeTimerMode);
        });
    }
};

}  // namespace

std::unique_ptr<GameRules> MakeTimerRules() { return std::make_unique<TimerRules>(); }

// Endless: one board that never ends by clearing; the clock gains a little with every
// pair, tiles are added while the game runs, faster as time passes, and challenges bring
// new kinds in. The best score is kept.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "board/Board.h"
#include "levels/Constants.h"
#include "levels/Endless.h"
#include "modes/GameRules.h"
#include "platform/core/Random.h"
#include "platform/store/SettingsStore.h"
#include "progress/MissionManager.h"
#include "progress/PlayerRole.h"

namespace {

class EndlessRules final : public GameRules, public AdditionRules {
public:
    void Start(PlayState& p_oPlay, RulesContext& p_oContext) override {
        p_oPlay.clock.m_fTimeOfTheGame = p_oPlay.clock.m_fTimeLeft = m_oEndless.GetTime();
        p_oPlay.endless.m_TimeAddItem = 4.0f;
        // A player who has seen the guide gets the first additions sooner.
        p_oPlay.endless.m_TimeWaitAddItem = p_oContext.player.g_ShowGuideEndless != 0 ? 6.0f : 10.0f;
    }
    const tt::Grid& Layout(const PlayState&) const override { return m_oEndless.GetInitMap(); }
    int32_t KindsInPlay(const PlayState&) const override { return m_oEndless.GetCurrentNumberItem(); }
    int32_t MoveType(const PlayState&) const override { return Constants::TYPE_NORMAL; }

    // The time played sets the pace (one step each 20 s, up to 10), while the clock runs.
    void StepClock(PlayState& p_oPlay, float p_fDeltaTime) override {
        GameClockState& oClock = p_oPlay.clock;
        if (oClock.m_fTimeLeft <= 0.0f) return;
        oClock.m_TotalTime += p_fDeltaTime;
        oClock.m_Factor = std::min(10, static_cast<int32_t>(oClock.m_TotalTime / 20.0f));
    }
    // Every pair gives time back, a little less at a faster pace, never above the start.
    void OnPairJoined(PlayState& p_oPlay) override {
        GameClockState& oClock = p_oPlay.clock;
        oClock.m_fTimeLeft = std::min(oClock.m_fTimeLeft + 1.5f - 0.05f * static_cast<float>(oClock.m_Factor),
                                      oClock.m_fTimeOfTheGame);
    }
    Cleared OnBoardCleared(PlayState&, RulesContext&) override { return Cleared::PLAY_ON; }
    // The missions, the best score and the player's records are one group of writes.
    void OnTimeUp(PlayState& p_oPlay, RulesContext& p_oContext) override {
        tt::ISettingsStore& oStore = p_oContext.store;
        oStore.WriteTogether([&] {
            p_oContext.missions.Handle(p_oPlay.board.m_GameMode, false);
            if (Config::GetClamped(oStore, Config::ENDLESS_BEST_SCORE, 0, 0, INT32_MAX) <
                p_oPlay.combo.m_nScore)
                oStore.SetInt(Config::ENDLESS_BEST_SCORE, p_oPlay.combo.m_nScore);
            RecordFinishedGame(p_oPlay, p_oContext, 0, p_oPlay.clock.m_TotalTime);
        });
    }

    HudLayout Hud() const override { return HudLayout::SCORE; }
    ShownTime EndTime(const PlayState& p_oPlay) const override { return {p_oPlay.clock.m_TotalTime, 0}; }
    AdditionRules* Additions() override { return this; }

    // --- The additions ---

    float FirstChallengeWait() const override { return 5.0f; }

    AdditionStep Step(PlayState& p_oPlay, float p_fDeltaTime) override {
        GameEndlessState& o = p_oPlay.endless;
        AdditionStep oStep;
        if (o.m_TimeWaitAddItem > 0.0f) {
            o.m_TimeWaitAddItem -= p_fDeltaTime;
            return oStep;
        }
        if (!o.bWaitAddItem) {
            oStep.announce = true;
            o.bWaitAddItem = true;
        }
        if (o.m_TimeAddItem > 0.0f) {
            o.m_TimeAddItem -= p_fDeltaTime;
        } else if (!o.bAddItem) {
            oStep.place = true;
            o.bAddItem = true;
        }
        return oStep;
    }

    std::vector<Addition> Plan(PlayState& p_oPlay, RulesContext& p_oContext, int32_t p_nMaxPairs) override {
        GameEndlessState& o = p_oPlay.endless;
        const GameBoardState& oBoard = p_oPlay.board;
        o.m_ListVecPosCanAdd.clear();
        for (int32_t x = 2; x <= oBoard.m_nFieldWidth - 1; ++x) {
            for (int32_t y = 1; y <= oBoard.m_nFieldHeight - 1; ++y) {
                if (oBoard.m_arMap[static_cast<size_t>(x)][static_cast<size_t>(y)] == 0)
                    o.m_ListVecPosCanAdd.emplace_back(x, y);
            }
        }
        // A roomy board speeds the additions up, a crowded one slows them down; five
        // roomy rounds in a row bring a bonus round.
        const int32_t c = static_cast<int32_t>(o.m_ListVecPosCanAdd.size());
        if (c >= 50) {
            o.acceleration = 1;
        } else if (c <= 20) {
            o.acceleration = -1;
        }
        const int32_t m = o.m_CountNumberMinimum + (c > 50 ? 1 : 0);
        const bool bBonus = m >= 5;
        if (c > 50) o.m_CountNumberMinimum = bBonus ? 0 : m;

        int32_t p = 0;
        if (c >= 2) {
            tt::CommonShuffle(o.m_ListVecPosCanAdd, p_oContext.random);
            if (c >= 40) {
                p = o.acceleration + 4;
            } else if (c >= 30) {
                p = o.acceleration + 3;
            } else if (c >= 20) {
                p = o.acceleration + 2;
            } else {
                p = 1;
            }
        }
        if (bBonus) p += 3;
        const float fFactor = static_cast<float>(p_oPlay.clock.m_Factor);
        o.m_TimeAddItem = 4.0f - static_cast<float>(o.acceleration) - 0.1f * fFactor - (bBonus ? 1.0f : 0.0f);
        if (2 * p > o.MAX_ADD_TILE) p = o.MAX_ADD_TILE / 2;
        // Never more pairs than candidate cells allow, nor more than there are markers.
        p = std::min({p, c / 2, p_nMaxPairs});

        std::vector<Addition> vAdditions;
        for (int32_t k = 0; k < p; ++k) {
            const int32_t v = RandomKind(oBoard, p_oContext.random);
            for (int32_t j = 0; j < 2; ++j)
                vAdditions.push_back({o.m_ListVecPosCanAdd[static_cast<size_t>(2 * k + j)], v});
        }
        o.bAddItem = false;
        return vAdditions;
    }

    void Placed(PlayState& p_oPlay) override {
        GameEndlessState& o = p_oPlay.endless;
        o.bWaitAddItem = false;
        o.m_TimeWaitAddItem = 4.5f - 0.5f * static_cast<float>(o.acceleration) -
                              0.1f * static_cast<float>(p_oPlay.clock.m_Factor);
    }

    std::optional<ChallengeOffer> OfferChallenge(const PlayState& p_oPlay,
                                                 RulesContext& p_oContext) override {
        if (!m_oEndless.CanAddItem()) return std::nullopt;
        ChallengeOffer oOffer;
        oOffer.kind = m_oEndless.GetCurrentNumberItem() + 1;
        oOffer.goal = 3;
        oOffer.seconds = 12.0f - 0.5f * static_cast<float>(p_oPlay.clock.m_Factor);
        PlayerRole& oPlayer = p_oContext.player;
        if (oPlayer.g_ShowGuideEndless == 0) {
            // The first challenge ever comes with its guide, and more time to read it.
            oOffer.seconds += 4.0f;
            oOffer.first = true;
            oPlayer.g_ShowGuideEndless = 1;
            p_oContext.store.SetInt(Config::SHOW_GUIDE_ENDLESS, 1);
        }
        return oOffer;
    }

    float ChallengeEnded(const PlayState& p_oPlay, bool p_bWon) override {
        if (!p_bWon) m_oEndless.AddItem();
        return 15.0f - 0.5f * static_cast<float>(p_oPlay.clock.m_Factor);
    }

private:
    // The kind of the next added pair: three times in ten any kind in play, otherwise one
    // of the kinds fewest on the board.
    int32_t RandomKind(const GameBoardState& p_oBoard, tt::IRandom& p_oRandom) const {
        const int32_t nKinds = std::max(1, m_oEndless.GetCurrentNumberItem());
        if (p_oRandom.Value() <= 0.3f) return p_oRandom.Range(1, nKinds + 1);
        std::vector<int32_t> vCounts(static_cast<size_t>(nKinds) + 1, 0);
        for (int32_t x = 1; x <= p_oBoard.m_nFieldWidth; ++x) {
            for (int32_t y = 1; y <= p_oBoard.m_nFieldHeight; ++y) {
                const int32_t v = p_oBoard.m_arMap[static_cast<size_t>(x)][static_cast<size_t>(y)];
                if (v > 0 && v <= nKinds) ++vCounts[static_cast<size_t>(v)];
            }
        }
        int32_t nLeast = INT32_MAX;
        for (int32_t k = 1; k <= nKinds; ++k)
            nLeast = std::min(nLeast, vCounts[static_cast<size_t>(k)]);
        std::vector<int32_t> vRarest;
        for (int32_t k = 1; k <= nKinds; ++k) {
            if (vCounts[static_cast<size_t>(k)] == nLeast) vRarest.push_back(k);
        }
        if (vRarest.empty()) return 1;
        return vRarest[static_cast<size_t>(p_oRandom.Range(0, static_cast<int>(vRarest.size())))];
    }

    Endless m_oEndless;
};

}  // namespace

std::unique_ptr<GameRules> MakeEndlessRules() { return std::make_unique<EndlessRules>(); }

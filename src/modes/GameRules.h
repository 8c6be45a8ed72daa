#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Grid.h"
#include "modes/PlayState.h"
#include "texts/Texts.h"

namespace tt {
class ISettingsStore;
class IRandom;
class IDateSource;
}  // namespace tt
class MissionManager;
class PlayerRole;

// What the rules of a mode may use besides the play state: handed in with every call, so
// a mode reaches no store, random source, date or profile of its own.
struct RulesContext {
    tt::ISettingsStore& store;
    tt::IRandom& random;
    const tt::IDateSource& date;
    MissionManager& missions;
    PlayerRole& player;
};

// Enters the finished game in the player's own records (p_nLevel: the level won, the
// quests cleared, or 0; p_fSeconds: its play time) and keeps its place in
// p_oPlay.m_nRecordPlace. Call it inside the write group of the result it comes from.
void RecordFinishedGame(PlayState& p_oPlay, RulesContext& p_oContext, int32_t p_nLevel, float p_fSeconds);
// Seconds as whole milliseconds, held to [0, INT32_MAX].
int32_t MilliSeconds(float p_fSeconds);

// What follows a cleared board.
enum class Cleared {
    GAME_WON,    // the game is over, won (its result is recorded)
    NEXT_ROUND,  // a pause, then a new deal (the pause's length is in clock.m_fTimeNextQuest)
    PLAY_ON,     // play goes on with the board as it is
};

// The head-up display's arrangement: which group of labels shows.
enum class HudLayout {
    LEVEL,  // the level, the score
    QUEST,  // the round of a chain and a stopwatch, the score
    SCORE,  // the score alone
};

// Seconds as the end panel counts them up, and with how many decimals.
struct ShownTime {
    float seconds = 0.0f;
    int decimals = 0;
};

// A tile to add during play: its cell and kind.
struct Addition {
    IntVector2 cell;
    int32_t kind = 0;
};

// What the additions' clocks ask for this frame, in this order.
struct AdditionStep {
    bool announce = false;  // mark the cells of the next additions
    bool place = false;     // put the announced tiles down
};

// The challenge of the additions: make `goal` pairs of kind `kind` within `seconds`.
struct ChallengeOffer {
    int32_t kind = 0;
    int32_t goal = 0;
    float seconds = 0.0f;
    bool first = false;  // the first ever: its guide is shown (and that is stored)
};

// The rules of a mode that adds tiles while the game runs, and sets a challenge that
// brings a new kind in.
class AdditionRules {
public:
    virtual ~AdditionRules() = default;
    // The seconds before the first challenge of a game.
    virtual float FirstChallengeWait() const = 0;
    // One frame of the additions' clocks.
    virtual AdditionStep Step(PlayState& p_oPlay, float p_fDeltaTime) = 0;
    // The next additions, at most p_nMaxPairs pairs on empty cells; clock.m_TimeAddItem
    // becomes the seconds before they are placed.
    virtual std::vector<Addition> Plan(PlayState& p_oPlay, RulesContext& p_oContext, int32_t p_nMaxPairs) = 0;
    // The announced tiles are down.
    virtual void Placed(PlayState& p_oPlay) = 0;
    // The challenge's wait is over: the next challenge, or none when every kind is in.
    virtual std::optional<ChallengeOffer> OfferChallenge(const PlayState& p_oPlay,
                                                         RulesContext& p_oContext) = 0;
    // A challenge ended: on a loss the new kind comes in anyway. The seconds to the next.
    virtual float ChallengeEnded(const PlayState& p_oPlay, bool p_bWon) = 0;
};

// The rules of one mode: the deal, the clock, what a removed pair, a cleared board and a
// clock run out mean, the result to record and what the head-up display shows. Headless:
// it changes the play state and the store it is handed, never a widget. One object per
// game; the game's controller drives it and knows no mode by name.
class GameRules {
public:
    virtual ~GameRules() = default;

    // A new game: the level or round and the clock.
    virtual void Start(PlayState& p_oPlay, RulesContext& p_oContext) = 0;
    // The layout of the next deal (1 where a tile goes), its picture kinds and move type.
    virtual const tt::Grid& Layout(const PlayState& p_oPlay) const = 0;
    virtual int32_t KindsInPlay(const PlayState& p_oPlay) const = 0;
    virtual int32_t MoveType(const PlayState& p_oPlay) const = 0;

    // Whether the game runs against the clock: a countdown, and a combo window that a
    // quick next pair keeps open. An untimed game has neither: its clock bar is put away,
    // nothing runs out, and every pair scores as a chain's first.
    virtual bool Timed() const { return true; }
    // One frame of play, before the countdown: the clocks the mode keeps besides it.
    virtual void StepClock(PlayState&, float) {}
    // A pair was joined (its line shows).
    virtual void OnPairJoined(PlayState&) {}
    // The board is empty.
    virtual Cleared OnBoardCleared(PlayState& p_oPlay, RulesContext& p_oContext) = 0;
    // Each frame of the pause between rounds: the coming round's clock, from its start.
    virtual void PrepareRound(PlayState&) {}
    // The countdown ran out: the game is over, lost.
    virtual void OnTimeUp(PlayState& p_oPlay, RulesContext& p_oContext) = 0;

    // The head-up display.
    virtual HudLayout Hud() const = 0;
    // The title line of the display ("LEVEL 3", "QUEST 1/8"); nothing for none.
    virtual std::optional<Phrase> Title(const PlayState&) const { return std::nullopt; }
    // The stopwatch's seconds, for a layout that shows one.
    virtual float Stopwatch(const PlayState&) const { return 0.0f; }
    // The time the end panel counts up to.
    virtual ShownTime EndTime(const PlayState& p_oPlay) const = 0;
    // Whether an advert may follow the end of this game.
    virtual bool AdvertAfterGame(const PlayState&) const { return true; }
    // Whether a won game leads on to the next one (the next level) rather than the same
    // game again.
    virtual bool WinOpensNext() const { return false; }

    // The rules of the tiles added during play, for a mode that has them.
    virtual AdditionRules* Additions() { return nullptr; }
};

#pragma once
#include <cstdint>
#include <functional>

class GameSceneController;

// Taps the two tiles of the game's recorded hint pair, as a player would, without spending
// a hint. Nothing happens when the pair is gone.
void PlayHintPair(GameSceneController& p_oGame);

// A quick player: in PLAYING with nothing selected, after at least one PLAYING frame and
// p_dThink seconds of PLAYING frames since its last pair, it plays the hint pair. So the
// clocks and the combo window run between pairs as they would for a person. The scenario
// runner's `autoplay` and the level report both play with it.
class Autoplayer {
public:
    explicit Autoplayer(double p_dThink) : m_dThink(p_dThink) {}

    // Call before every frame, with that frame's elapsed time. True when it tapped the hint
    // pair.
    bool BeforeFrame(float p_fDelta);
    // No game scene runs, or its game has ended: nothing more to play.
    static bool Finished();

    // Called just before each pair is played, with the game it is played on.
    std::function<void(GameSceneController&)> m_fnBeforePair;

private:
    double m_dThink;
    double m_dThought = 0.0;
    int64_t m_nPlayingFrames = 0;
    bool m_bPlayingFrame = false;  // the frame about to run is a PLAYING frame
};

/*
 * Drives the game by tapping its recorded hint pair, with BeforeFrame booking the PLAYING frame
 * just past before it decides whether to tap in the coming one.
 */
#include "play/Autoplay.h"

#include "play/GameSceneController.h"

void PlayHintPair(GameSceneController& p_oGame) {
    TileController* pFirst = p_oGame.FirstHintTile();
    TileController* pSecond = p_oGame.SecondHintTile();
    if (pFirst == nullptr || pSecond == nullptr || pFirst->IsRemoved() || pSecond->IsRemoved()) return;
    tt::Handle<TileController> hSecond(pSecond);
    pFirst->OnClickTile();
    if (TileController* p = hSecond.Get()) p->OnClickTile();
}

bool Autoplayer::BeforeFrame(float p_fDelta) {
    if (m_bPlayingFrame) {
        m_dThought += p_fDelta;
        ++m_nPlayingFrames;
    }
    GameSceneController* p = GameSceneController::Instance();
    m_bPlayingFrame = p != nullptr && p->State() == GameSceneController::PLAYING;
    if (!m_bPlayingFrame || p->FirstTile() != nullptr) return false;
    // The tolerance keeps rounding in the summed times from delaying a pair by a frame; a think
    // time of 0 still waits for one PLAYING frame.
    if (m_nPlayingFrames < 1 || m_dThought + 1e-9 < m_dThink) return false;
    if (m_fnBeforePair) m_fnBeforePair(*p);
    PlayHintPair(*p);
    m_dThought = 0.0;
    m_nPlayingFrames = 0;
    // The taps may have joined the pair and left PLAYING, so the state is read again.
    m_bPlayingFrame = p->State() == GameSceneController::PLAYING;
    return true;
}

bool Autoplayer::Finished() {
    const GameSceneController* p = GameSceneController::Instance();
    return p == nullptr || p->State() == GameSceneController::END_GAME;
}

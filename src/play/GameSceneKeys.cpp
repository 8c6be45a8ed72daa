// The game scene with a keyboard: the board cursor, the shortcut keys, and the pause
// panel's way out.
#include <algorithm>

#include "board/Board.h"
#include "levels/Constants.h"
#include "platform/ui/Focus.h"
#include "play/GameSceneController.h"
#include "shell/SceneController.h"
#include "shell/SceneKit.h"

bool GameSceneController::OnKeyDown(tt::Key p_eKey) {
    tt::KeyboardFocus* pFocus = tt::KeyboardFocus::Instance();
    // Over a panel (the pause cover, help, the shop, the end of the game) the arrows and
    // Enter work its buttons; on the open board they work the board cursor, and Tab alone
    // walks the buttons beside the board.
    const bool bPanel = !OpenCovers().empty() || EndPanelShown();
    const bool bButtonFocus = pFocus != nullptr && pFocus->Focused() != nullptr;
    switch (p_eKey) {
        case tt::Key::Hint:
            OnHint();
            return true;
        case tt::Key::Shuffle:
            OnShuffle();
            return true;
        case tt::Key::Pause:
            if (IsOpen(g_goPausePanel.Get())) {
                OnResumeGame();
            } else {
                OnPauseGame();
            }
            return true;
        case tt::Key::Escape:
            if (CloseTopCover()) return true;
            if (EndPanelShown()) {
                PressByKey(g_goButtonGoToMenu);
            } else {
                OnPauseGame();
            }
            return true;
        case tt::Key::Tab:
        case tt::Key::BackTab:
            ShowCursor(false);
            if (pFocus != nullptr) pFocus->Move(p_eKey);
            return true;
        case tt::Key::Up:
        case tt::Key::Down:
        case tt::Key::Left:
        case tt::Key::Right:
            if (bPanel) {
                if (pFocus != nullptr) pFocus->Move(p_eKey);
                return true;
            }
            if (pFocus != nullptr) pFocus->Hide();
            MoveCursor(p_eKey == tt::Key::Left    ? -1
                       : p_eKey == tt::Key::Right ? 1
                                                  : 0,
                       p_eKey == tt::Key::Down ? -1
                       : p_eKey == tt::Key::Up ? 1
                                               : 0);
            return true;
        case tt::Key::Confirm:
            if (bButtonFocus) {
                pFocus->Press();
            } else if (EndPanelShown()) {
                // At the end of the game Enter plays on: the next level, or the same again.
                PressByKey(IsOpen(g_goButtonNext.Get()) ? g_goButtonNext : g_goButtonRetry);
            } else if (bPanel) {
                if (pFocus != nullptr) pFocus->Show();
            } else if (!CursorShown()) {
                MoveCursor(0, 0);
            } else if (TileController* pTile = TileAt(m_v2Cursor.X, m_v2Cursor.Y)) {
                pTile->OnClickTile();
            }
            return true;
        case tt::Key::PageUp:
        case tt::Key::PageDown:
        case tt::Key::Quit:
            return false;
    }
    return false;
}

bool GameSceneController::EndPanelShown() const {
    const tt::Engine* pEngine = tt::Engine::Current();
    return pEngine != nullptr && pEngine->Reachable(g_goButtonGoToMenu.Get());
}

void GameSceneController::PressByKey(const tt::Handle<tt::Node>& p_hButton) {
    if (tt::Engine* pEngine = tt::Engine::Current()) pEngine->PressByKey(p_hButton.Get());
}

bool GameSceneController::CursorShown() const {
    const tt::Node* pCursor = g_goKeyCursor.Get();
    return pCursor != nullptr && pCursor->ActiveSelf();
}

void GameSceneController::ShowCursor(bool p_bShown) {
    tt::Node* pCursor = g_goKeyCursor.Get();
    if (pCursor == nullptr) return;
    if (p_bShown) {
        if (const tt::Engine* pEngine = tt::Engine::Current()) m_nPointerPresses = pEngine->PointerPresses();
        pCursor->SetPosition(tt::CellPosition(m_v2Cursor.X, m_v2Cursor.Y));
    }
    if (pCursor->ActiveSelf() != p_bShown) pCursor->SetActive(p_bShown);
}

void GameSceneController::MoveCursor(int32_t p_nDx, int32_t p_nDy) {
    if (!CursorShown()) {
        // A cursor that comes back starts on the first tile of the board.
        const std::vector<TileController*> vTiles = LiveTiles();
        if (!vTiles.empty())
            m_v2Cursor = IntVector2(vTiles.front()->g_nPositionX, vTiles.front()->g_nPositionY);
        ShowCursor(true);
        return;
    }
    // Cell by cell over the whole board, empty cells included, round at the edges.
    auto Wrap = [](int32_t p_nValue, int32_t p_nSize) {
        return ((p_nValue - 1) % p_nSize + p_nSize) % p_nSize + 1;
    };
    m_v2Cursor.X = Wrap(m_v2Cursor.X + p_nDx, m_oPlay.board.m_nFieldWidth);
    m_v2Cursor.Y = Wrap(m_v2Cursor.Y + p_nDy, m_oPlay.board.m_nFieldHeight);
    ShowCursor(true);
}

bool GameSceneController::CloseTopCover() {
    // The panel drawn on top goes first: the pause cover, then the guide, the rate board,
    // help and the shop.
    if (IsOpen(g_goPausePanel.Get())) {
        OnResumeGame();
        return true;
    }
    return CloseTopmostPanel(*this, {{g_goGuide.Get(), &GameSceneController::OnHideGuideEndless},
                                     {g_goRateBoard.Get(), &GameSceneController::OnHideRateBoard},
                                     {g_goHelp.Get(), &GameSceneController::OnHideHelp},
                                     {g_goShop.Get(), &GameSceneController::OnHideShop}});
}

void GameSceneController::OnRestartGame() {
    PlaySound(g_acSoundClick);
    // The game scene again: a new deal of the stored mode and level; nothing of this game
    // is recorded.
    if (SceneController* pScenes = SceneController::Instance()) pScenes->GotoScene(SceneName::GAME_SCENE);
}

void GameSceneController::OnLeaveGame() {
    PlaySound(g_acSoundClick);
    GoToMenuScene();
}

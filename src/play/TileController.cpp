/*
 * Handles a tile's slide and its taps. OnSetupTile records the kind and cell and resets the slide
 * flags; while isMoving is set, each setPosition call steps the node toward that cell, and arrival
 * clears the flag. Taps go on to the game scene's controller, and MarkRemoved ends the tap
 * blocking that Awake began.
 */
#include "play/TileController.h"

#include "board/Board.h"
#include "board/Slide.h"
#include "platform/ui/Widgets.h"
#include "play/GameSceneController.h"

void TileController::Awake() {
    if (GetNode() != nullptr) GetNode()->SetBlocksTaps(true);
}

void TileController::OnSetupTile(int32_t p_nValue, int32_t p_nPositionX, int32_t p_nPositionY,
                                 const std::string& p_spIcon) {
    g_nValue = p_nValue;
    g_nPositionX = p_nPositionX;
    g_nPositionY = p_nPositionY;
    isMoving = false;
    ableToShuffle = true;
    if (tt::Node* pIcon = GetNode()->FindChild("Icon")) {
        if (auto* pSprite = pIcon->GetComponent<tt::Sprite>()) pSprite->SetSprite(p_spIcon);
    }
}

void TileController::MarkRemoved() {
    m_bRemoved = true;
    if (GetNode() != nullptr) GetNode()->SetBlocksTaps(false);
}

void TileController::OnClickTile() {
    if (GameSceneController* pGame = GameSceneController::Instance()) pGame->OnClickTile(this);
}

void TileController::setPosition(float p_fDeltaTime) {
    if (!isMoving) return;
    ableToShuffle = false;
    // Worked out from the cell on each call, so a cell changed mid-slide redirects the tile from
    // where it stands.
    const tt::Vec2 v2Target = tt::CellPosition(g_nPositionX, g_nPositionY);
    tt::Vec2 v2Now = GetNode()->Position();
    const float fStep = tt::SLIDE_SPEED * (p_fDeltaTime > 0.0f ? p_fDeltaTime : 0.0f);
    const bool bArrived = tt::StepToward(v2Now.x, v2Now.y, v2Target.x, v2Target.y, fStep);
    GetNode()->SetPosition(v2Now);
    if (bArrived) {
        isMoving = false;
        ableToShuffle = true;
    }
}

#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Engine.h"

// One tile on the board: its kind, the cell it belongs to and its slide flags. A tap on
// the tile is forwarded to the game scene's controller.
class TileController final : public tt::CopyableComponent<TileController>, public tt::IPointerHandler {
public:
    // The switch and the trigger the game sets on a tile's Animator: the hint glow is on
    // while the switch is, and the tile shrinks away once the trigger fires.
    static constexpr const char* HIGHLIGHT_SWITCH = "bHighLight";
    static constexpr const char* DISAPPEAR_TRIGGER = "tDisappear";
    static constexpr float DISAPPEAR_SECONDS = 0.2f;

    void Awake() override;

    // Sets the kind, the cell and the picture; does not move the tile.
    void OnSetupTile(int32_t p_nValue, int32_t p_nPositionX, int32_t p_nPositionY,
                     const std::string& p_spIcon);
    // A tap: forwarded to the game scene's controller, when there is one.
    void OnClickTile();
    void OnPointerClick() override { OnClickTile(); }
    // One frame of the slide toward the tile's cell.
    void setPosition(float p_fDeltaTime);

    // Taken off the board, waiting for its disappearing animation to end: no longer a
    // tile the player can pick, and it covers nothing (the tile that slides into its cell
    // takes taps at once).
    bool IsRemoved() const { return m_bRemoved; }
    void MarkRemoved();

    int32_t g_nValue = 0;
    int32_t g_nPositionX = 0;
    int32_t g_nPositionY = 0;
    bool isMoving = false;
    bool ableToShuffle = true;

private:
    bool m_bRemoved = false;
};

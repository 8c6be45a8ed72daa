#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Engine.h"

// A pending-tile marker of Endless mode: the picture of the tile to come and a ring that
// runs down until it is placed.
class AddTileController final : public tt::CopyableComponent<AddTileController> {
public:
    void SetValue(int32_t p_nValue, int32_t p_nPosX, int32_t p_nPosY, const std::string& p_spIcon,
                  float p_fTime);
    void UpdateTime(float p_fDelta);

    int32_t g_nValue = 0;
    int32_t g_PosX = -100;
    int32_t g_PosY = -100;
    float m_fTime = 0.0f;
    float m_MaxTime = 0.0f;

private:
    void SetRingFill(float p_fFill);
};

// The new-element challenge of Endless mode: make a few matches in time, or one more tile
// kind joins the game.
class NewElementController final : public tt::Component {
public:
    static constexpr int32_t STATUS_PLAYING = 0;
    static constexpr int32_t STATUS_WIN = 1;
    static constexpr int32_t STATUS_LOSE = 2;
    static constexpr int32_t STATUS_WAIT = 3;
    static constexpr int32_t STATUS_WAIT_DONE = 4;

    void SetValue(int32_t p_nValue, int32_t p_nMaxValueMission, float p_fTime);
    void SetWaitValue(float p_fWaitTime);
    void AddValueMission();
    void UpdateStatus(float p_fDelta);

    int32_t g_nValue = 0;
    float m_fTime = 0.0f;
    float m_MaxTime = 0.0f;
    int32_t status = 0;
    int32_t m_MaxValueMission = 0;
    int32_t m_ValueMission = 0;
    float m_fTimeWait = 0.0f;

private:
    void SetRingFill(float p_fFill);
    void SetProgressText();
};

#pragma once
#include <cstdint>

#include "board/Grid.h"

// The Endless mode's parameters for one game: the starting layout, the number of tile kinds
// in play, which grows during the game, and the starting clock. A new game makes a new object.
class Endless {
public:
    // The most tile kinds that can be in play.
    static constexpr int32_t MAX_ITEM = 32;

    Endless();

    // True while another kind can still be brought into play.
    bool CanAddItem() const;
    // Brings one more kind into play; does nothing once MAX_ITEM are in play.
    void AddItem();

    const tt::Grid& GetInitMap() const { return INIT_MAP; }
    int32_t GetCurrentNumberItem() const { return m_CurrentNumberItem; }
    float GetTime() const { return m_Time; }

private:
    tt::Grid INIT_MAP;
    int32_t m_CurrentNumberItem;
    float m_Time;
};

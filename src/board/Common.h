#pragma once
#include <vector>

#include "board/Board.h"
#include "platform/core/Services.h"

// Small helpers shared by the game code.
struct Common {
    // Shuffles a list in place with the game's random source.
    template <class T>
    static void Shuffle(std::vector<T>& p_arList) {
        tt::CommonShuffle(p_arList, tt::Services::Random());
    }
};

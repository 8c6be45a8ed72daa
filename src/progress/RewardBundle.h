#pragma once
#include <cstdint>

// A reward bundle of the shop: hints and shuffles granted for one watched video.
struct BonusRewardVideo {
    int32_t hint = 0;
    int32_t shuffle = 0;
    BonusRewardVideo() = default;
    BonusRewardVideo(int32_t p_Hint, int32_t p_Shuffle) : hint(p_Hint), shuffle(p_Shuffle) {}
};

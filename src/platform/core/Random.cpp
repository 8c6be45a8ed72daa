/*
 * Draws integers and floats from one seeded engine, and makes seeds from the system's random
 * device.
 */
#include "platform/core/Random.h"

namespace tt {

int SeededRandom::Range(int p_nMin, int p_nMax) {
    if (p_nMax <= p_nMin) return p_nMin;
    // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> oDist(p_nMin, p_nMax - 1);
    return oDist(m_oEngine);
}

float SeededRandom::Value() {
    // 24 random bits mapped onto [0, 1] inclusive of both ends.
    const uint64_t nBits = m_oEngine() >> 40;
    return static_cast<float>(static_cast<double>(nBits) / static_cast<double>((1u << 24) - 1));
}

uint64_t SeedFromOs() {
    std::random_device oDevice;
    return (static_cast<uint64_t>(oDevice()) << 32) ^ oDevice();
}

}  // namespace tt

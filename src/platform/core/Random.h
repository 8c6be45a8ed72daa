#pragma once
#include <cstdint>
#include <random>

namespace tt {

// The one source of randomness for game code. Production seeds it from the OS,
// tests and scenarios from a fixed seed, so a seed always gives the same game.
class IRandom {
public:
    virtual ~IRandom() = default;
    // Uniform integer in [p_nMin, p_nMax); returns p_nMin when the range is empty.
    virtual int Range(int p_nMin, int p_nMax) = 0;
    // Uniform float in [0, 1].
    virtual float Value() = 0;
};

class SeededRandom final : public IRandom {
public:
    explicit SeededRandom(uint64_t p_nSeed) : m_oEngine(p_nSeed) {}
    int Range(int p_nMin, int p_nMax) override;
    float Value() override;
    void Reseed(uint64_t p_nSeed) { m_oEngine.seed(p_nSeed); }

private:
    std::mt19937_64 m_oEngine;
};

// A seed drawn from the operating system (production start-up only).
uint64_t SeedFromOs();

}  // namespace tt

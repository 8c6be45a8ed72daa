// The music: making one second of it a piece at a time as the sound device asks for it
// (512 samples a piece), against reading it from the whole loop held in memory, and making
// a music clip (notes written, loudness found by making it through once).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "shell/Sounds.h"

namespace {

constexpr size_t PIECE = 512;

void BM_MusicSecondMadeInPieces(benchmark::State& p_oState) {
    const tt::ClipRef pClip = GetClip("music_menu");
    std::unique_ptr<tt::ISampleMaker> pMaker = pClip->m_fnMaker();
    std::vector<float> vPiece(PIECE);
    size_t nAt = 0;
    for (auto _ : p_oState) {
        for (size_t n = 0; n < static_cast<size_t>(pClip->m_nSampleRate); n += PIECE) {
            pMaker->Make(nAt, vPiece.data(), PIECE);
            nAt = (nAt + PIECE) % pClip->Size();
        }
        benchmark::DoNotOptimize(vPiece.data());
    }
}
BENCHMARK(BM_MusicSecondMadeInPieces)->Unit(benchmark::kMillisecond);

void BM_MusicMade(benchmark::State& p_oState) {
    for (auto _ : p_oState)
        benchmark::DoNotOptimize(MakeWholeMusic("music_menu"));
}
BENCHMARK(BM_MusicMade)->Unit(benchmark::kMillisecond);

}  // namespace

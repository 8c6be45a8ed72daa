// The music: making one second of it a piece at a time as the sound device asks for it
// (512 samples a piece); a second of it through the mixer as the device's thread has it
// (1024 samples a call at 22.05 kHz: the making and the mixing); and making a music clip
// (notes written, loudness found by making it through once).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "shell/Sounds.h"

#ifdef TWOTURN_WITH_SDL
#include "platform/sdl/AudioSdl.h"
#endif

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

#ifdef TWOTURN_WITH_SDL
void BM_MusicSecondMixed(benchmark::State& p_oState) {
    tt::SdlAudioOutput oOut;
    oOut.SetMixRate(tt::SdlAudioOutput::PREFERRED_RATE);
    oOut.Play(GetClip("music_menu"), true, 0.8f, 1.0f, false);
    std::vector<float> vBuffer(1024);
    for (auto _ : p_oState) {
        for (int n = 0; n < tt::SdlAudioOutput::PREFERRED_RATE; n += static_cast<int>(vBuffer.size()))
            oOut.Mix(vBuffer.data(), static_cast<int>(vBuffer.size()));
        benchmark::DoNotOptimize(vBuffer.data());
    }
}
BENCHMARK(BM_MusicSecondMixed)->Unit(benchmark::kMillisecond);
#endif

void BM_MusicMade(benchmark::State& p_oState) {
    for (auto _ : p_oState)
        benchmark::DoNotOptimize(MakeWholeMusic("music_menu"));
}
BENCHMARK(BM_MusicMade)->Unit(benchmark::kMillisecond);

}  // namespace

// The music: making one second of it a piece at a time as the sound device asks for it
// (512 samples a piece); a second of it through the mixer (1024 samples a call at
// 22.05 kHz: the making and the mixing); the sound device's thread as it really runs, a
// buffer after a sleep of a buffer's length, with the mixer's work and without any (what
// waking costs on this machine at all); and making a music clip (notes written, loudness
// found by making it through once).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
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

double ThreadSeconds() {
    timespec oNow{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &oNow);
    return static_cast<double>(oNow.tv_sec) + static_cast<double>(oNow.tv_nsec) * 1e-9;
}

// One buffer of the device's thread: asleep for the buffer's length, then the music mixed
// into it: none (argument 0: what waking alone costs), made as it plays (1), or held whole
// in memory (2: the cost of making it, against 1). Timed is the CPU the thread used,
// sleeping included; "core_percent" is that in percent of one core while the music plays.
void BM_DeviceBufferAfterASleep(benchmark::State& p_oState) {
    const bool bMix = p_oState.range(0) != 0;
    tt::SdlAudioOutput oOut;
    oOut.SetMixRate(tt::SdlAudioOutput::PREFERRED_RATE);
    oOut.Play(p_oState.range(0) == 2 ? MakeWholeMusic("music_menu") : GetClip("music_menu"), true, 0.8f, 1.0f,
              false);
    std::vector<float> vBuffer(1024);
    const auto oBuffer = std::chrono::microseconds(1000000 * 1024 / tt::SdlAudioOutput::PREFERRED_RATE);
    double fUsed = 0.0;
    for (auto _ : p_oState) {
        const double fFrom = ThreadSeconds();
        std::this_thread::sleep_for(oBuffer);
        if (bMix) oOut.Mix(vBuffer.data(), static_cast<int>(vBuffer.size()));
        const double fSeconds = ThreadSeconds() - fFrom;
        fUsed += fSeconds;
        p_oState.SetIterationTime(fSeconds);
        benchmark::DoNotOptimize(vBuffer.data());
    }
    const double fBuffers = static_cast<double>(p_oState.iterations());
    p_oState.counters["core_percent"] =
        fBuffers > 0.0 ? 100.0 * fUsed / (fBuffers * std::chrono::duration<double>(oBuffer).count()) : 0.0;
}
BENCHMARK(BM_DeviceBufferAfterASleep)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);
#endif

void BM_MusicMade(benchmark::State& p_oState) {
    for (auto _ : p_oState)
        benchmark::DoNotOptimize(MakeWholeMusic("music_menu"));
}
BENCHMARK(BM_MusicMade)->Unit(benchmark::kMillisecond);

}  // namespace

// Painting the game's pictures: the time each takes and the memory it holds while it is
// painted (the heap's high-water mark above where it stood, C++ and SDL allocations
// counted), beside the size of the finished picture. The six praise words at the size the
// 1280 x 720 window draws them are the largest pictures painted during play.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <new>
#include <string>

#include "platform/sdl/Fonts.h"
#include "platform/sdl/Pictures.h"

namespace {

// Bytes the heap holds for the program, and the most it held since the mark was reset.
long g_nInUse = 0;
long g_nHighest = 0;

void* Counted(void* p) {
    if (p != nullptr) {
        g_nInUse += static_cast<long>(malloc_usable_size(p));
        if (g_nInUse > g_nHighest) g_nHighest = g_nInUse;
    }
    return p;
}
void Uncount(void* p) {
    if (p != nullptr) g_nInUse -= static_cast<long>(malloc_usable_size(p));
}

void* CountedMalloc(size_t n) { return Counted(std::malloc(n)); }
void* CountedCalloc(size_t n, size_t m) { return Counted(std::calloc(n, m)); }
void* CountedRealloc(void* p, size_t n) {
    Uncount(p);
    return Counted(std::realloc(p, n));
}
void CountedFree(void* p) {
    Uncount(p);
    std::free(p);
}

}  // namespace

// The C++ allocations (the painter's canvas, its steps) are counted too.
void* operator new(size_t n) {
    if (void* p = Counted(std::malloc(n > 0 ? n : 1))) return p;
    throw std::bad_alloc();
}
// operator new above takes its memory from malloc: free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete(void* p, size_t) noexcept { CountedFree(p); }
#pragma GCC diagnostic pop

namespace {

// SDL (and SDL_ttf through it) allocates with the counted functions from the start.
const bool g_bSdlCounted = SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, CountedFree) == 0;

void BM_PictureMade(benchmark::State& p_oState, const std::string& p_sName, tt::sdl::Sheet p_oSheet) {
    if (!g_bSdlCounted) p_oState.SkipWithError("SDL's allocations cannot be counted");
    tt::sdl::FontBook& oFonts = tt::sdl::FontBook::Default();
    tt::sdl::PictureBook oBook(oFonts);
    oBook.Make(p_sName, p_oSheet);  // the fonts opened and set to their sizes
    long nHeld = 0;
    long nKept = 0;
    for (auto _ : p_oState) {
        const long nBefore = g_nInUse;
        g_nHighest = nBefore;
        tt::sdl::Picture oPicture = oBook.Make(p_sName, p_oSheet);
        nHeld = g_nHighest - nBefore;
        nKept = oPicture.m_pSurface ? static_cast<long>(oPicture.m_pSurface->pitch) * oPicture.m_pSurface->h : 0;
        benchmark::DoNotOptimize(oPicture.m_pSurface.get());
    }
    p_oState.counters["held_kb"] = static_cast<double>(nHeld) / 1024.0;
    p_oState.counters["picture_kb"] = static_cast<double>(nKept) / 1024.0;
}

// The sizes the 1280 x 720 window makes them at (a word's node is 520 x 150, a tile's
// picture 62 x 62).
const tt::sdl::Sheet WORD_AT_720P{520, 150, 1.0f, true};
const tt::sdl::Sheet ICON_AT_720P{62, 62, 1.0f, false};

BENCHMARK_CAPTURE(BM_PictureMade, word_0, std::string("word_0"), WORD_AT_720P)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PictureMade, word_2, std::string("word_2"), WORD_AT_720P)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PictureMade, word_4, std::string("word_4"), WORD_AT_720P)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PictureMade, logo, std::string("logo"), tt::sdl::Sheet{})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PictureMade, item_5, std::string("item_5"), ICON_AT_720P)->Unit(benchmark::kMillisecond);

}  // namespace

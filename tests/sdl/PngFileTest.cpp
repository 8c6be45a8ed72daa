/*
 * Writes small surfaces with WritePng and checks the outcome on disk. The first test loads each
 * file again through SDL_image and compares it with the source after bringing both to one layout;
 * the second checks that failures are reported.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "SdlTestUtil.h"
#include "platform/sdl/PngFile.h"

using namespace tt::sdl;

namespace {

// A picture written and read back keeps every pixel, its transparency included, whatever
// layout the surface had in memory.
TEST(PngFile, WhatIsWrittenReadsBackPixelForPixel) {
    struct Case {
        const char* m_sWhat;
        Uint32 m_nFormat;
        bool m_bAlpha;
    };
    const Case arCases[] = {
        {"a screenshot's surface", SDL_PIXELFORMAT_ARGB8888, true},
        {"bytes in PNG order", SDL_PIXELFORMAT_RGBA32, true},
        {"no alpha", SDL_PIXELFORMAT_RGB888, false},
    };
    const std::string sPath = (std::filesystem::temp_directory_path() / "twoturn-png-test.png").string();
    for (const Case& c : arCases) {
        // Unequal, odd sides would show up rows and columns swapped or a wrong row length.
        SurfacePtr pSurface(SDL_CreateRGBSurfaceWithFormat(0, 7, 3, 32, c.m_nFormat));
        ASSERT_TRUE(pSurface) << c.m_sWhat;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 7; ++x) {
                const SDL_Rect r{x, y, 1, 1};
                // All values fit a byte: red reaches 216, green 200, blue falls to 80, alpha
                // reaches 242. In the first column alpha is only 0 to 2, so colour must survive
                // under almost clear pixels.
                SDL_FillRect(pSurface.get(), &r,
                             SDL_MapRGBA(pSurface->format, static_cast<Uint8>(x * 36), static_cast<Uint8>(y * 100),
                                         static_cast<Uint8>(200 - x * 20), static_cast<Uint8>(x * 40 + y)));
            }
        }
        std::string sError;
        ASSERT_TRUE(WritePng(pSurface.get(), sPath, &sError)) << c.m_sWhat << ": " << sError;
        const SurfacePtr pRead(IMG_Load(sPath.c_str()));
        ASSERT_TRUE(pRead) << c.m_sWhat;
        ASSERT_EQ(pRead->w, 7);
        ASSERT_EQ(pRead->h, 3);
        // A surface without alpha must give a file without it, not one with an opaque channel
        // added.
        EXPECT_EQ(pRead->format->Amask != 0, c.m_bAlpha) << c.m_sWhat;
        // RGBA32 means the bytes R, G, B, A in memory on any machine, so the comparison below can
        // index them directly.
        const SurfacePtr pBack(SDL_ConvertSurfaceFormat(pRead.get(), SDL_PIXELFORMAT_RGBA32, 0));
        const SurfacePtr pWant(SDL_ConvertSurfaceFormat(pSurface.get(), SDL_PIXELFORMAT_RGBA32, 0));
        int nDiffer = 0;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 7; ++x) {
                const auto* a = static_cast<const Uint8*>(pBack->pixels) + y * pBack->pitch + x * 4;
                const auto* b = static_cast<const Uint8*>(pWant->pixels) + y * pWant->pitch + x * 4;
                // Alpha counts only where the source had it.
                nDiffer += (a[0] != b[0] || a[1] != b[1] || a[2] != b[2] || (c.m_bAlpha && a[3] != b[3])) ? 1 : 0;
            }
        }
        EXPECT_EQ(nDiffer, 0) << c.m_sWhat;
    }
    // Every case overwrites the same file, so one removal at the end is enough.
    std::remove(sPath.c_str());
}

TEST(PngFile, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
    SurfacePtr pSurface(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
    std::string sError;
    EXPECT_FALSE(WritePng(pSurface.get(), "/nonexistent-dir/x.png", &sError));
    EXPECT_NE(sError.find("/nonexistent-dir/x.png"), std::string::npos);
    // A null surface has to be refused before a file is created, as the next check confirms.
    EXPECT_FALSE(WritePng(nullptr, "/tmp/never.png", &sError));
    EXPECT_FALSE(std::filesystem::exists("/tmp/never.png"));
}

}  // namespace

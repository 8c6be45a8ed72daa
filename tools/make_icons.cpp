// Writes the game's icon for a desktop icon theme, as the build does:
//   make_icons DIR SIZE...   ->   DIR/SIZExSIZE/apps/twoturn.png for every size
#define SDL_MAIN_HANDLED  // a plain main(): this tool opens no window
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sdl/AppIcon.h"
#include "platform/sdl/PngFile.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icons DIR SIZE...\n");
        return 2;
    }
    const std::filesystem::path oRoot(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const std::string sSize = argv[i];
        const int nSize = std::atoi(sSize.c_str());
        const tt::sdl::SurfacePtr pIcon = tt::sdl::DrawAppIcon(nSize);
        if (pIcon == nullptr || std::to_string(nSize) != sSize) {
            std::fprintf(stderr, "make_icons: cannot draw an icon of size '%s'\n", sSize.c_str());
            return 1;
        }
        const std::filesystem::path oDir = oRoot / (sSize + "x" + sSize) / "apps";
        std::error_code oError;
        std::filesystem::create_directories(oDir, oError);
        const std::string sFile = (oDir / "twoturn.png").string();
        std::string sError;
        if (!tt::sdl::WritePng(pIcon.get(), sFile, &sError)) {
            std::fprintf(stderr, "make_icons: %s\n", sError.c_str());
            return 1;
        }
    }
    return 0;
}

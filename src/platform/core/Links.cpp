/*
 * Builds store page addresses and passes addresses to one process-wide opener. OpenStorePage goes
 * through OpenUrl, so both report a missing or failing opener the same way.
 */
#include "platform/core/Links.h"

#include <cstdio>

#ifndef TWOTURN_STORE_PAGE_URL
#define TWOTURN_STORE_PAGE_URL "https://play.google.com/store/apps/details?id="
#endif

namespace tt {

namespace {
// Built on first use, so it exists however early an opener is installed.
UrlOpener& Opener() {
    static UrlOpener s_fnOpener;
    return s_fnOpener;
}
}  // namespace

void SetUrlOpener(UrlOpener p_fnOpener) { Opener() = std::move(p_fnOpener); }

bool OpenUrl(const std::string& p_sUrl) {
    if (!Opener()) {
        std::fprintf(stderr, "twoturn: no desktop to open %s with; nothing was opened\n", p_sUrl.c_str());
        return false;
    }
    if (!Opener()(p_sUrl)) {
        std::fprintf(stderr, "twoturn: the desktop could not open %s\n", p_sUrl.c_str());
        return false;
    }
    return true;
}

std::string StorePageUrl(const std::string& p_sAppId) {
    std::string sUrl = TWOTURN_STORE_PAGE_URL;
    // Unsigned, so a byte above 127 prints as two hex digits instead of a sign-extended number. A
    // space becomes %20.
    for (const unsigned char c : p_sAppId) {
        const bool bPlain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '.' || c == '-' || c == '_' || c == '~';
        if (bPlain) {
            sUrl += static_cast<char>(c);
        } else {
            // Percent sign, two digits and the terminator.
            char sHex[4];
            std::snprintf(sHex, sizeof(sHex), "%%%02X", c);
            sUrl += sHex;
        }
    }
    return sUrl;
}

bool OpenStorePage(const std::string& p_sAppId) { return OpenUrl(StorePageUrl(p_sAppId)); }

}  // namespace tt

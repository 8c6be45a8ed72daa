#pragma once
#include <string>

// Identifiers that belong to a build rather than to the code: the advertising
// identifiers, the fallback interstitial placement and the application's identifier and
// display name. They are CMake cache variables of the same names (see CMakeLists.txt),
// handed to the compiler as definitions.
#if !defined(TWOTURN_ADS_APP_ID) || !defined(TWOTURN_ADS_INTERSTITIAL_UNIT_ID) ||        \
    !defined(TWOTURN_ADS_REWARD_UNIT_ID) || !defined(TWOTURN_ADS_FALLBACK_GAME_ID) ||    \
    !defined(TWOTURN_ADS_FALLBACK_INTERSTITIAL_PLACEMENT) || !defined(TWOTURN_APP_ID) || \
    !defined(TWOTURN_APP_DISPLAY_NAME)
#error "the build settings TWOTURN_ADS_* and TWOTURN_APP_* come from CMake (link tt_game)"
#endif

class BuildSettings {
public:
    BuildSettings() = delete;

    // The primary advertising service's application and ad units.
    static inline const std::string ADS_APP_ID = TWOTURN_ADS_APP_ID;
    static inline const std::string ADS_INTERSTITIAL_UNIT_ID = TWOTURN_ADS_INTERSTITIAL_UNIT_ID;
    static inline const std::string ADS_REWARD_UNIT_ID = TWOTURN_ADS_REWARD_UNIT_ID;
    // The fallback service's game and the name of its interstitial placement.
    static inline const std::string ADS_FALLBACK_GAME_ID = TWOTURN_ADS_FALLBACK_GAME_ID;
    static inline const std::string ADS_FALLBACK_INTERSTITIAL_PLACEMENT =
        TWOTURN_ADS_FALLBACK_INTERSTITIAL_PLACEMENT;
    // The application as its store page knows it (the rate prompt).
    static inline const std::string APP_ID = TWOTURN_APP_ID;
    static inline const std::string APP_DISPLAY_NAME = TWOTURN_APP_DISPLAY_NAME;
};

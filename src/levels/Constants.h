#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "board/Compaction.h"
#include "texts/Texts.h"

namespace tt {
class ISettingsStore;
}

// Values every scene shares: game modes, move types, shop kinds and the keys of the device
// settings.
class Constants {
public:
    Constants() = delete;

    // Settings-store keys of the device settings.
    static inline const std::string MUSIC = "MUSIC";
    static inline const std::string SOUND = "SOUND";
    static inline const std::string LANGUAGE = Texts::LANGUAGE_KEY;

    // Game modes.
    static constexpr int32_t CLASSIC_MODE = 1;
    static constexpr int32_t TIME_MODE = 2;
    static constexpr int32_t ENDLESS_MODE = 3;
    static constexpr int32_t RELAXED_MODE = 4;  // the Classic levels without a clock

    // Move types: the side the remaining tiles close up toward after a pair is removed
    // (the board's own numbers).
    static constexpr int32_t TYPE_NORMAL = tt::MOVE_NORMAL;
    static constexpr int32_t TYPE_SPECIAL_TOP = tt::MOVE_TOP;
    static constexpr int32_t TYPE_SPECIAL_DOWN = tt::MOVE_DOWN;
    static constexpr int32_t TYPE_SPECIAL_LEFT = tt::MOVE_LEFT;
    static constexpr int32_t TYPE_SPECIAL_RIGHT = tt::MOVE_RIGHT;
    static constexpr int32_t TYPE_SPECIAL_RIGHT_AND_LEFT = tt::MOVE_RIGHT_AND_LEFT;

    // What the reward shop is open for.
    static constexpr int32_t SHOP_HINT = 1;
    static constexpr int32_t SHOP_SHUFFLE = 2;
};

// Settings-store keys of the player's progress.
class Config {
public:
    Config() = delete;

    static inline const std::string GAME_MODE = "qz_game_mode";
    static inline const std::string HINT = "qz_hint";
    static inline const std::string SHUFFLE = "qz_shuffle";
    static inline const std::string TIMER_BEST_TIME = "qz_tbt";
    static inline const std::string CLASSIC_LEVEL = "qz_cl";
    static inline const std::string RELAXED_LEVEL = "qz_rl";  // Relaxed's level to play next
    static inline const std::string CLASSIC_TOTAL_SCORE = "qz_cts";
    static inline const std::string CLASSIC_LEVEL_SCORE = "qz_cls";
    static inline const std::string ENDLESS_BEST_SCORE = "qz_ebs";
    static inline const std::string NICK_NAME = "qz_nn";
    static inline const std::string COUNT_LAUNCH = "qz_co_la";
    static inline const std::string SHOW_RATE = "qz_show_rate";
    static inline const std::string SHOW_GUIDE_ENDLESS = "qz_show_guide_endless";

    // The stored integer under p_sKey (p_nDefault when absent) held to [p_nMin, p_nMax]: a
    // value outside the key's meaningful range (a damaged or hand-edited store) reads as
    // the nearest end of it, so no level 0 is played and no stock shows "-5".
    static int32_t GetClamped(const std::string& p_sKey, int32_t p_nDefault, int32_t p_nMin, int32_t p_nMax);
    // The same from the store given.
    static int32_t GetClamped(const tt::ISettingsStore& p_oStore, const std::string& p_sKey,
                              int32_t p_nDefault, int32_t p_nMin, int32_t p_nMax);

    // The stored text under p_sKey, or nothing when it is absent or longer than p_nMostBytes.
    // Each key's bound lies far beyond anything the game writes there, so a longer text is
    // damaged (a hand-edited store) and is not used at all: it would only cost memory.
    static std::optional<std::string> GetBoundedText(const std::string& p_sKey, size_t p_nMostBytes);
    // The same from the store given.
    static std::optional<std::string> GetBoundedText(const tt::ISettingsStore& p_oStore,
                                                     const std::string& p_sKey, size_t p_nMostBytes);

    // The player's stored nickname, or nothing when none is stored or the stored text is far
    // longer than any name: over NICK_NAME_MOST_BYTES it is damaged (a megabyte of it once took
    // the window to a gigabyte of memory). A name a little over the editor's limit (an older
    // version's, or edited by hand) is still a name: the greeting shows it cut.
    static std::optional<std::string> GetNickName();
    static constexpr size_t NICK_NAME_MOST_BYTES = 256;
};

// Names of the three scenes.
class SceneName {
public:
    SceneName() = delete;

    static inline const std::string INTRO_SCENE = "IntroScene";
    static inline const std::string MENU_SCENE = "MenuScene";
    static inline const std::string GAME_SCENE = "GameScene";
};

// The loading label's text.
class StringValue {
public:
    StringValue() = delete;

    // The loading text in the stored language, looked up afresh at each call. A language
    // without a text of its own gets the English one.
    static const std::string& LOADING();
};

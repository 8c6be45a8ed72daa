#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

// The game's clips, synthesized in code the first time each is asked for and kept for the
// rest of the run. Music: "music_intro", "music_menu", "music_game" (seamless loops, made a
// piece at a time as they play). Effects: "click", "combo_0" .. "combo_7" (one rising chime
// per combo step), "end_combo", "shuffle", "win", "timeout", "prize". An unknown name gives
// no clip.
tt::ClipRef GetClip(const std::string& p_sName);

// A music made whole in one go, into samples held in memory: the sound its pieces add up to
// (for checking them). Null for a name that is not a music.
tt::ClipRef MakeWholeMusic(const std::string& p_sName);

// Every name GetClip knows.
const std::vector<std::string>& ClipNames();

#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

// The game's clips, synthesized in code the first time each is asked for. The effects are
// kept for the rest of the run; a music is kept while something holds it (a scene, the
// music player) and made again when asked for after that. Music: "music_intro", "music_menu", "music_game"
// (seamless loops). Effects: "click", "combo_0" .. "combo_7" (one rising chime per combo step), "end_combo",
// "shuffle", "win", "timeout", "prize". An unknown name gives no clip.
tt::ClipRef GetClip(const std::string& p_sName);

// Every name GetClip knows.
const std::vector<std::string>& ClipNames();

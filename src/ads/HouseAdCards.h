#pragma once
#include <cstdint>
#include <memory>

#include "platform/ads/HouseAds.h"

// Our own adverts for the game: cards that promote another mode or give a play tip, drawn
// with the game's panels, buttons and colours.
tt::HouseCardParts BuildHouseAdCard(tt::Node& p_oCard, const tt::HouseCardInfo& p_oInfo);

// Both advertising services as house adverts, with the game's fallback placements.
std::unique_ptr<tt::HouseAds> MakeHouseAds(tt::AdFill p_eFill, uint64_t p_nSeed);

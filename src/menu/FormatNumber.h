#pragma once
#include <cstdint>
#include <string>

#include "progress/Singleton.h"

// Writes numbers for the leaderboards: decimal, with a separator between groups of three
// digits (418870 with "," gives 418,870).
class FormatNumber : public Singleton<FormatNumber> {
public:
    // p_nNumber in decimal with p_sWedge between groups of three digits, counted from the
    // right: 999 stays 999, 1234 gives 1,234. A negative number keeps its sign in front
    // (-1234 gives -1,234).
    std::string FormatPlusChar(int32_t p_nNumber, const std::string& p_sWedge) const;
};

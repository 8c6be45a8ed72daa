#include "menu/FormatNumber.h"

std::string FormatNumber::FormatPlusChar(int32_t p_nNumber, const std::string& p_sWedge) const {
    // The digits alone: the sign is not a digit of the first group (-123 is not "-,123").
    const int64_t nNumber = p_nNumber;
    const std::string sSign = nNumber < 0 ? "-" : "";
    std::string s = std::to_string(nNumber < 0 ? -nNumber : nNumber);
    if (s.size() < 4) return sSign + s;
    std::string sTail;
    while (s.size() > 3) {
        const std::string sGroup = s.substr(s.size() - 3);
        s.erase(s.size() - 3);
        if (!sTail.empty()) sTail = p_sWedge + sTail;
        sTail = sGroup + sTail;
    }
    return sSign + s + p_sWedge + sTail;
}

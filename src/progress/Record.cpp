/*
 * Turns stored text into pieces and numbers and back again, keeping no state between calls. The
 * pieces are copies, so they outlive the text they were cut from.
 */
#include "progress/Record.h"

#include <charconv>
#include <limits>

namespace Record {

std::vector<std::string> Split(std::string_view p_sText, char p_cSeparator) {
    std::vector<std::string> vParts;
    size_t nStart = 0;
    while (true) {
        const size_t nAt = p_sText.find(p_cSeparator, nStart);
        // The rest is a piece even when empty: "a-" gives "a" and "".
        if (nAt == std::string_view::npos) {
            vParts.emplace_back(p_sText.substr(nStart));
            return vParts;
        }
        vParts.emplace_back(p_sText.substr(nStart, nAt - nStart));
        nStart = nAt + 1;
    }
}

std::string Join(const std::vector<std::string>& p_vParts, char p_cSeparator) {
    std::string sText;
    for (size_t i = 0; i < p_vParts.size(); ++i) {
        // An empty list and a single empty piece both give "".
        if (i > 0) sText += p_cSeparator;
        sText += p_vParts[i];
    }
    return sText;
}

bool ParseInt(std::string_view p_sText, int32_t& p_nOut) {
    if (p_sText.empty()) return false;
    const char* pBegin = p_sText.data();
    const char* pEnd = pBegin + p_sText.size();
    int32_t nValue = 0;
    auto [pPtr, eError] = std::from_chars(pBegin, pEnd, nValue);
    // The parse stops at the first character it cannot use, so "12x" yields 12 without an error;
    // only the end check rejects it.
    if (eError != std::errc() || pPtr != pEnd) return false;
    p_nOut = nValue;
    return true;
}

int32_t SaturatingAdd(int32_t p_nA, int64_t p_nB) {
    // Added in 64 bits, 2147483647 + 1 is 2147483648, which the next test brings back to
    // 2147483647.
    const int64_t nSum = static_cast<int64_t>(p_nA) + p_nB;
    if (nSum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (nSum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(nSum);
}

}  // namespace Record

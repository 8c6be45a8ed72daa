#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The shape of every composite stored text: decimal fields joined by one separator
// ("-" inside a record, "#" between records). Reading is tolerant: a piece that is not a
// plain decimal number is reported, never guessed at.
namespace Record {

// The pieces of p_sText between separators, empty pieces included ("a--b" has three).
// An empty text is one empty piece, as it would be written back.
std::vector<std::string> Split(std::string_view p_sText, char p_cSeparator);

// The pieces joined with one separator between each two.
std::string Join(const std::vector<std::string>& p_vParts, char p_cSeparator);

// A whole decimal number (an optional "-" and digits, nothing else) that fits 32 bits;
// false for empty, non-numeric or out-of-range text, leaving p_nOut as it was.
bool ParseInt(std::string_view p_sText, int32_t& p_nOut);

// p_nA + p_nB, held at the ends of the 32-bit range instead of wrapping.
int32_t SaturatingAdd(int32_t p_nA, int64_t p_nB);

}  // namespace Record

#pragma once
// Shared by the fuzz targets: a property the input broke is reported and ends the run, so
// that libFuzzer keeps the input as a finding.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void Broken(const char* p_sCheck, const std::string& p_sDetail) {
    std::fprintf(stderr, "fuzz check failed: %s (%s)\n", p_sCheck, p_sDetail.c_str());
    std::abort();
}

inline std::string_view Text(const uint8_t* p_pData, size_t p_nSize) {
    return {reinterpret_cast<const char*>(p_pData), p_nSize};
}

}  // namespace fuzz

#define FUZZ_CHECK(p_bCondition, p_sDetail)                              \
    do {                                                                 \
        if (!(p_bCondition)) ::fuzz::Broken(#p_bCondition, (p_sDetail)); \
    } while (0)

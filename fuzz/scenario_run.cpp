// Whole scripts run headless against a store in memory, as `twoturn --scenario` runs them:
// whatever the text, the run ends with status 0, 1 or 2 and never breaks. A budget of
// frames per input keeps every run short (a long wait is a valid command).
#include <cstdint>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>

#include "FuzzCheck.h"
#include "app/App.h"
#include "platform/store/SettingsStore.h"

namespace {

constexpr int64_t FRAMES_PER_INPUT = 3000;

// Swallows what the run prints: dumps and warnings are not what is looked at here.
class NullBuffer final : public std::streambuf {
protected:
    int overflow(int p_nChar) override { return p_nChar == traits_type::eof() ? 0 : p_nChar; }
    std::streamsize xsputn(const char*, std::streamsize p_nCount) override { return p_nCount; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static NullBuffer s_oNull;
    std::cout.rdbuf(&s_oNull);
    std::cerr.rdbuf(&s_oNull);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_pData, size_t p_nSize) {
    App oApp(std::make_unique<tt::MemoryStore>(), 0);
    oApp.UseScriptedAds();
    const int nStatus = RunScenarioText(fuzz::Text(p_pData, p_nSize), oApp, FRAMES_PER_INPUT);
    FUZZ_CHECK(nStatus == 0 || nStatus == 1 || nStatus == 2, std::to_string(nStatus));
    return 0;
}

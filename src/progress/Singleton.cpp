#include "progress/Singleton.h"

namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> s_vResets;
    return s_vResets;
}
}  // namespace

void RegisterSingletonReset(std::function<void()> p_fnReset) { Resets().push_back(std::move(p_fnReset)); }

void ResetAllSingletons() {
    // Take the list first: resetting one object may create no new ones, but be safe.
    std::vector<std::function<void()>> vResets;
    vResets.swap(Resets());
    for (auto& fn : vResets)
        fn();
}

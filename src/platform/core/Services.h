#pragma once
#include "platform/core/Date.h"
#include "platform/core/Random.h"

namespace tt {

class ISettingsStore;

// The process-wide services that game code reaches: the random source, the local
// date and the settings store. The application (or a test) installs them at start-up;
// the pointers are not owned here. Each getter falls back to a harmless default so a
// call never dereferences null (an in-memory store, a fixed seed, the system date).
class Services {
public:
    static IRandom& Random();
    static const IDateSource& Date();
    static ISettingsStore& Store();

    static void SetRandom(IRandom* p_pRandom);
    static void SetDate(const IDateSource* p_pDate);
    static void SetStore(ISettingsStore* p_pStore);
};

// Installs the given services for its lifetime and clears them again when it ends
// (tests, benchmarks and the application's own start-up).
class ServicesScope {
public:
    ServicesScope(ISettingsStore* p_pStore, IRandom* p_pRandom, const IDateSource* p_pDate) {
        Services::SetStore(p_pStore);
        Services::SetRandom(p_pRandom);
        Services::SetDate(p_pDate);
    }
    ~ServicesScope() {
        Services::SetStore(nullptr);
        Services::SetRandom(nullptr);
        Services::SetDate(nullptr);
    }
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;
};

}  // namespace tt

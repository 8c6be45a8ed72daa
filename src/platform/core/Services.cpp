/*
 * Holds the installed services as plain pointers and chooses between them and built-in defaults on
 * every call. Setting a pointer, or clearing it with null, therefore takes effect at the next
 * getter call.
 */
#include "platform/core/Services.h"

#include "platform/store/SettingsStore.h"

namespace tt {

namespace {
IRandom* g_pRandom = nullptr;
const IDateSource* g_pDate = nullptr;
ISettingsStore* g_pStore = nullptr;

IRandom& FallbackRandom() {
    // Kept for the whole process: the sequence is the same in each run, and successive calls
    // continue it.
    static SeededRandom s_oRandom(1);
    return s_oRandom;
}
ISettingsStore& FallbackStore() {
    static MemoryStore s_oStore;
    return s_oStore;
}
const IDateSource& FallbackDate() {
    static SystemDateSource s_oDate;
    return s_oDate;
}
}  // namespace

IRandom& Services::Random() { return g_pRandom != nullptr ? *g_pRandom : FallbackRandom(); }
const IDateSource& Services::Date() { return g_pDate != nullptr ? *g_pDate : FallbackDate(); }
ISettingsStore& Services::Store() { return g_pStore != nullptr ? *g_pStore : FallbackStore(); }

void Services::SetRandom(IRandom* p_pRandom) { g_pRandom = p_pRandom; }
void Services::SetDate(const IDateSource* p_pDate) { g_pDate = p_pDate; }
void Services::SetStore(ISettingsStore* p_pStore) { g_pStore = p_pStore; }

}  // namespace tt

/*
 * Keeps settings in a map whose values are variants, so a key holds one type at a time, that of
 * its last write.
 */
#include "platform/store/SettingsStore.h"

namespace tt {

int32_t MemoryStore::GetInt(const std::string& p_sKey, int32_t p_nDefault) const {
    auto it = m_mValues.find(p_sKey);
    if (it == m_mValues.end()) return p_nDefault;
    // No conversion: after SetText("a", "5"), GetInt("a", 1) returns 1.
    const int32_t* pValue = std::get_if<int32_t>(&it->second);
    return pValue != nullptr ? *pValue : p_nDefault;
}

std::string MemoryStore::GetText(const std::string& p_sKey, const std::string& p_sDefault) const {
    auto it = m_mValues.find(p_sKey);
    if (it == m_mValues.end()) return p_sDefault;
    const std::string* pValue = std::get_if<std::string>(&it->second);
    return pValue != nullptr ? *pValue : p_sDefault;
}

void MemoryStore::SetInt(const std::string& p_sKey, int32_t p_nValue) { m_mValues[p_sKey] = p_nValue; }

void MemoryStore::SetText(const std::string& p_sKey, const std::string& p_sValue) {
    m_mValues[p_sKey] = p_sValue;
}

// True for either type, so a getter may still return its default.
bool MemoryStore::HasKey(const std::string& p_sKey) const { return m_mValues.count(p_sKey) != 0; }

// An absent key is left as is, without error.
void MemoryStore::DeleteKey(const std::string& p_sKey) { m_mValues.erase(p_sKey); }

}  // namespace tt

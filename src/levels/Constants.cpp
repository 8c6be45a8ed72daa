#include "levels/Constants.h"

#include <algorithm>

#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"

const std::string& StringValue::LOADING() {
    const int32_t nLanguage = tt::Services::Store().GetInt(Constants::LANGUAGE);
    if (nLanguage < 0 || nLanguage >= static_cast<int32_t>(m_arLoading.size())) {
        return m_arLoading[0];
    }
    return m_arLoading[nLanguage];
}

int32_t Config::GetClamped(const std::string& p_sKey, int32_t p_nDefault, int32_t p_nMin, int32_t p_nMax) {
    return GetClamped(tt::Services::Store(), p_sKey, p_nDefault, p_nMin, p_nMax);
}

int32_t Config::GetClamped(const tt::ISettingsStore& p_oStore, const std::string& p_sKey, int32_t p_nDefault,
                           int32_t p_nMin, int32_t p_nMax) {
    return std::clamp(p_oStore.GetInt(p_sKey, p_nDefault), p_nMin, p_nMax);
}

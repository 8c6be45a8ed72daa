#include "levels/Constants.h"

#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"

const std::string& StringValue::LOADING() {
    const int32_t nLanguage = tt::Services::Store().GetInt(Constants::LANGUAGE);
    if (nLanguage < 0 || nLanguage >= static_cast<int32_t>(m_arLoading.size())) {
        return m_arLoading[0];
    }
    return m_arLoading[nLanguage];
}

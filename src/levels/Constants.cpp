/*
 * Reads stored settings through checks, so that callers get a number within its range or a text of
 * bounded size. The overloads without a store use the one from tt::Services.
 */
#include "levels/Constants.h"

#include <algorithm>

#include "platform/core/Services.h"
#include "platform/store/SettingsStore.h"

const std::string& StringValue::LOADING() { return Texts::Get(Txt::LOADING); }

int32_t Config::GetClamped(const std::string& p_sKey, int32_t p_nDefault, int32_t p_nMin, int32_t p_nMax) {
    return GetClamped(tt::Services::Store(), p_sKey, p_nDefault, p_nMin, p_nMax);
}

int32_t Config::GetClamped(const tt::ISettingsStore& p_oStore, const std::string& p_sKey, int32_t p_nDefault,
                           int32_t p_nMin, int32_t p_nMax) {
    // The default is clamped as well. p_nMin must not exceed p_nMax, or std::clamp is undefined.
    return std::clamp(p_oStore.GetInt(p_sKey, p_nDefault), p_nMin, p_nMax);
}

std::optional<std::string> Config::GetBoundedText(const std::string& p_sKey, size_t p_nMostBytes) {
    return GetBoundedText(tt::Services::Store(), p_sKey, p_nMostBytes);
}

std::optional<std::string> Config::GetBoundedText(const tt::ISettingsStore& p_oStore,
                                                  const std::string& p_sKey, size_t p_nMostBytes) {
    // Tells an absent key from a stored empty text, which is returned as a value.
    if (!p_oStore.HasKey(p_sKey)) return std::nullopt;
    std::string sText = p_oStore.GetText(p_sKey);
    if (sText.size() > p_nMostBytes) return std::nullopt;
    return sText;
}

std::optional<std::string> Config::GetNickName() { return GetBoundedText(NICK_NAME, NICK_NAME_MOST_BYTES); }

#pragma once
#include <functional>
#include <string>

namespace tt {

// Opens a web address with the desktop's own opener, which the front end installs (the
// SDL window does). Without one (headless runs, tests) nothing is opened and one line on
// stderr says so. True when the address was handed to an opener that took it.
using UrlOpener = std::function<bool(const std::string&)>;
void SetUrlOpener(UrlOpener p_fnOpener);
bool OpenUrl(const std::string& p_sUrl);

// The application's store page: p_sAppId, percent-encoded, appended to the store page
// address of this build.
std::string StorePageUrl(const std::string& p_sAppId);
bool OpenStorePage(const std::string& p_sAppId);

}  // namespace tt

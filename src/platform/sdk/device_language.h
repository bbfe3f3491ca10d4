#pragma once
// The device's language as the system reports it: a locale name such as "fr_FR.UTF-8",
// "pt-BR" or "zh_Hant_TW". Natively it comes from the environment (LC_ALL, then
// LC_MESSAGES, then LANG: the first that is set and not empty); "C" and "POSIX" name no
// language. A front-end with its own source (a browser's language) or a test sets it.
#include <optional>
#include <string>

namespace platform::DeviceLanguage {

// The locale name, or "" when nothing names one.
std::string Locale();
// Replaces what the environment says (nullopt goes back to the environment).
void SetLocale(std::optional<std::string> locale);

}  // namespace platform::DeviceLanguage

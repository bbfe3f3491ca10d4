/*
 * Answers with the override when one is set and otherwise with the first usable environment
 * variable; the override is one function-local static shared by both functions.
 */
#include "platform/sdk/device_language.h"

#include <cstdlib>

namespace platform::DeviceLanguage {
namespace {
std::optional<std::string>& Override() {
  static std::optional<std::string> locale;
  return locale;
}
}  // namespace

std::string Locale() {
  if (Override()) return *Override();
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "";
}

void SetLocale(std::optional<std::string> locale) { Override() = std::move(locale); }

}  // namespace platform::DeviceLanguage

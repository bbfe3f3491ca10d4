/*
 * Checks a link's scheme, then records an accepted link and passes it to the optional handler; the
 * list and the handler live in one function-local static.
 */
#include "platform/sdk/url_opener.h"

#include "platform/engine/log.h"

namespace platform::UrlOpener {
namespace {
struct State {
  std::function<void(const std::string&)> handler;
  std::vector<std::string> opened;
};
State& S() {
  static State state;
  return state;
}
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}
}  // namespace

bool IsOpenable(std::string_view url) {
  for (std::string_view scheme : {"http://", "https://"})
    if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
  return false;
}

bool Open(std::string_view url) {
  if (!IsOpenable(url)) {
    Log::Error("UrlOpener.Open invoked. However \"" + std::string(url) +
               "\" is not an http or https link; it was not opened");
    return false;
  }
  S().opened.emplace_back(url);
  // The handler gets a reference into the list, which lasts only until the list grows or is
  // cleared.
  if (S().handler) S().handler(S().opened.back());
  return true;
}

void SetHandler(std::function<void(const std::string&)> handler) {
  S().handler = std::move(handler);
}

const std::vector<std::string>& Opened() { return S().opened; }

void Reset() { S().opened.clear(); }

}  // namespace platform::UrlOpener

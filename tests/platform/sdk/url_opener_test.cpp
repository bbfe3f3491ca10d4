// Opening links: only http and https links are handed on, in order, to the handler.
#include "platform/sdk/url_opener.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"

namespace {
using namespace platform;

TEST(UrlOpener, OnlyWebLinksAreOpened) {
  // The opener's record of links and its handler are shared by the whole process, and `Opened()`
  // is compared as a complete list below, so links left by earlier code would fail the test.
  UrlOpener::Reset();
  std::vector<std::string> handled;
  UrlOpener::SetHandler([&](const std::string& url) { handled.push_back(url); });
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.org/privacy", true}, {"HTTP://example.org", true},   {"https://", false},
      {"file:///etc/passwd", false},         {"javascript:alert(1)", false}, {"", false},
      {" https://example.org", false},
  };
  LogCapture log;
  int refused = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(UrlOpener::IsOpenable(c.url), c.opened) << c.url;
    EXPECT_EQ(UrlOpener::Open(c.url), c.opened) << c.url;
    if (!c.opened) ++refused;
  }
  // Five of the seven cases are refused, and five errors are expected although both `IsOpenable`
  // and `Open` saw each link.
  EXPECT_EQ(log.Count(LogLevel::Error), refused);
  const std::vector<std::string> expected = {"https://example.org/privacy", "HTTP://example.org"};
  EXPECT_EQ(UrlOpener::Opened(), expected);
  EXPECT_EQ(handled, expected);
  // The handler holds a reference to the local `handled`, so it is taken out before that vector
  // goes away.
  UrlOpener::SetHandler(nullptr);
  UrlOpener::Reset();
}

}  // namespace

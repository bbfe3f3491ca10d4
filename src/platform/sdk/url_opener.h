#pragma once
// Opening a web page in the device's browser: a stand-in that records each link it was
// asked to open (no browser is started here; a front-end that can open one sets a
// handler). Only http and https links are opened: a link from content that names a file
// or a script is refused with an error.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::UrlOpener {

// True when the link was handed on (recorded, and given to the handler if one is set).
bool Open(std::string_view url);
// Whether a link is one Open hands on: "http://" or "https://" followed by something.
bool IsOpenable(std::string_view url);
// What a front-end does with an accepted link (nullptr: only record it).
void SetHandler(std::function<void(const std::string&)> handler);
// The links handed on since the last Reset, in order.
const std::vector<std::string>& Opened();
void Reset();

}  // namespace platform::UrlOpener

/*
 * Passes each message to every live LogCapture, then prints it to standard error if its level
 * reaches the console threshold. Captures join a shared list on construction and leave it on
 * destruction, so Write needs no knowledge of who is listening.
 */
#include "platform/engine/log.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {
// Created on first use, so it is ready even for a capture built during static initialisation. The
// pointers are not owned.
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}
LogLevel g_consoleLevel = LogLevel::Info;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Off:
      return "off";
  }
  return "?";
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view message) {
  for (LogCapture* capture : Captures()) capture->entries.push_back({level, std::string(message)});
  // Levels compare by number: with the console at Off (3), an Error (2) is not printed.
  if (static_cast<int>(level) >= static_cast<int>(g_consoleLevel)) {
    // A string_view need not end in a null character, so the length is passed explicitly.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
  }
}
void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }
void SetConsoleLevel(LogLevel level) { g_consoleLevel = level; }
LogLevel ConsoleLevel() { return g_consoleLevel; }
}  // namespace Log

LogCapture::LogCapture() { Captures().push_back(this); }
// Removes itself by address, so captures may end in any order.
LogCapture::~LogCapture() {
  auto& captures = Captures();
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& e : entries)
    if (e.level == level) out.push_back(e.message);
  return out;
}
int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                        [level](const LogEntry& e) { return e.level == level; }));
}
bool LogCapture::Contains(LogLevel level, std::string_view exactMessage) const {
  return std::any_of(entries.begin(), entries.end(), [&](const LogEntry& e) {
    return e.level == level && e.message == exactMessage;
  });
}
// An empty fragment matches any message of the level.
bool LogCapture::ContainsFragment(LogLevel level, std::string_view fragment) const {
  return std::any_of(entries.begin(), entries.end(), [&](const LogEntry& e) {
    return e.level == level && e.message.find(fragment) != std::string::npos;
  });
}

}  // namespace platform

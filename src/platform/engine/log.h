#pragma once
// The engine's log: three levels, a console sink, and a capture sink for tests.
//
// Messages are written to standard error as "[level] message". While a LogCapture is
// alive every message is also recorded in it, so tests can assert the exact text.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Off is only a console level: nothing is printed (captures still record).
enum class LogLevel { Info = 0, Warning = 1, Error = 2, Off = 3 };

struct LogEntry {
  LogLevel level;
  std::string message;
};

namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

// Messages below this level are not printed to the console (they still reach captures).
void SetConsoleLevel(LogLevel level);
LogLevel ConsoleLevel();
}  // namespace Log

// Records every message logged while it is alive. Captures nest: each live capture
// receives every message.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries; }
  // Messages of one level, in order.
  std::vector<std::string> Messages(LogLevel level) const;
  int Count(LogLevel level) const;
  bool Contains(LogLevel level, std::string_view exactMessage) const;
  // True when some message of the level contains the fragment.
  bool ContainsFragment(LogLevel level, std::string_view fragment) const;
  void Clear() { entries.clear(); }

 private:
  friend void Log::Write(LogLevel, std::string_view);
  std::vector<LogEntry> entries;
};

}  // namespace platform

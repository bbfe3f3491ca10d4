#pragma once
// Prefixed, switchable logging for classes that want their own log voice. Only errors are
// written, and only when the logging is switched on.
#include <string>
#include <string_view>

namespace core {

class DebugLogging {
 public:
  // ConsoleWithOnScreenErrors and OnScreen have no on-screen log to go to and behave as
  // Console.
  enum class DebugTypes { None = 0, Console = 1, ConsoleWithOnScreenErrors = 2, OnScreen = 3 };

  // Any type but None is kept as Console. A non-empty prefix gets a trailing space if it
  // has none.
  DebugLogging(DebugTypes debugType, std::string prefix);

  DebugTypes DebugType() const { return debugType; }
  const std::string& Prefix() const { return prefix; }

  // Write nothing.
  void Log(std::string_view message) const;
  void LogWarning(std::string_view message) const;
  // With Console: prefix + message to the error log. With None: nothing.
  void LogError(std::string_view message) const;

 private:
  DebugTypes debugType;
  std::string prefix;
};

}  // namespace core

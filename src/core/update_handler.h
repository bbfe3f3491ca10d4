#pragma once
// The save-version chain: brings saved data from the version it was written at up to the
// build's version one step at a time, running the update callbacks registered for each
// step. The version reached is stored under "CurrentUpdateVersion".
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace core {

class UpdateHandler {
 public:
  using UpdateFunction = std::function<void()>;

  UpdateHandler() = delete;

  // The version the saved data is at; "" before Init.
  static const std::string& CurrentVersion() { return s_currentVersion; }

  // Reads the stored version, then brings it up to date.
  static void Init();
  // Steps until the current version is the build's version.
  static void UpdateToLatest();
  // One step: runs the callbacks registered for the next version, in registration order,
  // then records that version.
  static void UpdateToNextVersion();
  // The entry after `currentVersion` in the history; the build's version for the last
  // entry and for any version not in the history (the empty one included).
  static std::string GetNextVersion(const std::string& currentVersion);
  // Records the version (written to the store at the next save point).
  static void SetCurrentVersion(const std::string& version);
  // Adds a callback run when the data is brought to `toVersion`.
  static void RegisterUpdateFunction(const std::string& toVersion, UpdateFunction function);

  // Tests only: forgets the current version and every registered callback.
  static void ResetForTests();

 private:
  static std::string s_currentVersion;
  // Target version → its callbacks, in registration order.
  static std::map<std::string, std::vector<UpdateFunction>> updateFunctions;
};

}  // namespace core

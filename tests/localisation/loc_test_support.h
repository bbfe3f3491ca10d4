#pragma once
// Small string tables for localisation tests, and a game fixture with its own table.
#include <string>
#include <vector>

#include "localisation/loc_ids.h"
#include "localisation/loc_languages.h"
#include "localisation/loc_manager.h"
#include "platform/engine/object.h"
#include "platform/sdk/device_language.h"
#include "support/game_fixture.h"

namespace loctest {

// One table line: the ID and the same text in every language column.
inline std::string Line(const std::string& id, const std::string& text) {
  std::string line = id;
  for (int c = 0; c < localisation::kLanguageCount; ++c) line += "\t" + text;
  return line;
}

// One table line with its own text per language (missing columns repeat the last given).
inline std::string LineOf(const std::string& id, const std::vector<std::string>& texts) {
  std::string line = id;
  for (int c = 0; c < localisation::kLanguageCount; ++c)
    line += "\t" + texts[std::min<size_t>(static_cast<size_t>(c), texts.size() - 1)];
  return line;
}

inline std::string Header() {
  std::string line = "ID";
  for (const char* name : {"ENGLISH", "FRENCH", "ITALIAN", "GERMAN", "SPANISH",
                           "SIMPLIFIED_CHINESE", "TRADITIONAL_CHINESE", "JAPANESE", "KOREAN",
                           "BRAZILIAN_PORTUGUESE", "RUSSIAN", "THAI", "ARABIC"})
    line += std::string("\t") + name;
  return line;
}

// A full table in the shipped shape: every named line carries its name and "Text n",
// unnamed lines "Spare n".
inline std::vector<std::string> FullTableLines() {
  std::vector<std::string> lines = {Header()};
  for (int n = 2; n <= localisation::kLocTableLines; ++n) {
    const std::string name = platform::EnumName(static_cast<localisation::LocIDs>(n));
    const bool named = platform::EnumFromName<localisation::LocIDs>(name).has_value();
    lines.push_back(named ? Line(name, "Text " + std::to_string(n))
                          : Line("Spare_" + std::to_string(n), "Spare " + std::to_string(n)));
  }
  return lines;
}

inline std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// A game with the table text written to its content folder and the device language set.
class LocManagerTest : public testsupport::GameTest {
 protected:
  LocManagerTest() { platform::DeviceLanguage::SetLocale("en_GB.UTF-8"); }
  ~LocManagerTest() override { platform::DeviceLanguage::SetLocale(std::nullopt); }

  void WriteTable(const std::string& text) { content.Write("CSVs/Loc_Strings.txt", text); }
  // Creates the manager (it initialises at once) and runs its first frame.
  localisation::LocManager* StartManager() {
    auto* manager =
        platform::Object::Create("LocManager")->AddComponent<localisation::LocManager>();
    Frames(1);
    return manager;
  }
};

}  // namespace loctest

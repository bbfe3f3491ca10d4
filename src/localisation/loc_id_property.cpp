/*
 * Reads a string-table line from its content forms and looks up its English text for tools; both
 * sides use the line number as the single stored value.
 */
#include "localisation/loc_id_property.h"

#include <nlohmann/json.hpp>

#include "localisation/loc_manager.h"

namespace localisation {

std::string LocIDProperty::EnglishOutput() const {
  if (!LocManager::HasInstance() || !LocManager::IsValidCSVLineNo(csvLineNo)) return "";
  return LocManager::Get(LocID(), LocLanguages::English);
}

}  // namespace localisation

// Each error path returns before out is written, so a bad value leaves the property as it was.
void platform::FieldCodec<localisation::LocIDProperty>::Read(const nlohmann::json& j,
                                                             localisation::LocIDProperty& out,
                                                             ReadContext& ctx) {
  using localisation::kLocTableLines;
  const nlohmann::json* value = &j;
  if (j.is_object()) {
    const auto it = j.find("csvLineNo");
    // The size test also rejects an object that has csvLineNo plus some other key.
    if (it == j.end() || j.size() != 1) {
      ctx.ExpectedGot("a LocIDs name, a line number or {\"csvLineNo\": line}", j);
      return;
    }
    value = &*it;
  }
  if (value->is_string()) {
    const auto id = EnumFromName<localisation::LocIDs>(value->get<std::string>());
    if (!id) {
      ctx.Error("\"" + value->get<std::string>() + "\" is not a LocIDs name");
      return;
    }
    out.SetLocID(*id);
    return;
  }
  if (value->is_number_integer()) {
    const long long line = value->get<long long>();
    if (line < 0 || line > kLocTableLines) {
      ctx.Error("line " + std::to_string(line) + " is outside the string table (0 .. " +
                std::to_string(kLocTableLines) + ")");
      return;
    }
    out.csvLineNo = static_cast<int>(line);
    return;
  }
  ctx.ExpectedGot("a LocIDs name or a line number 0 .. " + std::to_string(kLocTableLines), *value);
}

#pragma once
// LocIDProperty: one string-table line number, as labels and data assets hold it. In
// content it is a LocIDs name ("Play"), a line number (7) or {"csvLineNo": 7}; a line
// outside 0 .. kLocTableLines is an error naming the field.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "localisation/loc_ids.h"
#include "platform/engine/fields.h"

namespace localisation {

struct LocIDProperty {
  int csvLineNo = 0;

  LocIDProperty() = default;
  LocIDProperty(int line) : csvLineNo(line) {}  // NOLINT: converts like the line it holds
  LocIDProperty(LocIDs id) : csvLineNo(static_cast<int>(id)) {}  // NOLINT

  LocIDs LocID() const { return static_cast<LocIDs>(csvLineNo); }
  void SetLocID(LocIDs id) { csvLineNo = static_cast<int>(id); }
  // The line's English text, for editing tools; "" when the table has no such line.
  std::string EnglishOutput() const;

  operator int() const { return csvLineNo; }
  operator LocIDs() const { return LocID(); }
};

}  // namespace localisation

template <>
struct platform::FieldCodec<localisation::LocIDProperty> {
  static void Read(const nlohmann::json& j, localisation::LocIDProperty& out, ReadContext& ctx);
};

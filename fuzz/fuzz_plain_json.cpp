// Fuzzes the quick reader of plain JSON against the library's parser: whatever it reads
// must be exactly what the library reads (kinds of numbers and the bits of decimals
// included), and it must never take text the library refuses.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "platform/engine/content.h"
#include "platform/engine/json_reader.h"

namespace {
using nlohmann::json;

bool Same(const json& a, const json& b) {
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_object()) {
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
      if (ia.key() != ib.key() || !Same(*ia, *ib)) return false;
    return true;
  }
  if (a.is_array()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!Same(a[i], b[i])) return false;
    return true;
  }
  if (a.is_number_float()) {
    const double x = a.get<double>(), y = b.get<double>();
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  return a == b;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Nesting is bounded before the reader runs, as in the loader.
  std::string error;
  if (!platform::Content::ParseJson(text, error) && error.find("nest deeper") != std::string::npos)
    return 0;
  json plain;
  if (!platform::Content::ReadPlainJson(text, plain)) return 0;
  json library;
  try {
    library = json::parse(text);
  } catch (const json::exception&) {
    FUZZ_CHECK(!"the quick reader took text the library refuses");
  }
  FUZZ_CHECK(Same(plain, library));
  return 0;
}

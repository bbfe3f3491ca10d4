#pragma once
// An enumeration value that designers choose and that is stored by its value name, so
// that reordering or renumbering the enumeration never changes what content means.
//
// The game's kinds are aliases declared beside their enumerations, e.g.
//   using DeathTypeProperty = core::EnumSerialisedAsString<ObstructionDeathType>;
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"

namespace core {

template <platform::NamedEnum TEnum>
class EnumSerialisedAsString {
 public:
  // An empty name (reads as the fallback value, see GetValue).
  EnumSerialisedAsString() = default;
  // The name of `value`.
  EnumSerialisedAsString(TEnum value) : serialisedEnumStringValue(platform::EnumName(value)) {}

  // The cached value if there is one; otherwise parses the stored name (an exact,
  // case-sensitive value name, or a decimal number taken as that number); if that fails,
  // the enumeration's first value in ascending order of the values' unsigned 32-bit
  // representations (0 where there is one; negative values come last). Cached.
  TEnum GetValue() const {
    if (!parsedValue) parsedValue = Parse(serialisedEnumStringValue);
    return *parsedValue;
  }

  // Sets the cached value only; the stored name is not changed.
  void SetValue(TEnum value) { parsedValue = value; }

  // The name of GetValue().
  std::string ToString() const { return platform::EnumName(GetValue()); }

  operator TEnum() const { return GetValue(); }

  // The stored name, as configured in content.
  std::string serialisedEnumStringValue;
  // The cached value.
  mutable std::optional<TEnum> parsedValue;

 private:
  using Underlying = std::underlying_type_t<TEnum>;

  static TEnum Parse(const std::string& text) {
    if (auto named = platform::EnumFromName<TEnum>(text)) return *named;
    if (auto number = ParseNumber(text)) return static_cast<TEnum>(*number);
    return Fallback();
  }

  static std::optional<Underlying> ParseNumber(const std::string& text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    if (first == last) return std::nullopt;
    Underlying value{};
    auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc() || result.ptr != last) return std::nullopt;
    return value;
  }

  static uint32_t UnsignedBits(TEnum value) {
    return static_cast<uint32_t>(static_cast<Underlying>(value));
  }

  static TEnum Fallback() {
    std::optional<TEnum> best;
    for (const auto& entry : platform::EnumEntries<TEnum>())
      if (!best || UnsignedBits(entry.value) < UnsignedBits(*best)) best = entry.value;
    return best.value_or(TEnum{});
  }
};

}  // namespace core

// In content the value is its name. A name that is no value name is reported, so a typo
// in a designer's choice is caught when the content loads rather than read as the
// fallback value.
template <class E>
struct platform::FieldCodec<core::EnumSerialisedAsString<E>> {
  static void Read(const nlohmann::json& j, core::EnumSerialisedAsString<E>& out,
                   ReadContext& ctx) {
    if (!detail::JsonIsString(j) || !EnumFromName<E>(detail::JsonString(j))) {
      ctx.ExpectedGot("one of " + EnumValueList<E>(), j);
      return;
    }
    out.serialisedEnumStringValue = detail::JsonString(j);
    out.parsedValue.reset();
  }
};

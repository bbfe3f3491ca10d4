#pragma once
// Names of enumeration values, for everything that stores or shows an enumeration by
// name: content files, saved keys built from a value's name, log messages.
//
// Declare the names once, after the enumeration:
//   enum class Fruit { Apple = 0, Pear = 1 };
//   SK_ENUM_NAMES(Fruit, SK_ENUM_VALUE(Fruit, Apple), SK_ENUM_VALUE(Fruit, Pear));
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform {

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

// Specialised by SK_ENUM_NAMES for each enumeration that has names.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::entries;
};

template <NamedEnum E>
constexpr std::span<const EnumEntry<E>> EnumEntries() {
  return std::span<const EnumEntry<E>>(EnumNames<E>::entries);
}

// The value's name; for a value without a name, its decimal number.
template <NamedEnum E>
std::string EnumName(E value) {
  for (const auto& entry : EnumEntries<E>())
    if (entry.value == value) return std::string(entry.name);
  return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

// The value with exactly this name (case-sensitive), if any.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& entry : EnumEntries<E>())
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

// The underlying type's text form of a value, for messages.
template <NamedEnum E>
std::string EnumValueList() {
  std::string out;
  for (const auto& entry : EnumEntries<E>()) {
    if (!out.empty()) out += ", ";
    out += entry.name;
  }
  return out;
}

}  // namespace platform

#define SK_ENUM_VALUE(E, V) \
  ::platform::EnumEntry<E> { E::V, #V }
#define SK_ENUM_NAMES(E, ...)                                            \
  template <>                                                            \
  struct platform::EnumNames<E> {                                        \
    static constexpr ::platform::EnumEntry<E> entries[] = {__VA_ARGS__}; \
  }

#pragma once
// A string identity for saved objects. An id is valid when it is not empty.
//
// Where an identity may be absent, use std::optional<InstanceId>: two absent ones compare
// equal and an absent one differs from every identity.
#include <cstdint>
#include <string>
#include <utility>

namespace core {

class InstanceId {
 public:
  InstanceId() = default;
  InstanceId(std::string value) : id(std::move(value)) {}
  InstanceId(const char* value) : id(value) {}

  // A new random (version 4) UUID: 36 characters, lower-case hexadecimal and hyphens.
  // Seeded from the system, not the game's seeded random, so ids differ between runs;
  // headless runs that must repeat seed it themselves (SeedForRepeatableRuns).
  static InstanceId NewId();
  // Makes the ids that follow a fixed sequence of `seed`.
  static void SeedForRepeatableRuns(uint64_t seed);

  bool IsValid() const { return !id.empty(); }
  bool Equals(const InstanceId& other) const { return id == other.id; }
  friend bool operator==(const InstanceId& a, const InstanceId& b) { return a.id == b.id; }

  operator const std::string&() const { return id; }
  const std::string& ToString() const { return id; }

  std::string id;
};

}  // namespace core

/*
 * Makes random identifiers from a generator seeded once per process, then fixes the version and
 * variant bits and writes the bytes as hex text.
 */
#include "core/instance_id.h"

#include <cstdint>
#include <random>

namespace core {

InstanceId InstanceId::NewId() {
  static std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(),
                       device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();

  uint8_t bytes[16];
  for (int i = 0; i < 16; i += 8) {
    // Two 64-bit draws fill the 16 bytes, lowest byte first.
    const uint64_t bits = generator();
    for (int b = 0; b < 8; ++b) bytes[i + b] = static_cast<uint8_t>(bits >> (8 * b));
  }
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant

  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (int i = 0; i < 16; ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return InstanceId(std::move(text));
}

}  // namespace core

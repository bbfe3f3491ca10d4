/*
 * Makes random ids as UUID text from one generator shared by the whole process, seeded from the
 * system on first use unless a fixed seed then replaces its state.
 */
#include "core/instance_id.h"

#include <cstdint>
#include <random>

namespace core {

namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(),
                       device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  return generator;
}
}  // namespace

void InstanceId::SeedForRepeatableRuns(uint64_t seed) {
  // Apart from the game's own random numbers, so ids never shift a race's outcome.
  std::seed_seq sequence{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32), 0x1d5u};
  // Replaces the whole state, so the same seed repeats the same ids only when NewId is called
  // equally often afterwards.
  Generator().seed(sequence);
}

InstanceId InstanceId::NewId() {
  std::mt19937_64& generator = Generator();

  uint8_t bytes[16];
  for (int i = 0; i < 16; i += 8) {
    const uint64_t bits = generator();
    for (int b = 0; b < 8; ++b) bytes[i + b] = static_cast<uint8_t>(bits >> (8 * b));
  }
  // For example, 0xFF becomes 0x4F here and 0xBF on the next line.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant

  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (int i = 0; i < 16; ++i) {
    // Gives groups of 8-4-4-4-12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return InstanceId(std::move(text));
}

}  // namespace core

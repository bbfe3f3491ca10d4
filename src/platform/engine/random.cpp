#include "platform/engine/random.h"

#include <cmath>

namespace platform {
namespace {
uint32_t RotateLeft(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// SplitMix64: spreads one seed over the whole state, so nearby seeds give unrelated
// sequences and the state is never all zeros.
uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void RandomGenerator::InitState(uint32_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix64(x);
  uint64_t b = SplitMix64(x);
  s[0] = static_cast<uint32_t>(a);
  s[1] = static_cast<uint32_t>(a >> 32);
  s[2] = static_cast<uint32_t>(b);
  s[3] = static_cast<uint32_t>(b >> 32);
  if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;  // the one state xoshiro cannot leave
}

uint32_t RandomGenerator::NextUInt() {
  const uint32_t result = RotateLeft(s[1] * 5, 7) * 9;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = RotateLeft(s[3], 11);
  return result;
}

float RandomGenerator::Value() {
  // 24 bits fit a float exactly; the division is correctly rounded, so 2^24 - 1 gives 1.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  const uint32_t width = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  // Multiply-shift with rejection of the few low products that would favour some values.
  uint64_t product = static_cast<uint64_t>(NextUInt()) * width;
  uint32_t low = static_cast<uint32_t>(product);
  if (low < width) {
    const uint32_t threshold = static_cast<uint32_t>(-width) % width;
    while (low < threshold) {
      product = static_cast<uint64_t>(NextUInt()) * width;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

float RandomGenerator::Range(float min, float max) {
  const float t = Value();
  if (t == 1.0f) return max;
  const float width = max - min;
  float value;
  if (std::isfinite(width)) {
    // Offsetting from min keeps the full precision of narrow ranges.
    const float offset = width * t;
    value = min + offset;
  } else {
    // Bounds too far apart for their difference to be a float. Separate statements keep
    // compilers from fusing this into an fma on some targets and not others.
    const float fromMin = min * (1.0f - t);
    const float fromMax = max * t;
    value = fromMin + fromMax;
  }
  // Rounding can step just past the far bound.
  const float lo = min < max ? min : max;
  const float hi = min < max ? max : min;
  if (value < lo) value = lo;
  if (value > hi) value = hi;
  return value;
}

RandomGenerator& Random::Global() {
  static RandomGenerator generator;
  return generator;
}

}  // namespace platform

#pragma once
// Seeded random numbers that give the same sequence on every platform and standard library:
// xoshiro128** for the bits, and our own mapping onto ranges (no std distributions, whose
// output differs between implementations).
#include <cstdint>

namespace platform {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t seed = 0) { InitState(seed); }
  // Restarts the sequence: two generators given the same seed produce the same numbers.
  void InitState(uint32_t seed);

  // 32 uniformly random bits.
  uint32_t NextUInt();
  // Uniform in [0, 1], both ends included (2^24 equally spaced values).
  float Value();
  // Uniform integer in [min, max); min when max <= min. Unbiased for every range width.
  int Range(int min, int max);
  // Uniform in [min, max], both ends included (reversed bounds give a value between them).
  float Range(float min, float max);

 private:
  uint32_t s[4];
};

// The engine's shared generator. It starts from seed 0; the program reseeds it.
class Random {
 public:
  static void InitState(uint32_t seed) { Global().InitState(seed); }
  static int Range(int min, int max) { return Global().Range(min, max); }
  static float Range(float min, float max) { return Global().Range(min, max); }
  static float Value() { return Global().Value(); }
  static RandomGenerator& Global();
};

}  // namespace platform

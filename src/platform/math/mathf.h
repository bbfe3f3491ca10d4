#pragma once
// Scalar maths with the engine's conventions: angles for the *Angle helpers in degrees,
// trigonometry in radians, Lerp clamped, rounding of halves to the even neighbour.
#include <cmath>
#include <limits>

namespace platform {
namespace Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float (a denormal), as in the engine we mirror: a "not zero"
// threshold, not a tolerance. Use Approximately for comparisons.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

inline float Abs(float f) { return std::fabs(f); }
inline int Abs(int i) { return i < 0 ? -i : i; }
constexpr float Min(float a, float b) { return a < b ? a : b; }
constexpr int Min(int a, int b) { return a < b ? a : b; }
constexpr float Max(float a, float b) { return a > b ? a : b; }
constexpr int Max(int a, int b) { return a > b ? a : b; }
// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

constexpr float Clamp(float value, float min, float max) {
  return value < min ? min : (value > max ? max : value);
}
constexpr int Clamp(int value, int min, int max) {
  return value < min ? min : (value > max ? max : value);
}
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

// a + (b - a) * t with t clamped to 0..1.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where value lies between a and b, clamped to 0..1; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}
// True when a and b differ by less than a millionth of the larger magnitude (or are
// both within a few denormals of zero).
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

inline float Floor(float f) { return std::floor(f); }
inline float Ceil(float f) { return std::ceil(f); }
// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline float Round(float f) { return std::nearbyint(f); }
// The integer versions saturate at the int range; NaN gives 0.
int FloorToInt(float f);
int CeilToInt(float f);
int RoundToInt(float f);

inline float Sqrt(float f) { return std::sqrt(f); }
inline float Pow(float f, float p) { return std::pow(f, p); }
inline float Exp(float f) { return std::exp(f); }
// Natural logarithm; the two-argument form takes the base.
inline float Log(float f) { return std::log(f); }
inline float Log(float f, float base) { return std::log(f) / std::log(base); }
inline float Log10(float f) { return std::log10(f); }
inline float Sin(float radians) { return std::sin(radians); }
inline float Cos(float radians) { return std::cos(radians); }
inline float Tan(float radians) { return std::tan(radians); }
inline float Asin(float f) { return std::asin(f); }
inline float Acos(float f) { return std::acos(f); }
inline float Atan(float f) { return std::atan(f); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }

// t wrapped into 0..length (length > 0): Repeat(-1, 3) == 2.
float Repeat(float t, float length);
// t bouncing between 0 and length: PingPong(4, 3) == 2.
float PingPong(float t, float length);
// Hermite ease from `from` to `to`, t clamped to 0..1.
float SmoothStep(float from, float to, float t);
// current moved towards target by at most maxDelta (never past it).
float MoveTowards(float current, float target, float maxDelta);
// The shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// As MoveTowards, for angles in degrees, taking the short way round.
float MoveTowardsAngle(float current, float target, float maxDelta);
// As Lerp, for angles in degrees, taking the short way round.
float LerpAngle(float a, float b, float t);
// Critically damped spring from current towards target: smoothTime is roughly the time
// to reach it, speed is capped at maxSpeed; velocity carries the state between calls.
// A deltaTime of 0 or less leaves everything unchanged.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);

}  // namespace Mathf
}  // namespace platform

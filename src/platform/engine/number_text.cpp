#include "platform/engine/number_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace platform {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define SKEDADDLE_STD_FLOAT_CHARS 1
#else
#define SKEDADDLE_STD_FLOAT_CHARS 0
#endif

namespace detail {

std::string ShortestTextPortable(double value, bool asFloat) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0.0) return std::signbit(value) ? "-0" : "0";
  // The fewest significant digits that read back as the value.
  const int maxDigits = asFloat ? std::numeric_limits<float>::max_digits10
                                : std::numeric_limits<double>::max_digits10;
  char scientific[64] = "";
  for (int digits = 1; digits <= maxDigits; ++digits) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
    const double back = std::strtod(scientific, nullptr);
    if (asFloat ? static_cast<float>(back) == static_cast<float>(value) : back == value) break;
  }
  // "-d.ddde+XX": the sign, the digits and the exponent.
  const std::string text = scientific;
  const bool negative = text[0] == '-';
  const size_t e = text.find('e');
  std::string digitsText;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (text[i] != '.') digitsText += text[i];
  const int exponent = std::atoi(text.c_str() + e + 1);
  const std::string sign = negative ? "-" : "";

  std::string fixed;
  const int count = static_cast<int>(digitsText.size());
  if (exponent >= 0) {
    if (count <= exponent + 1) {
      // A whole number is written with its exact digits, not the shortest ones padded
      // with zeros (as long either way).
      char whole[400];
      std::snprintf(whole, sizeof whole, "%.0f", std::abs(value));
      fixed = whole;
    } else {
      fixed = digitsText.substr(0, static_cast<size_t>(exponent + 1)) + "." +
              digitsText.substr(static_cast<size_t>(exponent + 1));
    }
  } else {
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digitsText;
  }
  // Scientific as the standard writes it: at least two exponent digits.
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+',
                std::abs(exponent));
  std::string sci = digitsText.substr(0, 1);
  if (count > 1) sci += "." + digitsText.substr(1);
  sci += exponentText;
  // The shorter of the two; fixed when they are as long.
  return sign + (sci.size() < fixed.size() ? sci : fixed);
}

bool ParseNumberPortable(std::string_view text, double& value, bool asFloat) {
  if (text.empty()) return false;
  // from_chars takes no sign but '-', no space and no hexadecimal prefix.
  const char first = text.front();
  if (first != '-' && first != '.' && first != 'i' && first != 'I' && first != 'n' &&
      first != 'N' && (first < '0' || first > '9'))
    return false;
  for (const char c : text)
    if (c == 'x' || c == 'X' || c == ' ' || c == '\t' || c == '\n') return false;
  const std::string copy(text);
  errno = 0;
  char* end = nullptr;
  const double read = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  // Out of range either way (too large, or too small to be anything but zero), as the
  // standard's reading reports it.
  if (errno == ERANGE) return false;
  if (asFloat && std::isfinite(read)) {
    if (std::abs(read) > std::numeric_limits<float>::max()) return false;
    if (read != 0.0 && static_cast<float>(read) == 0.0f) return false;
  }
  value = read;
  return true;
}

}  // namespace detail

std::string ShortestText(float value) {
#if SKEDADDLE_STD_FLOAT_CHARS
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
#else
  return detail::ShortestTextPortable(value, true);
#endif
}

std::string ShortestText(double value) {
#if SKEDADDLE_STD_FLOAT_CHARS
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
#else
  return detail::ShortestTextPortable(value, false);
#endif
}

bool ParseNumber(std::string_view text, double& value) {
#if SKEDADDLE_STD_FLOAT_CHARS
  double read = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
  value = read;
  return true;
#else
  return detail::ParseNumberPortable(text, value, false);
#endif
}

bool ParseNumber(std::string_view text, float& value) {
#if SKEDADDLE_STD_FLOAT_CHARS
  float read = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
  value = read;
  return true;
#else
  double read = 0.0;
  if (!detail::ParseNumberPortable(text, read, true)) return false;
  value = static_cast<float>(read);
  return true;
#endif
}

}  // namespace platform

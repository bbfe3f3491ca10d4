// Numbers to text and back: the portable versions (used where the standard library lacks
// floating-point to_chars / from_chars) must write and read exactly as the standard does.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/engine/number_text.h"

namespace numbertexttest {
using namespace platform;

// Without a format or precision, to_chars writes the shortest text that reads back as the same T,
// so the type matters: 0.1f gives "0.1", but widened to double it would need many more digits. No
// terminating zero is written, hence the length from result.ptr.
template <typename T>
std::string StandardText(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

TEST(NumberText, PortableShortestTextMatchesTheStandardOnEdgeValues) {
  // Several values sit where the notation changes. The standard takes the shorter form and prefers
  // fixed on a tie: 0.001 stays "0.001" because "1e-03" is as long, while 1e-4 becomes "1e-04",
  // one character shorter than "0.0001". The smallest and largest doubles are here too.
  const double doubles[] = {0.0,
                            -0.0,
                            0.1,
                            -2.5,
                            1.0 / 3.0,
                            1e20,
                            1e21,
                            123456.0,
                            1234567.0,
                            1e-4,
                            1.5e-5,
                            0.001,
                            100.0,
                            1e-300,
                            5e-324,
                            1.7976931348623157e308,
                            3600.25,
                            86400.0 * 365.0,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
  for (const double v : doubles)
    EXPECT_EQ(detail::ShortestTextPortable(v, false), StandardText(v)) << "double " << v;
  // 16777216 is 2 to the 24th, where floats stop holding every whole number; 1e-45f and
  // 3.4028235e38f are the smallest and largest positive floats.
  const float floats[] = {0.0f, -0.0f,       0.1f,   -2.5f,         1.0f / 3.0f, 1e20f, 1e-4f,
                          0.7f, 16777216.0f, 1e-45f, 3.4028235e38f, 0.02f,       60.0f, 1e6f};
  for (const float v : floats)
    EXPECT_EQ(detail::ShortestTextPortable(v, true), StandardText(v)) << "float " << v;
}

TEST(NumberText, PortableShortestTextMatchesTheStandardOnRandomBitPatterns) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 random(12345);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    float f;
    const auto low = static_cast<uint32_t>(bits);
    std::memcpy(&f, &low, sizeof f);
    // Random bits can also form infinities and NaN, which are left out here; the edge values cover
    // the infinities for double.
    if (std::isfinite(d)) {
      ASSERT_EQ(detail::ShortestTextPortable(d, false), StandardText(d));
    }
    if (std::isfinite(f)) {
      ASSERT_EQ(detail::ShortestTextPortable(f, true), StandardText(f));
    }
    // Values of everyday size, where fixed and scientific compete.
    const double everyday = std::ldexp(static_cast<double>(bits >> 40), -20) - 3000.0;
    // The shift leaves 24 bits, which ldexp scales to 0 up to just below 16, so everyday runs from
    // -3000 to just below -2984 in steps of 2 to the -20th.
    ASSERT_EQ(detail::ShortestTextPortable(everyday, false), StandardText(everyday));
    ASSERT_EQ(detail::ShortestTextPortable(static_cast<float>(everyday), true),
              StandardText(static_cast<float>(everyday)));
  }
}

TEST(NumberText, PortableParsingAcceptsAndRefusesWhatTheStandardDoes) {
  const char* texts[] = {"0",     "1.5", "-2.25", ".5",     "1e3",    "1E-3", "inf",
                         "-inf",  "nan", "",      "+1",     " 1",     "1 ",   "1x",
                         "0x10",  "abc", "1e400", "-1e400", "1e-400", "1e39", "3.4e38",
                         "1e-46", "-",   "1.",    "12.5s",  "1e",     "7"};
  for (const char* text : texts) {
    const std::string_view view(text);
    // No text in the list means -7, so a parser that reports success without storing a result is
    // caught by the value check.
    double standardDouble = -7.0, portableDouble = -7.0;
    const auto d = std::from_chars(view.data(), view.data() + view.size(), standardDouble);
    // from_chars is content with a valid beginning: "1x" yields 1 and stops at the x. Only a text
    // used up to its end counts as a number.
    const bool standardOk =
        !view.empty() && d.ec == std::errc() && d.ptr == view.data() + view.size();
    const bool portableOk = detail::ParseNumberPortable(view, portableDouble, false);
    EXPECT_EQ(portableOk, standardOk) << "double \"" << text << "\"";
    // NaN differs even from itself, so for "nan" only the acceptance is compared.
    if (standardOk && portableOk && !std::isnan(standardDouble)) {
      EXPECT_EQ(portableDouble, standardDouble) << "double \"" << text << "\"";
    }

    float standardFloat = -7.0f;
    double portableFloat = -7.0;
    const auto f = std::from_chars(view.data(), view.data() + view.size(), standardFloat);
    const bool standardFloatOk =
        !view.empty() && f.ec == std::errc() && f.ptr == view.data() + view.size();
    // The result is a double here too, but the last argument asks for float limits: "1e39" is a
    // fine double and must be refused as a float.
    const bool portableFloatOk = detail::ParseNumberPortable(view, portableFloat, true);
    EXPECT_EQ(portableFloatOk, standardFloatOk) << "float \"" << text << "\"";
    if (standardFloatOk && portableFloatOk && !std::isnan(standardFloat)) {
      EXPECT_EQ(static_cast<float>(portableFloat), standardFloat) << "float \"" << text << "\"";
    }
  }
}

TEST(NumberText, ShortestTextReadsBackAsTheSameValue) {
  for (const double v : {0.1, 2.0 / 3.0, 1e-7, 12345.678}) {
    double back = 0.0;
    ASSERT_TRUE(ParseNumber(ShortestText(v), back)) << ShortestText(v);
    // Exact equality is meant: the shortest text still has enough digits to lead back to the same
    // bits.
    EXPECT_EQ(back, v);
  }
  float back = 0.0f;
  ASSERT_TRUE(ParseNumber(ShortestText(0.7f), back));
  EXPECT_EQ(back, 0.7f);
  EXPECT_FALSE(ParseNumber("", back));
  // A comma is not a decimal point, and reading just the 1 before it would not do.
  EXPECT_FALSE(ParseNumber("1,5", back));
}

}  // namespace numbertexttest

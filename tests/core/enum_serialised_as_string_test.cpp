/*
 * Checks how an enum property turns its stored name into a value, caches the result and reads its
 * name from JSON. Three small enums supply the cases: one with a negative value beside zero, one
 * without a zero, and one for content reading. The tests set the public string directly or go
 * through FieldCodec, then compare GetValue with the string to tell the cache from the stored
 * name.
 */
#include "core/enum_serialised_as_string.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Shaped like the super power enumeration: NONE = -1 is declared first.
enum class Power { NONE = -1, Teleport = 0, Hover = 1, Vision = 7 };
// No zero value and a negative one: the smallest unsigned representation wins.
enum class Shade : int8_t { Dark = -3, Light = 5, Mid = 2 };

}  // namespace

SK_ENUM_NAMES(Power, SK_ENUM_VALUE(Power, NONE), SK_ENUM_VALUE(Power, Teleport),
              SK_ENUM_VALUE(Power, Hover), SK_ENUM_VALUE(Power, Vision));
SK_ENUM_NAMES(Shade, SK_ENUM_VALUE(Shade, Dark), SK_ENUM_VALUE(Shade, Light),
              SK_ENUM_VALUE(Shade, Mid));

namespace {

using PowerProperty = core::EnumSerialisedAsString<Power>;
using ShadeProperty = core::EnumSerialisedAsString<Shade>;

TEST(EnumSerialisedAsString, ParsesTheStoredName) {
  struct Case {
    const char* stored;
    Power expected;
  };
  // Names match by exact case, and whole numbers are accepted as text. Anything else, such as
  // "hover", " 1" or "1x", falls back to Teleport: its 0 is the smallest value once NONE's -1 is
  // read as unsigned.
  const Case cases[] = {
      {"Hover", Power::Hover},    {"NONE", Power::NONE},        {"Vision", Power::Vision},
      {"7", Power::Vision},       {"-1", Power::NONE},          {"1", Power::Hover},
      {"hover", Power::Teleport}, {"Nothing", Power::Teleport}, {"", Power::Teleport},
      {" 1", Power::Teleport},    {"1x", Power::Teleport},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    PowerProperty property;
    property.serialisedEnumStringValue = c.stored;
    EXPECT_EQ(property.GetValue(), c.expected);
  }
}

TEST(EnumSerialisedAsString, UnknownNameFallsBackToTheSmallestUnsignedValue) {
  ShadeProperty property;
  property.serialisedEnumStringValue = "Unknown";
  // As unsigned bytes Dark is 253, Light 5 and Mid 2, so Mid wins although it is declared last.
  EXPECT_EQ(property.GetValue(), Shade::Mid);
}

TEST(EnumSerialisedAsString, SetValueChangesOnlyTheCachedValue) {
  PowerProperty property(Power::Hover);
  EXPECT_EQ(property.serialisedEnumStringValue, "Hover");
  EXPECT_EQ(property.GetValue(), Power::Hover);

  property.SetValue(Power::Vision);

  EXPECT_EQ(property.GetValue(), Power::Vision);
  EXPECT_EQ(property.ToString(), "Vision");
  // The stored name keeps its old text, so after SetValue the two disagree on purpose.
  EXPECT_EQ(property.serialisedEnumStringValue, "Hover");
  const Power converted = property;
  EXPECT_EQ(converted, Power::Vision);
}

TEST(EnumSerialisedAsString, ParsedValueIsCached) {
  PowerProperty property;
  property.serialisedEnumStringValue = "Hover";
  EXPECT_EQ(property.GetValue(), Power::Hover);
  // Writing the string directly does not drop the cache, so the value parsed first is still
  // returned.
  property.serialisedEnumStringValue = "Vision";
  EXPECT_EQ(property.GetValue(), Power::Hover);
  EXPECT_EQ(property.parsedValue, Power::Hover);
}

}  // namespace

// Content sets the stored name; a name that is no value name is a content error.
namespace {
enum class Flavour { Plain = 0, Spicy = 1 };
}
SK_ENUM_NAMES(Flavour, SK_ENUM_VALUE(Flavour, Plain), SK_ENUM_VALUE(Flavour, Spicy));

#include <nlohmann/json.hpp>

namespace {
TEST(EnumSerialisedAsStringContent, ReadsTheNameAndRejectsOthers) {
  using Property = core::EnumSerialisedAsString<Flavour>;
  std::vector<std::string> errors;
  platform::ReadContext ctx;
  ctx.file = "test.json";
  ctx.errors = &errors;
  Property p;
  // Fills the cache first; otherwise the later GetValue would parse "Spicy" afresh and prove
  // nothing about the cache being dropped.
  p.SetValue(Flavour::Plain);
  platform::FieldCodec<Property>::Read(nlohmann::json("Spicy"), p, ctx);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(p.serialisedEnumStringValue, "Spicy");
  EXPECT_EQ(p.GetValue(), Flavour::Spicy) << "the cached value is dropped with the new name";
  platform::FieldCodec<Property>::Read(nlohmann::json("Spicey"), p, ctx);
  // A JSON number is refused even though 1 is Spicy's value; content has to give the name as a
  // string.
  platform::FieldCodec<Property>::Read(nlohmann::json(1), p, ctx);
  // Stops the test here on a wrong count, because errors[0] is read next.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("expected one of Plain, Spicy, got \"Spicey\""), std::string::npos)
      << errors[0];
  // Neither rejected read has overwritten the last good name.
  EXPECT_EQ(p.serialisedEnumStringValue, "Spicy");
}
}  // namespace

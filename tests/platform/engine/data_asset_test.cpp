// Data assets: read through their field tables, shared, and reported precisely.
#include <gtest/gtest.h>

#include "platform/engine/component_registry.h"
#include "platform/engine/data_asset.h"
#include "support/engine_fixture.h"

namespace dataassettest {
using namespace platform;

// DescribeFields ties a JSON key to a member, and the member's type decides which values fit: text
// for speed is refused in a test below.
struct Tuning {
  float speed = 1.0f;
  std::vector<int> costs;
  static void DescribeFields(FieldTable<Tuning>& t) {
    t.Add("speed", &Tuning::speed);
    t.Add("costs", &Tuning::costs);
  }
};

class TunedThing : public Component {
 public:
  // A scene gives this field as a name: "tuning" leads to data/tuning.json.
  DataRef<Tuning> tuning;
  static void DescribeFields(FieldTable<TunedThing>& t) { t.Add("tuning", &TunedThing::tuning); }
};
// Scene JSON names its components by type, so "TunedThing" has to be registered before a scene can
// create one.
SK_REGISTER_COMPONENT(TunedThing);

// The cache is reached without an object and outlives each fixture. Both tests write
// data/tuning.json with different content, so an asset kept from one could hide the other's file;
// hence the clearing before and after.
class DataAssetTest : public testsupport::EngineTest {
 protected:
  DataAssetTest() { DataRef<Tuning>::ClearCache(); }
  ~DataAssetTest() override { DataRef<Tuning>::ClearCache(); }
};

TEST_F(DataAssetTest, ComponentsShareOneLoadedAsset) {
  content.Write("data/tuning.json", R"({"speed": 9, "costs": [1, 2, 3]})");
  WriteScene(
      "S",
      R"({"objects": [{"name": "A", "components": [{"type": "TunedThing", "fields": {"tuning": "tuning"}}]},
                                  {"name": "B", "components": [{"type": "TunedThing", "fields": {"tuning": "tuning"}}]}]})");
  ASSERT_EQ(engine->LoadSceneNow("S"), "");
  auto things = FindObjectsOfType<TunedThing>();
  ASSERT_EQ(things.size(), 2u);
  // Stops the test here if the reference is empty, before the lines below go through it.
  ASSERT_TRUE(things[0]->tuning);
  EXPECT_FLOAT_EQ(things[0]->tuning->speed, 9.0f);
  EXPECT_EQ(things[0]->tuning->costs, (std::vector<int>{1, 2, 3}));
  // Compares addresses, not values: two separately loaded copies with equal fields would fail.
  EXPECT_EQ(things[0]->tuning.Get(), things[1]->tuning.Get());
}

TEST_F(DataAssetTest, ABadAssetFailsTheSceneNamingBothFiles) {
  content.Write("data/tuning.json", R"({"speed": "fast"})");
  WriteScene(
      "S",
      R"({"objects": [{"name": "A", "components": [{"type": "TunedThing", "fields": {"tuning": "tuning"}}]}]})");
  // One message carries both places: the scene field that asked for the asset, then the asset's
  // own field with the expected kind and the value found.
  const std::string error = engine->LoadSceneNow("S");
  EXPECT_NE(error.find("scenes/S.json: object \"A\", component TunedThing, field \"tuning\""),
            std::string::npos)
      << error;
  EXPECT_NE(error.find("data/tuning.json, field \"speed\": expected a number, got \"fast\""),
            std::string::npos)
      << error;
  // The name would lead out of the data folder, and the error must be about the name itself. The
  // engine that just failed on S is used again for T.
  const std::string missing = [&] {
    WriteScene(
        "T",
        R"({"objects": [{"name": "A", "components": [{"type": "TunedThing", "fields": {"tuning": "../escape"}}]}]})");
    return engine->LoadSceneNow("T");
  }();
  EXPECT_NE(missing.find("is not a data asset name"), std::string::npos) << missing;
}

}  // namespace dataassettest

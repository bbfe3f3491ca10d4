// The shipped obstacles and the sections that teach them: each obstacle's settings and
// rhythm (a tell before the zone comes on, on-windows a player can read, off-windows long
// enough to run through), its width across the lanes, and that a bean running each
// section at full speed can die there and can, with the right timing, get through.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "course/simple_animator_obstruction.h"
#include "paths/path_handler.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/engine/content.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/physics/collider.h"
#include "racers/racers_test_support.h"

namespace obstructioncontenttest {
namespace {
using namespace platform;
using course::ObstructionDeathType;
using course::ObstructionType;
using course::SimpleAnimatorObstruction;
using KillCheck = course::PathObstructionBase::ObstructionKillCheckType;
using Variation = course::PathObstructionBase::ObstructionVariationType;

// Whether anything the clip animates looks different at time b than at time a.
bool ClipDiffers(const AnimationClip& clip, float a, float b) {
  auto differs = [a, b](const std::optional<AnimationCurve>& c) {
    return c && std::fabs(c->Evaluate(a) - c->Evaluate(b)) > 0.02f;
  };
  for (const TransformCurves& t : clip.curves)
    for (const AxisCurves* axes : {&t.position, &t.rotation, &t.scale})
      if (differs(axes->x) || differs(axes->y) || differs(axes->z)) return true;
  for (const ActivationTrack& track : clip.activation)
    if (track.Evaluate(a) != track.Evaluate(b)) return true;
  return false;
}

// Whether something visibly starts changing between 1 s and 0.5 s before `time` in a
// looping clip of length `cycle`.
bool HasTellBefore(const AnimationClip& clip, float time, float cycle) {
  auto at = [cycle](float t) { return std::fmod(t + cycle, cycle); };
  for (int i = 1; i <= 10; ++i)
    if (ClipDiffers(clip, at(time - 1.0f), at(time - 1.0f + 0.05f * static_cast<float>(i))))
      return true;
  return false;
}

// The world extent along x of every part under `root` (each part a unit box scaled by its
// object's scale).
void ExtentX(const Transform& root, float& minX, float& maxX) {
  for (Transform* child : root.Children()) {
    const float x = child->Position().x;
    const float half = std::fabs(child->LossyScale().x) * 0.5f;
    minX = std::min(minX, x - half);
    maxX = std::max(maxX, x + half);
    ExtentX(*child, minX, maxX);
  }
}

class ObstacleContentTest : public testsupport::GameTest {
 protected:
  ObstacleContentTest() {
    Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR);
    DataRef<AnimatorController>::ClearCache();
    DataRef<AnimationClip>::ClearCache();
  }
};

TEST_F(ObstacleContentTest, EachObstacleHasItsSettingsAndAReadableRhythm) {
  struct Row {
    const char* name;
    ObstructionType type;
    Variation variation;
    ObstructionDeathType death;
    KillCheck killCheck;
  };
  const Row rows[] = {
      {"obstacles/BeeSwarm", ObstructionType::Bee, Variation::Bees, ObstructionDeathType::Bees,
       KillCheck::KillZoneBased},
      {"obstacles/FireChase", ObstructionType::FireChase, Variation::Fire,
       ObstructionDeathType::Fire, KillCheck::KillZoneBased},
      {"obstacles/LaserWall", ObstructionType::LaserWall, Variation::Laser,
       ObstructionDeathType::Laser, KillCheck::KillZoneBased},
      {"obstacles/DuckLaser", ObstructionType::DuckLaser, Variation::Laser,
       ObstructionDeathType::Laser, KillCheck::CollisionBased},
      {"obstacles/ShockWall", ObstructionType::ShockWall, Variation::Shock,
       ObstructionDeathType::Shock, KillCheck::KillZoneBased},
      {"obstacles/FallingFloor", ObstructionType::FallingFloor, Variation::NONE,
       ObstructionDeathType::FallOffMap, KillCheck::CollisionBased},
      {"obstacles/SpinningFloor", ObstructionType::SpinningFloor, Variation::NONE,
       ObstructionDeathType::Crushed, KillCheck::CollisionBased},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LogCapture log;
    Object* root = engine->Instantiate(TemplateRef{row.name});
    ASSERT_NE(root, nullptr);
    auto* obstruction = root->GetComponent<SimpleAnimatorObstruction>();
    ASSERT_NE(obstruction, nullptr);
    Frames(1);
    EXPECT_EQ(obstruction->obstructionType, row.type);
    EXPECT_EQ(obstruction->ObstructionVariation(), row.variation);
    EXPECT_EQ(obstruction->DeathType(), row.death);
    EXPECT_EQ(obstruction->KillCheckType(), row.killCheck);
    if (row.killCheck == KillCheck::CollisionBased) {
      EXPECT_FALSE(obstruction->CollidersData().empty()) << "colliders on its moving parts";
      EXPECT_TRUE(obstruction->UseKillzonePrediction()) << "bots time it by its clip";
    }
    if (row.type == ObstructionType::LaserWall) {
      EXPECT_NE(obstruction->ChildTransform(), nullptr) << "the laser part";
    }

    // The rhythm, from the clip's events.
    const Animator* animator = obstruction->GetAnimator();
    ASSERT_NE(animator, nullptr);
    const AnimationClip* clip = animator->GetCurrentClip(0);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->loop);
    const float cycle = obstruction->AnimationLength();
    const auto& on = obstruction->ActivationTimes();
    const auto& off = obstruction->DeactivationTimes();
    ASSERT_FALSE(on.empty());
    ASSERT_EQ(on.size(), off.size()) << "every activation has its deactivation";
    float totalOn = 0.0f;
    for (size_t i = 0; i < on.size(); ++i) {
      const float a = *on[i], d = *off[i];
      const float window = d > a ? d - a : d + cycle - a;
      totalOn += window;
      EXPECT_GE(window, 0.8f) << "window " << i;
      EXPECT_LE(window, 1.5f) << "window " << i;
      EXPECT_TRUE(HasTellBefore(*clip, a, cycle))
          << "a visible tell in the second before the zone switches on at " << a;
    }
    EXPECT_GE(cycle - totalOn, 1.5f) << "off long enough to run through";

    float minX = 0.0f, maxX = 0.0f;
    ExtentX(root->GetTransform(), minX, maxX);
    EXPECT_LE(minX, -3.1f) << "spans the leftmost lane";
    EXPECT_GE(maxX, 2.4f) << "spans the rightmost lane";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "every clip event has a receiver";
    engine->DestroyImmediate(root);
  }
}

// ---------------------------------------------------------------- sections

// A race over one shipped section: the section's templates and clips are copied into the
// test's content, behind a short master path.
class SectionRunTest : public racerstest::RacerTest {
 protected:
  SectionRunTest() {
    DataRef<AnimatorController>::ClearCache();
    DataRef<AnimationClip>::ClearCache();
    const std::filesystem::path shipped(SKEDADDLE_TEST_CONTENT_DIR);
    for (const char* folder : {"templates/obstacles", "templates/sections", "templates/items",
                               "data/animation/obstacles", "data/animation/items"}) {
      std::filesystem::create_directories(content.Path() / folder);
      std::filesystem::copy(shipped / folder, content.Path() / folder,
                            std::filesystem::copy_options::recursive |
                                std::filesystem::copy_options::overwrite_existing);
    }
  }

  // Loads the section behind a master path and runs a bean at 9 units/s pressed after
  // `pressAt` seconds, until it finishes (at most 20 s; after a death it respawns at the
  // section's start and runs on); returns how it died on the way, if it did.
  std::vector<ObstructionDeathType> Run(const std::string& section, float length, float pressAt) {
    racerstest::RacerSpec spec;
    const std::string nodes =
        R"([{"localPosition": [0, 0, 0], "connectedPaths": [{"connectedPath": "sec/path"}]},
                                  {"localPosition": [0, 0, )" +
        std::to_string(length + 4.0f) + "]}]";
    LoadRace({racerstest::RacerJson(spec),
              R"({"template": "sections/)" + section + R"(", "id": "sec", "position": [0, 0, 2]})"},
             nodes);
    auto* racer = Find<racerstest::TestRacer>("Player");
    if (!racer) return {};
    Frames(static_cast<int>(pressAt * 60.0f + 0.5f));
    racer->SetPressed(true);
    for (int frame = 0; frame < 60 * 20 && !racer->HasFinishedRace(); ++frame) Frames(1);
    return racer->kills;
  }
};

TEST_F(SectionRunTest, EachSectionKillsCarelessRunsAndCanBeRunThroughWithGoodTiming) {
  struct Row {
    const char* section;
    float length;
    std::vector<ObstructionDeathType> deaths;  // the ways one can die there
    float rhythm;                              // the longest obstacle cycle in it
  };
  const Row rows[] = {
      {"LaserStraight", 30.0f, {ObstructionDeathType::Laser}, 3.2f},
      {"BeeStraight", 30.0f, {ObstructionDeathType::Bees}, 3.6f},
      {"ShockStraight", 30.0f, {ObstructionDeathType::Shock}, 2.6f},
      {"FireAndLaser", 36.0f, {ObstructionDeathType::Fire, ObstructionDeathType::Laser}, 4.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.section);
    bool someoneGotThrough = false;
    std::vector<ObstructionDeathType> seen;
    for (float pressAt = 0.0f; pressAt < row.rhythm; pressAt += 0.2f) {
      const std::vector<ObstructionDeathType> kills = Run(row.section, row.length, pressAt);
      if (kills.empty()) someoneGotThrough = true;
      for (ObstructionDeathType k : kills)
        if (std::find(seen.begin(), seen.end(), k) == seen.end()) seen.push_back(k);
    }
    EXPECT_TRUE(someoneGotThrough) << "some start gets through without a death";
    for (ObstructionDeathType expected : row.deaths)
      EXPECT_NE(std::find(seen.begin(), seen.end(), expected), seen.end())
          << EnumName(expected) << " kills";
  }
}

}  // namespace
}  // namespace obstructioncontenttest

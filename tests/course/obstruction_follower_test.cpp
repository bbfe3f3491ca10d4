// An obstruction that travels its own path with the racers' movement code.
#include <gtest/gtest.h>

#include "racers/path_follower_obstruction.h"
#include "racers/racers_test_support.h"

namespace obstructionfollowertest {
namespace {
using racers::PathFollower;
using racers::PathFollowerObstruction;

class ObstructionFollowerTest : public racerstest::RacerTest {
 protected:
  // A race with the player on "main" and a chaser at 4 units/s on its own 20-unit path
  // (x = 5, along +z), or with no path of its own.
  PathFollowerObstruction* LoadChase(bool ownPath = true) {
    LoadRace(
        {racerstest::RacerJson({}),
         R"({"name": "Chase Path", "components": [{"type": "PathHandler", "id": "chase", "fields": {
                   "pathType": "ObstructionPath",
                   "pathNodes": [{"localPosition": [5, 0, 0]}, {"localPosition": [5, 0, 20]}]}}]})",
         R"({"name": "Chase", "components": [{"type": "PathFollowerObstruction", "fields": {)" +
             std::string(ownPath ? R"("pathToFollow": "chase", )" : "") +
             R"("baseMovementSpeed": 4, "baseMovementAcceleration": )" + racerstest::kFlatCurve +
             "}}]}"});
    return Find<PathFollowerObstruction>("Chase");
  }
};

TEST_F(ObstructionFollowerTest, ItRunsItsOwnPathWithoutAnyPress) {
  PathFollowerObstruction* chase = LoadChase();
  ASSERT_NE(chase, nullptr);
  auto* player = Find<racerstest::TestRacer>("Player");
  ASSERT_NE(player, nullptr);
  Frames(61);  // set-up, then a second of updates

  ASSERT_NE(chase->CurrentPath(), nullptr);
  EXPECT_EQ(chase->CurrentPath()->GetObject().Name(), "Chase Path");
  EXPECT_EQ(chase->GetInputState(), PathFollower::InputState::Held);
  EXPECT_EQ(chase->GetCharacterStatus(), PathFollower::CharacterStatus::Moving);
  EXPECT_NEAR(chase->DistanceTravelledOnCurrentPath(), 4.0f, 0.1f);
  EXPECT_NEAR(chase->Position().x, 5.0f, 1e-4f) << "on its own path";
  EXPECT_NEAR(chase->Position().z, chase->DistanceTravelledOnCurrentPath(), 1e-4f);
  // It took no racer's place: the player still runs the master path, and stands.
  ASSERT_NE(player->CurrentPath(), nullptr);
  EXPECT_EQ(player->CurrentPath()->GetObject().Name(), "Main Path");
  EXPECT_FLOAT_EQ(player->DistanceTravelledOnCurrentPath(), 0.0f);
}

TEST_F(ObstructionFollowerTest, AfterAResetItSetsOffAgainFromTheStart) {
  PathFollowerObstruction* chase = LoadChase();
  ASSERT_NE(chase, nullptr);
  Frames(31);
  ASSERT_GT(chase->DistanceTravelledOnCurrentPath(), 1.0f);

  chase->ResetBean();
  EXPECT_FLOAT_EQ(chase->DistanceTravelledOnCurrentPath(), 0.0f);
  EXPECT_EQ(chase->GetCharacterStatus(), PathFollower::CharacterStatus::Idle);
  Frames(30);
  EXPECT_EQ(chase->GetCharacterStatus(), PathFollower::CharacterStatus::Moving);
  EXPECT_NEAR(chase->DistanceTravelledOnCurrentPath(), 2.0f, 0.1f);
}

TEST_F(ObstructionFollowerTest, WithoutAPathOfItsOwnItIsPlacedLikeARacer) {
  PathFollowerObstruction* chase = LoadChase(false);
  ASSERT_NE(chase, nullptr);
  Frames(61);
  ASSERT_NE(chase->CurrentPath(), nullptr);
  EXPECT_NE(chase->CurrentPath()->GetObject().Name(), "Chase Path");
  EXPECT_NEAR(chase->DistanceTravelledOnCurrentPath(), 4.0f, 0.1f);
}

}  // namespace
}  // namespace obstructionfollowertest

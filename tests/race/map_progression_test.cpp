// The race progress bar: an icon per racer sliding with the share of the race it has run,
// the player's fill, and the icons gone when the racers are cleared.
#include <gtest/gtest.h>

#include "platform/engine/object.h"
#include "platform/ui/rect_transform.h"
#include "race/level_gameplay.h"
#include "race/map_progression.h"
#include "racers/racers_test_support.h"

namespace mapprogressiontest {
namespace {
using namespace platform;
using namespace racerstest;

class MapProgressionTest : public RacerTest {};

TEST_F(MapProgressionTest, EachRacerSlidesAlongTheBarWithItsShareOfTheRace) {
  // The ringImage field names the id of the image on the child object, which is how the icon finds
  // what to tint. Plain red and blue make the two colours easy to tell apart below.
  WriteTemplate("MapRacer", R"({"name": "Map Racer", "components": [
    {"type": "MapRacer", "fields": {"ringImage": "ring", "playerColor": "#FF0000",
      "botColor": "#0000FF"}}],
    "children": [{"name": "Ring", "components": [{"type": "UiImage", "id": "ring"}]}]})");
  RacerSpec bot;
  bot.name = "Bot";
  bot.player = false;
  bot.speed = 4.5f;
  LoadRace({RacerJson({}), RacerJson(bot)});
  // Lets the level run once before its racer list is handed to the bar.
  Frames(1);
  race::LevelGameplay* level = race::LevelGameplay::Instance();
  ASSERT_NE(level, nullptr);

  auto* bar = Object::Create("Bar")->AddComponent<race::MapProgression>();
  bar->mapProgressionTemplate = TemplateRef{"MapRacer"};
  // One slot for each racer, matched by index: the list has the player first, so slot 0 is the
  // player's.
  for (const char* name : {"Slot 1", "Slot 2"}) {
    Object* slot = Object::Create(name);
    bar->competitorParents.emplace_back(slot->AddComponent<RectTransform>());
  }
  Object* fill = Object::Create("Fill");
  bar->playerProgressSlider = &fill->GetTransform();
  // Called after the template, slots and fill are in place, because the icons are made from the
  // template and hung under the slots.
  bar->InitialiseMapRacers(level->AllBeans());
  ASSERT_EQ(bar->MapRacers().size(), 2u);
  EXPECT_EQ(bar->RacerCount(), 2);
  const race::MapRacer* playerIcon = bar->MapRacers()[0].Get();
  const race::MapRacer* botIcon = bar->MapRacers()[1].Get();
  ASSERT_NE(playerIcon, nullptr);
  ASSERT_NE(botIcon, nullptr);
  EXPECT_EQ(playerIcon->ringImage->GetColor(), Color(1, 0, 0, 1));
  EXPECT_EQ(botIcon->ringImage->GetColor(), Color(0, 0, 1, 1));
  EXPECT_EQ(&playerIcon->GetTransform().Parent()->GetObject(),
            &bar->competitorParents[0]->GetObject());

  auto* player = Find<TestRacer>("Player");
  auto* other = Find<TestRacer>("Bot");
  player->SetPressed(true);
  other->SetPressed(true);
  Frames(60);
  // Makes sure that the racers really moved. Near the start, a bar that never left 0 would pass
  // the 0.02 tolerance.
  ASSERT_GT(player->RaceProgress(), 0.2f);
  // The slot moves, not the icon: its left anchor is the share of the race run. A share of 0.25
  // accepts anchors from 0.23 to 0.27.
  EXPECT_NEAR(bar->competitorParents[0]->AnchorMin().x, player->RaceProgress(), 0.02f);
  EXPECT_NEAR(bar->competitorParents[1]->AnchorMin().x, other->RaceProgress(), 0.02f);
  EXPECT_LT(bar->competitorParents[1]->AnchorMin().x, bar->competitorParents[0]->AnchorMin().x)
      << "the slower bot is behind";
  // The fill shows the same share as a horizontal scale, and follows the player only.
  EXPECT_NEAR(fill->GetTransform().LocalScale().x, player->RaceProgress(), 0.02f);

  bar->ClearRacers();
  // The frame gives the destroyed icons time to leave the scene before they are searched for.
  Frames(1);
  EXPECT_TRUE(bar->MapRacers().empty());
  EXPECT_EQ(bar->RacerCount(), 0);
  EXPECT_EQ(FindObjectsOfType<race::MapRacer>().size(), 0u) << "the icons are destroyed";
}

}  // namespace
}  // namespace mapprogressiontest

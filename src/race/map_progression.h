#pragma once
// The race progress bar of the HUD: one icon per racer (MapRacer) sliding along the bar
// with the share of the race it has run, and the bar's fill showing the player's share.
// The race flow gives it the level's racers when the countdown begins and clears them
// at pre-start; the HUD screen holds it and draws it.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/template_ref.h"
#include "platform/math/color.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"

namespace racers {
class PathFollower;
}

namespace race {

// One racer's icon on the bar.
class MapRacer : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<MapRacer>& t) {
    t.Add("rectTransform", &MapRacer::rectTransform)
        .Add("BeanIcon", &MapRacer::BeanIcon)
        .Add("ringImage", &MapRacer::ringImage)
        .Add("playerColor", &MapRacer::playerColor)
        .Add("botColor", &MapRacer::botColor);
  }

  platform::Ref<platform::RectTransform> rectTransform;
  platform::Ref<platform::UiImage> BeanIcon;
  platform::Ref<platform::UiImage> ringImage;
  platform::Color playerColor = platform::Color::White();
  platform::Color botColor = platform::Color::White();

  // Shows the racer's bean icon in a ring of the player's or the bots' colour.
  void SetRacerData(racers::PathFollower* racer);
  racers::PathFollower* PathFollower() const { return pathFollower.Get(); }

 private:
  platform::Ref<racers::PathFollower> pathFollower;
};

class MapProgression : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<MapProgression>& t) {
    t.Add("mapProgressionTemplate", &MapProgression::mapProgressionTemplate)
        .Add("playerProgressSlider", &MapProgression::playerProgressSlider)
        .Add("competitorParents", &MapProgression::competitorParents);
  }

  // A MapRacer template, made once per racer slot.
  platform::TemplateRef mapProgressionTemplate;
  // Its horizontal scale is the player's share of the race.
  platform::Ref<platform::Transform> playerProgressSlider;
  // One slot per racer; a slot's left anchor slides along the bar.
  std::vector<platform::Ref<platform::RectTransform>> competitorParents;

  // Makes an icon for each racer that has a slot (racers beyond the slots get none).
  void InitialiseMapRacers(const std::vector<platform::Ref<racers::PathFollower>>& newRacers);
  void ClearRacers();
  int RacerCount() const { return racerCount; }
  const std::vector<platform::Ref<MapRacer>>& MapRacers() const { return mapRacers; }

 protected:
  void Update() override;
  void OnDestroy() override { ClearRacers(); }

 private:
  int racerCount = 0;
  platform::Ref<racers::PathFollower> player;
  std::vector<platform::Ref<racers::PathFollower>> racers;
  std::vector<platform::Ref<MapRacer>> mapRacers;
};

}  // namespace race

#pragma once
// CollectibleItemVisual: one gem of a row. It rests where its row placed it, spinning;
// when a racer comes near (the row decides), it flies to the racer's spine and, once
// close, is collected: hidden, its collection effect on, and remembered in the persistent
// values under its instance id, so later plays show it faded (and it pays nothing again).
// A gem flying to a racer that dies flies back to its resting place.
//
//   Idle → MagnetisingTowardsCharacter → VisuallyCollected → Collected (paid) → off after 5 s
//                     ↓ the racer died
//          MagnetisingTowardsOrigPosition → Idle
#include <string>
#include <vector>

#include "course/course_character.h"
#include "platform/engine/component.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/engine/template_ref.h"
#include "platform/math/vector3.h"

namespace course {

class CollectibleItemVisual : public platform::Component {
 public:
  static constexpr float TimeAfterCollectionToRemoveFromWorld = 5.0f;
  // The opacity of a gem collected in an earlier play.
  static constexpr float CollectedOpacity = 0.25f;

  enum class CollectionStatus {
    Idle = 0,
    MagnetisingTowardsCharacter = 1,
    MagnetisingTowardsOrigPosition = 2,
    VisuallyCollected = 3,
    Collected = 4,
  };

  static void DescribeFields(platform::FieldTable<CollectibleItemVisual>& t) {
    t.Add("visualTemplate", &CollectibleItemVisual::visualTemplate);
    t.Add("rotationSpeed", &CollectibleItemVisual::rotationSpeed).InRange(-3600, 3600);
    t.Add("magnetismSpeed", &CollectibleItemVisual::magnetismSpeed).InRange(0, 1000);
    t.Add("distFromCharacterToCollect", &CollectibleItemVisual::distFromCharacterToCollect)
        .InRange(0, 100);
    t.Add("spawnFX", &CollectibleItemVisual::spawnFX);
    t.Add("idleFX", &CollectibleItemVisual::idleFX);
    t.Add("collectionFX", &CollectibleItemVisual::collectionFX);
  }

  // Set-up when the gem is made: Idle at its place, its mesh made (or shown again).
  void Initialise();
  // Back to Idle at its resting place, shown, its stored state read again.
  void ClearAndRefresh();
  // The gem's number in its race; its stored key is "GemInstance_" + the race's scene +
  // "_" + the number. `persistent`: false for gems that store nothing (run-time rows).
  void AssignInstanceID(int id, bool persistent = true);
  // Flies to `racer` (from rest or on its way back).
  void StartMagnetism(ICourseCharacter& racer);
  // Flies back, when it was flying to `racer`.
  void StoptMagnetism(ICourseCharacter& racer);
  // The pay-out step: a gem that reached the racer and was not collected in an earlier
  // play becomes Collected (true); otherwise false.
  bool CheckAndResolveCharacterInteraction(ICourseCharacter& racer);
  // Forgets (false) or keeps (true) the stored collection (not while replaying).
  void StoreCollected(bool collected);

  float CollectionRadiusSqr() const {
    return distFromCharacterToCollect * distFromCharacterToCollect;
  }
  const std::string& InstanceId() const { return instanceId; }
  bool IsCollected() const { return isCollected; }
  CollectionStatus Status() const { return collectionStatus; }
  platform::Vector3 OriginalPosition() const { return originalPosition; }
  platform::Object* SpawnedVisual() const { return spawnedVisualObj.Get(); }
  // The mesh's current opacity (1, or CollectedOpacity when collected before).
  float Opacity() const { return opacity; }

  // Configured in content.
  platform::TemplateRef visualTemplate;
  float rotationSpeed = 2.0f;  // degrees per second
  float magnetismSpeed = 2.0f;
  float distFromCharacterToCollect = 0.2f;
  platform::Ref<platform::Object> spawnFX;
  platform::Ref<platform::Object> idleFX;
  platform::Ref<platform::Object> collectionFX;

 protected:
  void Update() override;

 private:
  void Refresh();
  void OnCollect();
  void SetEffects(bool resting);
  void ApplyOpacity();

  platform::Vector3 originalPosition;
  platform::Ref<platform::Component> magnetisedPathFollower;
  platform::Ref<platform::Object> spawnedVisualObj;
  // The mesh's renderers with their own alpha, which the opacity scales.
  struct Tint {
    platform::Ref<platform::Component> renderer;
    float alpha = 1.0f;
  };
  std::vector<Tint> tints;
  float spinDegrees = 0.0f;
  float timeSinceCollected = 0.0f;
  std::string instanceId;
  bool persistentId = false;
  bool isCollected = false;
  float opacity = 1.0f;
  CollectionStatus collectionStatus = CollectionStatus::Idle;
  bool initialised = false;
};

}  // namespace course

#define SK_GEM_STATUS(V) SK_ENUM_VALUE(course::CollectibleItemVisual::CollectionStatus, V)
SK_ENUM_NAMES(course::CollectibleItemVisual::CollectionStatus, SK_GEM_STATUS(Idle),
              SK_GEM_STATUS(MagnetisingTowardsCharacter),
              SK_GEM_STATUS(MagnetisingTowardsOrigPosition), SK_GEM_STATUS(VisuallyCollected),
              SK_GEM_STATUS(Collected));
#undef SK_GEM_STATUS

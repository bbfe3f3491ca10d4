#pragma once
// CanvasGroup: alpha and touch rules for a subtree of the interface. Groups nest: the
// alpha of an element is the product of the groups above it, and it is interactable and
// blocks touches only while every group above it says so — up to a group with
// `ignoreParentGroups`, which starts afresh. An element under a group that does not block
// touches is invisible to them (a touch goes through to what lies behind); one that
// blocks but is not interactable takes the touch and does nothing with it.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"

namespace platform {

class CanvasGroup final : public Component {
 public:
  static void DescribeFields(FieldTable<CanvasGroup>& t) {
    t.Add("alpha", &CanvasGroup::alpha).InRange(0, 1);
    t.Add("interactable", &CanvasGroup::interactable);
    t.Add("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  }

  float Alpha() const { return alpha; }
  // Clamped to 0..1; NaN reads as 0.
  void SetAlpha(float value);
  bool Interactable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  bool BlocksRaycasts() const { return blocksRaycasts; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
  bool IgnoreParentGroups() const { return ignoreParentGroups; }

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// What the groups above an element (and on it) say, multiplied out.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
// Walks from `object` up to its root canvas (only enabled groups count).
GroupState GroupStateOf(const Object& object);

// The same answer for one object, asked again and again (a button, every frame): the
// groups on it and above it are remembered until the engine's object tree changes, so an
// answer reads those few groups instead of every ancestor's components.
class GroupsAbove {
 public:
  GroupState Of(const Object& object);
  // Of(object).interactable, without working out the rest.
  bool Interactable(const Object& object);

 private:
  void Refresh(const Object& object);  // finds the groups again if the tree changed
  // The walk up the tree, kept out of line so the everyday check stays small.
  [[gnu::noinline]] void Find(const Object& object, uint64_t now);

  uint64_t epoch = 0;  // the engine's tree epoch the list was made at; 0: never made
  std::vector<const CanvasGroup*> groups;  // nearest first
};

}  // namespace platform

#pragma once
// The items of one category whose ranges hold a racer, kept up to date by the racer's
// movement along its path. Items are held weakly: a destroyed item reads empty.
#include <vector>

#include "paths/path_item.h"
#include "platform/engine/ref.h"

namespace paths {

class InteractableObjectsData {
 public:
  // Items whose range covers the racer, in the order they were entered.
  std::vector<platform::Ref<PathItem>> currentlyInteractable;
  // The item entered by the last update, or empty.
  platform::Ref<PathItem> enteredInteractionRange;
  // The item left by the last update, or empty.
  platform::Ref<PathItem> exitedInteractionRange;

  int Count() const { return static_cast<int>(currentlyInteractable.size()); }
  // The most recently entered item still in range, or nullptr.
  PathItem* CurrentInteraction() const {
    return currentlyInteractable.empty() ? nullptr : currentlyInteractable.back().Get();
  }
  bool Contains(const PathItem* item) const {
    for (const auto& ref : currentlyInteractable)
      if (ref.Get() == item) return true;
    return false;
  }
  // Forgets everything (keeps the list's storage).
  void Clear() {
    currentlyInteractable.clear();
    enteredInteractionRange.Reset();
    exitedInteractionRange.Reset();
  }

  // Typed views for callers that know the item classes of the category.
  template <class T>
  T* CurrentInteractionAs() const {
    return dynamic_cast<T*>(CurrentInteraction());
  }
  template <class T>
  T* EnteredAs() const {
    return dynamic_cast<T*>(enteredInteractionRange.Get());
  }
  template <class T>
  T* ExitedAs() const {
    return dynamic_cast<T*>(exitedInteractionRange.Get());
  }
};

}  // namespace paths

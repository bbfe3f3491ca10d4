#pragma once
// A typed view of one of a racer's item trackers: the objects of one kind whose ranges
// hold the racer, as that kind's class. The tracker itself (paths::InteractableObjectsData)
// is kept by the racer's path movement; this view only reads it.
#include "paths/interactable_objects_data.h"

namespace course {

template <class T>
class InteractableObjectsData {
 public:
  explicit InteractableObjectsData(const paths::InteractableObjectsData& newData)
      : data(&newData) {}

  // How many objects hold the racer now.
  int Count() const { return data->Count(); }
  // The i-th object in the order they were entered; nullptr for one that is gone or not a T.
  T* At(int i) const {
    if (i < 0 || i >= Count()) return nullptr;
    return dynamic_cast<T*>(data->currentlyInteractable[static_cast<size_t>(i)].Get());
  }
  // The most recently entered object still in range, or nullptr.
  T* CurrentInteraction() const { return data->template CurrentInteractionAs<T>(); }
  // The object entered / left by the last move, or nullptr.
  T* EnteredInteractionRange() const { return data->template EnteredAs<T>(); }
  T* ExitedInteractionRange() const { return data->template ExitedAs<T>(); }

  const paths::InteractableObjectsData& Tracker() const { return *data; }

 private:
  const paths::InteractableObjectsData* data;
};

}  // namespace course

#pragma once
// List helpers, the game's own shuffle, shallow cloning and the time texts of countdowns.
#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/random.h"
#include "platform/engine/transform.h"

namespace core {

class Helpers {
 public:
  Helpers() = delete;

  // Tells whether a transform is the one searched for.
  using ChildSearch = std::function<bool(platform::Transform*)>;
  // The first transform, breadth-first from `parent` itself (parent, its children in
  // order, then theirs), for which `search` holds; nullptr when none does.
  static platform::Transform* FindChildRecursive(platform::Transform* parent,
                                                 const ChildSearch& search);

  // Appends `item` unless the list already holds an equal one.
  template <class T>
  static void AddUniqueValue(std::vector<T>& list, const T& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }

  // Whether any element equals `element`.
  template <class Range, class T>
  static bool ArrayContains(const Range& array, const T& element) {
    int index = -1;
    return ArrayContains(array, element, index);
  }
  // As above; `index` receives the first matching position, or -1.
  template <class Range, class T>
  static bool ArrayContains(const Range& array, const T& element, int& index) {
    index = 0;
    for (const auto& item : array) {
      if (item == element) return true;
      ++index;
    }
    index = -1;
    return false;
  }

  // newCount <= 0 clears the list; otherwise drops items from the end or appends
  // default-constructed ones until it holds newCount.
  template <class T>
  static void Resize(std::vector<T>& list, int newCount) {
    if (newCount <= 0) {
      list.clear();
      return;
    }
    list.resize(static_cast<size_t>(newCount));
  }

  // The game's shuffle, driven by the engine's shared random numbers. With n > 2 items:
  // for i from n-1 down to 2, swap item i with one of items 1..i-1; then swap item 0 with
  // one of items 1..n-2. Two items are swapped; fewer are left alone. Item 0 therefore
  // always leaves the front.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    const int n = static_cast<int>(list.size());
    if (n == 2) {
      std::swap(list[0], list[1]);
      return;
    }
    if (n < 2) return;
    for (int i = n - 1; i >= 2; --i) std::swap(list[i], list[platform::Random::Range(1, i)]);
    std::swap(list[0], list[platform::Random::Range(1, n - 1)]);
  }

  // A new object copied member by member (shallow) from `source`.
  template <class T>
  static std::unique_ptr<T> CloneData(const T& source) {
    return std::make_unique<T>(source);
  }

  // Days: as TimeToDisplayString; hours: "05h 07m"; minutes: "07m 09s"; else "09s".
  static std::string TimeToDynamicString(std::chrono::seconds time);
  // Days: " 2D  5H"; otherwise " 5: 7H" (each number right-aligned in two characters).
  static std::string TimeToDisplayString(std::chrono::seconds time);

  // Other durations are cut to whole seconds (towards zero).
  template <class Rep, class Period>
  static std::string TimeToDynamicString(std::chrono::duration<Rep, Period> time) {
    return TimeToDynamicString(std::chrono::duration_cast<std::chrono::seconds>(time));
  }
  template <class Rep, class Period>
  static std::string TimeToDisplayString(std::chrono::duration<Rep, Period> time) {
    return TimeToDisplayString(std::chrono::duration_cast<std::chrono::seconds>(time));
  }
};

}  // namespace core

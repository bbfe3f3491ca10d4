#pragma once
// The items placed along one view of a path: one record per (item, range) in dist
// points, sorted by start, with the records of each category and of any item class a
// caller asks for. Also the tracker update and the "next item" and "items between"
// scans that work on such records.
#include <array>
#include <cstddef>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "paths/interactable_objects_data.h"
#include "paths/path_item.h"
#include "paths/path_types.h"
#include "platform/engine/ref.h"

namespace paths {

// One range of one item on a path, in dist points.
struct PathItemInteractionData {
  platform::Ref<PathItem> item;  // empty once the item is destroyed
  float startDistPoint = 0.0f;
  float endDistPoint = 0.0f;

  // Orders by startDistPoint: -1, 0 or 1.
  static int Compare(const PathItemInteractionData& a, const PathItemInteractionData& b);
  template <class T>
  T* ItemAs() const {
    return dynamic_cast<T*>(item.Get());
  }
};

using PathItemRecords = std::vector<PathItemInteractionData>;

class PathItemsCollection {
 public:
  // Replaces every record (sorted by start here, equal starts keep their order) and
  // rebuilds the category lists; class lists asked for earlier are refiltered in place,
  // so references to them stay valid.
  void SetRecords(PathItemRecords records);

  // Every record, sorted by start.
  const PathItemRecords& AllInteractables() const { return all.records; }
  // The records whose item follows this category, in the same order.
  const PathItemRecords& CategoryInteractables(PathItemCategory category) const {
    return categories[static_cast<size_t>(category)].records;
  }
  // The records whose item is a T (or derives from it), built on first request and kept.
  template <class T>
  const PathItemRecords& SpecificInteractables() const {
    auto [it, inserted] = specific.try_emplace(std::type_index(typeid(T)));
    if (inserted) {
      it->second.matches = &IsA<T>;
      Filter(it->second);
    }
    return it->second.records;
  }

  // FindNextInteractable over every record or over a category's, passing over the
  // records that all end before c.
  NextInteractableItemCheckResult FindNextOverAll(float c, PathItem*& nextItem,
                                                  float& distance) const;
  NextInteractableItemCheckResult FindNextInCategory(PathItemCategory category, float c,
                                                     PathItem*& nextItem, float& distance) const;

  // Lists up to this long are scanned from their start rather than searched.
  static constexpr size_t kShortList = 6;

  // The item's record with the smallest start, or nullptr when it has none.
  const PathItemInteractionData* FirstRecordOf(const PathItem* item) const;

  // Tracker updates at dist point d: items whose first range no longer covers d leave,
  // then the records of the category (or all, or the given ones) that cover d enter, in
  // start order. No allocation once the tracker's list has grown to its working size.
  void UpdateTracker(InteractableObjectsData& tracker, float d, PathItemCategory category) const;
  void UpdateTrackerOverAll(InteractableObjectsData& tracker, float d) const;
  void UpdateTrackerOver(InteractableObjectsData& tracker, float d,
                         const PathItemRecords& records) const;

 private:
  struct RecordList {
    PathItemRecords records;
    std::vector<float> maxEndUpTo;  // the largest end among records 0 … i
    void Refresh();
    // The first record that may still cover d: every earlier one ends before it.
    size_t FirstCandidate(float d) const;
    // Where a scan for d may start: FirstCandidate, or 0 for a short list.
    size_t FirstToScan(float d) const;
  };
  struct TypedList {
    bool (*matches)(const PathItem*) = nullptr;
    PathItemRecords records;
  };
  template <class T>
  static bool IsA(const PathItem* item) {
    return dynamic_cast<const T*>(item) != nullptr;
  }
  void Filter(TypedList& list) const;
  void Update(InteractableObjectsData& tracker, float d, const PathItemRecords& records,
              size_t from) const;

  RecordList all;
  std::array<RecordList, kPathItemCategoryCount> categories;
  std::unordered_map<const PathItem*, size_t> firstRecord;  // index into all
  mutable std::unordered_map<std::type_index, TypedList> specific;
};

// The first item ahead of (or under) dist point c among items the bots may ask about
// (QueryPredictionByAI): the first record in start order that starts after c
// (HasObjectAhead, distance = start - c) or holds c (CurrentlyOnAnObject, distance 0).
// Records before `from` are taken to end before c.
NextInteractableItemCheckResult FindNextInteractable(const PathItemRecords& records, float c,
                                                     PathItem*& nextItem, float& distance,
                                                     size_t from = 0);

// Appends the item of every record overlapping the progress range [start, end] of a path
// of length `pathLength`, in record order (an item once per overlapping record).
void CollectItemsBetweenProgressPoints(const PathItemRecords& records, float pathLength,
                                       float start, float end, std::vector<PathItem*>& out);

}  // namespace paths

/*
 * Turns a path's item ranges into lists sorted by start, then answers range questions about a dist
 * point by scanning them. SetRecords has to run first: it fills the full list, the category lists
 * and the item-to-record index, and refilters the class lists already built. Trackers and "next
 * item" queries then read those lists, using a running maximum of range ends to skip records
 * already behind the point. The scans stop early on a start beyond the point, so the lists they
 * get must be in start order.
 */
#include "paths/path_items_collection.h"

#include <algorithm>

namespace paths {

int PathItemInteractionData::Compare(const PathItemInteractionData& a,
                                     const PathItemInteractionData& b) {
  if (a.startDistPoint < b.startDistPoint) return -1;
  if (a.startDistPoint > b.startDistPoint) return 1;
  return 0;
}

// Must run after each change to records, since FirstCandidate searches maxEndUpTo instead of the
// records. Ends 10, 4, 12 give 10, 10, 12: a long early range keeps later short ones from hiding
// it.
void PathItemsCollection::RecordList::Refresh() {
  maxEndUpTo.resize(records.size());
  float maxEnd = 0.0f;
  for (size_t i = 0; i < records.size(); ++i) {
    maxEnd = i == 0 ? records[i].endDistPoint : std::max(maxEnd, records[i].endDistPoint);
    maxEndUpTo[i] = maxEnd;
  }
}

// With running maxima 10, 10, 12, d = 10 gives 0 and d = 11 gives 2. When no range reaches d the
// result is the list's size, so a scan from there does nothing.
size_t PathItemsCollection::RecordList::FirstCandidate(float d) const {
  // maxEndUpTo never decreases, so the records before the first prefix reaching d all end before d.
  return static_cast<size_t>(std::lower_bound(maxEndUpTo.begin(), maxEndUpTo.end(), d) -
                             maxEndUpTo.begin());
}

void PathItemsCollection::SetRecords(PathItemRecords records) {
  std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
    return PathItemInteractionData::Compare(a, b) < 0;
  });
  all.records = std::move(records);
  all.Refresh();
  // Only the records are emptied here; each maxEndUpTo is stale until the Refresh loop below.
  for (auto& list : categories) list.records.clear();
  firstRecord.clear();
  for (size_t i = 0; i < all.records.size(); ++i) {
    const PathItem* item = all.records[i].item.Get();
    // A record whose item is gone stays in the full list but gets no index entry and no category.
    if (!item) continue;
    // try_emplace keeps the first index seen, which after the sort is the item's smallest start.
    firstRecord.try_emplace(item, i);
    if (auto category = item->Category())
      categories[static_cast<size_t>(*category)].records.push_back(all.records[i]);
  }
  for (auto& list : categories) list.Refresh();
  for (auto& [type, list] : specific) Filter(list);
}

void PathItemsCollection::Filter(TypedList& list) const {
  list.records.clear();
  for (const auto& record : all.records)
    if (const PathItem* item = record.item.Get(); item && list.matches(item))
      list.records.push_back(record);
}

// The pointer points into the full list, so it holds only until the next SetRecords.
const PathItemInteractionData* PathItemsCollection::FirstRecordOf(const PathItem* item) const {
  if (!item) return nullptr;
  auto it = firstRecord.find(item);
  if (it == firstRecord.end()) return nullptr;
  const PathItemInteractionData& record = all.records[it->second];
  // A new item may sit where a destroyed one was: the record must still name it.
  return record.item.Get() == item ? &record : nullptr;
}

void PathItemsCollection::UpdateTracker(InteractableObjectsData& tracker, float d,
                                        PathItemCategory category) const {
  const RecordList& list = categories[static_cast<size_t>(category)];
  Update(tracker, d, list.records, list.FirstCandidate(d));
}

void PathItemsCollection::UpdateTrackerOverAll(InteractableObjectsData& tracker, float d) const {
  Update(tracker, d, all.records, all.FirstCandidate(d));
}

// A caller's list comes without running maxima, so the scan starts at its first record.
void PathItemsCollection::UpdateTrackerOver(InteractableObjectsData& tracker, float d,
                                            const PathItemRecords& records) const {
  Update(tracker, d, records, 0);
}

void PathItemsCollection::Update(InteractableObjectsData& tracker, float d,
                                 const PathItemRecords& records, size_t from) const {
  // Leaving: each item is tested against its first range on the path. When several leave
  // at once, the one nearest the front of the list is reported. Destroyed items just go.
  tracker.exitedInteractionRange.Reset();
  auto& current = tracker.currentlyInteractable;
  // Walking backwards lets an erase shift only entries already visited, and leaves the frontmost
  // leaver as the last one written to exitedInteractionRange.
  for (size_t i = current.size(); i-- > 0;) {
    PathItem* item = current[i].Get();
    if (!item) {
      current.erase(current.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const PathItemInteractionData* first = FirstRecordOf(item);
    // Both ends count as inside, matching the entry test below. An item with no record left after
    // SetRecords also leaves here.
    if (!first || d > first->endDistPoint || d < first->startDistPoint) {
      tracker.exitedInteractionRange = current[i];
      current.erase(current.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  // Entering, in start order; the last to enter is reported.
  tracker.enteredInteractionRange.Reset();
  for (size_t i = from; i < records.size(); ++i) {
    const PathItemInteractionData& record = records[i];
    PathItem* item = record.item.Get();
    if (!item || tracker.Contains(item)) continue;
    if (d < record.startDistPoint) break;  // the remaining records start later
    if (d <= record.endDistPoint) {
      tracker.enteredInteractionRange = record.item;
      current.push_back(record.item);
    }
  }
}

// Six records are read from the start, seven are searched.
size_t PathItemsCollection::RecordList::FirstToScan(float d) const {
  // A short list is quicker read from its start than searched.
  return records.size() > kShortList ? FirstCandidate(d) : 0;
}

NextInteractableItemCheckResult PathItemsCollection::FindNextOverAll(float c, PathItem*& nextItem,
                                                                     float& distance) const {
  return FindNextInteractable(all.records, c, nextItem, distance, all.FirstToScan(c));
}

NextInteractableItemCheckResult PathItemsCollection::FindNextInCategory(PathItemCategory category,
                                                                        float c,
                                                                        PathItem*& nextItem,
                                                                        float& distance) const {
  const RecordList& list = categories[static_cast<size_t>(category)];
  return FindNextInteractable(list.records, c, nextItem, distance, list.FirstToScan(c));
}

// The end is exclusive here, unlike in the tracker update. For a range 10 to 20, c = 5 gives
// distance 5, c = 10 gives distance 0, and c = 20 moves on to the next record.
NextInteractableItemCheckResult FindNextInteractable(const PathItemRecords& records, float c,
                                                     PathItem*& nextItem, float& distance,
                                                     size_t from) {
  for (size_t i = from; i < records.size(); ++i) {
    const PathItemInteractionData& record = records[i];
    PathItem* item = record.item.Get();
    if (!item || !item->QueryPredictionByAI()) continue;
    if (c < record.startDistPoint) {
      nextItem = item;
      distance = record.startDistPoint - c;
      return NextInteractableItemCheckResult::HasObjectAhead;
    }
    if (c < record.endDistPoint) {
      nextItem = item;
      distance = 0.0f;
      return NextInteractableItemCheckResult::CurrentlyOnAnObject;
    }
  }
  nextItem = nullptr;
  distance = 0.0f;
  return NextInteractableItemCheckResult::NoRemainingObjects;
}

// Both bounds are inclusive, and out keeps what it already held. With pathLength 200, a record
// from 50 to 70 spans progress 0.25 to 0.35, so a query from 0.3 to 0.5 takes it.
void CollectItemsBetweenProgressPoints(const PathItemRecords& records, float pathLength,
                                       float start, float end, std::vector<PathItem*>& out) {
  // A path without length puts every record at progress 0 instead of dividing by zero.
  auto progress = [pathLength](float dist) { return pathLength > 0.0f ? dist / pathLength : 0.0f; };
  for (const auto& record : records) {
    PathItem* item = record.item.Get();
    if (!item) continue;
    if (progress(record.startDistPoint) > end) break;
    if (progress(record.endDistPoint) >= start) out.push_back(item);
  }
}

}  // namespace paths

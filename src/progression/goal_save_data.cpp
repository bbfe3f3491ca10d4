/*
 * Turns the goal system's state into one JSON text and back. Reading goes in two stages: the
 * document and its five top members must be in place or nothing is returned, then each entry is
 * read into a local object and kept only when it passes whole. The innermost reader words the
 * problem in `why`, and the loop over the entries puts the list name and key before it in
 * `problems`. Writers and readers share member names, shapes and enum numbers, so a change to one
 * side needs the same change on the other.
 */
#include "progression/goal_save_data.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "progression/utc_text.h"

namespace progression {

namespace {
using nlohmann::json;

constexpr int kMaxIndex = 1000000;
constexpr int kMaxSlot = 64;

// An id is stored as an object with one "id" member, the shape ReadId expects.
json IdJson(const core::InstanceId& id) { return json{{"id", id.ToString()}}; }

// Enums are stored as their numbers, so renumbering one changes the meaning of data already saved.
// The two definition links are left out and are null after reading.
json InstanceJson(const GoalInstance& goal) {
  return json{{"instanceId", IdJson(goal.instanceId)},
              {"rotation", static_cast<int>(goal.rotation)},
              {"goalId", goal.goalId},
              {"value", goal.value},
              {"complete", goal.complete},
              {"openTime", goal.openTime ? json(UtcToText(*goal.openTime)) : json(nullptr)},
              {"finishOpenTime", UtcToText(goal.finishOpenTime)},
              {"claimedLevel", static_cast<int>(goal.claimedLevel)},
              {"slot", goal.slot},
              {"unlockAtRace", goal.unlockAtRace},
              {"isUnlocked", goal.isUnlocked},
              {"goalPriority", static_cast<int>(goal.goalPriority)}};
}

// An empty slot becomes null rather than being skipped, because the position in the list is the
// slot: A, empty, B is written as A's id, null, B's id.
json SlotsJson(const std::vector<std::optional<core::InstanceId>>& slots) {
  json list = json::array();
  for (const auto& id : slots) list.push_back(id ? IdJson(*id) : json(nullptr));
  return list;
}

// Each reader returns false with `why` set when the member is missing or wrong.
struct Reader {
  // Both members are references, so the object read and the caller's `why` must outlive the
  // Reader. The const methods can still write through `why`.
  const json& object;
  std::string& why;

  // A member that is present but null counts as found; refusing null is left to the type checks of
  // the callers. The pointer leads into `object`.
  const json* Member(const char* name) const {
    const auto it = object.find(name);
    if (it == object.end()) {
      why = std::string("\"") + name + "\" is missing";
      return nullptr;
    }
    return &*it;
  }
  bool Int(const char* name, int min, int max, int& out) const {
    const json* v = Member(name);
    if (!v) return false;
    // The comparison is made as long long, before narrowing to int: 4294967296 is refused here
    // instead of wrapping to 0. A number written as 2.0 is refused too, as it is not stored as an
    // integer.
    if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > max) {
      why = std::string("\"") + name + "\" is not a whole number from " + std::to_string(min) +
            " to " + std::to_string(max);
      return false;
    }
    out = v->get<int>();
    return true;
  }
  bool Float(const char* name, float& out) const {
    const json* v = Member(name);
    if (!v) return false;
    // Whole numbers such as 3 pass as well as 3.0. The type test comes first because get<double>
    // throws on text or null.
    if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < 0.0 ||
        v->get<double>() > 1e9) {
      why = std::string("\"") + name + "\" is not a number from 0 to 1e9";
      return false;
    }
    out = v->get<float>();
    return true;
  }
  bool Bool(const char* name, bool& out) const {
    const json* v = Member(name);
    if (!v) return false;
    if (!v->is_boolean()) {
      why = std::string("\"") + name + "\" is not true or false";
      return false;
    }
    out = v->get<bool>();
    return true;
  }
  bool String(const char* name, std::string& out) const {
    const json* v = Member(name);
    if (!v) return false;
    if (!v->is_string()) {
      why = std::string("\"") + name + "\" is not text";
      return false;
    }
    out = v->get<std::string>();
    return true;
  }
  // With `mayBeNull` a null is a valid "no time" and empties `out`. Otherwise null fails like any
  // other value that is not text, and `out` is left empty on that failure.
  bool Time(const char* name, std::optional<platform::UtcTime>& out, bool mayBeNull) const {
    const json* v = Member(name);
    if (!v) return false;
    if (mayBeNull && v->is_null()) {
      out.reset();
      return true;
    }
    out = v->is_string() ? UtcFromText(v->get<std::string>()) : std::nullopt;
    if (!out) why = std::string("\"") + name + "\" is not a UTC date-time";
    return out.has_value();
  }
};

// Sets no reason itself; the callers word it, since they know which member or list the id came
// from. Empty text is refused.
bool ReadId(const json& v, core::InstanceId& out) {
  if (!v.is_object()) return false;
  const auto it = v.find("id");
  if (it == v.end() || !it->is_string() || it->get<std::string>().empty()) return false;
  out = core::InstanceId(it->get<std::string>());
  return true;
}

// May leave `goal` partly filled when it returns false, so the caller must then discard it.
bool ReadInstance(const json& v, GoalInstance& goal, std::string& why) {
  if (!v.is_object()) {
    why = "not an object";
    return false;
  }
  const Reader r{v, why};
  // Enum values are read as plain ints first, so that they are range-checked before the casts
  // below.
  int rotation = 0, claimed = 0, priority = 0;
  const json* id = r.Member("instanceId");
  if (!id) return false;
  if (!ReadId(*id, goal.instanceId)) {
    why = "\"instanceId\" is not an id";
    return false;
  }
  std::optional<platform::UtcTime> finish;
  // The chain stops at the first failure, so `why` names the first bad member in this order. The
  // upper bounds 2, 2 and 1 are the last values of GoalRotations, ClaimedLevel and GoalPriority;
  // an enum that grows needs its bound raised, or goals with the new value are dropped on load.
  if (!r.Int("rotation", 0, 2, rotation) || !r.String("goalId", goal.goalId) ||
      !r.Float("value", goal.value) || !r.Bool("complete", goal.complete) ||
      !r.Time("openTime", goal.openTime, true) || !r.Time("finishOpenTime", finish, false) ||
      !r.Int("claimedLevel", 0, 2, claimed) || !r.Int("slot", 0, kMaxSlot, goal.slot) ||
      !r.Int("unlockAtRace", -1, kMaxIndex, goal.unlockAtRace) ||
      !r.Bool("isUnlocked", goal.isUnlocked) || !r.Int("goalPriority", 0, 1, priority))
    return false;
  goal.rotation = static_cast<GoalRotations>(rotation);
  // Time returned true for this member, so `finish` holds a value.
  goal.finishOpenTime = *finish;
  goal.claimedLevel = static_cast<ClaimedLevel>(claimed);
  goal.goalPriority = static_cast<GoalPriority>(priority);
  return true;
}

// One bad entry fails the list, and with it the rotation: leaving the entry out would move the
// later ids into the wrong slots.
bool ReadSlots(const Reader& r, const char* name,
               std::vector<std::optional<core::InstanceId>>& out) {
  const json* v = r.Member(name);
  if (!v) return false;
  if (!v->is_array() || v->size() > kMaxSlot) {
    r.why = std::string("\"") + name + "\" is not a list of slots";
    return false;
  }
  out.clear();
  for (const json& slot : *v) {
    core::InstanceId id;
    if (slot.is_null()) {
      out.emplace_back();
    } else if (ReadId(slot, id)) {
      out.emplace_back(id);
    } else {
      r.why = std::string("\"") + name + "\" holds an entry that is neither an id nor null";
      return false;
    }
  }
  return true;
}

bool ReadRotation(const json& v, GoalRotationInstance& rotation, std::string& why) {
  if (!v.is_object()) {
    why = "not an object";
    return false;
  }
  const Reader r{v, why};
  int kind = 0;
  // As with a goal, the rotation may be half filled on failure, and the kind is cast only after
  // its range check.
  if (!r.Int("nextMainGoalIndex", 0, kMaxIndex, rotation.nextMainGoalIndex) ||
      !r.Int("nextSideGoalIndex", 0, kMaxIndex, rotation.nextSideGoalIndex) ||
      !r.Int("rotation", 0, 2, kind) || !ReadSlots(r, "mainGoals", rotation.mainGoals) ||
      !ReadSlots(r, "sideGoals", rotation.sideGoals) || !r.Bool("enabled", rotation.enabled))
    return false;
  rotation.rotation = static_cast<GoalRotations>(kind);
  return true;
}

void ReadGoals(const json& v, const char* name, std::map<std::string, GoalInstance>& out,
               std::vector<std::string>& problems) {
  for (const auto& [key, entry] : v.items()) {
    GoalInstance goal;
    std::string why;
    if (!ReadInstance(entry, goal, why)) {
      problems.push_back(std::string(name) + " \"" + key + "\": " + why);
      continue;
    }
    // The map key repeats the id inside the entry. Both must agree, or a lookup by key would
    // return a goal carrying another id.
    if (goal.instanceId.ToString() != key) {
      problems.push_back(std::string(name) + " \"" + key + "\": its instanceId differs");
      continue;
    }
    out.emplace(key, std::move(goal));
  }
}

// Unlike slots, positions carry no meaning here, so a bad entry is skipped and the following ids
// move up.
void ReadIds(const json& v, const char* name, std::vector<core::InstanceId>& out,
             std::vector<std::string>& problems) {
  for (const json& entry : v) {
    core::InstanceId id;
    if (ReadId(entry, id))
      out.push_back(std::move(id));
    else
      problems.push_back(std::string(name) + ": an entry is not an id");
  }
}
}  // namespace

std::string GoalManagerSaveData::ToJson() const {
  json doc;
  // Created as arrays and objects explicitly: a default json is null, so an empty list would be
  // written as null and FromJson would reject the whole document.
  json claimedMain = json::array(), claimedSide = json::array();
  for (const auto& id : claimedMainGoals) claimedMain.push_back(IdJson(id));
  for (const auto& id : claimedSideGoals) claimedSide.push_back(IdJson(id));
  json allMain = json::object(), allSide = json::object(), rotations = json::object();
  for (const auto& [key, goal] : allMainGoals) allMain[key] = InstanceJson(goal);
  for (const auto& [key, goal] : allSideGoals) allSide[key] = InstanceJson(goal);
  // The key comes from the map and the inner number from `r.rotation`. They must match, because
  // FromJson drops an entry where they differ; the goal maps have the same rule for key and
  // instanceId.
  for (const auto& [kind, r] : goalRotations)
    rotations[platform::EnumName(kind)] = {
        {"nextMainGoalIndex", r.nextMainGoalIndex}, {"nextSideGoalIndex", r.nextSideGoalIndex},
        {"rotation", static_cast<int>(r.rotation)}, {"mainGoals", SlotsJson(r.mainGoals)},
        {"sideGoals", SlotsJson(r.sideGoals)},      {"enabled", r.enabled}};
  doc["claimedMainGoals"] = std::move(claimedMain);
  doc["claimedSideGoals"] = std::move(claimedSide);
  doc["allMainGoals"] = std::move(allMain);
  doc["allSideGoals"] = std::move(allSide);
  doc["goalRotations"] = std::move(rotations);
  return doc.dump();
}

std::optional<GoalManagerSaveData> GoalManagerSaveData::FromJson(
    const std::string& text, std::vector<std::string>& problems) {
  // The last argument turns exceptions off, so malformed text gives a discarded value, tested
  // next.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    problems.push_back("the goal save data is not a JSON object");
    return std::nullopt;
  }
  const auto member = [&](const char* name, bool array) -> const json* {
    const auto it = doc.find(name);
    if (it == doc.end() || (array ? !it->is_array() : !it->is_object())) {
      problems.push_back(std::string("the goal save data has no ") + (array ? "list" : "object") +
                         " \"" + name + "\"");
      return nullptr;
    }
    return &*it;
  };
  // All five are asked for before the test below, so `problems` lists each missing member and not
  // just the first.
  const json* claimedMain = member("claimedMainGoals", true);
  const json* claimedSide = member("claimedSideGoals", true);
  const json* allMain = member("allMainGoals", false);
  const json* allSide = member("allSideGoals", false);
  const json* rotations = member("goalRotations", false);
  if (!claimedMain || !claimedSide || !allMain || !allSide || !rotations) return std::nullopt;

  GoalManagerSaveData data;
  ReadIds(*claimedMain, "claimedMainGoals", data.claimedMainGoals, problems);
  ReadIds(*claimedSide, "claimedSideGoals", data.claimedSideGoals, problems);
  ReadGoals(*allMain, "allMainGoals", data.allMainGoals, problems);
  ReadGoals(*allSide, "allSideGoals", data.allSideGoals, problems);
  for (const auto& [key, entry] : rotations->items()) {
    GoalRotationInstance rotation;
    std::string why;
    if (!ReadRotation(entry, rotation, why)) {
      problems.push_back("goalRotations \"" + key + "\": " + why);
      continue;
    }
    // The stored number is turned back into its name for the comparison: "rotation" 2 belongs
    // under the key "Easter2020".
    if (platform::EnumName(rotation.rotation) != key) {
      problems.push_back("goalRotations \"" + key + "\": its rotation differs");
      continue;
    }
    data.goalRotations.emplace(rotation.rotation, std::move(rotation));
  }
  // A result can come with a filled `problems`: it then holds only the entries that passed.
  return data;
}

}  // namespace progression

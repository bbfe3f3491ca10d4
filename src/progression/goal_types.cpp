/*
 * Reads the season days of goal rotations and checks the goal settings for mistakes. Days are
 * compared as month * 100 + day, which sorts like the calendar, so a season test needs two
 * comparisons and no date type. The check only appends to `problems` and goes on after each
 * finding, so one run reports them all.
 */
#include "progression/goal_types.h"

#include <algorithm>
#include <set>

namespace progression {

std::optional<int> GoalRotationData::ParseMonthDay(const std::string& text) {
  // The length test comes first, as the fixed positions below rely on five characters.
  if (text.size() != 5 || text[2] != '-') return std::nullopt;
  for (size_t i : {0u, 1u, 3u, 4u})
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  const int month = (text[0] - '0') * 10 + (text[1] - '0');
  const int day = (text[3] - '0') * 10 + (text[4] - '0');
  // February has 29 days because the text names no year, so "02-29" reads as 229 while "04-31" is
  // refused.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return std::nullopt;
  return month * 100 + day;
}

bool GoalRotationData::InSeason(int monthDay) const {
  const std::optional<int> from = ParseMonthDay(eventStart);
  const std::optional<int> to = ParseMonthDay(eventEnd);
  if (!from || !to) return false;
  if (*from <= *to) return monthDay >= *from && monthDay <= *to;
  // From "12-20" to "01-05" gives 1220 and 105: 1225 passes the first test, 103 the second, and
  // 600 neither.
  return monthDay >= *from || monthDay <= *to;  // over the new year
}

void GoalSettings::Check(std::vector<std::string>& problems) const {
  const auto checkGoals = [&](const std::vector<GoalData>& goals, const char* list) {
    for (size_t i = 0; i < goals.size(); ++i) {
      const GoalData& goal = goals[i];
      const std::string where =
          std::string(list) + "[" + std::to_string(i) + "] (" + goal.goalId() + ")";
      if (goal.type == GoalTypes::NONE) problems.push_back(where + ": \"type\" is NONE");
      // Written as a negation so that a NaN, which fails every comparison, is reported too.
      if (!(goal.reqValue > 0.0f))
        problems.push_back(where +
                           ": \"reqValue\" must be above 0, or the goal is complete at once");
    }
  };
  checkGoals(mainGoals, "mainGoals");
  checkGoals(sideGoals, "sideGoals");
  // Matches the built goalId(), so changing a goal's type, session setting or order breaks the
  // rotations that name it.
  const auto known = [](const std::vector<GoalData>& goals, const std::string& id) {
    return std::any_of(goals.begin(), goals.end(),
                       [&](const GoalData& g) { return g.goalId() == id; });
  };
  std::set<GoalRotations> seen;
  for (size_t r = 0; r < rotations.size(); ++r) {
    const GoalRotationData& rotation = rotations[r];
    const std::string where = "rotations[" + std::to_string(r) + "]";
    if (!seen.insert(rotation.rotation).second)
      problems.push_back(where + ": a second rotation " + platform::EnumName(rotation.rotation));
    // An empty end is passed over here, since no season is valid; the test after the loop catches
    // a single empty end.
    for (const auto& [field, value] :
         {std::pair<const char*, const std::string*>{"eventStart", &rotation.eventStart},
          {"eventEnd", &rotation.eventEnd}})
      if (!value->empty() && !GoalRotationData::ParseMonthDay(*value))
        problems.push_back(where + "." + field + ": \"" + *value +
                           "\" is not a day of the year as MM-DD");
    if (rotation.eventStart.empty() != rotation.eventEnd.empty())
      problems.push_back(where + ": an event needs both \"eventStart\" and \"eventEnd\"");
    for (size_t i = 0; i < rotation.mainGoals.size(); ++i)
      if (!known(mainGoals, rotation.mainGoals[i]))
        problems.push_back(where + ".mainGoals[" + std::to_string(i) + "]: no main goal \"" +
                           rotation.mainGoals[i] + "\"");
    for (size_t i = 0; i < rotation.sideGoals.size(); ++i)
      if (!known(sideGoals, rotation.sideGoals[i]))
        problems.push_back(where + ".sideGoals[" + std::to_string(i) + "]: no side goal \"" +
                           rotation.sideGoals[i] + "\"");
  }
}

}  // namespace progression

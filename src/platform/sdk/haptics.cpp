/*
 * Records haptic calls in a fixed ring. The running total picks the slot to write and also tells
 * Recorded where the oldest kept entry lies.
 */
#include "platform/sdk/haptics.h"

namespace platform {

Haptics::State Haptics::s;

std::string Haptics::DefaultDescription() { return "Desktop / API-33 (no vibration motor)"; }

void Haptics::Add(Record record) {
  s.ring[static_cast<size_t>(s.total % kRecordCapacity)] = record;
  ++s.total;
}

void Haptics::PlayPattern(Pattern pattern) {
  if (!s.supported) return;
  s.current = pattern;
  Add({Record::Kind::Pattern, pattern});
}

void Haptics::Cancel() {
  if (!s.supported) return;
  s.current.reset();
  Add({Record::Kind::Cancel, Pattern::Selection});
}

void Haptics::Vibrate() {
  if (!s.supported) return;
  Add({Record::Kind::Vibrate, Pattern::Selection});
}

std::vector<Haptics::Record> Haptics::Recorded() {
  std::vector<Record> out;
  // With 70 recorded, first is 6: entries 6 to 69 are returned, and 0 to 5 have been overwritten.
  const int64_t first = s.total > kRecordCapacity ? s.total - kRecordCapacity : 0;
  for (int64_t i = first; i < s.total; ++i)
    out.push_back(s.ring[static_cast<size_t>(i % kRecordCapacity)]);
  return out;
}

// The slots keep their old contents, but Recorded reads none at or beyond total.
void Haptics::ClearRecords() { s.total = 0; }

void Haptics::Reset() { s = State{}; }

}  // namespace platform

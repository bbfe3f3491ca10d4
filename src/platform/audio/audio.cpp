#include "platform/audio/audio.h"

#include <algorithm>

namespace platform {

Audio::State Audio::s;

namespace {
// NaN counts as silence.
float Clamp01(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace

bool Audio::Play(std::string_view id) { return Start(id, std::nullopt); }
bool Audio::Play(std::string_view id, const Vector3& position) { return Start(id, position); }

bool Audio::Start(std::string_view id, std::optional<Vector3> position) {
  if (id.empty()) return false;
  if (!IsPlaying(id)) s.playing.emplace_back(id);
  // Assigning into a retained record reuses its string's storage.
  PlayRecord& record = s.ring[static_cast<size_t>(s.totalPlayed % kRecordCapacity)];
  record.id.assign(id);
  record.position = position;
  record.volume = VolumeOf(id);
  ++s.totalPlayed;
  return true;
}

bool Audio::Stop(std::string_view id) {
  const auto it = std::find(s.playing.begin(), s.playing.end(), id);
  if (it == s.playing.end()) return false;
  s.playing.erase(it);
  return true;
}

bool Audio::IsPlaying(std::string_view id) {
  return !id.empty() && std::find(s.playing.begin(), s.playing.end(), id) != s.playing.end();
}

int Audio::StopCategory(std::string_view category) {
  const auto before = s.playing.size();
  std::erase_if(s.playing, [category](const std::string& id) { return CategoryOf(id) == category; });
  return static_cast<int>(before - s.playing.size());
}

void Audio::SetSoundCategory(std::string_view id, std::string_view category) {
  if (auto it = s.categories.find(id); it != s.categories.end()) {
    it->second.assign(category);
  } else {
    s.categories.emplace(std::string(id), std::string(category));
  }
}

std::string_view Audio::CategoryOf(std::string_view id) {
  const auto it = s.categories.find(id);
  return it == s.categories.end() ? std::string_view() : std::string_view(it->second);
}

void Audio::SetCategoryVolume(std::string_view category, float volume) {
  if (auto it = s.categoryVolumes.find(category); it != s.categoryVolumes.end()) {
    it->second = Clamp01(volume);
  } else {
    s.categoryVolumes.emplace(std::string(category), Clamp01(volume));
  }
}

float Audio::CategoryVolume(std::string_view category) {
  const auto it = s.categoryVolumes.find(category);
  return it == s.categoryVolumes.end() ? 1.0f : it->second;
}

void Audio::SetMasterVolume(float volume) { s.masterVolume = Clamp01(volume); }

float Audio::VolumeOf(std::string_view id) { return s.masterVolume * CategoryVolume(CategoryOf(id)); }

std::vector<Audio::PlayRecord> Audio::RecentlyPlayed() {
  std::vector<PlayRecord> out;
  const int64_t first = s.totalPlayed > kRecordCapacity ? s.totalPlayed - kRecordCapacity : 0;
  for (int64_t i = first; i < s.totalPlayed; ++i) out.push_back(s.ring[static_cast<size_t>(i % kRecordCapacity)]);
  return out;
}

void Audio::Reset() { s = State{}; }

}  // namespace platform

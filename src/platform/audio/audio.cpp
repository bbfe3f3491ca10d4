/*
 * Keeps the record of what is playing apart from the voices that make it heard, so the lists and
 * volumes work with no device open. Play updates the shared State and, when Output holds a device,
 * goes on to StartVoice, which picks a clip and takes a voice. Clip and voice handles belong to
 * the open device and its loaded clips, so the code that drops those also empties s.clips and
 * s.voices. Update needs to run regularly, because that is where finished one-shots leave the
 * playing list.
 */
#include "platform/audio/audio.h"

#include <algorithm>

#include "platform/audio/audio_output.h"
#include "platform/engine/log.h"

namespace platform {

Audio::State Audio::s;

namespace {
// NaN counts as silence.
float Clamp01(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The open device, if any. Outside State so that Reset keeps it.
std::unique_ptr<detail::AudioOutput>& Output() {
  // Built on the first call, so it does not depend on the order in which static objects of
  // different source files are initialised.
  static std::unique_ptr<detail::AudioOutput> output;
  return output;
}

float SoundVolume(const SoundLibrary& library, std::string_view id) {
  const SoundDef* def = library.Find(id);
  return def ? def->volume : 1.0f;
}
}  // namespace

bool Audio::Play(std::string_view id) { return Start(id, std::nullopt); }
bool Audio::Play(std::string_view id, const Vector3& position) { return Start(id, position); }

bool Audio::Start(std::string_view id, std::optional<Vector3> position) {
  if (id.empty()) return false;
  // Each id is listed once, however many of its voices overlap; Stop relies on this when it erases
  // a single entry.
  if (!IsPlaying(id)) s.playing.emplace_back(id);
  // Assigning into a retained record reuses its string's storage.
  PlayRecord& record = s.ring[static_cast<size_t>(s.totalPlayed % kRecordCapacity)];
  record.id.assign(id);
  record.position = position;
  record.volume = VolumeOf(id);
  // Counts every play, not just the retained ones, and so also gives the next slot: after 64 plays
  // the next goes to 64 % 64 = 0, over the oldest record.
  ++s.totalPlayed;
  if (Output()) StartVoice(id, position);
  return true;
}

// Expects an open device. Returning without a voice is not an error for the caller: the play is
// already recorded and the id still counts as playing.
void Audio::StartVoice(std::string_view id, const std::optional<Vector3>& position) {
  const SoundDef* def = s.library.Find(id);
  const auto clips = s.clips.find(id);
  if (!def || clips == s.clips.end() || clips->second.empty()) {
    // The emplace succeeds once per id, so a sound played every frame logs one warning. With no
    // library loaded nothing is logged, since every id would be unknown.
    if (!s.library.sounds.empty() && !def && s.warnedUnknown.emplace(id).second)
      Log::Warning("Audio: \"" + std::string(id) +
                   "\" is not in the sound library; it plays silently");
    return;
  }
  if (def->loop &&
      std::any_of(s.voices.begin(), s.voices.end(), [id](const Voice& v) { return v.id == id; }))
    return;  // a loop keeps its one voice

  uint32_t clip = clips->second.front();
  if (clips->second.size() > 1) {
    // xorshift32: a different file from play to play, without touching the game's random.
    s.pickState ^= s.pickState << 13;
    s.pickState ^= s.pickState >> 17;
    s.pickState ^= s.pickState << 5;
    // The xorshift state must never be zero, as zero maps to itself and would pick the first file
    // every time; the steps keep a nonzero seed nonzero.
    clip = clips->second[s.pickState % clips->second.size()];
  }
  detail::VoiceSettings settings;
  // The same product as in RefreshGains; if the two differed, a voice would jump in loudness at
  // the next volume change.
  settings.gain = def->volume * VolumeOf(id);
  settings.loop = def->loop;
  if (def->positional && position) settings.position = position;
  settings.referenceDistance = def->referenceDistance;
  settings.maxDistance = def->maxDistance;

  auto& output = *Output();
  uint32_t handle = output.StartVoice(clip, settings);
  // A zero handle means no voice was given. Finished voices may still hold their slots until the
  // next Update, so they are freed first and a sounding voice is cut off only if that does not
  // help.
  if (!handle) {
    ReapVoices();
    handle = output.StartVoice(clip, settings);
  }
  if (!handle && !s.voices.empty()) {
    // Every voice is busy: the oldest one-shot (else the oldest loop) makes way.
    auto victim =
        std::find_if(s.voices.begin(), s.voices.end(), [](const Voice& v) { return !v.loop; });
    // s.voices is in start order, so the first match is the oldest one-shot, and begin() is the
    // oldest loop when there are no one-shots.
    if (victim == s.voices.end()) victim = s.voices.begin();
    output.ReleaseVoice(victim->handle);
    s.voices.erase(victim);
    handle = output.StartVoice(clip, settings);
  }
  if (handle) s.voices.push_back(Voice{std::string(id), handle, def->loop});
}

void Audio::StopVoices(std::string_view id) {
  if (!Output()) return;
  std::erase_if(s.voices, [id](const Voice& v) {
    if (v.id != id) return false;
    Output()->ReleaseVoice(v.handle);
    return true;
  });
}

void Audio::ReapVoices() {
  if (!Output()) return;
  // Released inside the predicate, so a voice gives up its device slot in the same pass that
  // forgets its handle.
  std::erase_if(s.voices, [](const Voice& v) {
    if (Output()->Inspect(v.handle).playing) return false;
    Output()->ReleaseVoice(v.handle);
    return true;
  });
}

bool Audio::Stop(std::string_view id) {
  // Done before the playing check, so any voices of the id are silenced whether or not it is still
  // listed.
  StopVoices(id);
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
  std::erase_if(s.playing, [category](const std::string& id) {
    if (CategoryOf(id) != category) return false;
    // StopVoices changes s.voices and leaves s.playing alone, so it can run while s.playing is
    // being filtered.
    StopVoices(id);
    return true;
  });
  return static_cast<int>(before - s.playing.size());
}

void Audio::SetSoundCategory(std::string_view id, std::string_view category) {
  if (auto it = s.categories.find(id); it != s.categories.end()) {
    it->second.assign(category);
  } else {
    s.categories.emplace(std::string(id), std::string(category));
  }
  RefreshGains();
}

// The view points into the string held in s.categories; setting the sound's category again or
// calling Reset can leave it dangling, so copy it to keep it. An unknown id gives the unnamed
// category.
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
  RefreshGains();
}

float Audio::CategoryVolume(std::string_view category) {
  const auto it = s.categoryVolumes.find(category);
  return it == s.categoryVolumes.end() ? 1.0f : it->second;
}

std::vector<std::string> Audio::Categories() {
  // The set sorts the names and drops duplicates; it starts with the empty name so that the
  // unnamed category is listed even when nothing uses it.
  std::set<std::string, std::less<>> names{std::string()};
  for (const auto& [id, category] : s.categories) names.insert(category);
  for (const auto& [category, volume] : s.categoryVolumes) names.insert(category);
  return {names.begin(), names.end()};
}

void Audio::SetMasterVolume(float volume) {
  s.masterVolume = Clamp01(volume);
  RefreshGains();
}

float Audio::VolumeOf(std::string_view id) {
  // A master volume of 0.5 and a category volume of 0.4 give 0.2; the sound's own volume from the
  // library is not part of this.
  return s.masterVolume * CategoryVolume(CategoryOf(id));
}

void Audio::RefreshGains() {
  if (!Output()) return;
  for (const Voice& v : s.voices)
    Output()->SetVoiceGain(v.handle, SoundVolume(s.library, v.id) * VolumeOf(v.id));
}

std::vector<Audio::PlayRecord> Audio::RecentlyPlayed() {
  std::vector<PlayRecord> out;
  // After 70 plays this is 6, so the loop reads slots 6 to 63 and then 0 to 5, which is oldest
  // first.
  const int64_t first = s.totalPlayed > kRecordCapacity ? s.totalPlayed - kRecordCapacity : 0;
  for (int64_t i = first; i < s.totalPlayed; ++i)
    out.push_back(s.ring[static_cast<size_t>(i % kRecordCapacity)]);
  return out;
}

void Audio::Reset() {
  if (Output()) Output()->ClearClips();  // stops every voice too
  s = State{};
  // The device still has the old listener pose, so the default one from the new State is sent to
  // it.
  if (Output()) Output()->SetListener(s.listener.position, s.listener.forward, s.listener.up);
}

bool Audio::LoadSoundLibrary(std::string& error) {
  return LoadSoundLibrary(SoundLibrary::DefaultPath(), error);
}

bool Audio::LoadSoundLibrary(const std::filesystem::path& file, std::string& error) {
  std::vector<std::string> problems;
  SoundLibrary library = SoundLibrary::Load(file, problems);
  for (const auto& line : problems) error += (error.empty() ? "" : "\n") + line;
  // Voices of the old library go with its clips; what counts as playing stays.
  if (Output()) Output()->ClearClips();
  // Clearing the clips ended these voices on the device, and their handles could later name other
  // voices.
  s.voices.clear();
  s.clips.clear();
  s.warnedUnknown.clear();
  s.library = std::move(library);
  // Categories are set before ResumeLoops, so that resumed loops start at the volume of their new
  // category.
  for (const auto& [id, def] : s.library.sounds) SetSoundCategory(id, def.category);
  UploadClips();
  ResumeLoops();
  return problems.empty();
}

void Audio::UploadClips() {
  if (!Output()) return;
  for (const auto& [id, def] : s.library.sounds) {
    // Creates the entry even if no file loads; StartVoice and Update treat an empty list as a
    // sound the device cannot play. Handles are appended, so s.clips must be empty on entry or
    // clips would be loaded twice.
    auto& clips = s.clips[id];
    for (const auto& file : def.files) {
      SoundClip clip;
      std::string error;
      if (!LoadSoundFile(file, clip, error)) {
        Log::Warning("Audio: " + error);
      } else if (const uint32_t handle = Output()->AddClip(clip)) {
        clips.push_back(handle);
      } else {
        Log::Warning("Audio: the device refused the clip " + file.filename().string() + " of \"" +
                     id + "\"");
      }
    }
  }
}

bool Audio::OpenDevice(std::string& error) {
  if (Output()) return true;
  Output() = detail::AudioOutput::Open(error);
  if (!Output()) return false;
  // The listener may have been set while no device was open, so the stored pose is sent now.
  Output()->SetListener(s.listener.position, s.listener.forward, s.listener.up);
  UploadClips();
  ResumeLoops();
  return true;
}

void Audio::ResumeLoops() {
  // Music started before the device (or the library) was there is heard from now on.
  if (!Output()) return;
  for (const std::string& id : s.playing) {
    const SoundDef* def = s.library.Find(id);
    if (def && def->loop) StartVoice(id, std::nullopt);
  }
}

void Audio::CloseDevice() {
  // The handles mean nothing without this device, and OpenDevice uploads the clips afresh into an
  // empty map.
  s.voices.clear();
  s.clips.clear();
  Output().reset();
}

bool Audio::DeviceOpen() { return Output() != nullptr; }

std::string Audio::DeviceName() { return Output() ? Output()->DeviceName() : std::string(); }

void Audio::SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) {
  s.listener = ListenerPose{position, forward, up};
  if (Output()) Output()->SetListener(position, forward, up);
}

void Audio::Update() {
  if (!Output()) return;
  // Must come first: the test below takes a missing voice to mean a finished one. A one-shot
  // played twice has two voices and stays listed until both are gone.
  ReapVoices();
  // A one-shot the device can play is over when its last voice is; a sound it cannot play
  // (not in the library) keeps counting as playing until stopped, as without a device.
  std::erase_if(s.playing, [](const std::string& id) {
    const SoundDef* def = s.library.Find(id);
    if (!def || def->loop) return false;
    const auto clips = s.clips.find(id);
    if (clips == s.clips.end() || clips->second.empty()) return false;
    return std::none_of(s.voices.begin(), s.voices.end(),
                        [&id](const Voice& v) { return v.id == id; });
  });
}

std::vector<Audio::VoiceInfo> Audio::Voices() {
  std::vector<VoiceInfo> out;
  if (!Output()) return out;
  for (const Voice& v : s.voices) {
    const detail::VoiceState state = Output()->Inspect(v.handle);
    VoiceInfo info;
    info.id = v.id;
    info.gain = state.gain;
    info.loop = state.loop;
    // A flat voice also reports a position, but one relative to the listener, so it is left empty.
    if (state.positional) info.position = state.position;
    info.playing = state.playing;
    out.push_back(std::move(info));
  }
  return out;
}

}  // namespace platform

#pragma once
// The sound library: which file each sound identifier plays, in which category, how
// loud, looping or not, flat or placed in the world. It is a content file
// (data/audio/library.json):
//
//   {
//     "categories": ["Music", "SFX", ...],
//     "sounds": {
//       "Mus_Gameplay": { "file": "audio/music_gameplay.ogg", "category": "Music", "loop": true },
//       "Footstep": { "files": ["audio/footstep_1.ogg", "audio/footstep_2.ogg"], "category": "SFX",
//                     "volume": 0.4, "positional": true, "maxDistance": 30 }
//     }
//   }
//
// Files are relative to the content folder; with several files each play picks one at
// random. Fields: file or files (required), category (required, one of "categories"),
// loop (false), volume (1, in 0…1), positional (false), referenceDistance (2: full volume
// up to this distance), maxDistance (50: silent from here; above referenceDistance).
// Files are WAV or Ogg Vorbis (sound_clip.h). Every file is decoded while reading, so a
// broken one is reported with the entry that names it. Each problem names the library file
// and the field.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

struct SoundDef {
  std::string id;
  std::vector<std::filesystem::path> files;  // full paths
  std::string category;
  bool loop = false;
  float volume = 1.0f;
  bool positional = false;
  float referenceDistance = 2.0f;
  float maxDistance = 50.0f;
};

struct SoundLibrary {
  std::vector<std::string> categories;
  std::map<std::string, SoundDef, std::less<>> sounds;

  const SoundDef* Find(std::string_view id) const {
    const auto it = sounds.find(id);
    return it == sounds.end() ? nullptr : &it->second;
  }

  // Reads a library document. `displayName` starts every problem; files are looked up
  // under `contentRoot`. Entries with problems are left out; the rest are kept.
  static SoundLibrary Parse(const nlohmann::json& doc, const std::string& displayName,
                            const std::filesystem::path& contentRoot,
                            std::vector<std::string>& problems);
  // Reads a library file of the current content folder.
  static SoundLibrary Load(const std::filesystem::path& file, std::vector<std::string>& problems);
  // The shipped library: data/audio/library.json in the content folder.
  static std::filesystem::path DefaultPath();
};

}  // namespace platform

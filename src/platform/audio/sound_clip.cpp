/*
 * Loads a sound file by rejecting folders and unknown extensions, reading the rest whole into
 * memory and passing the bytes to the WAV or Ogg Vorbis parser that the extension selects.
 */
#include "platform/audio/sound_clip.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "platform/audio/ogg_vorbis.h"
#include "platform/audio/wav.h"
#include "platform/engine/content.h"

namespace platform {

namespace {
// Makes ".OGG" and ".ogg" the same. The unsigned char parameter keeps bytes above 127 from
// reaching tolower as negative values.
std::string LowerExtension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}
}  // namespace

bool LoadSoundFile(const std::filesystem::path& file, SoundClip& clip, std::string& error) {
  // With an error code the folder query returns false instead of throwing, so a missing file is
  // reported by the open further down.
  std::error_code ec;
  // A folder opens like a file, and reading it then throws.
  if (std::filesystem::is_directory(file, ec)) {
    error = Content::DisplayPath(file) + ": is a folder, not a sound file";
    return false;
  }
  const std::string ext = LowerExtension(file);
  if (ext != ".wav" && ext != ".ogg") {
    error = Content::DisplayPath(file) +
            ": not a sound file the game reads (.wav or .ogg, by the file's extension)";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = Content::DisplayPath(file) + ": cannot be read (missing or unreadable)";
    return false;
  }
  std::vector<uint8_t> bytes;
  try {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception& e) {
    error = Content::DisplayPath(file) + ": cannot be read (" + e.what() + ")";
    return false;
  }
  const bool ok = ext == ".wav" ? ParseWav(bytes, clip, error) : ParseOggVorbis(bytes, clip, error);
  if (!ok) {
    // The Ogg parser's messages carry no file name, so it is put in front here.
    error = Content::DisplayPath(file) + ": " + error;
    return false;
  }
  return true;
}

}  // namespace platform

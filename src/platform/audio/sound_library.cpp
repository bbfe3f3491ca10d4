/*
 * Builds a SoundLibrary from a JSON document and reports what is wrong with it as a list of
 * messages instead of stopping at the first. Parse reads the categories before the sounds, since
 * each sound is checked against them. For every sound an EntryReader collects problems under that
 * sound's path while a SoundDef is filled, and the definition joins the library only if its reader
 * saw none. Load supplies the document from a file and the content folder as the root for sound
 * files.
 */
#include "platform/audio/sound_library.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "platform/audio/sound_clip.h"
#include "platform/engine/content.h"

namespace platform {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// A field read in Parse must also be listed here, or each entry using it is reported and dropped.
constexpr std::array<std::string_view, 8> kSoundFields = {
    "file",   "files",      "category",          "loop",
    "volume", "positional", "referenceDistance", "maxDistance"};

// A content-relative file name that stays inside the content folder.
bool InsideContent(const std::string& name) {
  // Any ".." part is refused, even in "a/../b.wav", which would end up inside again; "..a.wav"
  // passes, as whole parts are compared. The root name test catches Windows names such as
  // "C:b.wav", which are not absolute yet would leave the folder when joined to it.
  if (name.empty()) return false;
  const fs::path p(name);
  if (p.is_absolute() || p.has_root_name()) return false;
  return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

// Reads the fields of one sound and remembers whether any failed. It keeps references to the path
// text and the problem list, so both must outlive it. A field that is absent or wrong leaves its
// output as it was, which keeps the SoundDef default.
class EntryReader {
 public:
  EntryReader(const std::string& newWhere, std::vector<std::string>& newProblems)
      : where(newWhere), problems(newProblems) {}

  void Problem(const std::string& field, const std::string& what) {
    // An empty field name reports on the entry as a whole; otherwise the name is appended, as in
    // "sounds.door.volume: ...".
    problems.push_back(where + (field.empty() ? "" : "." + field) + ": " + what);
    ok = false;
  }
  bool Ok() const { return ok; }

  void Bool(const json& entry, const char* field, bool& out) {
    const auto it = entry.find(field);
    if (it == entry.end()) return;
    if (!it->is_boolean())
      return Problem(field, "must be true or false, got " + Content::Summary(*it));
    out = it->get<bool>();
  }
  // A number in [lo, hi] (`above` makes lo exclusive).
  void Number(const json& entry, const char* field, float& out, float lo, float hi, bool above) {
    const auto it = entry.find(field);
    if (it == entry.end()) return;
    if (!it->is_number()) return Problem(field, "must be a number, got " + Content::Summary(*it));
    const double v = it->get<double>();
    // The negated comparisons also refuse a value that is not a number, for which every comparison
    // is false.
    if (above ? !(v > lo) : !(v >= lo)) {
      return Problem(field, std::string("must be ") + (above ? "above " : "at least ") + Shown(lo) +
                                ", got " + Content::Summary(*it));
    }
    if (!(v <= hi))
      return Problem(field, "must be at most " + Shown(hi) + ", got " + Content::Summary(*it));
    // Narrowed only after both bounds were checked in double, so the value fits a float.
    out = static_cast<float>(v);
  }

 private:
  static std::string Shown(float v) {
    // to_string writes six decimals: 10000 gives "10000.000000", which is stripped to "10000." and
    // then "10000", while 0.5 becomes "0.5".
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }
  const std::string& where;
  std::vector<std::string>& problems;
  bool ok = true;
};
}  // namespace

SoundLibrary SoundLibrary::Parse(const json& doc, const std::string& displayName,
                                 const fs::path& contentRoot, std::vector<std::string>& problems) {
  SoundLibrary lib;
  if (!doc.is_object()) {
    problems.push_back(displayName +
                       ": the library is an object with \"categories\" and \"sounds\", got " +
                       std::string(doc.type_name()));
    return lib;
  }
  for (const auto& [key, value] : doc.items()) {
    // An unknown field is reported, but reading goes on.
    if (key != "categories" && key != "sounds")
      problems.push_back(displayName + ": " + key +
                         ": unknown field (the library has \"categories\" and \"sounds\")");
  }

  const auto categories = doc.find("categories");
  if (categories == doc.end() || !categories->is_array()) {
    // The sounds are still read after this. With no categories known, any category they name is
    // then reported as well.
    problems.push_back(displayName + ": categories: must be a list of category names");
  } else {
    for (size_t i = 0; i < categories->size(); ++i) {
      const json& c = (*categories)[i];
      const std::string field = displayName + ": categories[" + std::to_string(i) + "]: ";
      if (!c.is_string() || c.get<std::string>().empty()) {
        problems.push_back(field + "must be a non-empty name, got " + Content::Summary(c));
      } else if (std::find(lib.categories.begin(), lib.categories.end(), c.get<std::string>()) !=
                 lib.categories.end()) {
        problems.push_back(field + "\"" + c.get<std::string>() + "\" is listed twice");
      } else {
        lib.categories.push_back(c.get<std::string>());
      }
    }
  }

  const auto sounds = doc.find("sounds");
  if (sounds == doc.end() || !sounds->is_object()) {
    problems.push_back(displayName + ": sounds: must be an object of sound identifiers");
    return lib;
  }
  for (const auto& [id, entry] : sounds->items()) {
    const std::string where = displayName + ": sounds." + id;
    // A new reader for each entry, so a problem in one sound does not drop the next.
    EntryReader r(where, problems);
    if (id.empty()) {
      r.Problem("", "a sound identifier must not be empty");
      continue;
    }
    if (!entry.is_object()) {
      r.Problem("", "must be an object with at least \"file\" and \"category\", got " +
                        Content::Summary(entry));
      continue;
    }
    for (const auto& [key, value] : entry.items()) {
      if (std::find(kSoundFields.begin(), kSoundFields.end(), key) == kSoundFields.end())
        r.Problem(key,
                  "unknown field (known: file, files, category, loop, volume, positional, "
                  "referenceDistance, "
                  "maxDistance)");
    }
    SoundDef def;
    def.id = id;

    // The files, each decoded now so that a bad one is reported here.
    std::vector<std::pair<std::string, const json*>> files;  // field name, value
    const auto file = entry.find("file");
    const auto list = entry.find("files");
    if (file != entry.end() && list != entry.end()) {
      r.Problem("files", "give either \"file\" or \"files\", not both");
    } else if (file != entry.end()) {
      // Holds pointers into the document, which stays unchanged while the list is in use.
      files.emplace_back("file", &*file);
    } else if (list != entry.end()) {
      if (!list->is_array() || list->empty())
        r.Problem("files", "must be a non-empty list of file names");
      else
        for (size_t i = 0; i < list->size(); ++i)
          files.emplace_back("files[" + std::to_string(i) + "]", &(*list)[i]);
    } else {
      r.Problem("file",
                "missing (the sound file to play, .wav or .ogg, relative to the content folder)");
    }
    // Channel counts of the files that loaded, kept for the mono check on positional sounds below.
    std::vector<int> channels;
    for (const auto& [field, value] : files) {
      if (!value->is_string() || !InsideContent(value->get<std::string>())) {
        r.Problem(field, "must be a file name relative to the content folder, got " +
                             Content::Summary(*value));
        continue;
      }
      const fs::path path = contentRoot / value->get<std::string>();
      SoundClip clip;
      std::string error;
      // The decoded samples are dropped at the end of this pass; the definition keeps only the
      // path.
      if (!LoadSoundFile(path, clip, error)) {
        r.Problem(field, error);
        continue;
      }
      def.files.push_back(path);
      channels.push_back(clip.channels);
    }

    const auto category = entry.find("category");
    if (category == entry.end()) {
      r.Problem("category", "missing (one of the library's categories)");
    } else if (!category->is_string()) {
      r.Problem("category", "must be a category name, got " + Content::Summary(*category));
    } else if (std::find(lib.categories.begin(), lib.categories.end(),
                         category->get<std::string>()) == lib.categories.end()) {
      r.Problem("category",
                "\"" + category->get<std::string>() + "\" is not one of the library's categories");
    } else {
      def.category = category->get<std::string>();
    }

    r.Bool(entry, "loop", def.loop);
    r.Bool(entry, "positional", def.positional);
    // A volume of 0 is allowed, while the two distances below must be above 0.
    r.Number(entry, "volume", def.volume, 0.0f, 1.0f, false);
    r.Number(entry, "referenceDistance", def.referenceDistance, 0.0f, 10000.0f, true);
    r.Number(entry, "maxDistance", def.maxDistance, 0.0f, 10000.0f, true);
    // Compared only while the entry has no problem, as a refused distance would have left its
    // default here and caused a second, misleading message. A file that gives only a
    // referenceDistance is measured against the default maxDistance.
    if (r.Ok() && !(def.maxDistance > def.referenceDistance))
      r.Problem("maxDistance",
                "must be above referenceDistance (" + std::to_string(def.referenceDistance) + ")");
    // A stereo clip cannot be placed in the world: it would play flat and unattenuated.
    if (def.positional && std::count(channels.begin(), channels.end(), 2) > 0)
      r.Problem("positional",
                "a positional sound needs mono files; a file of this sound is stereo");

    // One problem leaves out the whole sound, while the sounds around it stay. The library may
    // thus be incomplete, and `problems` is the only sign of it.
    if (r.Ok()) lib.sounds.emplace(id, std::move(def));
  }
  return lib;
}

SoundLibrary SoundLibrary::Load(const fs::path& file, std::vector<std::string>& problems) {
  std::string error;
  const auto doc = Content::LoadJson(file, error);
  // A document that does not load gives one problem and an empty library.
  if (!doc) {
    problems.push_back(error);
    return {};
  }
  return Parse(*doc, Content::DisplayPath(file), Content::Root(), problems);
}

fs::path SoundLibrary::DefaultPath() { return Content::Root() / "data" / "audio" / "library.json"; }

}  // namespace platform

// The font atlas loader: real fonts bake; damaged ones are refused with a reason before
// stb_truetype (which trusts every offset in the file) reads out of bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/render/font_atlas.h"
#include "support/fuzz_corpus.h"
#include "support/temp_dir.h"

namespace fontatlastest {
using namespace platform;

// A font's bytes with helpers to find and patch its tables.
struct FontBytes {
  std::string bytes;

  uint32_t U16(size_t at) const {
    return (static_cast<uint8_t>(bytes[at]) << 8) | static_cast<uint8_t>(bytes[at + 1]);
  }
  uint32_t U32(size_t at) const { return (U16(at) << 16) | U16(at + 2); }
  void Put16(size_t at, uint32_t v) {
    bytes[at] = static_cast<char>((v >> 8) & 0xFF);
    bytes[at + 1] = static_cast<char>(v & 0xFF);
  }
  void Put32(size_t at, uint32_t v) {
    Put16(at, v >> 16);
    Put16(at + 2, v & 0xFFFF);
  }
  // The table directory record of `tag` (its offset is at +8, its length at +12).
  size_t Record(const std::string& tag) const {
    for (size_t i = 0; i < U16(4); ++i)
      if (bytes.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
    ADD_FAILURE() << "no " << tag << " table";
    return 0;
  }
  size_t Table(const std::string& tag) const { return U32(Record(tag) + 8); }
};

class FontAtlasLoad : public ::testing::Test {
 protected:
  // Loads `bytes` as a font file; the error, or "" when it baked.
  std::string Load(const std::string& bytes) {
    dir.Write("font.ttf", bytes);
    std::string error;
    const auto atlas = FontAtlas::Load((dir / "font.ttf").string(), 12.0f, error);
    if (atlas) {
      EXPECT_NE(atlas->Find(U'?'), nullptr);
      return "";
    }
    EXPECT_FALSE(error.empty());
    return error;
  }
  static FontBytes Seed() {
    FontBytes font{testsupport::FuzzCorpusFile("font/sans_subset.ttf")};
    EXPECT_GT(font.bytes.size(), 100u);
    return font;
  }
  testsupport::TempDir dir;
};

TEST_F(FontAtlasLoad, RealFontsBake) {
  // The interface font in the content folder: every character the atlas covers has its
  // own glyph, none drawn as '?'.
  std::string error;
  const auto atlas = FontAtlas::Load(FontAtlas::DefaultPath().string(), 16.0f, error);
  ASSERT_TRUE(atlas) << error;
  for (char32_t cp = 0x20; cp <= 0xFF; ++cp) {
    if (cp > 0x7E && cp < 0xA0) continue;
    EXPECT_NE(atlas->Find(cp), nullptr) << "U+" << std::hex << static_cast<int>(cp);
  }
  // The full fonts it was cut from, and the small fonts the fuzzer starts from.
  const std::filesystem::path family = "/usr/share/fonts/truetype/dejavu";
  int full = 0;
  for (const auto& entry : std::filesystem::directory_iterator(family)) {
    if (entry.path().extension() != ".ttf") continue;
    ++full;
    EXPECT_TRUE(FontAtlas::Load(entry.path().string(), 16.0f, error)) << error;
  }
  EXPECT_GT(full, 0) << "scripts/install-deps installs fonts-dejavu-core";
  // A folder opens like a file and then threw while being read.
  EXPECT_FALSE(FontAtlas::Load(dir.Path().string(), 16.0f, error));
  EXPECT_NE(error.find("is a folder, not a font file"), std::string::npos) << error;
  for (const char* seed : {"font/sans_subset.ttf", "font/mono_subset.ttf"})
    EXPECT_EQ(Load(testsupport::FuzzCorpusFile(seed)), "") << seed;
  // Messages name the file as the caller shows it.
  EXPECT_FALSE(FontAtlas::Load((dir / "absent.ttf").string(), 16.0f, error, "content/x.ttf"));
  EXPECT_EQ(error.rfind("content/x.ttf: cannot be read", 0), 0u) << error;
}

// Each damage is one that made stb_truetype read or write outside its buffers.
TEST_F(FontAtlasLoad, RefusesDamagedTablesWithTheReason) {
  const struct {
    const char* what;
    void (*damage)(FontBytes&);
    const char* reason;
  } cases[] = {
      {"a table past the end",
       [](FontBytes& f) { f.Put32(f.Record("glyf") + 8, static_cast<uint32_t>(f.bytes.size())); },
       "the glyf table lies outside the file"},
      {"too many tables", [](FontBytes& f) { f.Put16(4, 4000); },
       "the table directory is cut short"},
      {"short metrics", [](FontBytes& f) { f.Put32(f.Record("hmtx") + 12, 2); },
       "the hmtx table is cut short"},
      {"more glyphs than metrics", [](FontBytes& f) { f.Put16(f.Table("maxp") + 4, 5000); },
       "the hmtx table is cut short"},
      {"a short loca table", [](FontBytes& f) { f.Put32(f.Record("loca") + 12, 2); },
       "the loca table is cut short"},
      {"zero units per em", [](FontBytes& f) { f.Put16(f.Table("head") + 18, 0); },
       "units per em 0 is outside 16..16384"},
      {"a wrong cmap search range",
       [](FontBytes& f) {
         const size_t cmap = f.Table("cmap");
         for (size_t i = 0; i < f.U16(cmap + 2); ++i) {
           const size_t sub = cmap + f.U32(cmap + 4 + 8 * i + 4);
           if (f.U16(sub) == 4) f.Put16(sub + 8, 0xFFFE);
         }
       },
       "the cmap format 4 search fields do not match its segment count"},
      {"a glyph made of itself",
       [](FontBytes& f) {
         // Every outline becomes a composite whose one part is the glyph itself.
         const size_t loca = f.Table("loca"), glyf = f.Table("glyf");
         const bool longOffsets = f.U16(f.Table("head") + 50) == 1;
         const auto offset = [&](uint32_t g) {
           return longOffsets ? f.U32(loca + 4 * g) : 2 * f.U16(loca + 2 * g);
         };
         for (uint32_t g = 0; g < f.U16(f.Table("maxp") + 4); ++g) {
           if (offset(g + 1) - offset(g) < 18) continue;
           const size_t at = glyf + offset(g);
           f.Put16(at, 0xFFFF);       // a composite
           f.Put16(at + 10, 0x0003);  // word arguments, x-y offsets, no more parts
           f.Put16(at + 12, g);
           f.Put32(at + 14, 0);
         }
       },
       "composites nest too deep"},
  };
  for (const auto& c : cases) {
    FontBytes font = Seed();
    c.damage(font);
    const std::string error = Load(font.bytes);
    EXPECT_NE(error.find("not a usable TrueType font"), std::string::npos)
        << c.what << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

// Fonts fuzz_font found (kept in fuzz/corpus/font/), each of which made stb_truetype
// write or read outside its buffers.
TEST_F(FontAtlasLoad, RefusesTheFontsTheFuzzerFound) {
  const struct {
    const char* file;
    const char* reason;
  } cases[] = {
      // The glyph box's corners swapped: a negative bitmap width.
      {"found_upside_down_box.ttf", "its box is upside down"},
      // A contour of one point off the curve: stb looks at the point after it.
      {"found_lone_off_curve_point.ttf", "a contour is one point off the curve"},
  };
  for (const auto& c : cases) {
    const std::string found = testsupport::FuzzCorpusFile(std::string("font/") + c.file);
    ASSERT_FALSE(found.empty()) << c.file;
    EXPECT_NE(Load(found).find(c.reason), std::string::npos) << c.file;
  }
}

// A glyph wider than the first texture tried was placed across it all the same, drawing
// past the end of the texture's rows: the baker now starts from a texture it fits.
TEST_F(FontAtlasLoad, AGlyphWiderThanTheFirstTextureGetsALargerOne) {
  const std::string found = testsupport::FuzzCorpusFile("font/found_glyph_wider_than_atlas.ttf");
  ASSERT_FALSE(found.empty());
  dir.Write("wide.ttf", found);
  std::string error;
  const auto atlas = FontAtlas::Load((dir / "wide.ttf").string(), 12.0f, error);
  ASSERT_TRUE(atlas) << error;
  EXPECT_GT(atlas->Width(), 256);
  for (char32_t cp = 0x20; cp <= 0xFF; ++cp) {
    const FontAtlas::Glyph& g = atlas->GlyphFor(cp);
    EXPECT_GE(g.u0, 0.0f);
    EXPECT_LE(g.u1, static_cast<float>(atlas->Width())) << static_cast<int>(cp);
    EXPECT_LE(g.v1, static_cast<float>(atlas->Height())) << static_cast<int>(cp);
  }
}

// A copy cut anywhere before the end of the tables the baker reads is refused (Load
// checks that what bakes has its '?'); past them it still bakes.
TEST_F(FontAtlasLoad, CutShortCopiesAreRefused) {
  const FontBytes font = Seed();
  size_t needed = 0;
  for (const char* tag : {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp"})
    needed = std::max<size_t>(needed, font.Table(tag) + font.U32(font.Record(tag) + 12));
  ASSERT_LE(needed, font.bytes.size());
  for (size_t size = 0; size < font.bytes.size(); ++size) {
    const std::string error = Load(font.bytes.substr(0, size));
    if (size < needed) {
      EXPECT_NE(error, "") << size << " bytes";
    }
  }
}

}  // namespace fontatlastest

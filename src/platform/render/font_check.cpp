/*
 * Walks a font's bytes along the offsets and counts stb_truetype will follow, and refuses the font
 * at the first one that leads outside its table. CheckFont goes first: it locates the tables and
 * fills the FontLayout that CheckGlyphs then relies on without testing it again, so the layout
 * must come from a successful CheckFont over the same bytes. CheckGlyphs runs one GlyphChecker
 * over its whole list, so a glyph shared by several composites is walked once. Whichever check
 * stops writes the reason into the caller's problem string, and false travels straight up.
 */
#include "platform/render/font_check.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace platform::fontcheck {

namespace {

// Composites may nest this deep, and a glyph may have at most this many outline points
// once its parts are put together (stb_truetype allocates that many vertices).
constexpr int kMaxCompositeDepth = 8;
constexpr int64_t kMaxGlyphVertices = 100000;
// stb_truetype reads each composite part afresh, so nested composites cost the product
// of their part counts: at most this many outline reads for one glyph.
constexpr int64_t kMaxGlyphReads = 10000;

// Big-endian reads over the font, the byte order TrueType uses. The readers test no bounds, so a
// caller first proves the range with Has or against a length already checked.
class Bytes {
 public:
  explicit Bytes(std::span<const uint8_t> data) : data(data) {}
  // Whether [at, at + length) lies inside the file.
  bool Has(uint64_t at, uint64_t length) const {
    // Subtracting after the first test avoids the overflow that at + length could have. In a file
    // of 100 bytes, 4 bytes at 96 pass and 5 do not.
    return at <= data.size() && length <= data.size() - at;
  }
  uint16_t U16(uint64_t at) const { return static_cast<uint16_t>((data[at] << 8) | data[at + 1]); }
  // The same 16 bits as two's complement: 0xFFFF gives -1.
  int16_t S16(uint64_t at) const { return static_cast<int16_t>(U16(at)); }
  uint32_t U32(uint64_t at) const { return (static_cast<uint32_t>(U16(at)) << 16) | U16(at + 2); }
  uint8_t U8(uint64_t at) const { return data[at]; }

 private:
  std::span<const uint8_t> data;
};

// Packs four characters in the order U32 reads them, so a tag compares as one integer. Going
// through uint8_t keeps a negative char from spilling ones into the higher bytes.
uint32_t Tag(const char* t) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(t[0])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(t[1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(t[2])) << 8) |
         static_cast<uint32_t>(static_cast<uint8_t>(t[3]));
}

// A cmap subtable of `available` bytes at `at` in one of the formats stb_truetype reads.
bool CheckCmapSubtable(const Bytes& b, uint64_t at, uint64_t available, std::string& problem) {
  if (available < 4) {
    problem = "a cmap subtable is cut short";
    return false;
  }
  const uint16_t format = b.U16(at);
  if (format == 0) {
    // The subtable's own length, with a six-byte header in front of one byte per character. At 6
    // or less it has no entries, so nothing more is demanded.
    const uint16_t bytes = b.U16(at + 2);
    if (bytes > 6 && available < bytes) {
      problem = "the cmap format 0 subtable is cut short";
      return false;
    }
    return true;
  }
  if (format == 6) {
    // A ten-byte header with the entry count at offset 8, then two bytes per entry: 100 entries
    // need 210 bytes. The first test guards the read of that count in the second.
    if (available < 10 || available < 10 + 2 * static_cast<uint64_t>(b.U16(at + 8))) {
      problem = "the cmap format 6 subtable is cut short";
      return false;
    }
    return true;
  }
  if (format == 4) {
    if (available < 14) {
      problem = "the cmap format 4 subtable is cut short";
      return false;
    }
    const uint16_t segX2 = b.U16(at + 6);
    const uint32_t segments = segX2 / 2u;
    if (segX2 == 0 || segX2 % 2 != 0) {
      problem = "the cmap format 4 subtable has no segments";
      return false;
    }
    // stb_truetype's binary search trusts these three fields: they must be the ones
    // the segment count implies.
    uint32_t power = 1;
    // For 39 segments power ends at 32 and selector at 5, so the three fields must hold 64, 5 and
    // 78 - 64 = 14.
    uint16_t selector = 0;
    while (power * 2 <= segments) {
      power *= 2;
      ++selector;
    }
    if (b.U16(at + 8) != 2 * power || b.U16(at + 10) != selector ||
        b.U16(at + 12) != segX2 - 2 * power) {
      problem = "the cmap format 4 search fields do not match its segment count";
      return false;
    }
    // A 14-byte header, four arrays of two bytes per segment, and two bytes of padding after the
    // first array.
    if (available < 16 + 8 * static_cast<uint64_t>(segments)) {
      problem = "the cmap format 4 subtable is cut short";
      return false;
    }
    for (uint32_t i = 0; i < segments; ++i) {
      const uint16_t end = b.U16(at + 14 + 2 * i);
      const uint16_t start = b.U16(at + 16 + 2 * segments + 2 * i);
      const uint64_t rangeOffsetAt = 16 + 6 * static_cast<uint64_t>(segments) + 2 * i;
      const uint16_t rangeOffset = b.U16(at + rangeOffsetAt);
      // Offset 0 means the glyph number comes from the segment's delta without a further read, and
      // a segment whose start lies above its end matches no character.
      if (rangeOffset == 0 || start > end) continue;
      // The offset counts from its own place in the array. A single segment of three characters
      // with offset 2 needs 22 + 2 + 4 + 2 = 30 bytes.
      if (rangeOffsetAt + rangeOffset + 2 * static_cast<uint64_t>(end - start) + 2 > available) {
        problem = "cmap format 4 segment " + std::to_string(i) + " points outside the subtable";
        return false;
      }
    }
    return true;
  }
  if (format == 12 || format == 13) {
    // The group count is a full 32-bit number, so the product is taken in 64 bits; in 32 it could
    // wrap to something small and pass.
    if (available < 16 || available < 16 + 12 * static_cast<uint64_t>(b.U32(at + 12))) {
      problem = "the cmap format " + std::to_string(format) + " subtable is cut short";
      return false;
    }
    return true;
  }
  problem = "cmap subtable format " + std::to_string(format) + " is not supported";
  return false;
}

// Where a glyph's outline starts within the glyf table. The next entry is its end, so asking for
// glyph + 1 is valid up to the glyph count itself. Short entries store half the offset: 50 means
// byte 100.
uint64_t GlyphOffset(const Bytes& b, const FontLayout& f, int glyph) {
  if (f.locaFormat == 0) return 2 * static_cast<uint64_t>(b.U16(f.loca + 2 * glyph));
  return b.U32(f.loca + 4 * static_cast<uint64_t>(glyph));
}

// What a composite must know of each part, and what the memo keeps per glyph.
struct GlyphInfo {
  // Set only once the whole outline has passed, so an entry made by a mere lookup is not taken for
  // a result.
  bool done = false;
  double maxAbs = 0;     // the largest coordinate stb_truetype computes for the outline
  int64_t vertices = 0;  // how many vertices it allocates for it
  int64_t reads = 1;     // how many outlines it reads to build it
};

// Check hands an outline to Simple or Composite, and Composite calls Check again for each part.
// The members are references, so the bytes, the layout and the problem string must outlive the
// checker.
class GlyphChecker {
 public:
  GlyphChecker(const Bytes& b, const FontLayout& f, std::string& problem)
      : bytes(b), font(f), problem(problem) {}

  bool Check(int glyph, int depth, GlyphInfo& out) {
    // Staying below the glyph count also guarantees the loca entry of glyph + 1 read further down.
    // Numbers above 32767 are refused even in a larger font; as signed 16-bit values they would be
    // negative.
    if (glyph < 0 || glyph >= font.numGlyphs || glyph > 0x7FFF) {
      return Fail("glyph " + std::to_string(glyph) + " does not exist (the font has " +
                  std::to_string(font.numGlyphs) + ")");
    }
    auto& info = memo[glyph];
    if (info.done) {
      out = info;
      return true;
    }
    // This also ends a composite that contains itself. Such a glyph is not done yet, so the memo
    // cannot answer, and the depth climbs to 9 and fails here.
    if (depth > kMaxCompositeDepth)
      return Fail("glyph " + std::to_string(glyph) + ": composites nest too deep");
    const uint64_t start = GlyphOffset(bytes, font, glyph);
    const uint64_t end = GlyphOffset(bytes, font, glyph + 1);
    GlyphInfo result;
    // Equal offsets mark a glyph with no outline, as a space usually is; it passes with no
    // vertices. CheckFont proved the offsets ascending, so the difference cannot wrap. The ten
    // bytes demanded are the contour count and the four box values.
    if (start != end) {
      if (end - start < 10) return Fail("glyph " + std::to_string(glyph) + " is cut short");
      const uint64_t at = font.glyf + start;
      const int16_t contours = bytes.S16(at);
      // The baker sizes the glyph's bitmap from this box.
      if (bytes.S16(at + 2) > bytes.S16(at + 6) || bytes.S16(at + 4) > bytes.S16(at + 8))
        return Fail("glyph " + std::to_string(glyph) + ": its box is upside down");
      // A positive count is a plain outline and a negative one marks a composite. Zero leaves
      // nothing more to read.
      const bool ok = contours > 0   ? Simple(glyph, at, end - start, contours, result)
                      : contours < 0 ? Composite(glyph, at, end - start, depth, result)
                                     : true;
      if (!ok) return false;
    }
    result.done = true;
    memo[glyph] = result;
    out = result;
    return true;
  }

 private:
  bool Fail(const std::string& what) {
    problem = what;
    return false;
  }

  // Follows the outline in file order: contour ends, instructions, flags, x deltas, y deltas. The
  // size of each part depends on what came before, so pos, counted from the glyph's start, is
  // tested against length before each variable read.
  bool Simple(int glyph, uint64_t at, uint64_t length, int contours, GlyphInfo& out) {
    const std::string name = "glyph " + std::to_string(glyph);
    uint64_t pos = 10 + 2 * static_cast<uint64_t>(contours);
    if (pos + 2 > length) return Fail(name + ": the contour ends are cut short");
    int previous = -1;
    for (int c = 0; c < contours; ++c) {
      const int endPoint = bytes.U16(at + 10 + 2 * c);
      // Ends that strictly increase from above -1 give each contour at least one point and make
      // the last end the highest index, so flags, sized from it, covers every index used below.
      if (endPoint <= previous) return Fail(name + ": the contour ends do not increase");
      previous = endPoint;
    }
    const int points = previous + 1;
    // The length is read at the old pos. With 2 contours and 30 bytes of instructions, pos goes
    // from 14 to 46.
    pos += 2 + bytes.U16(at + pos);  // the instructions
    if (pos > length) return Fail(name + ": the instructions are cut short");
    std::vector<uint8_t> flags(points);
    int repeat = 0;
    uint8_t flag = 0;
    for (int i = 0; i < points; ++i) {
      if (repeat == 0) {
        if (pos >= length) return Fail(name + ": the point flags are cut short");
        flag = bytes.U8(at + pos++);
        // Bit 8 announces a count of further points with the same flag: a count of 3 covers four
        // points in all. A count that runs past the last point is simply left over.
        if (flag & 8) {
          if (pos >= length) return Fail(name + ": the point flags are cut short");
          repeat = bytes.U8(at + pos++);
        }
      } else {
        --repeat;
      }
      flags[i] = flag;
    }
    // stb_truetype looks one point ahead from a contour that starts off the curve: past
    // the outline when that contour is the last point.
    for (int c = 0, first = 0; c < contours; ++c) {
      const int last = bytes.U16(at + 10 + 2 * c);
      if (first == last && !(flags[first] & 1))
        return Fail(name + ": a contour is one point off the curve");
      first = last + 1;
    }
    double maxAbs = 0;
    // x then y: a short delta (one byte, sign in the flag), a repeat of the previous
    // value, or a two-byte delta.
    for (const auto& [shortBit, sameBit] : {std::pair{2, 16}, std::pair{4, 32}}) {
      // Deltas add up from 0 on each axis, while pos runs on: the y bytes begin where the x bytes
      // ended.
      int32_t value = 0;
      for (int i = 0; i < points; ++i) {
        if (flags[i] & shortBit) {
          if (pos >= length) return Fail(name + ": the coordinates are cut short");
          const int delta = bytes.U8(at + pos++);
          // With flag bits 2 and 16 set a byte of 5 adds 5 to x; with bit 2 alone it subtracts 5.
          value += (flags[i] & sameBit) ? delta : -delta;
        } else if (!(flags[i] & sameBit)) {
          if (pos + 2 > length) return Fail(name + ": the coordinates are cut short");
          value += bytes.S16(at + pos);
          pos += 2;
        }
        // Measured after wrapping to 16 bits, as the coordinate is stored: a sum of 40000 becomes
        // -25536 and counts as 25536.
        maxAbs = std::max(maxAbs, std::fabs(static_cast<double>(static_cast<int16_t>(value))));
      }
    }
    out.maxAbs = maxAbs;
    // Room for two extra vertices per contour: 40 points in 2 contours count as 44.
    out.vertices = points + 2 * static_cast<int64_t>(contours);
    return true;
  }

  // Each part is a flag word, a glyph number, an offset and an optional scale. The totals in out
  // grow part by part and are tested after each, so a long list stops as soon as it exceeds a
  // limit.
  bool Composite(int glyph, uint64_t at, uint64_t length, int depth, GlyphInfo& out) {
    const std::string name = "glyph " + std::to_string(glyph);
    uint64_t pos = 10;
    bool more = true;
    while (more) {
      if (pos + 4 > length) return Fail(name + ": a composite part is cut short");
      const uint16_t flags = bytes.U16(at + pos);
      const uint16_t part = bytes.U16(at + pos + 2);
      pos += 4;
      if (!(flags & 2))
        return Fail(name + ": composites placed by matching points are not supported");
      // Laid out so that x' = m0 * x + m2 * y + m4 and y' = m1 * x + m3 * y + m5. It starts as the
      // identity, which stays when the part has no scale.
      double matrix[6] = {1, 0, 0, 1, 0, 0};
      const uint64_t argBytes = (flags & 1) ? 4 : 2;
      if (pos + argBytes > length) return Fail(name + ": a composite part is cut short");
      if (flags & 1) {
        matrix[4] = bytes.S16(at + pos);
        matrix[5] = bytes.S16(at + pos + 2);
      } else {
        matrix[4] = static_cast<int8_t>(bytes.U8(at + pos));
        matrix[5] = static_cast<int8_t>(bytes.U8(at + pos + 1));
      }
      pos += argBytes;
      // How many scale numbers follow: one for both axes, two for x and y, or four for the whole 2
      // x 2 part. If several bits are set, the first one tested wins.
      const int scaleWords = (flags & 8) ? 1 : (flags & 0x40) ? 2 : (flags & 0x80) ? 4 : 0;
      if (pos + 2 * static_cast<uint64_t>(scaleWords) > length)
        return Fail(name + ": a composite part is cut short");
      // Fixed point with 14 fraction bits: 0x4000 is 1.0 and 0x8000 is -2.0. The lambda sees pos
      // by reference, so the words must be read before pos moves past them.
      const auto word = [&](int k) { return bytes.S16(at + pos + 2 * k) / 16384.0; };
      if (scaleWords == 1) {
        matrix[0] = matrix[3] = word(0);
      } else if (scaleWords == 2) {
        matrix[0] = word(0);
        matrix[3] = word(1);
      } else if (scaleWords == 4) {
        for (int k = 0; k < 4; ++k) matrix[k] = word(k);
      }
      pos += 2 * static_cast<uint64_t>(scaleWords);

      GlyphInfo sub;
      // On failure the problem already names the part, so it is passed up unchanged.
      if (!Check(part, depth + 1, sub)) return false;
      // stb_truetype scales by the column lengths and stores 16-bit coordinates.
      const double m = std::sqrt(matrix[0] * matrix[0] + matrix[1] * matrix[1]);
      const double n = std::sqrt(matrix[2] * matrix[2] + matrix[3] * matrix[3]);
      // An upper bound rather than the exact extent. With a uniform scale of 1.5, maxAbs 1000 and
      // an x offset of 100, m is 1.5 and x is 1.5 * (1500 + 100) = 2400.
      const double x = m * (std::fabs(matrix[0]) * sub.maxAbs + std::fabs(matrix[2]) * sub.maxAbs +
                            std::fabs(matrix[4]));
      const double y = n * (std::fabs(matrix[1]) * sub.maxAbs + std::fabs(matrix[3]) * sub.maxAbs +
                            std::fabs(matrix[5]));
      // A part without vertices has nothing to place, so its offset may be anything.
      if (sub.vertices > 0 && (x > 32767.0 || y > 32767.0))
        return Fail(name + ": a composite part is placed beyond the coordinate range");
      out.maxAbs = std::max({out.maxAbs, sub.vertices > 0 ? x : 0.0, sub.vertices > 0 ? y : 0.0});
      out.vertices += sub.vertices;
      // Starts from 1 for this glyph itself. Three parts that each combine two plain glyphs make 1
      // + 3 * 3 = 10.
      out.reads += sub.reads;
      if (out.vertices > kMaxGlyphVertices) return Fail(name + ": too many outline points");
      if (out.reads > kMaxGlyphReads) return Fail(name + ": too many composite parts");
      more = (flags & 0x20) != 0;
    }
    return true;
  }

  const Bytes& bytes;
  const FontLayout& font;
  std::string& problem;
  std::map<int, GlyphInfo> memo;
};

}  // namespace

// Each step reads only what an earlier one proved present: header, directory, table ranges, fixed
// fields, then the arrays those fields size. On failure the layout may be half filled, so use it
// only after true.
bool CheckFont(std::span<const uint8_t> data, FontLayout& layout, std::string& problem) {
  const Bytes b(data);
  if (!b.Has(0, 12)) {
    problem = "too short for a font";
    return false;
  }
  layout = FontLayout();
  if (b.U32(0) == Tag("ttcf")) {
    if (!b.Has(0, 16)) {
      problem = "the font collection header is cut short";
      return false;
    }
    // A collection lists its fonts' offsets from byte 12; the first font is the one checked.
    layout.fontStart = b.U32(12);
  }
  if (!b.Has(layout.fontStart, 12)) {
    problem = "the font starts outside the file";
    return false;
  }
  const uint16_t tables = b.U16(layout.fontStart + 4);
  const uint64_t directory = static_cast<uint64_t>(layout.fontStart) + 12;
  if (!b.Has(directory, 16 * static_cast<uint64_t>(tables))) {
    problem = "the table directory is cut short";
    return false;
  }
  // stb_truetype takes the first table of each tag.
  const auto find = [&](const char* tag, uint32_t& offset, uint32_t& length) {
    for (uint32_t i = 0; i < tables; ++i) {
      const uint64_t record = directory + 16 * i;
      if (b.U32(record) != Tag(tag)) continue;
      offset = b.U32(record + 8);
      length = b.U32(record + 12);
      // An offset of 0 is refused because stb_truetype takes it to mean that the table is missing.
      if (offset == 0 || !b.Has(offset, length)) {
        problem = std::string("the ") + tag + " table lies outside the file";
        return false;
      }
      return true;
    }
    problem = std::string("no ") + tag + " table" +
              (std::string(tag) == "glyf" ? " (only TrueType outlines are supported)" : "");
    return false;
  };
  uint32_t headLength = 0, hheaLength = 0, maxpLength = 0;
  // The chain stops at the first failure, so the problem names that table and is not overwritten
  // by a later one.
  if (!find("head", layout.head, headLength) || !find("hhea", layout.hhea, hheaLength) ||
      !find("maxp", layout.maxp, maxpLength) || !find("hmtx", layout.hmtx, layout.hmtxLength) ||
      !find("loca", layout.loca, layout.locaLength) ||
      !find("glyf", layout.glyf, layout.glyfLength) ||
      !find("cmap", layout.cmap, layout.cmapLength))
    return false;

  if (headLength < 54) {
    problem = "the head table is cut short";
    return false;
  }
  const uint16_t unitsPerEm = b.U16(layout.head + 18);
  if (unitsPerEm < 16 || unitsPerEm > 16384) {
    problem = "units per em " + std::to_string(unitsPerEm) + " is outside 16..16384";
    return false;
  }
  layout.locaFormat = b.U16(layout.head + 50);
  if (layout.locaFormat > 1) {
    problem = "unknown loca format " + std::to_string(layout.locaFormat);
    return false;
  }
  // Just enough for the last fields read below: the metric count at hhea + 34 and the glyph count
  // at maxp + 4.
  if (hheaLength < 36 || maxpLength < 6) {
    problem = std::string("the ") + (hheaLength < 36 ? "hhea" : "maxp") + " table is cut short";
    return false;
  }
  layout.numGlyphs = b.U16(layout.maxp + 4);
  const uint64_t longMetrics = b.U16(layout.hhea + 34);
  if (layout.numGlyphs == 0 || longMetrics == 0) {
    problem = layout.numGlyphs == 0 ? "the font has no glyphs" : "the font has no glyph metrics";
    return false;
  }
  // Glyphs with a long metric take four bytes, advance and bearing; the rest reuse the last
  // advance and take two. 100 glyphs with 40 long metrics need 160 + 120 = 280 bytes.
  const uint64_t glyphs = static_cast<uint64_t>(layout.numGlyphs);
  const uint64_t metricsBytes =
      longMetrics >= glyphs ? 4 * glyphs : 4 * longMetrics + 2 * (glyphs - longMetrics);
  if (layout.hmtxLength < metricsBytes) {
    problem = "the hmtx table is cut short";
    return false;
  }
  if (layout.locaLength < (glyphs + 1) * (layout.locaFormat == 0 ? 2 : 4)) {
    problem = "the loca table is cut short";
    return false;
  }
  uint64_t previous = 0;
  // Includes the entry after the last glyph, which is where that glyph ends. Ascending offsets are
  // what lets GlyphChecker subtract them unsigned.
  for (int g = 0; g <= layout.numGlyphs; ++g) {
    const uint64_t offset = GlyphOffset(b, layout, g);
    if (offset < previous || offset > layout.glyfLength) {
      problem = "the loca entry of glyph " + std::to_string(g) + " lies outside the glyf table";
      return false;
    }
    previous = offset;
  }

  if (layout.cmapLength < 4 ||
      layout.cmapLength < 4 + 8 * static_cast<uint64_t>(b.U16(layout.cmap + 2))) {
    problem = "the cmap table is cut short";
    return false;
  }
  const uint16_t encodings = b.U16(layout.cmap + 2);
  for (uint32_t i = 0; i < encodings; ++i) {
    const uint64_t record = layout.cmap + 4 + 8 * static_cast<uint64_t>(i);
    const uint16_t platformId = b.U16(record);
    const uint16_t encoding = b.U16(record + 2);
    // The Unicode subtables, which stb_truetype picks from.
    if (!(platformId == 0 || (platformId == 3 && (encoding == 1 || encoding == 10)))) continue;
    const uint32_t offset = b.U32(record + 4);
    // Also keeps the subtraction below from wrapping, since the subtable may use what is left of
    // the cmap table after its offset.
    if (offset >= layout.cmapLength) {
      problem = "a cmap subtable lies outside the cmap table";
      return false;
    }
    if (!CheckCmapSubtable(b, static_cast<uint64_t>(layout.cmap) + offset,
                           layout.cmapLength - offset, problem))
      return false;
  }
  return true;
}

// Stops at the first bad glyph. An empty list passes, and a repeated glyph costs only a memo
// lookup.
bool CheckGlyphs(std::span<const uint8_t> data, const FontLayout& layout,
                 const std::vector<int>& glyphs, std::string& problem) {
  const Bytes b(data);
  GlyphChecker checker(b, layout, problem);
  for (int glyph : glyphs) {
    GlyphInfo info;
    if (!checker.Check(glyph, 0, info)) return false;
  }
  return true;
}

}  // namespace platform::fontcheck

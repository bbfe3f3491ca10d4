/*
 * Splits the bytes of an Ogg file into page records, checking each page's framing and checksum
 * before recording it. ReadOggPages walks the input with one offset that moves on by a page's full
 * size, so the next page must begin exactly where the last one ended. Each length is compared with
 * the bytes left before the data it covers is read. The first failure ends the walk with a
 * message, and the pages recorded up to then stay in the vector.
 */
#include "platform/audio/ogg_page.h"

#include <array>
#include <cstring>

namespace platform {

namespace {
constexpr size_t kHeaderSize = 27;  // up to and including the segment count
constexpr size_t kChecksumAt = 22;

// Ogg's CRC-32: polynomial 0x04C11DB7, most significant bit first, no reflection, no
// final inversion.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t r = i << 24;
    for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
    table[i] = r;
  }
  return table;
}
// Built at compile time, one entry per byte value, so the checksum takes in eight bits with one
// lookup.
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// Little-endian. Each byte is widened before its shift, as a promoted int shifted by 24 could run
// into the sign bit.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::string Where(size_t index, size_t offset) {
  return "page " + std::to_string(index) + " (byte " + std::to_string(offset) + ")";
}
}  // namespace

uint32_t OggPageChecksum(std::span<const uint8_t> page) {
  uint32_t crc = 0;
  for (size_t i = 0; i < page.size(); ++i) {
    const uint8_t byte = (i >= kChecksumAt && i < kChecksumAt + 4) ? 0 : page[i];
    crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ byte) & 0xFF];
  }
  return crc;
}

bool ReadOggPages(std::span<const uint8_t> bytes, std::vector<OggPage>& pages, std::string& error) {
  pages.clear();
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) {
    error = "not an Ogg file (it does not start with \"OggS\")";
    return false;
  }
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t index = pages.size();
    const size_t left = bytes.size() - at;
    const uint8_t* p = bytes.data() + at;
    if (left < 4 || std::memcmp(p, "OggS", 4) != 0) {
      error = "byte " + std::to_string(at) + ": other data where page " + std::to_string(index) +
              " should start";
      return false;
    }
    if (left < kHeaderSize) {
      error = "truncated: " + Where(index, at) + " is cut short inside its header";
      return false;
    }
    if (p[4] != 0) {
      error = Where(index, at) + ": unknown Ogg version " + std::to_string(p[4]);
      return false;
    }
    const size_t segments = p[26];
    if (left < kHeaderSize + segments) {
      error = "truncated: " + Where(index, at) + " is cut short inside its segment table";
      return false;
    }
    size_t body = 0;
    // Lacing values 255, 255 and 10 give a body of 520 bytes and a page of 27 + 3 + 520 = 550.
    for (size_t i = 0; i < segments; ++i) body += p[kHeaderSize + i];
    const size_t size = kHeaderSize + segments + body;
    if (left < size) {
      error = "truncated: " + Where(index, at) + " needs " + std::to_string(size) + " bytes, " +
              std::to_string(left) + " remain";
      return false;
    }
    if (OggPageChecksum(bytes.subspan(at, size)) != U32(p + kChecksumAt)) {
      error = Where(index, at) + " is damaged (its checksum does not match)";
      return false;
    }
    OggPage page;
    page.offset = at;
    page.size = size;
    page.segments = segments;
    page.bodyOffset = at + kHeaderSize + segments;
    page.bodySize = body;
    page.flags = p[5];
    uint64_t granule = 0;
    // Bytes 6 to 13 hold the position lowest byte first, so the loop starts at the highest. Eight
    // 0xFF bytes become -1 after the cast.
    for (int i = 7; i >= 0; --i) granule = (granule << 8) | p[6 + i];
    page.granule = static_cast<int64_t>(granule);
    page.serial = U32(p + 14);
    page.sequence = U32(p + 18);
    pages.push_back(page);
    at += size;
  }
  return true;
}

}  // namespace platform

#pragma once
// The pages of an Ogg file: the container framing around Vorbis audio. Each page starts
// with "OggS", names its stream (serial number) and its place in it (sequence number),
// carries a checksum of itself, and says how far into the stream's audio the packets that
// end on it reach (the granule position).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct OggPage {
  static constexpr uint8_t kContinued = 1;  // its first packet began on the page before
  static constexpr uint8_t kFirst = 2;      // the stream's first page
  static constexpr uint8_t kLast = 4;       // the stream's last page

  size_t offset = 0;      // of its "OggS"
  size_t size = 0;        // header, segment table and body
  size_t segments = 0;    // lacing values, at offset + 27: packets end at one below 255
  size_t bodyOffset = 0;  // where the packet data starts
  size_t bodySize = 0;
  uint8_t flags = 0;
  int64_t granule = -1;  // the stream position after its last complete packet; -1: none ends
  uint32_t serial = 0;
  uint32_t sequence = 0;
};

// Splits a whole file into its pages. The file must be pages back to back from its first
// byte to its last, each whole and with the right checksum; false with `error` (no file
// name) naming the first page that is not.
bool ReadOggPages(std::span<const uint8_t> bytes, std::vector<OggPage>& pages, std::string& error);

// The checksum a page stores at byte 22, computed over the page with that field as zero.
uint32_t OggPageChecksum(std::span<const uint8_t> page);

}  // namespace platform

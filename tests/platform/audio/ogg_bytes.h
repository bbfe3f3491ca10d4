#pragma once
// Takes Ogg Vorbis files apart and puts them back together for the decoder tests: pages
// patched with their checksum made right again, and the comment header replaced.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/ogg_page.h"

namespace audiotest {

inline std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The pages of a good file (an empty list, with a test failure, for a bad one).
inline std::vector<platform::OggPage> Pages(const std::string& file) {
  std::vector<platform::OggPage> pages;
  std::string error;
  if (!platform::ReadOggPages(Bytes(file), pages, error)) ADD_FAILURE() << error;
  return pages;
}

// Writes the checksum of the page of `size` bytes at `offset` (after it was changed).
inline void FixChecksum(std::string& file, size_t offset, size_t size) {
  const uint32_t crc = platform::OggPageChecksum(Bytes(file).subspan(offset, size));
  for (int i = 0; i < 4; ++i) file[offset + 22 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
}
inline void FixChecksum(std::string& file, const platform::OggPage& page) {
  FixChecksum(file, page.offset, page.size);
}

inline std::string Le32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// Pages holding whole packets (as many as their lacing needs, 255 segments a page), the
// first numbered `sequence`; `sequence` is left at the number after the last.
inline std::string MakePages(const std::vector<std::string>& packets, int64_t granule,
                             uint32_t serial, uint32_t& sequence) {
  std::vector<std::pair<uint8_t, std::string>> segments;  // lacing value, bytes
  for (const auto& packet : packets) {
    for (size_t at = 0;; at += 255) {
      const size_t left = packet.size() - at;
      segments.emplace_back(static_cast<uint8_t>(left >= 255 ? 255 : left),
                            packet.substr(at, left >= 255 ? 255 : left));
      if (left < 255) break;
    }
  }
  std::string out;
  bool continued = false;
  for (size_t first = 0; first < segments.size(); first += 255) {
    const size_t count = std::min<size_t>(255, segments.size() - first);
    std::string table, body;
    bool ends = false;
    for (size_t i = first; i < first + count; ++i) {
      table += static_cast<char>(segments[i].first);
      body += segments[i].second;
      ends = ends || segments[i].first < 255;
    }
    std::string page = "OggS";
    page += '\0';
    page += static_cast<char>(continued ? 1 : 0);
    const uint64_t position = ends ? static_cast<uint64_t>(granule) : ~uint64_t{0};
    for (int i = 0; i < 8; ++i) page += static_cast<char>((position >> (8 * i)) & 0xFF);
    page += Le32(serial) + Le32(sequence++) + Le32(0);
    page += static_cast<char>(count);
    page += table + body;
    FixChecksum(page, 0, page.size());
    out += page;
    continued = segments[first + count - 1].first == 255;
  }
  return out;
}

// A Vorbis comment header with these "KEY=value" lines.
inline std::string CommentPacket(const std::vector<std::string>& comments) {
  const std::string vendor = "test";
  std::string packet = "\x03vorbis" + Le32(static_cast<uint32_t>(vendor.size())) + vendor +
                       Le32(static_cast<uint32_t>(comments.size()));
  for (const auto& c : comments) packet += Le32(static_cast<uint32_t>(c.size())) + c;
  return packet + '\x01';  // the framing bit
}

// The header packets after the first (comments, setup) and the index of the page after
// them. Expects the headers to end on a page boundary, as encoders write them.
inline std::vector<std::string> LaterHeaders(const std::string& file, size_t& nextPage) {
  const auto pages = Pages(file);
  std::vector<std::string> packets;
  std::string packet;
  size_t page = 1;
  for (; page < pages.size() && packets.size() < 2; ++page) {
    const auto& p = pages[page];
    const size_t segments = static_cast<uint8_t>(file[p.offset + 26]);
    size_t at = p.bodyOffset;
    for (size_t s = 0; s < segments; ++s) {
      const size_t length = static_cast<uint8_t>(file[p.offset + 27 + s]);
      packet += file.substr(at, length);
      at += length;
      if (length < 255) {
        packets.push_back(packet);
        packet.clear();
      }
    }
  }
  if (packets.size() != 2 || !packet.empty())
    ADD_FAILURE() << "the headers do not end on a page boundary";
  nextPage = page;
  return packets;
}

// The "KEY=value" lines of the file's comment header.
inline std::vector<std::string> CommentsOf(const std::string& file) {
  size_t next = 0;
  const auto headers = LaterHeaders(file, next);
  std::vector<std::string> comments;
  if (headers.empty()) return comments;
  const std::string& p = headers[0];
  const auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(p[at + i]);
    return static_cast<size_t>(v);
  };
  size_t at = 7;
  if (p.size() < at + 4) return comments;
  at += 4 + u32(at);  // the vendor
  if (p.size() < at + 4) return comments;
  const size_t count = u32(at);
  at += 4;
  for (size_t i = 0; i < count && p.size() >= at + 4; ++i) {
    const size_t length = u32(at);
    comments.push_back(p.substr(at + 4, length));
    at += 4 + length;
  }
  return comments;
}

// The file with its comment header replaced by `packet`: the identification header's page,
// then the new comment packet and the original setup header on one page, then the audio
// pages as they were (renumbered).
inline std::string WithCommentPacket(const std::string& file, const std::string& packet) {
  const auto pages = Pages(file);
  size_t page = 0;
  const auto packets = LaterHeaders(file, page);
  if (packets.size() != 2) return file;
  const auto& first = pages[0];
  std::string out = file.substr(0, first.size);
  uint32_t sequence = first.sequence + 1;
  out += MakePages({packet, packets[1]}, 0, first.serial, sequence);
  for (; page < pages.size(); ++page, ++sequence) {
    std::string audio = file.substr(pages[page].offset, pages[page].size);
    audio.replace(18, 4, Le32(sequence));
    FixChecksum(audio, 0, audio.size());
    out += audio;
  }
  return out;
}

inline std::string WithComments(const std::string& file, const std::vector<std::string>& comments) {
  return WithCommentPacket(file, CommentPacket(comments));
}

}  // namespace audiotest

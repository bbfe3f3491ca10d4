// PNG encoding and decoding through stb_image_write / stb_image, compiled into this file
// only (static linkage, so other users of stb elsewhere cannot clash with it). Their
// implementations trip -Wmissing-field-initializers and -Wunused-function when the headers
// are not treated as system headers.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/image/image.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
// No picture of ours is this large; a file claiming more is refused before any allocation.
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace platform {

namespace {

struct PngBuffer {
  std::vector<unsigned char> bytes;
  bool failed = false;
};

// stb calls this from C code, so nothing may propagate out of it.
void AppendToBuffer(void* context, void* data, int size) {
  auto* buffer = static_cast<PngBuffer*>(context);
  try {
    const auto* begin = static_cast<const unsigned char*>(data);
    buffer->bytes.insert(buffer->bytes.end(), begin, begin + size);
  } catch (...) {
    buffer->failed = true;
  }
}

std::string SystemReason() { return errno != 0 ? std::strerror(errno) : "unknown error"; }

// Walks a PNG's chunks before stb_image sees them, into `out`. A chunk claiming more bytes
// than the file holds is refused (false, with `reason`): stb_image would first grow its
// buffer to that size, up to 2 GB for a 100-byte file. Empty IDAT chunks, which carry
// nothing, are dropped: stb_image copies an empty first one from a null buffer (undefined
// behaviour), even when its CRC is cut off. Anything else is passed on for stb_image.
bool PrepareChunks(const std::vector<unsigned char>& bytes, std::vector<unsigned char>& out,
                   std::string& reason) {
  constexpr size_t kSignature = 8, kHeader = 8, kCrc = 4;  // header: length and type
  if (bytes.size() < kSignature || std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) != 0) {
    out = bytes;
    return true;
  }
  out.assign(bytes.begin(), bytes.begin() + kSignature);
  size_t at = kSignature;
  while (bytes.size() - at >= kHeader) {
    const uint32_t length = (static_cast<uint32_t>(bytes[at]) << 24) |
                            (static_cast<uint32_t>(bytes[at + 1]) << 16) |
                            (static_cast<uint32_t>(bytes[at + 2]) << 8) | bytes[at + 3];
    const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    if (length > bytes.size() - at - kHeader) {
      reason = "the \"" + type + "\" chunk at byte " + std::to_string(at) + " needs " +
               std::to_string(length) + " bytes, " + std::to_string(bytes.size() - at - kHeader) +
               " remain";
      return false;
    }
    const size_t size = std::min(kHeader + length + kCrc, bytes.size() - at);
    if (length != 0 || type != "IDAT")
      out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                 bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  }
  out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
  return true;
}

}  // namespace

bool Image::WritePng(const std::filesystem::path& file, std::string& error) const {
  try {
    const std::string name = file.string();
    if (name.empty()) {
      error = "Cannot write a PNG to an empty path";
      return false;
    }
    if (width == 0 || height == 0) {
      error = "Cannot write an empty " + std::to_string(width) + "x" + std::to_string(height) +
              " image to " + name;
      return false;
    }
    const std::filesystem::path parent = file.parent_path();
    if (!parent.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(parent, ec);
      if (ec) {
        error = "Could not create the folder for " + name + ": " + ec.message();
        return false;
      }
    }
    PngBuffer png;
    if (!stbi_write_png_to_func(AppendToBuffer, &png, width, height, 4, pixels.data(), width * 4) ||
        png.failed) {
      error = "Could not encode the PNG for " + name;
      return false;
    }
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "Could not open " + name + " for writing: " + SystemReason();
      return false;
    }
    out.write(reinterpret_cast<const char*>(png.bytes.data()),
              static_cast<std::streamsize>(png.bytes.size()));
    out.close();
    if (!out) {
      error = "Could not write " + name + ": " + SystemReason();
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    try {
      error = "Could not write " + file.string() + ": " + e.what();
    } catch (...) {
    }
    return false;
  }
}

std::optional<Image> Image::ReadPng(const std::filesystem::path& file, std::string& error) {
  try {
    const std::string name = file.string();
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      error = "Could not open " + name + ": " + SystemReason();
      return std::nullopt;
    }
    std::vector<unsigned char> bytes;
    std::string reason;
    if (!PrepareChunks({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()},
                       bytes, reason)) {
      error = "Could not read PNG " + name + ": " + reason;
      return std::nullopt;
    }
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
      error = "Could not read PNG " + name + ": file too large";
      return std::nullopt;
    }
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> data(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                              &channels, 4),
        stbi_image_free);
    if (!data) {
      const char* reason = stbi_failure_reason();
      error = "Could not read PNG " + name + ": " + (reason ? reason : "unknown error");
      return std::nullopt;
    }
    Image image(width, height);
    std::memcpy(image.pixels.data(), data.get(), image.pixels.size());
    return image;
  } catch (const std::exception& e) {
    try {
      error = "Could not read PNG " + file.string() + ": " + e.what();
    } catch (...) {
    }
    return std::nullopt;
  }
}

}  // namespace platform

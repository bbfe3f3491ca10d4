// Fuzzes the PNG reader: any bytes as a PNG file read to a whole RGBA image or fail with
// a message naming the file.
#include "fuzz_support.h"
#include "platform/image/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto file = fuzz::ScratchDir("png") / "in.png";
  fuzz::WriteFile(file, data, size);
  std::string error;
  const auto image = platform::Image::ReadPng(file, error);
  if (!image) {
    FUZZ_CHECK(error.find(file.string()) != std::string::npos);
    return 0;
  }
  FUZZ_CHECK(image->Width() > 0 && image->Height() > 0);
  FUZZ_CHECK(image->Pixels().size() ==
             static_cast<size_t>(image->Width()) * static_cast<size_t>(image->Height()) * 4);
  return 0;
}

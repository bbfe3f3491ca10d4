#include <gtest/gtest.h>

#include <string>

#include "platform/image/image.h"
#include "support/fuzz_corpus.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

// Every pixel different, including alpha, so swapped channels, rows or columns show.
Image Gradient(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.SetPixel(x, y,
                     Color((x * 30) / 255.0f, (y * 40) / 255.0f, ((x + y) * 10 + 5) / 255.0f,
                           (60 + x * 20 + y * 3) / 255.0f));
    }
  }
  return image;
}

std::uint32_t BigEndian32(const std::string& bytes, size_t at) {
  std::uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

TEST(ImagePngTest, RoundTripKeepsEveryPixel) {
  testsupport::TempDir dir;
  const Image original = Gradient(7, 3);
  const auto file = dir / "shots/today/gradient.png";  // folders do not exist yet
  std::string error;
  ASSERT_TRUE(original.WritePng(file, error)) << error;

  const std::string bytes = dir.Read("shots/today/gradient.png");
  ASSERT_GE(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(BigEndian32(bytes, 16), 7u);
  EXPECT_EQ(BigEndian32(bytes, 20), 3u);

  const std::optional<Image> read = Image::ReadPng(file, error);
  ASSERT_TRUE(read.has_value()) << error;
  ASSERT_EQ(read->Width(), 7);
  ASSERT_EQ(read->Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x)
      EXPECT_EQ(read->GetPixel(x, y), original.GetPixel(x, y)) << x << "," << y;

  // Writing again replaces the file.
  ASSERT_TRUE(Image(2, 5, Color::Red()).WritePng(file, error)) << error;
  const std::optional<Image> again = Image::ReadPng(file, error);
  ASSERT_TRUE(again.has_value()) << error;
  EXPECT_EQ(again->Width(), 2);
  EXPECT_EQ(again->GetPixel(1, 4), Color::Red());
}

TEST(ImagePngTest, WriteFailuresReturnFalseNamingTheFile) {
  testsupport::TempDir dir;
  dir.Write("plain.txt", "not a folder");
  std::filesystem::create_directories(dir / "taken.png");
  struct Case {
    const char* name;
    std::filesystem::path file;
    Image image;
  };
  const Case cases[] = {
      {"parent is a file", dir / "plain.txt/map.png", Image(4, 4)},
      {"target is a folder", dir / "taken.png", Image(4, 4)},
      {"empty image", dir / "empty.png", Image(0, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(c.image.WritePng(c.file, error));
    EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
}

TEST(ImagePngTest, ReadFailuresReturnNothingNamingTheFile) {
  testsupport::TempDir dir;
  dir.Write("notes.png", "this is not a picture");
  dir.Write("cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
  const std::filesystem::path files[] = {dir / "missing.png", dir / "notes.png", dir / "cut.png"};
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    std::string error;
    EXPECT_FALSE(Image::ReadPng(file, error).has_value());
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  }
}

// An empty IDAT chunk before the image data made stb_image copy from a null buffer
// (undefined behaviour the sanitizer build stops on; found by fuzz_png, whose input is
// kept in fuzz/corpus/png/). Empty chunks carry nothing: the picture reads the same.
TEST(ImagePngTest, EmptyImageDataChunksAreSkipped) {
  testsupport::TempDir dir;
  const Image original = Gradient(5, 4);
  std::string error;
  ASSERT_TRUE(original.WritePng(dir / "plain.png", error)) << error;
  std::string bytes = dir.Read("plain.png");
  const size_t idat = bytes.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  const std::string empty("\0\0\0\0IDAT\x35\xAF\x06\x1E", 12);  // with its CRC
  bytes.insert(idat - 4, empty);
  bytes.insert(idat - 4, empty);
  dir.Write("padded.png", bytes);
  const auto read = Image::ReadPng(dir / "padded.png", error);
  ASSERT_TRUE(read.has_value()) << error;
  EXPECT_EQ(read->Pixels(), original.Pixels());

  // Also when the file ends inside the empty chunk's CRC.
  for (const char* file : {"found_empty_first_idat.png", "found_empty_last_idat_cut_crc.png"}) {
    const std::string found = testsupport::FuzzCorpusFile(std::string("png/") + file);
    ASSERT_FALSE(found.empty()) << file;
    dir.Write(file, found);
    EXPECT_FALSE(Image::ReadPng(dir / file, error)) << file;
    EXPECT_NE(error.find(file), std::string::npos) << error;
  }
}

// A chunk claiming 2 GB in a 1.5 kB file made stb_image grow its buffer to 2 GB before
// finding the data missing (found by fuzz_png, kept in fuzz/corpus/png/).
TEST(ImagePngTest, AChunkLongerThanTheFileIsRefusedBeforeDecoding) {
  testsupport::TempDir dir;
  const std::string found = testsupport::FuzzCorpusFile("png/found_chunk_past_the_end.png");
  ASSERT_FALSE(found.empty());
  dir.Write("long.png", found);
  std::string error;
  EXPECT_FALSE(Image::ReadPng(dir / "long.png", error));
  EXPECT_NE(error.find("long.png: the \"IDAT\" chunk at byte"), std::string::npos) << error;
  EXPECT_NE(error.find("remain"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform

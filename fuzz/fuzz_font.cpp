// Fuzzes the font atlas loader (TrueType through stb_truetype): any bytes as a font file
// bake to an atlas with a '?' glyph inside its texture, or fail with a message.
#include <cmath>

#include "fuzz_support.h"
#include "platform/render/font_atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto file = (fuzz::ScratchDir("font") / "in.ttf").string();
  fuzz::WriteFile(file, data, size);
  std::string error;
  const auto atlas = platform::FontAtlas::Load(file, 12.0f, error);
  if (!atlas) {
    FUZZ_CHECK(error.rfind(file, 0) == 0);
    return 0;
  }
  FUZZ_CHECK(atlas->Pixels().size() ==
             static_cast<size_t>(atlas->Width()) * static_cast<size_t>(atlas->Height()));
  for (char32_t cp = 0x20; cp <= 0xFF; ++cp) {
    const auto& g = atlas->GlyphFor(cp);
    FUZZ_CHECK(g.u0 >= 0 && g.u1 <= atlas->Width() && g.v0 >= 0 && g.v1 <= atlas->Height());
    FUZZ_CHECK(std::isfinite(g.advance));
  }
  (void)atlas->TextWidth("Skedaddle ?\xC3\xA9", 12.0f);
  return 0;
}

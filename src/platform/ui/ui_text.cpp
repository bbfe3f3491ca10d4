/*
 * Turns a string and its style settings into quads on the interface canvas, and finds the font
 * they are drawn with. Layout parses the text and places its glyphs, keeping a copy of its inputs;
 * KeyChanged compares that copy with the present values, so an unchanged text is not laid out
 * again. Populate adds the rectangle's corner to the placed glyphs and emits the quads.
 * PreferredSize keeps a second layout, so measuring does not disturb the drawn one.
 */
#include "platform/ui/ui_text.h"

#include <filesystem>
#include <map>
#include <memory>

#include <cmath>
#include <optional>

#include "platform/engine/component_registry.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/render/ui_canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_draw_context.h"

namespace platform {

SK_REGISTER_COMPONENT(UiText);

// ---- UiFonts ----

namespace {
const FontAtlas* g_font = nullptr;
}  // namespace

// Tries the font set with SetDefault, then the main canvas's, then a file. The first two are asked
// on each call, so they replace a loaded font as soon as they exist.
const FontAtlas* UiFonts::Default() {
  if (g_font) return g_font;
  if (const FontAtlas* drawn = UiCanvas::Main().Font()) return drawn;
  // Headless: the content's font at the renderer's size, loaded once per content folder
  // (tests switch folders; a folder without the font stays without text and is not
  // asked again). Fonts are kept for the run: labels may hold on to them.
  static std::map<std::filesystem::path, std::unique_ptr<FontAtlas>> loaded;
  // Asked for by every text each frame: the same folder as last time answers without
  // building a path.
  static std::optional<std::filesystem::path> lastRoot;
  static const FontAtlas* lastFont = nullptr;
  if (lastRoot && *lastRoot == Content::Root()) return lastFont;
  const std::filesystem::path path = FontAtlas::DefaultPath();
  auto it = loaded.find(path);
  if (it == loaded.end()) {
    std::string error;
    auto font = FontAtlas::Load(path.string(), FontAtlas::kInterfacePixels, error);
    if (!font) Log::Error("The interface font could not be loaded: " + error);
    // A failed load is stored as a null entry, so the error is logged once per path and the file
    // is not opened again.
    it = loaded.emplace(path, font ? std::make_unique<FontAtlas>(std::move(*font)) : nullptr).first;
  }
  lastRoot = Content::Root();
  lastFont = it->second.get();
  return lastFont;
}

void UiFonts::SetDefault(const FontAtlas* font) { g_font = font; }

// ---- UiText ----

void UiText::SetText(std::string_view value) {
  if (text != value) text.assign(value);
}

void UiText::SetFontSize(float value) {
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too. A
  // refused value leaves fontSize as it was.
  if (!(value >= 1.0f && value <= 1000.0f)) {
    Log::Error("UiText font size must lie in 1..1000");
    return;
  }
  fontSize = value;
}

void UiText::SetAlignment(UiAlignment value) { alignment = value; }
void UiText::SetBold(bool value) { bold = value; }

// The outline fields and spriteAtlas are absent because Populate reads them at draw time, so
// changing them needs no new layout. Without a rectangle the size counts as 0 by 0, the same
// fallback Layout stores.
bool UiText::KeyChanged() const {
  const RectTransform* rt = Rect();
  const float w = rt ? rt->Width() : 0.0f, h = rt ? rt->Height() : 0.0f;
  return !hasLayout || built.text != text || built.fontSize != fontSize || built.width != w ||
         built.height != h || built.minSize != minSize || built.maxSize != maxSize ||
         built.lineSpacing != lineSpacing || !(built.color == color) || built.bold != bold ||
         built.wrap != wrap || built.richText != richText || built.autoSize != autoSize ||
         built.alignment != alignment;
}

const TextLayout* UiText::Layout() {
  const FontAtlas* font = UiFonts::Default();
  if (!font) return nullptr;
  if (!KeyChanged()) return &layout;
  const RectTransform* rt = Rect();
  built.text = text;
  built.fontSize = fontSize;
  built.width = rt ? rt->Width() : 0.0f;
  built.height = rt ? rt->Height() : 0.0f;
  built.minSize = minSize;
  built.maxSize = maxSize;
  built.lineSpacing = lineSpacing;
  built.color = color;
  built.bold = bold;
  built.wrap = wrap;
  built.richText = richText;
  built.autoSize = autoSize;
  built.alignment = alignment;
  hasLayout = true;

  parsed.Parse(text, TextStyle{color, fontSize, bold}, richText);
  TextLayoutSettings settings;
  settings.width = built.width;
  settings.height = built.height;
  settings.wrap = wrap;
  settings.alignment = alignment;
  settings.lineSpacing = lineSpacing;
  settings.autoSize = autoSize;
  settings.minSize = minSize;
  settings.maxSize = maxSize;
  settings.baseSize = fontSize;
  layout.Build(parsed, *font, settings);
  return &layout;
}

// Colour, wrap, alignment and the rectangle are not compared, since the size on unbroken lines
// does not depend on them.
Vector2 UiText::PreferredSize() {
  const FontAtlas* font = UiFonts::Default();
  if (!font) return {};
  if (hasPreferred && measured.text == text && measured.fontSize == fontSize &&
      measured.bold == bold && measured.richText == richText && measured.lineSpacing == lineSpacing)
    return preferred;
  measured.text = text;
  measured.fontSize = fontSize;
  measured.bold = bold;
  measured.richText = richText;
  measured.lineSpacing = lineSpacing;
  measuredText.Parse(text, TextStyle{color, fontSize, bold}, richText);
  TextLayoutSettings settings;
  settings.width = 1e9f;
  settings.height = 1e9f;
  settings.wrap = false;
  settings.lineSpacing = lineSpacing;
  settings.baseSize = fontSize;
  measuredLayout.Build(measuredText, *font, settings);
  preferred = measuredLayout.Size();
  hasPreferred = true;
  return preferred;
}

float UiText::ResolvedFontSize() {
  const TextLayout* l = Layout();
  return l ? fontSize * l->Scale() : fontSize;
}

void UiText::CheckConfiguration(std::vector<std::string>& problems) const {
  if (minSize > maxSize) problems.push_back("field \"minSize\": larger than \"maxSize\"");
}

void UiText::Populate(UiDrawContext& ctx) {
  const RectTransform* rt = Rect();
  if (!rt || text.empty()) return;
  const TextLayout* l = Layout();
  const FontAtlas* font = ctx.Font();
  if (!l || !font) return;
  const RectF r = rt->Rect();
  // Glyph boxes are in pixels at the atlas's own height, so size times em scales them: an atlas
  // height of 64 and a size of 32 give 0.5, and a box 20 wide is drawn 10 wide.
  const float em = 1.0f / font->PixelHeight();
  const auto& glyphs = l->Glyphs();

  // Outline first (the glyph shifted round a ring), then the fill, then bold's second pass.
  constexpr int kRing = 8;
  const float ring = outlineWidth;
  const int passes = ring > 0.0f ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    // The whole text gets its outline before any fill, or a glyph's ring would cover the edge of
    // the neighbour filled before it.
    const bool outline = passes == 2 && pass == 0;
    for (const TextLayout::Placed& p : l->PlacedGlyphs()) {
      const ShapedGlyph& g = glyphs[p.glyph];
      const float size = g.style.size * p.scale;
      const Vector2 pen{r.x + p.pen.x, r.y + p.pen.y};
      if (g.sprite >= 0) {
        // Sprites get no outline and are drawn in the fill pass. A skipped one leaves its gap, as
        // the pen positions come from the layout.
        if (outline || !spriteAtlas) continue;
        if (g.sprite >= static_cast<int>(spriteAtlas->sprites.size())) continue;
        const SpriteAtlas::Sprite& s = spriteAtlas->sprites[static_cast<size_t>(g.sprite)];
        UiDrawContext::UvRect uv;
        if (!ctx.SheetUv(*spriteAtlas, s.position, s.size, uv)) continue;
        ctx.Quad({pen.x, pen.y - size * 0.2f, size, size}, uv, Color{1, 1, 1, g.style.color.a});
        continue;
      }
      if (!g.glyph || g.glyph->x1 <= g.glyph->x0) continue;
      const FontAtlas::Glyph& fg = *g.glyph;
      const float k = size * em;
      // Glyph y grows upwards and canvas y downwards, hence the subtraction. With pen.y 100, k
      // 0.5, y1 20 and y0 -5 the quad starts at 90 and is 12.5 high, reaching 2.5 below the pen.
      const RectF quad{pen.x + fg.x0 * k, pen.y - fg.y1 * k, (fg.x1 - fg.x0) * k,
                       (fg.y1 - fg.y0) * k};
      const UiDrawContext::UvRect uv = ctx.GlyphUv(fg.u0, fg.v0, fg.u1, fg.v1);
      // Bold is the same glyph drawn again, shifted by 5% of its size: 2 units at size 40.
      const float boldShift = g.style.bold ? size * 0.05f : 0.0f;
      if (outline) {
        Color c = outlineColor;
        c.a *= g.style.color.a;
        for (int i = 0; i < kRing; ++i) {
          // Eight copies stand 45 degrees apart at distance ring; i = 2 gives an offset of (0,
          // ring). Bold doubles them to 16 quads.
          const float a = 6.2831853f * static_cast<float>(i) / kRing;
          const RectF shifted{quad.x + std::cos(a) * ring, quad.y + std::sin(a) * ring, quad.width,
                              quad.height};
          ctx.Quad(shifted, uv, c);
          if (boldShift > 0.0f)
            ctx.Quad({shifted.x + boldShift, shifted.y, shifted.width, shifted.height}, uv, c);
        }
        continue;
      }
      ctx.Quad(quad, uv, g.style.color);
      if (boldShift > 0.0f)
        ctx.Quad({quad.x + boldShift, quad.y, quad.width, quad.height}, uv, g.style.color);
    }
  }
}

}  // namespace platform

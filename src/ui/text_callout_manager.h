#pragma once
// TextCalloutManager: short texts that pop up over the game — the callout over a skilful
// action ("+2"), the language switch's message. Each callout is a label on the manager's
// callout canvas (`calloutParent`, an interface rectangle of a canvas; nothing is drawn
// without one), placed at its start, moving towards its end with an ease-out and fading
// out over the second half of its display time, then hidden. Labels are pooled: made when
// none is free, reused once their time is over, never destroyed.
//
// Positions come in one of three spaces: UICamera_Canvas (an anchored position on the
// callout canvas, its centre at 0), UICamera_Screen (pixels of the screen, bottom-left at
// 0) and GameCamera_World (a point of the race's world, seen by the main camera). Without
// an end the callout rises to `defaultVerticalEndPos` on the canvas above its start.
//
// It also shows the localisation layer's messages (localisation::ITextCalloutService).
#include <optional>
#include <string>
#include <vector>

#include "core/manager.h"
#include "localisation/loc_ids.h"
#include "localisation/text_callout_service.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"

namespace ui {

class TextCalloutManager : public core::Manager::ManagerBase<TextCalloutManager>,
                           public localisation::ITextCalloutService {
 public:
  enum class CoordinatesType { UICamera_Canvas = 0, UICamera_Screen = 1, GameCamera_World = 2 };

  // What one call asks for; every member but the text may be left out.
  struct Request {
    CoordinatesType spawnSpace = CoordinatesType::UICamera_Canvas;
    std::optional<platform::Vector3> startDisplayPos;
    CoordinatesType targetSpace = CoordinatesType::UICamera_Canvas;
    std::optional<platform::Vector3> endDisplayPos;
    std::optional<float> displayTime;  // seconds; 0 shows nothing
    std::optional<float> textScale;
    std::optional<platform::Color> textColour;
  };

  // One pooled label.
  struct CalloutData {
    platform::Ref<platform::UiText> label;
    platform::Ref<platform::CanvasGroup> group;
    float currentDisplayTime = 0.0f;
    float endDisplayTime = 0.0f;
    platform::Vector3 startPos;
    platform::Vector3 endPos;
    bool IsActive() const { return currentDisplayTime < endDisplayTime; }
  };

  static void DescribeFields(platform::FieldTable<TextCalloutManager>& t) {
    t.Add("calloutParent", &TextCalloutManager::calloutParent)
        .Add("defaultDisplayTime", &TextCalloutManager::defaultDisplayTime)
        .InRange(0.05, 60)
        .Add("defaultVerticalEndPos", &TextCalloutManager::defaultVerticalEndPos)
        .InRange(-5000, 5000)
        .Add("defaultTextScale", &TextCalloutManager::defaultTextScale)
        .InRange(0.05, 10)
        .Add("defaultTextColour", &TextCalloutManager::defaultTextColour)
        .Add("textFontSize", &TextCalloutManager::textFontSize)
        .InRange(8, 400);
  }

  platform::Ref<platform::RectTransform> calloutParent;
  float defaultDisplayTime = 1.0f;
  float defaultVerticalEndPos = 829.0f;
  float defaultTextScale = 1.0f;
  platform::Color defaultTextColour = platform::Color::White();
  float textFontSize = 64.0f;

  // A callout of the localised line with its substitutions.
  void Spawn(localisation::LocIDs locId, std::vector<std::string> substrings,
             const Request& request);
  // A callout of the text itself.
  void Spawn(const std::string& text, const Request& request);
  void Spawn(const std::string& text) { Spawn(text, Request{}); }
  void SpawnScreenText(const std::string& text) override { Spawn(text); }

  // Callouts shown now.
  int ActiveCount() const;
  const std::vector<CalloutData>& Pool() const { return calloutsPool; }
  // Where a position of `space` lies on the callout canvas (anchored, centre 0); none
  // without the canvas, or for a world point without a main camera.
  std::optional<platform::Vector3> ToCanvas(CoordinatesType space,
                                            platform::Vector3 position) const;

  void Save() override {}

 protected:
  void Initialise() override;
  void OnDestroy() override;
  void Update() override;

 private:
  CalloutData* FreeCallout();
  void Place(CalloutData& callout) const;

  std::vector<CalloutData> calloutsPool;
};

}  // namespace ui

SK_ENUM_NAMES(ui::TextCalloutManager::CoordinatesType,
              SK_ENUM_VALUE(ui::TextCalloutManager::CoordinatesType, UICamera_Canvas),
              SK_ENUM_VALUE(ui::TextCalloutManager::CoordinatesType, UICamera_Screen),
              SK_ENUM_VALUE(ui::TextCalloutManager::CoordinatesType, GameCamera_World));

#pragma once
// The labels that localise something other than text:
//   LocalisedImageSwitch  the line's text names a sprite of the image's atlas: shown
//                         instead of the image's own sprite while the language's line names
//                         one the atlas has; otherwise the image shows its own.
//   LocalisedURLOpener    the line's text is a link; an empty line gives the fallback link.
//                         OpenURL (bound to a button) opens it in the device's browser.
#include <string>

#include "localisation/ui_loc_label_base.h"
#include "platform/engine/message_table.h"
#include "platform/engine/ref.h"
#include "platform/ui/ui_image.h"

namespace localisation {

class LocalisedImageSwitch : public UILocLabelBase {
 public:
  static void DescribeFields(platform::FieldTable<LocalisedImageSwitch>& t) {
    UILocLabelBase::DescribeFields(t);
    t.Add("imageToSwitch", &LocalisedImageSwitch::imageToSwitch);
  }

  // The image whose sprite is switched; the one on the label's object when not set.
  platform::Ref<platform::UiImage> imageToSwitch;
  // A sprite of the language is shown.
  bool loadedImage = false;

  bool IsTextInitialised() const override { return initialised; }
  void Init() override;
  void SetTextContent(const std::string& text, bool isRightToLeftLanguage) override;
  // The sprite the image had when the label found it.
  const std::string& OriginalSprite() const { return originalSprite; }

 private:
  bool initialised = false;
  std::string originalSprite;
};

class LocalisedURLOpener : public UILocLabelBase {
 public:
  static void DescribeFields(platform::FieldTable<LocalisedURLOpener>& t) {
    UILocLabelBase::DescribeFields(t);
    t.Add("fallbackUrlToOpen", &LocalisedURLOpener::fallbackUrlToOpen);
  }
  static void DescribeMessages(platform::MessageTable<LocalisedURLOpener>& m) {
    m.Add("OpenURL", &LocalisedURLOpener::OpenURL);
  }

  std::string fallbackUrlToOpen;
  std::string urlToOpen;

  bool IsTextInitialised() const override { return true; }
  void Init() override {}
  void SetTextContent(const std::string& text, bool isRightToLeftLanguage) override;
  std::string DefaultText() const override { return fallbackUrlToOpen; }

  // Opens urlToOpen in the device's browser.
  void OpenURL();
};

}  // namespace localisation

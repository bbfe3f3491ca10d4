/*
 * Puts the text a label receives to another use: as the name of a sprite to show, or as a link
 * kept until OpenURL opens it.
 */
#include "localisation/localised_assets.h"

#include "platform/engine/component_registry.h"
#include "platform/sdk/url_opener.h"

namespace localisation {

SK_REGISTER_COMPONENT(LocalisedImageSwitch);
SK_REGISTER_COMPONENT(LocalisedURLOpener);

void LocalisedImageSwitch::Init() {
  // When no image is found `initialised` stays false, so a later Refresh of a valid line tries
  // Init again.
  if (!imageToSwitch) imageToSwitch = GetComponent<platform::UiImage>();
  if (!imageToSwitch) return;
  originalSprite = imageToSwitch->SpriteName();
  initialised = true;
}

void LocalisedImageSwitch::SetTextContent(const std::string& text, bool isRightToLeftLanguage) {
  (void)isRightToLeftLanguage;
  platform::UiImage* image = imageToSwitch.Get();
  if (!image) return;
  // Back to the image's own sprite first, so a language without a picture never keeps
  // the previous language's.
  if (loadedImage) {
    image->SetSprite(originalSprite);
    loadedImage = false;
  }
  // The atlas is asked first, so a text it has no sprite for leaves the image as it is.
  if (!text.empty() && image->atlas && image->atlas->Find(text) && image->SetSprite(text))
    loadedImage = true;
}

void LocalisedURLOpener::SetTextContent(const std::string& text, bool isRightToLeftLanguage) {
  (void)isRightToLeftLanguage;
  urlToOpen = text.empty() ? fallbackUrlToOpen : text;
}

void LocalisedURLOpener::OpenURL() { platform::UrlOpener::Open(urlToOpen); }

}  // namespace localisation

#pragma once
// The panel layer's pop-up queue: requests (PopupInfo) wait first in, first out and are
// shown one at a time in a layout (PopupWindowContainer) of the pop-up window, on the
// Popups panel. Confirming or cancelling runs the request's callbacks and events, then
// shows the next request or closes the window.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "localisation/loc_ids.h"
#include "localisation/ui_loc_label_base.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/template_ref.h"

namespace ui {

// One layout of the pop-up window.
class PopupWindowContainer : public platform::Component {
 public:
  enum class PopupIDs {
    None = -1,
    Default = 0,
    YesNo = 1,
    Rate = 2,
    WatchAd = 3,
    Credits = 4,
    WhatsNew = 5,
    DefaultNoHeading = 6,
  };
  static void DescribeFields(platform::FieldTable<PopupWindowContainer>& t);

  PopupIDs popupId = PopupIDs::Default;
  platform::Ref<platform::Object> cancelButton;
  platform::Ref<localisation::UILocLabelBase> titleText;
  platform::Ref<localisation::UILocLabelBase> messageText;
  platform::Ref<platform::Transform> imageContainer;
  std::vector<platform::Ref<localisation::UILocLabelBase>> confirmButtonText;
  platform::Ref<localisation::UILocLabelBase> cancelButtonText;
};

class PopupMessageBase : public platform::Component {
 public:
  // One pop-up request.
  struct PopupInfo {
    PopupWindowContainer::PopupIDs popupId = PopupWindowContainer::PopupIDs::Default;
    localisation::LocIDs titleLabelsID = localisation::LocIDs::None;
    platform::TemplateRef imageTemplate;  // copied into the layout's image holder
    localisation::LocIDs messageLabelsID = localisation::LocIDs::None;
    std::vector<std::string> messageSubstrings;
    std::vector<localisation::LocIDs> confirmLabelsID;  // one per confirm button
    std::vector<std::string> confirmSubstrings;
    localisation::LocIDs cancelLabelsID = localisation::LocIDs::None;
    localisation::LocIDs messageOverrideAndroid = localisation::LocIDs::None;
    platform::Event<>* confirmEvent = nullptr;
    platform::Event<>* cancelEvent = nullptr;
    std::vector<std::function<void()>> confirmCallback;
    std::function<void()> cancelCallback;
  };

  // Adds a layout made from `containerTemplate` (a template holding a
  // PopupWindowContainer), replacing the first layout of the same id; false for an empty
  // template or one that holds no layout.
  virtual bool AddOrReplacePopup(const platform::TemplateRef& containerTemplate) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsShowing() const = 0;
  // Activates the layouts of `popupId` (deactivating the others) and returns the last of
  // them. The base has no layouts: an error, and nullptr.
  virtual PopupWindowContainer* ShowContainer(PopupWindowContainer::PopupIDs popupId);

  // Queues the request; shows it at once unless a pop-up is showing.
  void PopupOrQueue(PopupInfo info);
  void PopupOrQueue(PopupWindowContainer::PopupIDs popupId);
  // Shows the front request; false when none is waiting.
  bool TryShowNext();
  // The confirm button `index` / the cancel button.
  void PopupConfirmed(int index = 0);
  void PopupCancelled();
  // What cancelling a request without its own cancel callback does: closes the window.
  void DefaultConfirmCallback();

  const std::deque<PopupInfo>& PopupQueue() const { return popupQueue; }
  platform::Object* SpawnedImage() const { return spawnedImage.Get(); }

 protected:
  std::deque<PopupInfo> popupQueue;
  std::vector<std::function<void()>> ConfirmCallback;
  std::function<void()> CancelCallback;
  platform::Event<>* ConfirmEvent = nullptr;
  platform::Event<>* CancelEvent = nullptr;
  platform::Ref<platform::Object> spawnedImage;
};

}  // namespace ui

#define SK_POPUP(V) SK_ENUM_VALUE(ui::PopupWindowContainer::PopupIDs, V)
SK_ENUM_NAMES(ui::PopupWindowContainer::PopupIDs, SK_POPUP(None), SK_POPUP(Default),
              SK_POPUP(YesNo), SK_POPUP(Rate), SK_POPUP(WatchAd), SK_POPUP(Credits),
              SK_POPUP(WhatsNew), SK_POPUP(DefaultNoHeading));
#undef SK_POPUP

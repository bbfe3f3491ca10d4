/*
 * Runs the life of a pop-up request, from the queue to its answer. PopupOrQueue adds a request at
 * the back, and TryShowNext takes the front one, fills the layout that ShowContainer returns, and
 * keeps the request's callbacks and events in members. PopupConfirmed and PopupCancelled then use
 * up those members and call TryShowNext again, hiding the window when nothing waits. The members
 * hold one request's answers at a time, so the old ones are cleared before the next request is
 * shown.
 */
#include "ui/popup_message_base.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "ui/panel_manager.h"

namespace ui {
using namespace platform;
using localisation::LocIDs;

SK_REGISTER_COMPONENT(PopupWindowContainer);

void PopupWindowContainer::DescribeFields(FieldTable<PopupWindowContainer>& t) {
  t.Add("popupId", &PopupWindowContainer::popupId);
  t.Add("cancelButton", &PopupWindowContainer::cancelButton);
  t.Add("titleText", &PopupWindowContainer::titleText);
  t.Add("messageText", &PopupWindowContainer::messageText);
  t.Add("imageContainer", &PopupWindowContainer::imageContainer);
  t.Add("confirmButtonText", &PopupWindowContainer::confirmButtonText);
  t.Add("cancelButtonText", &PopupWindowContainer::cancelButtonText);
}

PopupWindowContainer* PopupMessageBase::ShowContainer(PopupWindowContainer::PopupIDs popupId) {
  Log::Error("ShowContainer is not implemented by this pop-up queue (asked for " +
             EnumName(popupId) + ").");
  return nullptr;
}

void PopupMessageBase::PopupOrQueue(PopupInfo info) {
  popupQueue.push_back(std::move(info));
  if (!IsShowing()) TryShowNext();
}

void PopupMessageBase::PopupOrQueue(PopupWindowContainer::PopupIDs popupId) {
  PopupInfo info;
  info.popupId = popupId;
  PopupOrQueue(std::move(info));
}

bool PopupMessageBase::TryShowNext() {
  if (popupQueue.empty()) return false;
  // Taken off the queue before it is shown, so the queue holds waiting requests only.
  PopupInfo request = std::move(popupQueue.front());
  popupQueue.pop_front();
  PopupWindowContainer* layout = ShowContainer(request.popupId);
  // Without a layout the texts and image are skipped, but the callbacks are still set, the window
  // still opens and the request counts as shown.
  if (layout) {
    if (auto* title = layout->titleText.Get(); title && request.titleLabelsID != LocIDs::None)
      title->SetCSVLineNo(request.titleLabelsID);
    if (auto* message = layout->messageText.Get();
        message && request.messageLabelsID != LocIDs::None)
      message->SetCSVLineNo(request.messageLabelsID, request.messageSubstrings);
    if (Transform* holder = layout->imageContainer.Get()) {
      // Off first, so a request without an image does not show the one left in this holder by an
      // earlier request.
      holder->GetObject().SetActive(false);
      if (!request.imageTemplate.Empty()) {
        if (Object* old = spawnedImage.Get()) Destroy(old);
        holder->GetObject().SetActive(true);
        spawnedImage = Instantiate(request.imageTemplate, holder);
      }
    }
    // With two labels and one id, label 0 gets its line and the substitutions, while label 1 keeps
    // its line and gets the substitutions only.
    for (size_t i = 0; i < layout->confirmButtonText.size(); ++i) {
      auto* label = layout->confirmButtonText[i].Get();
      if (!label) continue;
      if (i < request.confirmLabelsID.size() && request.confirmLabelsID[i] != LocIDs::None)
        label->SetCSVLineNo(request.confirmLabelsID[i]);
      label->SetSubstituteStrings(request.confirmSubstrings);
    }
    if (auto* cancel = layout->cancelButtonText.Get();
        cancel && request.cancelLabelsID != LocIDs::None)
      cancel->SetCSVLineNo(request.cancelLabelsID);
  }
  // A request without confirm callbacks leaves none behind from the one before.
  ConfirmCallback = request.confirmCallback;
  CancelCallback = request.cancelCallback;
  if (!CancelCallback) CancelCallback = [this] { DefaultConfirmCallback(); };
  ConfirmEvent = request.confirmEvent;
  CancelEvent = request.cancelEvent;
  if (layout) {
    if (Object* cancelButton = layout->cancelButton.Get()) {
      // Hidden only for a request with no confirm callbacks whose confirm event has no
      // listeners.
      const bool hide = request.confirmCallback.empty() && request.confirmEvent &&
                        !request.confirmEvent->HasSubscribers();
      // Set both ways, so a button hidden for an earlier request comes back.
      cancelButton->SetActive(!hide);
    }
  }
  Show();
  return true;
}

// An index outside the list runs no callback, but the confirm event still fires and the pop-up
// still ends.
void PopupMessageBase::PopupConfirmed(int index) {
  if (index >= 0 && index < static_cast<int>(ConfirmCallback.size())) {
    // Moved out and its slot emptied before the call, so confirming again from inside the callback
    // cannot run it twice.
    std::function<void()> callback = std::move(ConfirmCallback[index]);
    ConfirmCallback[index] = nullptr;
    if (callback) callback();
  }
  CancelCallback = nullptr;
  // The members are cleared before the event fires, and TryShowNext comes last because it fills
  // them for the next request.
  Event<>* confirmed = ConfirmEvent;
  ConfirmEvent = nullptr;
  CancelEvent = nullptr;
  if (confirmed) confirmed->Invoke();
  if (!TryShowNext()) Hide();
}

void PopupMessageBase::PopupCancelled() {
  std::function<void()> callback = std::move(CancelCallback);
  CancelCallback = nullptr;
  if (callback) callback();
  ConfirmCallback.clear();
  Event<>* cancelled = CancelEvent;
  ConfirmEvent = nullptr;
  CancelEvent = nullptr;
  if (cancelled) cancelled->Invoke();
  if (!TryShowNext()) Hide();
}

void PopupMessageBase::DefaultConfirmCallback() {
  if (PanelManager* panels = PanelManager::Instance()) panels->DisableScreen(PanelID::Popups);
}

}  // namespace ui

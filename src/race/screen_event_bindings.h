#pragma once
// ScreenEventBindings: the screen button events a state of the race flow has bound, so
// that its exit removes exactly those. A binding keeps a reference to its screen, so a
// screen destroyed meanwhile is skipped when unbinding.
#include <functional>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "ui/screen_base.h"
#include "ui/screen_manager.h"
#include "ui/screen_type.h"

namespace race {

class ScreenEventBindings {
 public:
  // The loaded screen of `screenType` as I, or nullptr (no screen manager, no such
  // screen, or a screen that is not an I).
  template <class I>
  static I* FindScreen(ui::ScreenType screenType) {
    if (!ui::ScreenManager::HasInstance()) return nullptr;
    return ui::ScreenManager::Instance()->GetScreen<I>(screenType);
  }

  // Subscribes `handler` to the screen's `event`; false (nothing bound) without the screen.
  template <class I>
  bool Bind(ui::ScreenType screenType, platform::Event<> I::*event, std::function<void()> handler) {
    I* screen = FindScreen<I>(screenType);
    if (!screen) return false;
    platform::Event<>& bound = screen->*event;
    bindings.push_back({platform::Ref<ui::ScreenBase>(dynamic_cast<ui::ScreenBase*>(screen)),
                        &bound, bound.Subscribe(std::move(handler))});
    return true;
  }

  // Removes every binding whose screen still exists.
  void UnbindAll() {
    for (const Binding& binding : bindings)
      if (binding.screen) binding.event->Unsubscribe(binding.token);
    bindings.clear();
  }

  size_t Count() const { return bindings.size(); }

 private:
  struct Binding {
    platform::Ref<ui::ScreenBase> screen;
    platform::Event<>* event;
    platform::EventToken token;
  };
  std::vector<Binding> bindings;
};

}  // namespace race

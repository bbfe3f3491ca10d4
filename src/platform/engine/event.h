#pragma once
// A multicast event: handlers subscribe and get a token to unsubscribe with.
//
// Invoking calls the handlers in subscription order. A handler may subscribe or
// unsubscribe (itself or others) while the event is being invoked: handlers added then
// are first called on the next invoke, handlers removed then are not called again.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

struct EventToken {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const EventToken&) const = default;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Subscribe(Handler handler) {
    const EventToken token{nextId++};
    // While invoking, the list must not move under the running handler: new handlers
    // wait in a side list until the outermost invoke ends.
    (invoking == 0 ? handlers : added).push_back({token.id, std::move(handler)});
    return token;
  }

  // Removes the handler; unknown or empty tokens are ignored. Returns whether it was found.
  bool Unsubscribe(EventToken token) {
    if (token.id == 0) return false;
    for (auto* list : {&handlers, &added}) {
      for (auto& entry : *list) {
        if (entry.id == token.id) {
          entry.id = 0;
          if (invoking == 0) Compact();
          return true;
        }
      }
    }
    return false;
  }

  void Invoke(Args... args) {
    ++invoking;
    for (size_t i = 0, count = handlers.size(); i < count; ++i) {
      if (handlers[i].id != 0 && handlers[i].handler) handlers[i].handler(args...);
    }
    if (--invoking == 0) Compact();
  }

  void Clear() {
    for (auto* list : {&handlers, &added})
      for (auto& entry : *list) entry.id = 0;
    if (invoking == 0) Compact();
  }

  size_t SubscriberCount() const {
    size_t n = 0;
    for (const auto* list : {&handlers, &added})
      for (const auto& entry : *list) n += entry.id != 0;
    return n;
  }
  bool HasSubscribers() const { return SubscriberCount() > 0; }

 private:
  struct Entry {
    uint64_t id;
    Handler handler;
  };
  void Compact() {
    std::erase_if(handlers, [](const Entry& e) { return e.id == 0; });
    for (auto& entry : added)
      if (entry.id != 0) handlers.push_back(std::move(entry));
    added.clear();
  }

  std::vector<Entry> handlers;
  std::vector<Entry> added;
  uint64_t nextId = 1;
  int invoking = 0;
};

}  // namespace platform

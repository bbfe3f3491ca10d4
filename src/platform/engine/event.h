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
    const EventToken token{nextId_++};
    // While invoking, the list must not move under the running handler: new handlers
    // wait in a side list until the outermost invoke ends.
    (invoking_ == 0 ? handlers_ : added_).push_back({token.id, std::move(handler)});
    return token;
  }

  // Removes the handler; unknown or empty tokens are ignored. Returns whether it was found.
  bool Unsubscribe(EventToken token) {
    if (token.id == 0) return false;
    for (auto* list : {&handlers_, &added_}) {
      for (auto& entry : *list) {
        if (entry.id == token.id) {
          entry.id = 0;
          if (invoking_ == 0) Compact();
          return true;
        }
      }
    }
    return false;
  }

  void Invoke(Args... args) {
    ++invoking_;
    for (size_t i = 0, count = handlers_.size(); i < count; ++i) {
      if (handlers_[i].id != 0 && handlers_[i].handler) handlers_[i].handler(args...);
    }
    if (--invoking_ == 0) Compact();
  }

  void Clear() {
    for (auto* list : {&handlers_, &added_})
      for (auto& entry : *list) entry.id = 0;
    if (invoking_ == 0) Compact();
  }

  size_t SubscriberCount() const {
    size_t n = 0;
    for (const auto* list : {&handlers_, &added_})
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
    std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
    for (auto& entry : added_)
      if (entry.id != 0) handlers_.push_back(std::move(entry));
    added_.clear();
  }

  std::vector<Entry> handlers_;
  std::vector<Entry> added_;
  uint64_t nextId_ = 1;
  int invoking_ = 0;
};

}  // namespace platform

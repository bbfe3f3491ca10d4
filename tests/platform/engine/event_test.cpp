/*
 * Checks how an event keeps its handlers: the order of calls, removal by token, and changes or
 * further calls made from inside a running handler. The handlers write to local variables, which
 * each test compares after Invoke returns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/event.h"

namespace {
using platform::Event;
using platform::EventToken;

TEST(EventTest, HandlersRunInSubscriptionOrderUntilUnsubscribed) {
  Event<int> e;
  std::vector<int> seen;
  EventToken a = e.Subscribe([&](int v) { seen.push_back(v); });
  e.Subscribe([&](int v) { seen.push_back(v * 10); });
  e.Invoke(1);
  EXPECT_TRUE(e.Unsubscribe(a));
  EXPECT_FALSE(e.Unsubscribe(a));
  // A default token stands for no subscription, so there is nothing to remove.
  EXPECT_FALSE(e.Unsubscribe(EventToken{}));
  e.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
}

TEST(EventTest, ChangesDuringInvokeTakeEffectSafely) {
  Event<> e;
  std::vector<char> seen;
  // Declared ahead of the handler, which captures them by reference: both get their tokens only
  // after the lambda is made.
  EventToken self, later;
  self = e.Subscribe([&] {
    seen.push_back('a');
    e.Unsubscribe(self);                        // removing itself while running
    e.Unsubscribe(later);                       // and one not yet reached
    e.Subscribe([&] { seen.push_back('n'); });  // added: first called next time
  });
  later = e.Subscribe([&] { seen.push_back('b'); });
  e.Invoke();
  EXPECT_EQ(seen, (std::vector<char>{'a'}));
  e.Invoke();
  EXPECT_EQ(seen, (std::vector<char>{'a', 'n'}));
  // The handler that pushes 'n' is the one left.
  EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(EventTest, NestedInvokeSeesTheSameHandlers) {
  Event<int> e;
  int calls = 0;
  e.Subscribe([&](int depth) {
    ++calls;
    if (depth < 3) e.Invoke(depth + 1);
  });
  e.Invoke(0);
  // Depths 0, 1, 2 and 3 make one call each.
  EXPECT_EQ(calls, 4);
}

}  // namespace

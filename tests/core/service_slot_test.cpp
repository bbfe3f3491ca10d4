// The slot of a registered implementation: it reads empty once its owner is gone, and a
// level or manager that goes after its successor came does not clear the successor.
#include "core/service_slot.h"

#include <gtest/gtest.h>

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "support/engine_fixture.h"

namespace slottest {

class IGreeter {
 public:
  virtual ~IGreeter() = default;
  virtual int Greeting() const = 0;
};

class Greeter : public platform::Component, public IGreeter {
 public:
  int greeting = 0;
  int Greeting() const override { return greeting; }

 protected:
  void Awake() override { core::ServiceSlot<IGreeter>::Register(*this, *this); }
  void OnDestroy() override { core::ServiceSlot<IGreeter>::Unregister(*this); }
};
SK_REGISTER_COMPONENT(Greeter);

}  // namespace slottest

namespace {
using core::ServiceSlot;
using platform::Object;
using slottest::Greeter;
using slottest::IGreeter;

class ServiceSlotTest : public testsupport::EngineTest {
 protected:
  static Greeter* Make(int greeting) {
    auto* greeter = Object::Create("Greeter")->AddComponent<Greeter>();
    greeter->greeting = greeting;
    return greeter;
  }
};

TEST_F(ServiceSlotTest, EmptyUntilRegisteredAndAgainOnceTheOwnerIsDestroyed) {
  EXPECT_EQ(ServiceSlot<IGreeter>::Current(), nullptr);
  Greeter* greeter = Make(1);
  ASSERT_EQ(ServiceSlot<IGreeter>::Current(), greeter);
  platform::DestroyImmediate(&greeter->GetObject());
  EXPECT_EQ(ServiceSlot<IGreeter>::Current(), nullptr);
}

TEST_F(ServiceSlotTest, TheLatestRegistrationServesAndOutlivesTheOneItReplaced) {
  Greeter* first = Make(1);
  Greeter* second = Make(2);
  ASSERT_NE(ServiceSlot<IGreeter>::Current(), nullptr);
  EXPECT_EQ(ServiceSlot<IGreeter>::Current()->Greeting(), 2);
  platform::DestroyImmediate(&first->GetObject());  // the old one goes after the new came
  ASSERT_NE(ServiceSlot<IGreeter>::Current(), nullptr);
  EXPECT_EQ(ServiceSlot<IGreeter>::Current()->Greeting(), 2);
  platform::DestroyImmediate(&second->GetObject());
  EXPECT_EQ(ServiceSlot<IGreeter>::Current(), nullptr);
}

}  // namespace

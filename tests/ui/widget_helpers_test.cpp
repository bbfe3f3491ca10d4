// The widgets' small helpers: the screen's aspect ratio by its shape, the animation event
// relay, the saved curve's key lookups and the menus' 3D background.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/input/input.h"
#include "support/game_fixture.h"
#include "ui/animation_helpers.h"
#include "ui/aspect_ratio.h"
#include "ui/ui_3d_background.h"

namespace widgethelperstest {
namespace {
using namespace platform;
using ui::AspectRatio;
using Ratio = ui::AspectRatios;

class WidgetHelpersTest : public testsupport::GameTest {
 protected:
  // AspectRatio is reached through static calls and remembers its result, so it is cleared after
  // each test; otherwise a shape set here would carry over into whichever test runs next.
  ~WidgetHelpersTest() override { AspectRatio::Reset(); }
};

TEST_F(WidgetHelpersTest, TheAspectRatioFollowsTheScreensShape) {
  struct Case {
    int width, height;
    Ratio ratio;
  };
  // Width over height picks the ratio: 1080 / 2340 is about 0.4615, which is 9 / 19.5. A square
  // screen counts as Portrait_4_3, while 3:1 and 1:3 are too far from the known shapes and give
  // Undefined.
  const Case cases[] = {{1920, 1080, Ratio::Landscape_16_9}, {1080, 2340, Ratio::Portrait_195_9},
                        {1080, 1920, Ratio::Portrait_16_9},  {1536, 2048, Ratio::Portrait_4_3},
                        {2048, 1536, Ratio::Landscape_4_3},  {1000, 1000, Ratio::Portrait_4_3},
                        {3000, 1000, Ratio::Undefined},      {1000, 3000, Ratio::Undefined}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Input::SetScreenSize(c.width, c.height);
    // Without this, a ratio remembered from an earlier case would be returned for the new screen
    // size.
    AspectRatio::Reset();
    EXPECT_EQ(AspectRatio::Ratio(), c.ratio);
    // The fraction is the plain width over height, so it is expected even where the ratio is
    // Undefined: 3000 x 1000 gives 3.0.
    EXPECT_FLOAT_EQ(AspectRatio::Fraction(),
                    static_cast<float>(c.width) / static_cast<float>(c.height));
  }
  // Once known it stays (the screen keeps its shape); an unset ratio is worked out again.
  Input::SetScreenSize(1920, 1080);
  AspectRatio::Reset();
  ASSERT_EQ(AspectRatio::Ratio(), Ratio::Landscape_16_9);
  // There is deliberately no Reset after this change, so the landscape answer must survive a
  // portrait screen.
  Input::SetScreenSize(1080, 2340);
  EXPECT_EQ(AspectRatio::Ratio(), Ratio::Landscape_16_9);
}

TEST_F(WidgetHelpersTest, TheEventRelayCallsBackFirstAndWarnsPastItsEvents) {
  auto* relay = Object::Create("Relay")->AddComponent<ui::AnimationEventRelay>();
  // Two entries make 0 and 1 the valid indexes, so 1 relays quietly and 5 is out of range.
  relay->eventRelays.resize(2);
  std::vector<int> heard;
  relay->onTriggered = [&](int index) { heard.push_back(index); };
  LogCapture log;
  relay->RelayEvent(1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  relay->RelayEvent(5);
  EXPECT_EQ(heard, (std::vector<int>{1, 5})) << "the callback runs even out of range";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Event Relay index [5] out of range!"));
}

TEST_F(WidgetHelpersTest, ASavedCurveFindsItsKeysAndItsEnd) {
  ui::SavedAnimCurve saved;
  saved.curve = AnimationCurve({{0.0f, 0.0f}, {1.0f, 2.0f}, {3.0f, 4.0f}});
  struct Case {
    float time;
    int key;
    bool past;
  };
  // The key is the last one at or before the time, so 2.9 still gives key 1 and 3.0 gives key 2.
  // Times before the first key clamp to 0. The end itself is not past the end: 3.0 is false, 3.5
  // true.
  for (const Case c :
       {Case{-1.0f, 0, false}, Case{0.0f, 0, false}, Case{0.5f, 0, false}, Case{1.0f, 1, false},
        Case{2.9f, 1, false}, Case{3.0f, 2, false}, Case{3.5f, 2, true}}) {
    EXPECT_EQ(saved.GetLastKey(c.time), c.key) << c.time;
    EXPECT_EQ(saved.IsTimePastEnd(c.time), c.past) << c.time;
  }
  EXPECT_FLOAT_EQ(saved.Evaluate(3.0f), 4.0f);
}

TEST_F(WidgetHelpersTest, TheBackgroundShowsHidesAndTakesItsPlaceFromANotifier) {
  Object* container = Object::Create("Scenery");
  auto* background = Object::Create("Background")->AddComponent<ui::UI3DBackground>();
  background->backgroundContainer = container;
  auto* second = Object::Create("Second")->AddComponent<ui::UI3DBackground>();
  EXPECT_EQ(ui::UI3DBackground::Instance(), background) << "the first one is in charge";
  int shown = 0, hidden = 0;
  background->onBGEnabled.Subscribe([&] { ++shown; });
  background->onBGDisabled.Subscribe([&] { ++hidden; });
  // Hiding comes first so that the later show is a real change; each event must then have fired
  // exactly once.
  background->ToggleVisibility(false);
  EXPECT_FALSE(container->ActiveSelf());
  background->ToggleVisibility(true);
  EXPECT_TRUE(container->ActiveSelf());
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(hidden, 1);
  // The notifier is given no background, so the location has to reach the one in charge and leave
  // the second at 0.
  Object::Create("Button")->AddComponent<ui::UI3DBackgroundNotifier>()->SetLocation(3);
  EXPECT_EQ(background->GetCurrentLocation(), 3);
  EXPECT_EQ(second->GetCurrentLocation(), 0);
}

}  // namespace
}  // namespace widgethelperstest

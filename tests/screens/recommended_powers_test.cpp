// The pre-start screen's row of recommended powers: the powers of the beans the race
// recommends, in bean order, one a slot, the slots left over hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/content.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/template_ref.h"
#include "platform/ui/ui_image.h"
#include "progression/bean_data.h"
#include "screens/screen_pre_start_of_round.h"
#include "support/game_fixture.h"

namespace recommendedpowerstest {
namespace {
using namespace platform;

// The screen is built by hand with three slots, each holding one icon, and no template of its own.
// The tests pass lists of bean flags to it and read back which slots are still active and which
// sprites they carry.
class RecommendedPowersTest : public testsupport::GameTest {
 protected:
  RecommendedPowersTest() {
    Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR);
    Object* screenObject = Object::Create("PreStart");
    screen = screenObject->AddComponent<screens::ScreenPreStartOfRound>();
    for (int i = 0; i < 3; ++i) {
      Object* slot = Object::Create("Slot" + std::to_string(i), &screenObject->GetTransform());
      slots.push_back(slot);
      Object* icon = Object::Create("Icon", &slot->GetTransform());
      screen->recommendedSuperPowerIcons.emplace_back(icon->AddComponent<UiImage>());
    }
  }
  // The bean data cache is shared by the whole process, so it is emptied here and later tests load
  // their own.
  ~RecommendedPowersTest() override { DataRef<progression::BeanData>::ClearCache(); }
  // Hidden slots are skipped and the other sprite names joined with commas, so one text checks
  // both the choice and the order.
  std::string Shown() const {
    std::string out;
    for (size_t i = 0; i < slots.size(); ++i) {
      if (!slots[i]->ActiveSelf()) continue;
      if (!out.empty()) out += ",";
      out += screen->recommendedSuperPowerIcons[i]->SpriteName();
    }
    return out;
  }
  screens::ScreenPreStartOfRound* screen = nullptr;
  std::vector<Object*> slots;
};

// The entries are bit flags that are combined into one value: 16 | 32 = 48, and 32 with 2 makes
// 34. The second case lists 32 first, yet the power for 2 comes first, so the bits set the order
// and not the list. -1 has every bit set and overfills the three slots.
TEST_F(RecommendedPowersTest, TheRecommendedBeansPowersFillTheSlotsInBeanOrder) {
  Instantiate(TemplateRef{"managers/BeanManager"});
  struct Case {
    const char* name;
    std::vector<int> beans;
    int flags;
    const char* shown;
  };
  const Case cases[] = {
      {"fire and shock", {16 | 32}, 48, "power_fireproof,power_shockproof"},
      {"two lists combine", {32, 2}, 34, "power_invisible,power_shockproof"},
      {"every bean: the first three", {-1}, -1, "power_quick,power_invisible,power_lucky"},
      {"none", {0}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen->AssignRecommendedBeans(c.beans);
    EXPECT_EQ(screen->recommendedBeanFlags, c.flags);
    EXPECT_EQ(Shown(), c.shown);
  }
}

// No bean manager is created here, so the call must log exactly one error and leave every slot
// active.
TEST_F(RecommendedPowersTest, WithoutTheBeanManagerItSaysSoAndLeavesTheIcons) {
  LogCapture log;
  screen->AssignRecommendedBeans({16});
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(log.Messages(LogLevel::Error)[0],
            "BeanManager is invalid, failed to populate recommended beans");
  for (Object* slot : slots) EXPECT_TRUE(slot->ActiveSelf()) << "left as they were";
}

}  // namespace
}  // namespace recommendedpowerstest

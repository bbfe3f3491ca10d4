#pragma once
// MiniFTUE: a set of small one-time tutorial panels. Each time it is shown it opens the
// first panel not yet seen (a panel is seen once "MiniFTUE_Shown_" + its path from the
// root, names joined by "/", stores 1), or nothing when all are; its completion (the
// panel's close button) marks the panel seen, writes the store at once and closes it.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "screens/popup_common.h"

namespace screens {

class MiniFTUE : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<MiniFTUE>& t) {
    t.Add("ftueHierarchy", &MiniFTUE::ftueHierarchy)
        .Add("ftues", &MiniFTUE::ftues)
        .Add("completeButtons", &MiniFTUE::completeButtons);
  }

  // Holds every panel; shown exactly while a panel is.
  platform::Ref<platform::Object> ftueHierarchy;
  // The panels, in the order they are shown.
  std::vector<platform::Ref<platform::Object>> ftues;
  // Buttons that complete the panel shown.
  std::vector<platform::Ref<platform::Object>> completeButtons;

  // Opens the first panel not yet seen (nothing when every one is).
  void Show();
  // Marks the panel shown as seen, saves and closes it; an error without one.
  void MiniFTUEComplete();
  // "MiniFTUE_Shown_" + the panel's path.
  static std::string GetPrefsKey(const platform::Object& panel);
  // The panel shown, or nullptr.
  platform::Object* CurrentFTUE() const { return currentFTUE.Get(); }

 protected:
  void Awake() override;
  void OnEnable() override { Show(); }
  void OnDestroy() override;

 private:
  platform::Ref<platform::Object> currentFTUE;
  std::vector<popup::ClickHook> completeClicks;
};

}  // namespace screens

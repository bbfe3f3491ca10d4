#pragma once
// ScreenChangeLog: which screens were enabled and disabled when, for headless runs
// (`sim --json` lists the changes and the active screen at the end). Poll it once a frame:
// it compares every screen registered in the screen manager, and the three pop-ups, with
// what it saw last time.
#include <array>
#include <string>
#include <vector>

#include "ui/screen_type.h"

namespace screens {

class ScreenChangeLog {
 public:
  struct Change {
    double time = 0.0;
    ui::ScreenType screen = ui::ScreenType::None;  // None for a pop-up
    bool enabled = false;
    // The ScreenType's name, or the pop-up's ("ScreenConfirmation", "ScreenRewards",
    // "ScreenTextPopup").
    std::string name;
  };

  // Records the screens whose enabled state differs from the last poll (a screen not
  // loaded counts as disabled), in ScreenType order, then the pop-ups, at `time`.
  void Poll(double time);
  const std::vector<Change>& Changes() const { return changes; }
  // The screen manager's active screen as its ScreenType name; "None" when there is none.
  static std::string ActiveScreen();

 private:
  static constexpr int kTypes = static_cast<int>(ui::ScreenType::Count);
  std::array<bool, kTypes> enabled{};
  std::array<bool, 3> popups{};
  std::vector<Change> changes;
};

}  // namespace screens

#pragma once
// IScreenFlow: the one step of the race flow the screen manager starts itself —
// ChangeToScreen(ScreenPreStartOfRound) leaves the menus for the race. The level's race
// state machine implements it and registers in core::ServiceSlot<IScreenFlow>.
namespace ui {

class IScreenFlow {
 public:
  virtual ~IScreenFlow() = default;
  virtual void TransitionFromMainMenuToGameplay() = 0;
};

}  // namespace ui

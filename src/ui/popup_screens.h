#pragma once
// The pop-up screens the screen manager forwards to: the text pop-up, the confirmation
// question, the rewards pop-up and the loading screen. Each is a component of the game's
// screens; these bases are what the screen manager (and the folders below the screens)
// know of them. The screen manager holds one of each as a reference set in the scene.
#include <functional>
#include <optional>
#include <string>

#include "localisation/loc_ids.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/math/color.h"
#include "ui/sprite_ref.h"

namespace ui {

// A message with a header and a description, closed by its button (or by code).
class TextPopupScreenBase : public platform::Component {
 public:
  virtual bool IsEnabled() const = 0;
  // Shows the pop-up unless it is already showing (then the first one stays). `header`
  // and `description` are string-table lines, each substring their one substitution;
  // the colours tint the background when the super power look is asked for.
  virtual void Enable(std::function<void()> onDismissCallback, localisation::LocIDs header,
                      const std::string& headerSubString, localisation::LocIDs description,
                      const std::string& descriptionSubString, const SpriteRef* icon,
                      bool showSuperPowerContent, std::optional<platform::Color> backgroundColor,
                      std::optional<platform::Color> backgroundEdgeColor) = 0;
  // The same without a close button: only ButtonEvent_Dismiss (from code) closes it.
  virtual void EnableWithManualDismiss(std::function<void()> onDismissCallback,
                                       localisation::LocIDs header,
                                       const std::string& headerSubString,
                                       localisation::LocIDs description,
                                       const std::string& descriptionSubString) = 0;
  // Runs the dismiss callback once and closes the pop-up.
  virtual void ButtonEvent_Dismiss() = 0;
};

// A yes/no question; the answer goes to `optionChosen` (true for yes).
class ConfirmationScreenBase : public platform::Component {
 public:
  virtual bool IsEnabled() const = 0;
  virtual void Enable(std::function<void(bool)> optionChosen, localisation::LocIDs header,
                      const std::string& headerSubString, localisation::LocIDs description,
                      const std::string& descriptionSubString, const SpriteRef* icon,
                      bool showSuperPowerContent, std::optional<platform::Color> backgroundColor,
                      std::optional<platform::Color> backgroundEdgeColor) = 0;
};

// The rewards pop-up. The reward's record belongs to the progression, above this folder,
// so the pop-up that shows it derives from RewardsScreenFor<ItsRecord>.
class RewardsScreenBase : public platform::Component {
 public:
  virtual bool IsEnabled() const = 0;
};

template <class RewardData>
class RewardsScreenFor : public RewardsScreenBase {
 public:
  // Shows the reward; claiming it grants it when `claimReward` and runs `claimCallback`.
  virtual void Enable(const RewardData* rewardData, std::function<void()> claimCallback,
                      bool claimReward) = 0;
};

// The loading screen shown over scene loads.
class LoadingScreenBase : public platform::Component {
 public:
  // Covers the game and plays the screen's entrance; the handle ends when both are done.
  virtual platform::RoutineHandle Show(float fadeTime) = 0;
  // Plays the screen's exit and reveals the game.
  virtual platform::RoutineHandle Hide(float fadeTime) = 0;
  virtual bool IsShowing() const = 0;
};

}  // namespace ui

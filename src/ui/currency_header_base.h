#pragma once
// What the screen manager and the screens need of the currency header: which of its items
// show, and the whole strip on or off. The header itself (amounts, count-ups, energy time)
// is a progression component that derives from this one; the screen manager holds it as
// its `currencyHeader` reference.
#include <span>

#include "platform/engine/component.h"
#include "ui/header_flags.h"

namespace ui {

class CurrencyHeaderBase : public platform::Component {
 public:
  // Shows exactly the items whose bits are set in the combination (bitwise or) of
  // `flags`, and remembers the combination.
  virtual void SetHeaderObjectEnabled(std::span<const HeaderFlags> flags) = 0;
  // Shows or hides the whole header.
  virtual void SetCanvasGroupActive(bool active) = 0;
  // The bits of the items shown now.
  virtual int CurrentHeaderFlags() const = 0;
};

}  // namespace ui

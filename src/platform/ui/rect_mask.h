#pragma once
// RectMask: clips what its object's children draw to its rectangle, and lets touches
// reach them only inside it (a scroll view's viewport). Masks nest (the clip is the
// overlap). Clipping is exact for elements that are not turned; a turned element under a
// mask is kept or dropped whole by its centre.
#include "platform/engine/component.h"
#include "platform/engine/fields.h"

namespace platform {

class RectMask : public Component {
 public:
  static void DescribeFields(FieldTable<RectMask>& t) { (void)t; }
};

}  // namespace platform

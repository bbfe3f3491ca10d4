#pragma once
// The kinds of super power, as the power model names them. The enumeration itself is the
// course objects' (course/super_power_type.h): they name the powers they ignore and sit
// below the powers.
#include "course/super_power_type.h"

namespace powers {
using course::SuperPowerType;
using course::SuperPowerTypeProperty;
}  // namespace powers

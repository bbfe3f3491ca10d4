#pragma once
// The engine's maths in one include: vectors, quaternions, matrices, scalar helpers,
// colours and keyed curves.
#include "platform/math/animation_curve.h"
#include "platform/math/color.h"
#include "platform/math/mathf.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

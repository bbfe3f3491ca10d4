#pragma once
// Physics: the settings and queries of the physics layer, and the step.
//
// Each engine with colliders, rigid bodies or joints runs one physics step after every
// fixed step's FixedUpdates (FramePhase::Physics), of Time::FixedDeltaTime() seconds, so a
// time scale of 0 stops physics. A step:
//   1. reads every static collider and kinematic body from its transform (and a dynamic
//      body whose transform was moved from code);
//   2. finds contacts, integrates gravity, forces and drag, and solves contacts (with
//      friction and a little bounce) and joints in a few substeps;
//   3. writes the poses of the moved dynamic bodies to their transforms;
//   4. delivers contact events (below), after the solver, so callbacks may destroy
//      objects or switch colliders off.
// Everything runs in a fixed order (that in which components were enabled), so the same
// scene and the same frames give the same poses, bit for bit.
//
// Contact events go to every enabled component on the collider's object and, when it
// differs, on the object of the collider's rigid body:
//   - two solid colliders in contact: OnCollisionEnter once, OnCollisionStay each later
//     step, OnCollisionExit when they part; only when at least one of them has a
//     non-kinematic rigid body (static–static, static–kinematic and kinematic–kinematic
//     pairs raise nothing);
//   - a trigger overlapping another collider: OnTriggerEnter / Stay / Exit, when at least
//     one of the two has a rigid body (kinematic ones count), so a kinematic trigger
//     passing a static wall is reported;
//   - a collider disabled or destroyed (or its object deactivated) while touching: the
//     Exit events are sent at once, while both colliders still exist.
// Pairs whose layers ignore each other (IgnoreLayerCollision), colliders of one rigid
// body, and bodies joined by a joint never touch. Disabled colliders and inactive objects
// take no part.
#include <cstdint>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"

namespace platform {

class Physics {
 public:
  static constexpr uint32_t AllLayers = 0xFFFFFFFFu;

  // World gravity, (0, -9.81, 0) to start with.
  static Vector3 Gravity();
  static void SetGravity(Vector3 gravity);

  // Whether colliders on layers a and b (0..31) touch. All pairs touch to start with.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // Substeps per physics step (8 to start with); more is stiffer and slower.
  static int Substeps();
  static void SetSubsteps(int substeps);

  // Whether bodies marked cosmetic (Rigidbody::SetCosmetic) are simulated once dynamic;
  // on to start with. Play that nobody watches (headless) switches it off. Not one of the
  // settings ResetSettings restores: it belongs to the program, not to a game.
  static bool SimulateCosmeticBodies();
  static void SetSimulateCosmeticBodies(bool simulate);

  // Back to the starting settings (a new game, a test).
  static void ResetSettings();

  // The nearest collider along the ray (direction need not be unit) within maxDistance
  // on the layers of layerMask (bit n = layer n). Triggers are hit only with hitTriggers.
  // Shapes are where their transforms are now.
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask = AllLayers, bool hitTriggers = false);
  // The colliders overlapping the sphere, in the order they were enabled; appended to
  // `results` (cleared first). Returns how many.
  static int OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results,
                           uint32_t layerMask = AllLayers, bool hitTriggers = false);

  // One physics step of `dt` seconds for the running engine (what the frame hook runs).
  static void Step(float dt);
};

}  // namespace platform

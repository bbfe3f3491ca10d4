#pragma once
// ParticleSystem: a burst or a stream of small coloured billboards — death puffs, gem
// sparkles, trails. It simulates on every front-end unless switched off for play that
// nobody watches (SetSimulated(false), headless `sim`: nothing in play reads particles);
// the renderer draws what it holds.
//
// A system plays for `duration` seconds (again and again when looping): it emits
// `rateOverTime` particles a second plus its bursts at their times. Each particle starts
// at the emitter shape (a point, or a random point in a sphere of `shapeRadius`) moving
// outwards at `startSpeed`, lives `startLifetime` seconds under gravity, and shrinks
// and fades over its last part of life. Storage for `maxParticles` is taken once, so
// playing allocates nothing.
//
// Its random numbers are its own (seeded from `randomSeed`), never the engine's shared
// generator: looks must not change what happens in a race.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/engine/random.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace platform {

class ParticleSystem : public Component {
 public:
  enum class SimulationSpace {
    Local = 0,  // particles move with the system's transform
    World = 1,  // particles stay where they were emitted
  };

  struct Burst {
    float time = 0.0f;  // seconds into each cycle
    int count = 10;
    static void DescribeFields(FieldTable<Burst>& t) {
      t.Add("time", &Burst::time).Add("count", &Burst::count);
    }
  };

  struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.2f;
    // What is left of its life as a fraction (1 new, 0 gone).
    float Remaining() const { return lifetime > 0.0f ? 1.0f - age / lifetime : 0.0f; }
  };

  static void DescribeFields(FieldTable<ParticleSystem>& t);

  float duration = 1.0f;
  bool looping = false;
  // Starts playing whenever its object becomes active (a fresh copy of an effect plays).
  bool playOnAwake = true;
  float startLifetime = 1.0f;
  float startSpeed = 3.0f;
  float startSize = 0.2f;
  Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
  // Multiplies world gravity (0, -9.81, 0); 0 floats.
  float gravityModifier = 0.0f;
  float rateOverTime = 0.0f;
  std::vector<Burst> bursts;
  float shapeRadius = 0.0f;
  SimulationSpace simulationSpace = SimulationSpace::World;
  int maxParticles = 64;
  int randomSeed = 1;

  void Play();
  // Stops emitting; the live particles run out their lives.
  void Stop();
  // Removes the live particles at once.
  void Clear();
  // Emits `count` particles now (within the capacity).
  void Emit(int count);
  bool IsPlaying() const { return playing; }
  // Playing, or particles still alive.
  bool IsAlive() const { return playing || count > 0; }
  // Switches the emission (rate and bursts) without stopping the system.
  void SetEmissionEnabled(bool newEnabled) { emissionEnabled = newEnabled; }
  bool EmissionEnabled() const { return emissionEnabled; }

  int ParticleCount() const { return count; }
  const Particle& GetParticle(int index) const { return particles[index]; }
  // A live particle's world position.
  Vector3 ParticleWorldPosition(int index) const;
  // Its colour now: the start colour, fading out over the last third of its life.
  Color ParticleColor(int index) const;

  // Whether systems age, move and emit particles each frame; on to start with. Off, a
  // system keeps its state as it was (play, stop and emit still work).
  static bool Simulated();
  static void SetSimulated(bool simulated);

  // Every enabled system on an active object, for the renderer.
  static const std::vector<ParticleSystem*>& All();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Spawn();
  void Simulate(float deltaTime);

  std::vector<Particle> particles;
  int count = 0;
  bool playing = false;
  bool emissionEnabled = true;
  float time = 0.0f;       // seconds into the current cycle
  float rateCarry = 0.0f;  // fractional particles owed by the rate
  RandomGenerator random;
};

}  // namespace platform

SK_ENUM_NAMES(platform::ParticleSystem::SimulationSpace,
              SK_ENUM_VALUE(platform::ParticleSystem::SimulationSpace, Local),
              SK_ENUM_VALUE(platform::ParticleSystem::SimulationSpace, World));

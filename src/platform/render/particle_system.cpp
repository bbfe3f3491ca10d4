/*
 * Runs a particle effect in a fixed pool whose first `count` slots are the live particles. Awake
 * sizes the pool, Play starts the clock and fires the opening bursts, and each Update passes the
 * frame time to Simulate, which ages and moves particles before emitting new ones. Stopping ends
 * emission only, so particles already out live on while updates continue.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/math/mathf.h"

namespace platform {

SK_REGISTER_COMPONENT(ParticleSystem);

namespace {
constexpr float kGravity = -9.81f;
// Shared by all systems and tested only in Update; a direct call to Simulate still advances.
bool g_simulated = true;
// Particles fade out over this last fraction of their lives.
constexpr float kFadeFraction = 1.0f / 3.0f;

std::vector<ParticleSystem*>& Registry() {
  static std::vector<ParticleSystem*> systems;
  return systems;
}
}  // namespace

void ParticleSystem::DescribeFields(FieldTable<ParticleSystem>& t) {
  t.Add("duration", &ParticleSystem::duration)
      .Add("looping", &ParticleSystem::looping)
      .Add("playOnAwake", &ParticleSystem::playOnAwake)
      .Add("startLifetime", &ParticleSystem::startLifetime)
      .Add("startSpeed", &ParticleSystem::startSpeed)
      .Add("startSize", &ParticleSystem::startSize)
      .Add("startColor", &ParticleSystem::startColor)
      .Add("gravityModifier", &ParticleSystem::gravityModifier)
      .Add("rateOverTime", &ParticleSystem::rateOverTime)
      .Add("bursts", &ParticleSystem::bursts)
      .Add("shapeRadius", &ParticleSystem::shapeRadius)
      .Add("simulationSpace", &ParticleSystem::simulationSpace)
      .Add("maxParticles", &ParticleSystem::maxParticles)
      .Add("randomSeed", &ParticleSystem::randomSeed);
}

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry(); }

void ParticleSystem::Awake() {
  maxParticles = std::clamp(maxParticles, 0, 10000);
  // The pool's size is the real limit from here on: Emit tests it, not maxParticles.
  particles.resize(static_cast<size_t>(maxParticles));
  random.InitState(static_cast<uint32_t>(randomSeed));
}

void ParticleSystem::OnEnable() {
  Registry().push_back(this);
  if (playOnAwake) {
    // Clear must come before Play, which may emit bursts at once that a later Clear would wipe
    // out.
    Clear();
    Play();
  }
}

void ParticleSystem::OnDisable() {
  // Without this, Play would return early on the next enable and the effect wouldn't restart.
  playing = false;
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void ParticleSystem::OnDestroy() { OnDisable(); }

void ParticleSystem::Play() {
  if (playing) return;
  playing = true;
  time = 0.0f;
  rateCarry = 0.0f;
  // Bursts at time 0 come out at once, so an effect shown this frame has its particles.
  for (const Burst& burst : bursts)
    if (burst.time <= 0.0f && emissionEnabled) Emit(burst.count);
}

void ParticleSystem::Stop() { playing = false; }

// Old slots keep their data until Spawn overwrites them.
void ParticleSystem::Clear() { count = 0; }

void ParticleSystem::Emit(int newCount) {
  // Requests beyond the free slots are dropped, not queued.
  for (int i = 0; i < newCount && count < static_cast<int>(particles.size()); ++i) Spawn();
}

void ParticleSystem::Spawn() {
  // A direction uniformly on the unit sphere.
  const float z = random.Range(-1.0f, 1.0f);
  const float angle = random.Range(0.0f, 2.0f * Mathf::PI);
  // Height z is uniform and r is the radius of the sphere's slice there, which spreads directions
  // evenly over the surface. The max keeps rounding from giving sqrt a negative number.
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  const Vector3 direction{r * std::cos(angle), r * std::sin(angle), z};
  Particle& p = particles[static_cast<size_t>(count++)];
  const Vector3 local = direction * (shapeRadius * random.Value());
  // World particles are placed once and stay behind when the object moves; local ones are
  // transformed on reading, in ParticleWorldPosition, and so move with it.
  p.position =
      simulationSpace == SimulationSpace::World ? GetTransform().TransformPoint(local) : local;
  p.velocity = direction * startSpeed;
  p.age = 0.0f;
  p.lifetime = std::max(startLifetime, 0.001f);
  p.size = startSize;
}

bool ParticleSystem::Simulated() { return g_simulated; }
void ParticleSystem::SetSimulated(bool simulated) { g_simulated = simulated; }

void ParticleSystem::Update() {
  if (g_simulated) Simulate(Time::DeltaTime());
}

void ParticleSystem::Simulate(float deltaTime) {
  if (deltaTime <= 0.0f) return;
  // Age and move the live particles; the dead ones are replaced by the last live one.
  const Vector3 gravity{0.0f, kGravity * gravityModifier, 0.0f};
  for (int i = 0; i < count;) {
    Particle& p = particles[static_cast<size_t>(i)];
    p.age += deltaTime;
    if (p.age >= p.lifetime) {
      // The particle moved into slot i hasn't been aged yet, so i stays put and the loop visits it
      // next. Slot order is therefore not emission order.
      p = particles[static_cast<size_t>(--count)];
      continue;
    }
    p.velocity += gravity * deltaTime;
    p.position += p.velocity * deltaTime;
    ++i;
  }
  if (!playing) return;

  const float before = time;
  time += deltaTime;
  if (emissionEnabled) {
    // The interval excludes its start and includes its end, so consecutive steps don't fire a
    // burst twice, and bursts at 0 are left to Play.
    for (const Burst& burst : bursts)
      if (burst.time > before && burst.time <= time) Emit(burst.count);
    rateCarry += rateOverTime * deltaTime;
    // The fraction is carried over: a rate of 10 with steps of 0.25 makes 2.5, so 2 come out and
    // 0.5 stays, then 3 come out next step.
    const int fromRate = static_cast<int>(rateCarry);
    rateCarry -= static_cast<float>(fromRate);
    Emit(fromRate);
  }
  // Looping keeps the overshoot: duration 5 and time 5.25 restart at 0.25. The floor of 0.001
  // keeps fmod from dividing by zero.
  if (time >= duration) {
    if (!looping) {
      playing = false;
      return;
    }
    // A new cycle: bursts at 0 fire again.
    time = std::fmod(time, std::max(duration, 0.001f));
    // Covers bursts inside the overshoot as well, since the next step looks only after the wrapped
    // time.
    if (emissionEnabled)
      for (const Burst& burst : bursts)
        if (burst.time <= time) Emit(burst.count);
  }
}

Vector3 ParticleSystem::ParticleWorldPosition(int index) const {
  // The index must be below the live count; it isn't checked, and slots past it hold stale
  // particles.
  const Vector3 p = particles[static_cast<size_t>(index)].position;
  return simulationSpace == SimulationSpace::World ? p : GetTransform().TransformPoint(p);
}

Color ParticleSystem::ParticleColor(int index) const {
  Color c = startColor;
  const float remaining = particles[static_cast<size_t>(index)].Remaining();
  // Full alpha until a third of life remains, then linear: with 1/6 left, alpha is halved.
  c.a *= std::clamp(remaining / kFadeFraction, 0.0f, 1.0f);
  return c;
}

}  // namespace platform

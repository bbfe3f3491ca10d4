#pragma once
// What every headless run of the game sets up: nothing is drawn, so what only drawing
// reads is not simulated for the run, and new saved objects' ids follow from the seed.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "app/app.h"
#include "platform/animation/animator.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera_rig.h"
#include "platform/render/particle_system.h"

namespace app {

// For its lifetime: animators do not pose what only drawing reads, and ragdolls,
// particles and the camera rig are not simulated. Everything is put back after.
struct HeadlessViewOff {
  bool animationWas = platform::Animator::Headless();
  bool cosmeticWas = platform::Physics::SimulateCosmeticBodies();
  bool particlesWas = platform::ParticleSystem::Simulated();
  bool camerasWas = platform::CameraBrain::Running();
  HeadlessViewOff() {
    platform::Animator::SetHeadless(true);
    platform::Physics::SetSimulateCosmeticBodies(false);
    platform::ParticleSystem::SetSimulated(false);
    platform::CameraBrain::SetRunning(false);
  }
  ~HeadlessViewOff() {
    platform::Animator::SetHeadless(animationWas);
    platform::Physics::SetSimulateCosmeticBodies(cosmeticWas);
    platform::ParticleSystem::SetSimulated(particlesWas);
    platform::CameraBrain::SetRunning(camerasWas);
  }
  HeadlessViewOff(const HeadlessViewOff&) = delete;
  HeadlessViewOff& operator=(const HeadlessViewOff&) = delete;
};

// New saved objects' ids (goals, ...) follow from the seed and the saves the run starts
// from: a run is repeatable, and a later run on the saves it left gets fresh ids that
// cannot collide with the stored ones.
void SeedInstanceIds(unsigned seed, const std::filesystem::path& prefsFile);

// The player's place as sim's reports write it ("2nd / 8"; "" when unknown): the reports
// are for developers and read by tests, so they are English whatever the game's language.
std::string ReportPlace(int place, int racers);
// `value` with that many decimals.
std::string Fixed(double value, int decimals);

// The input script the player's racer plays (idle, held from the start, or read from
// --script); nullopt, with the error written to `err`, when the file cannot be read.
std::optional<platform::InputScript> RaceScriptFor(const SimOptions& options, std::ostream& err);
// An input script file; nullopt, with the error written to `err`, when it cannot be read.
std::optional<platform::InputScript> LoadScriptOrSay(const std::string& file, std::ostream& err);

}  // namespace app

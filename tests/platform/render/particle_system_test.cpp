// Particle systems: bursts and rates, lifetimes, capacity, looping, the restart when the
// object is shown again, simulation spaces, and randomness kept apart from the game's.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/render/particle_system.h"
#include "support/engine_fixture.h"

namespace particletest {
using namespace platform;

// Runs particle systems inside real scenes: Load wraps the fields a test gives in a one-object
// scene, loads it and returns the system found there, and Frames then moves time on. The
// expectations take a frame as a sixtieth of a second, so a rate of 30 gives 30 particles after 60
// frames. Frame counts often sit just past a lifetime or burst time, so changing one of these
// means working out the other again. The simulation switch and the game's random generator are
// static and reach beyond a single system.
class ParticleSystemTest : public testsupport::EngineTest {
 protected:
  // One object "Fx" at (5, 0, 0) with a particle system of `fields`.
  ParticleSystem* Load(const std::string& fields, bool active = true) {
    // Scene files are read once per name: every load gets its own.
    const std::string name = "Fx " + std::to_string(++loads);
    // The given fields are pasted between the braces of the component's "fields", so they must be
    // comma-separated pairs without outer braces or a trailing comma.
    WriteScene(name, R"({"objects": [{"name": "Fx", "position": [5, 0, 0], "active": )" +
                         std::string(active ? "true" : "false") +
                         R"(, "components": [{"type": "ParticleSystem", "fields": {)" + fields +
                         "}}]}]}");
    EXPECT_EQ(engine->LoadSceneNow(name), "");
    // The true lets the search find a system on an inactive object too, which the test that loads
    // with active false depends on.
    return FindObjectOfType<ParticleSystem>(true);
  }
  int loads = 0;
};

TEST_F(ParticleSystemTest, BurstsRatesAndLifetimesDecideHowManyParticlesLive) {
  struct Case {
    const char* name;
    std::string fields;
    int framesAfterLoad;
    int expected;
  };
  // At 60 frames a second, 20 frames are 0.33 s, short of the burst at 0.5, and 31 frames are 0.52
  // s, just past it. In the same way 16 frames are 0.27 s, one frame beyond a life of 0.25.
  const Case cases[] = {
      {"a burst at 0 is there at once", R"("bursts": [{"time": 0, "count": 12}])", 0, 12},
      {"a later burst waits for its time", R"("bursts": [{"time": 0.5, "count": 7}])", 20, 0},
      {"... and comes at it", R"("bursts": [{"time": 0.5, "count": 7}])", 31, 7},
      {"particles die at the end of their lives",
       R"("startLifetime": 0.25, "bursts": [{"time": 0, "count": 5}])", 16, 0},
      {"a rate emits per second", R"("rateOverTime": 30, "startLifetime": 5, "duration": 5)", 60,
       30},
      {"the capacity caps everything", R"("maxParticles": 8, "bursts": [{"time": 0, "count": 50}])",
       0, 8},
      {"a system that does not play on awake stays empty",
       R"("playOnAwake": false, "bursts": [{"time": 0, "count": 5}])", 10, 0},
  };
  for (const Case& c : cases) {
    ParticleSystem* fx = Load(c.fields);
    ASSERT_NE(fx, nullptr) << c.name;
    Frames(c.framesAfterLoad);
    EXPECT_EQ(fx->ParticleCount(), c.expected) << c.name;
  }
}

// Switched off (unwatched play) systems stand still: no ageing, no emission; back on they
// go on from where they stood.
TEST_F(ParticleSystemTest, SwitchedOffSystemsStandStillUntilSwitchedOnAgain) {
  // The switch is static and would stay off for later tests. The destructor puts the old value
  // back even when an ASSERT leaves the test early.
  struct Restore {
    bool was = ParticleSystem::Simulated();
    ~Restore() { ParticleSystem::SetSimulated(was); }
  } restore;
  ParticleSystem* fx = Load(R"("startLifetime": 0.25, "bursts": [{"time": 0, "count": 5},
                               {"time": 0.5, "count": 3}])");
  ASSERT_NE(fx, nullptr);
  ASSERT_EQ(fx->ParticleCount(), 5);
  ParticleSystem::SetSimulated(false);
  // 40 frames are 0.67 s, long enough to end the 0.25 s lives and to reach the burst at 0.5 if
  // time still ran for the system.
  Frames(40);
  EXPECT_EQ(fx->ParticleCount(), 5) << "not aged: none died, the later burst not come";
  EXPECT_FLOAT_EQ(fx->GetParticle(0).age, 0.0f);
  ParticleSystem::SetSimulated(true);
  // 16 frames are 0.27 s of simulated time, past the first burst's life but short of 0.5. A count
  // of 0 therefore also shows that the system's own clock stood still, or the second burst would
  // have come out by now.
  Frames(16);
  EXPECT_EQ(fx->ParticleCount(), 0) << "aged again: the first burst ran out its life";
}

TEST_F(ParticleSystemTest, LoopingRepeatsItsBurstsAndStopLetsParticlesRunOut) {
  ParticleSystem* fx = Load(R"("looping": true, "duration": 0.5, "startLifetime": 0.2,
                               "bursts": [{"time": 0, "count": 4}])");
  ASSERT_NE(fx, nullptr);
  // 31 frames are 0.52 s: the first four died at 0.2 s and the cycle starting at 0.5 s has just
  // emitted four more, so the count is 4 and not 8.
  Frames(31);  // past the second cycle's start; the first burst has died
  EXPECT_EQ(fx->ParticleCount(), 4);
  EXPECT_TRUE(fx->IsPlaying());
  fx->Stop();
  EXPECT_TRUE(fx->IsAlive()) << "stopped, with particles still alive";
  Frames(15);
  EXPECT_EQ(fx->ParticleCount(), 0);
  EXPECT_FALSE(fx->IsAlive());
  // A whole second would cover two more cycles of 0.5 s, so a burst still repeating would show up.
  Frames(60);
  EXPECT_EQ(fx->ParticleCount(), 0) << "a stopped system emits no more";

  // A one-shot system stops by itself after its duration.
  ParticleSystem* once =
      Load(R"("duration": 0.2, "startLifetime": 1, "bursts": [{"time": 0, "count": 3}])");
  // 20 frames are 0.33 s, past the duration of 0.2 but within the life of 1, so emission has ended
  // while all three particles live on.
  Frames(20);
  EXPECT_FALSE(once->IsPlaying());
  EXPECT_EQ(once->ParticleCount(), 3);
}

TEST_F(ParticleSystemTest, ShowingTheObjectAgainRestartsTheEffect) {
  ParticleSystem* fx = Load(R"("startLifetime": 0.1, "bursts": [{"time": 0, "count": 6}])", false);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->ParticleCount(), 0) << "an inactive effect shows nothing";
  // No frame runs between this and the check, so the burst at time 0 has to come out during
  // activation itself.
  fx->GetObject().SetActive(true);
  EXPECT_EQ(fx->ParticleCount(), 6);
  Frames(10);
  EXPECT_EQ(fx->ParticleCount(), 0);
  fx->GetObject().SetActive(false);
  fx->GetObject().SetActive(true);
  EXPECT_EQ(fx->ParticleCount(), 6) << "deactivated and activated: it plays again";
  // Six particles are alive here and no frame passes, so the 0 below needs both the restart to
  // drop the old ones and the burst to stay in.
  fx->SetEmissionEnabled(false);
  fx->GetObject().SetActive(false);
  fx->GetObject().SetActive(true);
  EXPECT_EQ(fx->ParticleCount(), 0) << "with emission off nothing comes out";
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAndLocalOnesMoveWithTheObject) {
  for (const char* space : {"World", "Local"}) {
    ParticleSystem* fx =
        Load(std::string(R"("simulationSpace": ")") + space +
             R"(", "startSpeed": 0, "startLifetime": 5, "bursts": [{"time": 0, "count": 1}])");
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(fx->ParticleCount(), 1);
    EXPECT_FLOAT_EQ(fx->ParticleWorldPosition(0).x, 5.0f) << space << ": emitted at the system";
    // With a start speed of 0, only this move can change x: a World particle keeps the 5 it was
    // emitted at, a Local one is carried to 9.
    fx->GetTransform().SetPosition({9, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(fx->ParticleWorldPosition(0).x, std::string(space) == "World" ? 5.0f : 9.0f)
        << space;
  }
}

TEST_F(ParticleSystemTest, GravityPullsAndParticlesFadeAtTheEndOfTheirLives) {
  ParticleSystem* fx = Load(R"("startSpeed": 0, "gravityModifier": 1, "startLifetime": 1.5,
                               "startColor": [1, 0.5, 0, 1], "bursts": [{"time": 0, "count": 1}])");
  ASSERT_NE(fx, nullptr);
  EXPECT_FLOAT_EQ(fx->ParticleColor(0).a, 1.0f);
  Frames(60);
  EXPECT_LT(fx->ParticleWorldPosition(0).y, -4.0f) << "about half of g after a second";
  EXPECT_GT(fx->ParticleWorldPosition(0).y, -6.0f);
  EXPECT_FLOAT_EQ(fx->ParticleColor(0).a, 1.0f) << "two thirds of its life: not fading yet";
  // 75 frames in all are 1.25 s of a 1.5 s life, so the fade must be under way but not finished.
  Frames(15);
  const float alpha = fx->ParticleColor(0).a;
  EXPECT_GT(alpha, 0.0f);
  EXPECT_LT(alpha, 1.0f);
  EXPECT_FLOAT_EQ(fx->ParticleColor(0).r, 1.0f);
}

TEST_F(ParticleSystemTest, ItsRandomnessIsItsOwnAndRepeatsForASeed) {
  Random::InitState(42);
  // This twin starts from the same seed as the global generator. If loading and emitting drew even
  // one number from the global one, the two would no longer agree at the end.
  RandomGenerator expected(42);
  const std::string fields =
      R"("shapeRadius": 1, "bursts": [{"time": 0, "count": 20}], "randomSeed": 7)";
  ParticleSystem* a = Load(fields);
  ASSERT_NE(a, nullptr);
  // Copied by value, so the comparison does not need the first system to outlive the next load.
  const Vector3 first = a->GetParticle(3).velocity;
  ParticleSystem* b = Load(fields);
  EXPECT_FLOAT_EQ(b->GetParticle(3).velocity.x, first.x);
  EXPECT_FLOAT_EQ(b->GetParticle(3).velocity.z, first.z);
  EXPECT_EQ(Random::Global().NextUInt(), expected.NextUInt())
      << "the game's generator was not touched";
}

}  // namespace particletest

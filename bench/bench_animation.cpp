// Animation: one frame of 100 animated beans (a rig of ten curves each, footstep events,
// a run/idle cross-fade driven by a float set every frame), and heap allocations per frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace {
using namespace platform;

// Counts the footstep events, as the audio trigger on a bean would play them.
class BenchFeet : public Component {
 public:
  // The name given here must match the event name in BeanClip's JSON, since that text is the only
  // link between a clip event and Footstep.
  static void DescribeMessages(MessageTable<BenchFeet>& m) {
    m.Add("Footstep", &BenchFeet::Footstep);
  }
  void Footstep() { ++steps; }
  // Runs on through the warm-up frames as well, so a reader needs the difference between two
  // readings.
  long long steps = 0;
};
SK_REGISTER_COMPONENT(BenchFeet);

// Ten curves on a bean's bones, the run clip a little livelier than the idle one.
std::string BeanClip(float length, float swing) {
  const std::string s = std::to_string(swing), h = std::to_string(length / 2),
                    l = std::to_string(length);
  // Builds three keys: -amp at 0, +amp at half length and -amp at the end. First and last values
  // are equal, so the loop has no jump. For length 1.2, wave("0.05") gives [[0, -0.05], [0.600000,
  // 0.05], [1.200000, -0.05]]. The minus sign is pasted on as text, so amp must not be negative.
  auto wave = [&](const std::string& amp) {
    return "[[0, -" + amp + "], [" + h + ", " + amp + "], [" + l + ", -" + amp + "]]";
  };
  // Each path is spelled from the bean's children downwards and has to match the object names that
  // Beans creates. Hips and Head carry two curves each, the other six bones one, which makes the
  // ten.
  return R"({"length": )" + l + R"(, "loop": true, "curves": [
    {"path": "Hips", "position": {"y": )" +
         wave("0.05") + R"(}, "rotation": {"y": )" + wave(s) + R"(}},
    {"path": "Hips/Spine", "rotation": {"x": )" +
         wave(s) + R"(}},
    {"path": "Hips/Spine/Head", "position": {"y": )" +
         wave("0.02") + R"(}, "rotation": {"y": )" + wave(s) + R"(}},
    {"path": "Hips/Spine/ArmL", "rotation": {"z": )" +
         wave(s) + R"(}},
    {"path": "Hips/Spine/ArmR", "rotation": {"z": )" +
         wave(s) + R"(}},
    {"path": "Hips/LegL", "rotation": {"x": )" +
         wave(s) + R"(}},
    {"path": "Hips/LegR", "rotation": {"x": )" +
         wave(s) + R"(}},
    {"path": "Cape", "rotation": {"x": )" +
         wave(s) + R"(}}],
    "events": [{"time": 0, "name": "Footstep"}, {"time": )" +
         h + R"(, "name": "Footstep"}]})";
}

// Writes its clips and controller to a temporary content folder, loads them, and builds the beans
// that share them. The vectors only point at components and do not own them.
struct Beans {
  std::filesystem::path content;
  Engine engine;
  std::vector<Animator*> animators;
  std::vector<BenchFeet*> feet;
  int moveSpeed = -1;
  long long frame = 0;

  explicit Beans(int count)
      : content(std::filesystem::temp_directory_path() /
                ("skedaddle-bench-animation-" + std::to_string(::getpid()))) {
    Log::SetConsoleLevel(LogLevel::Error);
    std::filesystem::create_directories(content / "data" / "animation");
    Write("data/animation/bean_idle.json", BeanClip(1.2f, 5.0f));
    Write("data/animation/bean_run.json", BeanClip(0.6f, 25.0f));
    Write("data/animation/bean.json", R"({"parameters": [{"name": "MoveSpeed", "type": "Float"}],
      "layers": [{"states": [{"name": "Idle", "clip": "animation/bean_idle"},
                             {"name": "Run", "clip": "animation/bean_run", "speedParameter": "MoveSpeed"}],
        "transitions": [
          {"from": "Idle", "to": "Run", "duration": 0.15, "conditions": [{"parameter": "MoveSpeed", "mode": "Greater", "threshold": 0.1}]},
          {"from": "Run", "to": "Idle", "duration": 0.15, "conditions": [{"parameter": "MoveSpeed", "mode": "Less", "threshold": 0.1}]}]}]})");
    // The files must be written and the root set before the load below, which looks up
    // "animation/bean" by its relative name.
    Content::SetRoot(content);
    std::vector<std::string> errors;
    auto controller = DataRef<AnimatorController>::Load("animation/bean", errors);
    for (const auto& e : errors) Log::Error(e);
    for (int i = 0; i < count; ++i) {
      Object* bean = Object::Create("Bean");
      Transform* hips = &Object::Create("Hips", &bean->GetTransform())->GetTransform();
      Transform* spine = &Object::Create("Spine", hips)->GetTransform();
      for (const char* name : {"Head", "ArmL", "ArmR"}) Object::Create(name, spine);
      for (const char* name : {"LegL", "LegR"}) Object::Create(name, hips);
      Object::Create("Cape", &bean->GetTransform());
      feet.push_back(bean->AddComponent<BenchFeet>());
      auto* animator = bean->AddComponent<Animator>();
      animator->SetController(controller);
      animators.push_back(animator);
    }
    // One id serves all the animators because they share one controller. Taking it from the first
    // one means count must be at least 1.
    moveSpeed = animators.front()->ParameterId("MoveSpeed");
  }
  ~Beans() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(content, ec);
  }
  void Write(const std::string& rel, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything loads it. The folder must already exist.
    std::ofstream(content / rel) << text;
  }

  // What the racers do each frame: set the speed (half the beans stop and start every
  // half second, so cross-fades keep happening), then the engine's frame.
  void Frame() {
    ++frame;
    for (size_t i = 0; i < animators.size(); ++i) {
      // Even beans always run. Odd ones run in frames 1 to 29, stop in 30 to 59 and run again from
      // 60. Running speeds go from 1.00 to 1.06 (bean 13 gets 1.06), well clear of the 0.1
      // threshold.
      const bool running = i % 2 == 0 || (frame / 30) % 2 == 0;
      animators[i]->SetFloat(moveSpeed, running ? 1.0f + 0.01f * static_cast<float>(i % 7) : 0.0f);
    }
    engine.Frame(1.0f / 60.0f);
  }
};

void BM_AnimationFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Beans beans(count);
  for (int i = 0; i < 120; ++i) beans.Frame();  // bound, every state visited
  for (auto _ : state) beans.Frame();
  // The library divides the count by the measured time and inverts it, giving time per animator:
  // 1000 frames of 100 beans in 0.01 s come to 100 ns.
  state.counters["ns_per_animator"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimationFrame)->Arg(100);

// Only the animation phase (the system's step), without the rest of the engine's frame.
void BM_AnimationStep(benchmark::State& state) {
  Beans beans(100);
  for (int i = 0; i < 120; ++i) beans.Frame();
  AnimationSystem* system = AnimationSystem::ForCurrentEngine();
  // No speed is set between these steps. Warm-up ends on frame 120, where 120 / 30 is even, so
  // every bean has just been told to run and stays that way.
  for (auto _ : state) system->Step();
  state.counters["ns_per_animator"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 100,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimationStep);

void BM_AnimationAllocationsPerFrame(benchmark::State& state) {
  Beans beans(100);
  for (int i = 0; i < 120; ++i) beans.Frame();
  long long steps = 0;
  // Subtracting the warm-up counts now and adding the final ones later leaves only the measured
  // events: -700 + 1000 = 300.
  for (BenchFeet* f : beans.feet) steps -= f->steps;
  // Read last, so that neither the set-up nor the warm-up is counted.
  const long long before = bench::Allocations();
  long long frames = 0;
  for (auto _ : state) {
    beans.Frame();
    ++frames;
  }
  for (BenchFeet* f : beans.feet) steps += f->steps;
  state.counters["allocations_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames ? frames : 1);
  state.counters["events_per_frame"] =
      static_cast<double>(steps) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_AnimationAllocationsPerFrame);

}  // namespace

BENCHMARK_MAIN();

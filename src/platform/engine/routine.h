#pragma once
// Routines: work that waits across frames, written as C++20 coroutines.
//
//   Routine FadeThenLoad(Fader& f) {
//     co_await Seconds(0.25f);          // scaled time
//     co_await Until([&] { return f.Done(); });
//     co_await LoadSomething();         // another routine, run to its end
//     co_await NextFrame();
//   }
//   component.StartRoutine(FadeThenLoad(fader));
//
// A started routine runs at once up to its first wait, then is resumed by the engine in
// the routine step of each frame (after Update) once its wait is over. A routine belongs
// to the component that started it and stops when that component is destroyed or its
// object leaves the active hierarchy. Waiting never resumes in the frame it began, except
// for Until and awaiting a routine, which continue at once when already satisfied.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/engine/coroutine_compat.h"

namespace platform {

class Component;
struct RoutineTask;

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  // Awaiting and finishing hand control on without symmetric transfer (an await_suspend
  // returning a handle needs WebAssembly tail calls, which older phone browsers lack):
  // a routine awaited from another starts inside the awaiter, and one that ends later
  // leaves its parent to the engine to resume in the same routine step.
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    void await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    coro::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    bool startingInAwaiter = false;         // being run by its parent's awaiter right now
    RoutineTask* task = nullptr;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle); }
  bool Done() const { return !handle || handle.done(); }

  // Awaiting a routine from a routine runs it to its end first.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    bool await_suspend(coro::coroutine_handle<> parent) noexcept;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && noexcept { return Awaiter{handle}; }
  Awaiter operator co_await() & noexcept { return Awaiter{handle}; }

  // Engine side: hands the coroutine over to a task.
  Handle Release() { return std::exchange(handle, {}); }

 private:
  explicit Routine(Handle newHandle) : handle(newHandle) {}
  Handle handle;
};

// Identifies a started routine; awaiting it waits until it ends (an empty handle resumes
// on the next frame).
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
  // Whether the routine is still running.
  bool IsRunning() const;
};

// What a routine can wait for.
enum class WaitKind { None, NextFrame, ScaledTime, RealTime, Until, Routine };

struct RoutineTask {
  uint64_t id = 0;
  Component* owner = nullptr;
  Routine::Handle root;
  coro::coroutine_handle<> resume;  // the innermost suspended routine
  coro::coroutine_handle<> next;    // a parent whose awaited routine just ended: resumed next
  WaitKind wait = WaitKind::None;
  int64_t waitFrame = 0;
  double waitUntil = 0.0;
  std::function<bool()> predicate;
  uint64_t waitRoutine = 0;
  bool running = false;
  bool stopped = false;
};

namespace detail {
RoutineTask* CurrentTask();
void SuspendCurrent(coro::coroutine_handle<> h, WaitKind kind);
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<> h) const {
    detail::SuspendCurrent(h, WaitKind::NextFrame);
  }
  void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time (paused while the time scale is 0).
struct Seconds {
  float seconds;
  explicit Seconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Waits `seconds` of unscaled time.
struct SecondsRealtime {
  float seconds;
  explicit SecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Waits until the predicate holds; checked at once and then once per frame.
//
// Name the predicate before awaiting it:
//   auto loaded = [op] { return op->IsDone(); };
//   co_await Until(loaded);
// GCC 12 destroys temporaries made inside a co_await expression twice (a lambda written
// in place is such a temporary), so a predicate given in place does not compile.
struct Until {
  std::function<bool()> predicate;
  template <class F>
  explicit Until(F&& p) : predicate(p) {
    static_assert(std::is_lvalue_reference_v<F>,
                  "Name the predicate first: `auto done = [...] { ... }; co_await Until(done);` "
                  "(GCC 12 destroys temporaries inside a co_await expression twice).");
  }
  bool await_ready() const { return predicate(); }
  void await_suspend(coro::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

// Awaiting a RoutineHandle waits until that routine has ended.
struct RoutineHandleAwaiter {
  RoutineHandle target;
  bool await_ready() const noexcept { return target && !target.IsRunning(); }
  void await_suspend(coro::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
inline RoutineHandleAwaiter operator co_await(RoutineHandle handle) { return {handle}; }

// Awaiting a scene load waits until it is done (or failed).
class SceneLoadOperation;
struct SceneLoadAwaiter {
  std::shared_ptr<SceneLoadOperation> operation;
  bool await_ready() const;
  void await_suspend(coro::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
inline SceneLoadAwaiter operator co_await(const std::shared_ptr<SceneLoadOperation>& op) {
  return {op};
}

}  // namespace platform

/*
 * Runs coroutines as tasks that the engine resumes frame by frame. ResumeTask makes a task current
 * while its coroutine runs, and that is how an awaiter, through SuspendCurrent, finds where to
 * record the handle to resume and the condition to wait for. RunRoutines tests those conditions
 * and resumes the tasks that are ready. A routine awaited by another shares its parent's task.
 * Stopping only sets a flag; CollectFinishedRoutines later destroys the frames of tasks that are
 * not running.
 */
#include "platform/engine/routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace platform {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle) handle.destroy();
    // Emptying the source leaves one Routine owning the frame, so it is destroyed once.
    handle = std::exchange(other.handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle) handle.destroy();
}

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    // Rethrows the exception being handled just to read its message; one not derived from
    // std::exception keeps the default text.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("A routine stopped with an exception: " + what);
  // The task is shared with the routines awaiting this one, so later routine steps resume none of
  // them.
  if (task) task->stopped = true;
}

// The coroutine stays suspended at its end, so done() can still be asked and the frame lives until
// its owner destroys it.
void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& promise = h.promise();
  if (promise.continuation) {
    // Started by the parent's awaiter, which is still on the stack: it sees the end and
    // lets the parent go on. Otherwise the engine resumes the parent once this returns.
    if (!promise.startingInAwaiter && promise.task) promise.task->next = promise.continuation;
    return;
  }
  if (promise.task) {
    promise.task->resume = {};
    promise.task->wait = WaitKind::None;
  }
}

// Returning false lets the parent carry on at once. If the child waits instead, it has stored its
// own handle in the task, and the parent is reachable only through `continuation` until the child
// ends.
bool Routine::Awaiter::await_suspend(coro::coroutine_handle<> parent) noexcept {
  auto& promise = child.promise();
  promise.continuation = parent;
  promise.task = detail::CurrentTask();
  promise.startingInAwaiter = true;
  child.resume();
  promise.startingInAwaiter = false;
  // Ended at once: the parent goes on without suspending.
  return !child.done();
}

bool RoutineHandle::IsRunning() const {
  return id != 0 && Engine::HasCurrent() && Engine::Current().IsRoutineRunning(*this);
}

namespace detail {
RoutineTask* CurrentTask() {
  return Engine::HasCurrent() ? Engine::Current().currentTask : nullptr;
}

void SuspendCurrent(coro::coroutine_handle<> h, WaitKind kind) {
  RoutineTask* task = CurrentTask();
  if (!task) {
    Log::Error("A routine waited outside the engine's routine step; it will not resume.");
    return;
  }
  task->resume = h;
  task->wait = kind;
  // RunRoutines skips a task whose waitFrame is not below the current frame, so a wait begun in
  // frame 10 is first tested in frame 11.
  task->waitFrame = Time::FrameCount();
}
}  // namespace detail

void Seconds::await_suspend(coro::coroutine_handle<> h) const {
  detail::SuspendCurrent(h, WaitKind::ScaledTime);
  if (RoutineTask* task = detail::CurrentTask()) task->waitUntil = Time::TimeSinceStart() + seconds;
}

void SecondsRealtime::await_suspend(coro::coroutine_handle<> h) const {
  detail::SuspendCurrent(h, WaitKind::RealTime);
  if (RoutineTask* task = detail::CurrentTask()) task->waitUntil = Time::UnscaledTime() + seconds;
}

void Until::await_suspend(coro::coroutine_handle<> h) {
  detail::SuspendCurrent(h, WaitKind::Until);
  // The awaiter can give its predicate away, since it is not asked again after suspending.
  if (RoutineTask* task = detail::CurrentTask()) task->predicate = std::move(predicate);
}

bool SceneLoadAwaiter::await_ready() const { return !operation || operation->IsDone(); }

void SceneLoadAwaiter::await_suspend(coro::coroutine_handle<> h) const {
  detail::SuspendCurrent(h, WaitKind::Until);
  if (RoutineTask* task = detail::CurrentTask()) {
    // The predicate holds its own shared pointer, which keeps the operation alive for as long as
    // the task waits on it.
    std::shared_ptr<SceneLoadOperation> op = operation;
    task->predicate = [op] { return op->IsDone(); };
  }
}

void RoutineHandleAwaiter::await_suspend(coro::coroutine_handle<> h) const {
  if (!target) {
    detail::SuspendCurrent(h, WaitKind::NextFrame);
    return;
  }
  detail::SuspendCurrent(h, WaitKind::Routine);
  // Kept as an id and not a pointer, because the awaited task may be deleted first; an id no
  // longer in the list reads as not running.
  if (RoutineTask* task = detail::CurrentTask()) task->waitRoutine = target.id;
}

// ---- the engine's side ----

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
  Routine::Handle root = routine.Release();
  if (!root) return {};
  auto task = std::make_unique<RoutineTask>();
  task->id = nextRoutineId++;
  task->owner = owner;
  task->root = root;
  task->resume = root;
  root.promise().task = task.get();
  RoutineTask* t = task.get();
  tasks.push_back(std::move(task));
  // Taken before the first run, as a routine that never waits is already deleted by the collection
  // below.
  const RoutineHandle handle{t->id};
  ResumeTask(*t);
  CollectFinishedRoutines();
  return handle;
}

void Engine::ResumeTask(RoutineTask& task) {
  // A routine may start another from its body, which nests this call; the outer task must be
  // current again afterwards.
  RoutineTask* newPrevious = currentTask;
  currentTask = &task;
  task.running = true;
  // The old wait is cleared before resuming because awaiters write the next one during the run.
  task.wait = WaitKind::None;
  task.predicate = nullptr;
  auto h = task.resume;
  task.resume = {};
  // A routine that ends hands its parent over in `next`.
  while (h) {
    // If A awaits B and B awaits C, C ending puts B in `next`, and B ending puts A there, all in
    // one call. A new wait leaves `next` empty and ends the loop.
    h.resume();
    h = std::exchange(task.next, {});
  }
  task.running = false;
  currentTask = newPrevious;
}

void Engine::StopRoutine(RoutineHandle handle) {
  for (auto& task : tasks)
    if (task->id == handle.id) task->stopped = true;
  CollectFinishedRoutines();
}

void Engine::StopRoutinesOf(const Component* owner) {
  bool any = false;
  for (auto& task : tasks) {
    if (task->owner == owner && !task->stopped) {
      task->stopped = true;
      any = true;
    }
  }
  if (any) CollectFinishedRoutines();
}

bool Engine::IsRoutineRunning(RoutineHandle handle) const {
  for (const auto& task : tasks)
    if (task->id == handle.id) return !task->stopped && !task->root.done();
  return false;
}

size_t Engine::RunningRoutineCount() const {
  size_t n = 0;
  for (const auto& task : tasks) n += !task->stopped && !task->root.done();
  return n;
}

void Engine::CollectFinishedRoutines() {
  // The routine step walks the list by index; it collects once at its end.
  if (inRoutineStep) return;
  // A task on the stack (running, or an outer task resuming a nested start) is kept
  // until it has suspended.
  std::erase_if(tasks, [](std::unique_ptr<RoutineTask>& task) {
    if (task->running) return false;
    if (task->stopped || task->root.done()) {
      // Destroying the root also destroys its locals, including any Routine it is awaiting, whose
      // destructor frees the nested frame.
      task->root.destroy();
      return true;
    }
    return false;
  });
}

void Engine::RunRoutines() {
  const int64_t frame = Time::FrameCount();
  inRoutineStep = true;
  // The size is read on each pass because a resumed routine can start others, which are appended.
  // `inRoutineStep` holds back erasing, so indexes do not shift.
  for (size_t i = 0; i < tasks.size(); ++i) {
    RoutineTask& task = *tasks[i];
    if (task.stopped || task.running || !task.resume || task.waitFrame >= frame) continue;
    bool ready = false;
    switch (task.wait) {
      case WaitKind::None:
      case WaitKind::NextFrame:
        ready = true;
        break;
      case WaitKind::ScaledTime:
        // The small tolerance absorbs rounding in summed frame times: a wait due at 2.0 is over at
        // 1.9999999995.
        ready = Time::TimeSinceStart() >= task.waitUntil - 1e-9;
        break;
      case WaitKind::RealTime:
        ready = Time::UnscaledTime() >= task.waitUntil - 1e-9;
        break;
      case WaitKind::Until:
        ready = !task.predicate || task.predicate();
        break;
      case WaitKind::Routine:
        // A waiter listed after the routine it awaits can go on in the step where that one ends;
        // one listed before it goes on in the next step.
        ready = !IsRoutineRunning(RoutineHandle{task.waitRoutine});
        break;
    }
    // Checked again because the predicate itself may have stopped this routine.
    if (ready && !task.stopped) ResumeTask(task);
  }
  inRoutineStep = false;
  CollectFinishedRoutines();
}

}  // namespace platform

#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "engine/task/CancellationToken.h"
#include "engine/time/TimeType.h"

namespace engine::task {

// The frame phases a continuation can ask for.
enum class Timing : unsigned char { Update = 0, LateUpdate = 1 };

namespace detail {

// One suspended wait. It lives in the awaiter, and so in the coroutine frame: the scheduler's queues
// hold only pointers and reuse their storage, so a steady stream of waits allocates nothing.
struct Waiter {
    enum class Kind : unsigned char { Frame, Delay, Until };

    std::coroutine_handle<> handle;
    CancellationToken token;
    const std::function<bool()>* predicate = nullptr;
    std::exception_ptr error;
    std::uint64_t dueFrame = 0;
    double dueTime = 0;
    Kind kind = Kind::Frame;
    time::TimeType clock = time::TimeType::Scaled;
    bool canceled = false;
};

}  // namespace detail

// Resumes coroutines on the main thread in the frame phase they asked for. A wait whose token is
// cancelled resumes (with OperationCanceledException) at the next RunPhase of either phase, before
// anything else of it is evaluated, so a cancelled wait never calls a predicate of a freed owner.
// Destroying the scheduler resumes every wait still queued as cancelled, so no frame is leaked.
class Scheduler {
  public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The scheduler awaiters queue on: the one installed by the innermost CurrentGuard, else a
    // process-wide default.
    static Scheduler& Current() noexcept { return _current ? *_current : Default(); }

    class CurrentGuard {
      public:
        explicit CurrentGuard(Scheduler& scheduler) noexcept : _previous(_current) { _current = &scheduler; }
        ~CurrentGuard() { _current = _previous; }
        CurrentGuard(const CurrentGuard&) = delete;
        CurrentGuard& operator=(const CurrentGuard&) = delete;

      private:
        Scheduler* _previous;
    };

    // Once per frame, before the Update phase: starts a new frame and moves the three clocks.
    void AdvanceTime(float scaledDelta, float unscaledDelta, float realDelta);

    // Resumes what is due in this phase. Waits queued while it runs wait for the next run.
    void RunPhase(Timing timing);

    std::uint64_t FrameCount() const noexcept { return _frame; }
    // Seconds the clock has advanced since the scheduler was made.
    double Elapsed(time::TimeType clock) const;
    std::size_t PendingCount() const noexcept;

    // Resumes the coroutine at the start of the next RunPhase.
    void Post(std::coroutine_handle<> handle);

    // For awaiters. False when the scheduler is shutting down: the wait is then cancelled at once.
    bool Enqueue(Timing timing, detail::Waiter& waiter);

  private:
    static Scheduler& Default() noexcept;

    bool IsDue(detail::Waiter& waiter) const;
    void RunPosted();
    void ResumeCanceled();

    static inline Scheduler* _current = nullptr;

    std::vector<detail::Waiter*> _queues[2];
    std::vector<detail::Waiter*> _running[2];
    std::vector<detail::Waiter*> _canceled;
    std::vector<std::coroutine_handle<>> _posted;
    std::vector<std::coroutine_handle<>> _postedRunning;
    double _elapsed[3] = {0, 0, 0};
    std::uint64_t _frame = 0;
    std::uint64_t _seenEpoch;
    bool _inPhase = false;
    bool _shuttingDown = false;
};

}  // namespace engine::task

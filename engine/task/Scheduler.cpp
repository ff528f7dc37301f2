/*
 * Resumes suspended coroutines in two phases, against a frame count and three clocks that
 * AdvanceTime moves forward. RunPhase resumes posted handles first, then cancelled waits from both
 * queues, then the due waits of its own phase; the rest are queued again. The queues hold plain
 * pointers to waiters inside the suspended coroutines, so a waiter must not be touched once its
 * handle has been resumed.
 */
#include "engine/task/Scheduler.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine::task {

namespace {

// Float frame deltas summed in double drift by far less than this; without it a 1 s delay at
// 1/60 s frames could come out a frame late.
constexpr double kDueTolerance = 1e-6;

std::size_t Index(Timing timing) { return static_cast<std::size_t>(timing); }

std::size_t Index(time::TimeType clock) {
    const auto index = static_cast<std::size_t>(clock);
    // A negative value wraps to a huge index, so this one test covers both ends.
    if (index > 2) throw std::out_of_range("timeType");
    return index;
}

}  // namespace

// Starting from the current epoch avoids a scan for cancellations that happened earlier.
Scheduler::Scheduler() : _seenEpoch(detail::CancellationEpoch()) {}

Scheduler::~Scheduler() {
    // Set before anything resumes, so that Enqueue refuses new waits. Post still accepts handles,
    // which is why the loop repeats until a round collects none.
    _shuttingDown = true;
    // Resumed waits unwind; anything they queue now is cancelled at once, so this ends.
    std::vector<std::coroutine_handle<>> handles;
    for (;;) {
        handles.clear();
        for (auto& queue : _queues) {
            for (auto* waiter : queue) {
                // Makes the await throw OperationCanceledException when the coroutine resumes.
                waiter->canceled = true;
                handles.push_back(waiter->handle);
            }
            queue.clear();
        }
        handles.insert(handles.end(), _posted.begin(), _posted.end());
        _posted.clear();
        if (handles.empty()) break;
        for (auto handle : handles) handle.resume();
    }
    if (_current == this) _current = nullptr;
}

Scheduler& Scheduler::Default() noexcept {
    static Scheduler scheduler;
    return scheduler;
}

void Scheduler::AdvanceTime(float scaledDelta, float unscaledDelta, float realDelta) {
    ++_frame;
    // Negative deltas count as zero, so a clock never runs backwards and a due time stays
    // reachable.
    _elapsed[0] += std::max(0.0f, scaledDelta);
    _elapsed[1] += std::max(0.0f, unscaledDelta);
    _elapsed[2] += std::max(0.0f, realDelta);
}

double Scheduler::Elapsed(time::TimeType clock) const { return _elapsed[Index(clock)]; }

std::size_t Scheduler::PendingCount() const noexcept {
    return _queues[0].size() + _queues[1].size() + _running[0].size() + _running[1].size() + _posted.size();
}

void Scheduler::Post(std::coroutine_handle<> handle) {
    if (handle) _posted.push_back(handle);
}

bool Scheduler::Enqueue(Timing timing, detail::Waiter& waiter) {
    if (_shuttingDown) {
        waiter.canceled = true;
        // False from await_suspend means the coroutine continues at once, and its await then
        // throws because of the flag set above.
        return false;
    }
    _queues[Index(timing)].push_back(&waiter);
    return true;
}

void Scheduler::RunPhase(Timing timing) {
    if (_inPhase) throw std::logic_error("Scheduler::RunPhase is not re-entrant");
    _inPhase = true;
    struct PhaseScope {
        bool& flag;
        ~PhaseScope() { flag = false; }
    } scope{_inPhase};

    RunPosted();
    ResumeCanceled();

    const std::size_t index = Index(timing);
    auto& queue = _queues[index];
    auto& running = _running[index];
    // Each phase ping-pongs between two vectors, so both keep their capacity from frame to frame.
    running.swap(queue);
    // A coroutine resumed here that waits again lands in the other vector, so it is not looked at
    // until the next run of this phase.
    for (std::size_t i = 0; i < running.size(); ++i) {
        detail::Waiter* waiter = running[i];
        if (waiter->token.IsCancellationRequested()) {
            waiter->canceled = true;
            waiter->handle.resume();
        } else if (IsDue(*waiter)) {
            waiter->handle.resume();
        } else {
            queue.push_back(waiter);
        }
    }
    running.clear();
}

bool Scheduler::IsDue(detail::Waiter& waiter) const {
    switch (waiter.kind) {
        case detail::Waiter::Kind::Frame:
            return _frame >= waiter.dueFrame;
        case detail::Waiter::Kind::Delay:
            // With a due time of 1.0, an elapsed 0.9999995 is accepted and 0.9999 waits another
            // run.
            return _elapsed[Index(waiter.clock)] + kDueTolerance >= waiter.dueTime;
        case detail::Waiter::Kind::Until:
            try {
                return (*waiter.predicate)();
            } catch (...) {
                // Kept for await_resume to rethrow, so the error surfaces in the waiting coroutine
                // and the other waits still run.
                waiter.error = std::current_exception();
                return true;
            }
    }
    return true;
}

void Scheduler::RunPosted() {
    if (_posted.empty()) return;
    // Handles posted while these run collect in the emptied list and wait for the next RunPhase.
    _postedRunning.swap(_posted);
    for (std::size_t i = 0; i < _postedRunning.size(); ++i) _postedRunning[i].resume();
    _postedRunning.clear();
}

void Scheduler::ResumeCanceled() {
    // Resumed waits may cancel more tokens; go on until a pass finds the epoch unchanged.
    while (_seenEpoch != detail::CancellationEpoch()) {
        // Recorded before the scan, so a cancellation made by a resumed wait changes the epoch
        // again and forces another pass.
        _seenEpoch = detail::CancellationEpoch();
        for (auto& queue : _queues) {
            std::size_t kept = 0;
            for (auto* waiter : queue) {
                if (waiter->token.IsCancellationRequested()) {
                    _canceled.push_back(waiter);
                } else {
                    // Compacts in place and keeps the order: A, B, C with B cancelled becomes A,
                    // C.
                    queue[kept++] = waiter;
                }
            }
            queue.resize(kept);
        }
        // Resuming waits until both queues are compacted, because a resumed coroutine may enqueue
        // and would disturb the loops above.
        for (std::size_t i = 0; i < _canceled.size(); ++i) {
            _canceled[i]->canceled = true;
            _canceled[i]->handle.resume();
        }
        _canceled.clear();
    }
}

}  // namespace engine::task

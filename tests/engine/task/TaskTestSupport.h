#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/task/Scheduler.h"
#include "engine/task/UnobservedError.h"

namespace engine::task::testing {

// Each test gets its own scheduler and a recording unobserved-error handler. The scheduler dies
// first at teardown, so waits a test leaves behind unwind as cancelled instead of leaking.
class TaskFixture : public ::testing::Test {
  protected:
    TaskFixture() {
        SetUnobservedErrorHandler([this](std::exception_ptr error) { unobserved.push_back(error); });
    }

    ~TaskFixture() override {
        _guard.reset();
        scheduler.reset();
        SetUnobservedErrorHandler(nullptr);
    }

    // One frame as the frame loop drives it, with the phase recorded for the code that runs in it.
    void Frame(float scaled = 1.0f / 60, float unscaled = 1.0f / 60, float real = 1.0f / 60) {
        scheduler->AdvanceTime(scaled, unscaled, real);
        Phase(Timing::Update);
        Phase(Timing::LateUpdate);
    }

    void Phase(Timing timing) {
        phase = timing;
        scheduler->RunPhase(timing);
        phase.reset();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    static std::string Message(std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        }
    }

    std::unique_ptr<Scheduler> scheduler = std::make_unique<Scheduler>();
    std::optional<Timing> phase;  // set while a phase runs
    std::vector<std::exception_ptr> unobserved;

  private:
    std::unique_ptr<Scheduler::CurrentGuard> _guard = std::make_unique<Scheduler::CurrentGuard>(*scheduler);
};

}  // namespace engine::task::testing

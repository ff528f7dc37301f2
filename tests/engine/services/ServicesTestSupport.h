/*
 * Gives service tests a temporary folder, a clock they move by hand and a scheduler they step
 * frame by frame. The three are independent, so a test takes just what it needs. SchedulerFixture
 * makes its own scheduler the current one for the life of the test and collects the task errors
 * that nobody observed, so that a test can check them.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Journal.h"
#include "engine/task/Scheduler.h"
#include "engine/task/UnobservedError.h"

namespace engine::services::testing {

// A fresh folder per test, removed afterwards.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        // mkdtemp replaces the six X characters in this string with a unique suffix, so _path can
        // be set only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-services-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& Path() const { return _path; }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream out(_path / name, std::ios::binary);
        out << text;
    }

  private:
    std::filesystem::path _path;
};

// 2024-05-01T12:00:00Z, moved on by hand.
struct ManualClock {
    std::shared_ptr<std::chrono::system_clock::time_point> now =
        std::make_shared<std::chrono::system_clock::time_point>(
            std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + std::chrono::hours{12});

    // The returned function shares ownership of the time point, so clocks handed out earlier see
    // every later Advance.
    UtcClock Clock() const {
        return [now = now] { return *now; };
    }
    void Advance(std::chrono::milliseconds by) const { *now += by; }
};

// A scheduler of its own, driven frame by frame, and the unobserved task errors kept for checks.
class SchedulerFixture : public ::testing::Test {
  protected:
    SchedulerFixture() {
        task::SetUnobservedErrorHandler([this](std::exception_ptr error) { unobserved.push_back(error); });
    }
    ~SchedulerFixture() override {
        // The guard was built from the scheduler, so it goes first. The handler stays until the
        // scheduler is gone, so errors reported during that teardown are still collected; it is
        // then cleared because it captures this.
        _guard.reset();
        scheduler.reset();
        task::SetUnobservedErrorHandler(nullptr);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scheduler->AdvanceTime(1.0f / 60, 1.0f / 60, 1.0f / 60);
            scheduler->RunPhase(task::Timing::Update);
            scheduler->RunPhase(task::Timing::LateUpdate);
        }
    }

    std::unique_ptr<task::Scheduler> scheduler = std::make_unique<task::Scheduler>();
    std::vector<std::exception_ptr> unobserved;

  private:
    std::unique_ptr<task::Scheduler::CurrentGuard> _guard =
        std::make_unique<task::Scheduler::CurrentGuard>(*scheduler);
};

}  // namespace engine::services::testing

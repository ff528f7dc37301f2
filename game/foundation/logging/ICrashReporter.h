#pragma once

#include <string_view>

namespace qf {

// The crash-reporting client of the backend.
class ICrashReporter {
  public:
    virtual ~ICrashReporter() = default;
    virtual void SetUserId(std::string_view userId) = 0;
    // A line attached to the next report.
    virtual void Log(std::string_view line) = 0;
    virtual void RecordNonFatal(std::string_view message) = 0;
};

}  // namespace qf

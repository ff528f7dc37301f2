#pragma once

#include <optional>
#include <string>

namespace qf::app {

struct SafeAreaInsets {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
};

struct CommandLine {
    bool Headless = false;
    std::optional<int> Frames;
    double FixedDeltaTime = 1.0 / 60.0;
    std::string DataDir;
    std::string BackendDir;
    bool Autoplay = false;
    std::string ScreenshotFile;
    std::optional<unsigned> Seed;
    std::optional<SafeAreaInsets> SafeArea;
};

// Parses the program's arguments. Returns the parsed options, or the exit code to end with
// (0 after --help or --version, non-zero with the usage after a bad argument).
struct ParseResult {
    std::optional<CommandLine> Options;
    int ExitCode = 0;
};

ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace qf::app
